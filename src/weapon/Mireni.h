#pragma once
// Aiming, on the player object. Every frame while the view may be turned (Ovladani::muzuOvladatKameru) it
// casts a ray straight ahead of the camera, bends the shot down for bullet drop and sideways for wind in
// proportion to the smoothed distance straight ahead, casts the bent shot against the layer "Default" and
// keeps what it hits: shooting, the bullet, the hit zones, detection and the objective test read it.
// While a controlled bullet flies every output keeps its value.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Camera;
class Ovladani;
class RigidBody;
class TextLabel;
class Transform;
class Vitr;

class Mireni : public Component {
public:
    float poklesStrely = 0.005f;                  // bullet drop: degrees of downward tilt per metre
    Ref<SceneObject> zamirenyRootRovneho;         // root of the object straight under the crosshair
    glm::vec3 zamirenyKonec{0};                   // the point that the shot will hit
    Ref<SceneObject> zamirenyObjekt;              // the object that the shot will hit
    Ref<RigidBody> zamirenyRB;                    // the rigid body that the shot will hit, or none
    std::string zamirenyTag;                      // the tag of that object ("EnemyTarget" on a hit zone)
    ObjectTemplate detekceIkonka;                 // the detection icon (enemy detection)
    Ref<TextLabel> vzdalenostText;                // the distance read-out
    Ref<SceneObject> smerVystrelu;                // its forward axis is the bent shot direction
    Ref<SceneObject> ukazatelSkutecnehoVystrelu;  // screen marker of the true impact point
    float vzdalenostRovneho = 0;                  // m to the object straight under the crosshair
    float animovanaVzdalenostRovneho = 0;         // that distance, smoothed
    Ref<Ovladani> ovladani;                       // on the same object, taken when created
    Ref<Vitr> vitr;                               // on the same object, taken when created
    Ref<SceneObject> kamera;                      // the main camera's object, taken when created

    void OnCreate() override;
    void OnUpdate() override;

    // One frame of aiming (also what OnUpdate does while the view may be turned).
    void Zamer(float deltaTime);

private:
    Ref<Camera> kameraCamera_;
    int defaultMask_ = 0;
};

}  // namespace rl
