#pragma once
// Weapon sway and recoil, on the player object. Every frame the camera's local rotation becomes the
// animated rotation of shakeHelper, scaled by maxVelikostShaku, plus the look angles of Ovladani. The
// helper's animations keep its angles small and non-negative, so the scaling is proportional.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Animator;
class Ovladani;

class Shake : public Component {
public:
    float maxVelikostShaku = 1;    // sway scale: this value minus the stored handling stat
    Ref<Animator> shakeAnimator;   // drives shakeHelper: triggers "Shake1"-"Shake4" and "Bez Shaku"
    Ref<SceneObject> shakeHelper;  // invisible; its animated local rotation is the sway and recoil
    Ref<SceneObject> trKamera;     // the main camera
    Ref<Ovladani> ovladani;        // on the same object

    void OnCreate() override;
    void OnUpdate() override;

    // Fires one of the four recoil triggers, drawn uniformly.
    void ShakePoVystrelu();
    // The degrees that the sway adds this frame to the camera's pitch (x, down) and yaw (y, right):
    // the helper's angles, read in (-180, 180], times maxVelikostShaku.
    glm::vec2 Kyv() const;
};

}  // namespace rl
