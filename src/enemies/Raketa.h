#pragma once
// One rocket of a support strike. It flies along its forward axis at 18 to 24 units per second, rolling,
// with its smoke trail following; at the first collider that enters its contact sphere it explodes once
// and kills by air strike every enemy closer than 10 units. It is removed 10 s after its first frame,
// whether it hit anything or not.
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class EngineEnemy;
class Renderer;
class SoundSource;
class SphereCollider;

class Raketa : public Component {
public:
    static constexpr float kDosahVybuchu = 10;  // units: enemies nearer than this die in the blast
    static constexpr float kZivotnost = 10;     // s from the first frame until the rocket goes

    Ref<SceneObject> kourZrakety;           // smoke trail; put at the rocket's position every frame
    Ref<Renderer> raketaMesh;               // the visible body, hidden at the blast
    Ref<SphereCollider> raketaCollider;     // the contact sphere, switched off at the blast
    ObjectTemplate vybuch;                  // explosion effect
    std::vector<SoundClipPtr> audioVybuch;  // explosion sounds, one chosen at random
    bool naraz = false;                     // the rocket has hit something
    float rychlostRakety = 0;               // speed factor in [0.3, 0.4], drawn on the first frame
    float toceniRakety = 0;                 // roll direction, -1 or +1, drawn on the first frame
    Ref<SceneObject> tr;                    // own object, first frame
    Ref<SoundSource> au;                    // own sound source, first frame
    Ref<EngineEnemy> engineEnemy;           // of the object tagged "Engine", on creation

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rl
