#pragma once
// Aiming, on the player object. Every frame while the view may be turned (Ovladani::muzuOvladatKameru) it
// casts a ray straight ahead of the camera, bends the shot down for bullet drop and sideways for wind in
// proportion to the smoothed distance straight ahead, casts the bent shot against the layer "Default" and
// keeps what it hits: shooting, the bullet, the hit zones, detection and the objective test read it.
// While a controlled bullet flies every output keeps its value.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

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
    // How far the shot leaves the crosshair, in degrees, for a smoothed distance straight ahead.
    struct OhybStrely {
        float pokles = 0;       // down, for the bullet's drop
        float vitrNahoru = 0;   // up, for the wind's vertical part
        float vitrDoprava = 0;  // right, for the wind's sideways part
        // The whole downward tilt; a negative one raises the shot.
        float dolu() const { return pokles - vitrNahoru; }
    };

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

    // The bend at `vzdalenost` metres straight ahead with the wind `vitr` (Vitr::vyslednyVitr) and the
    // drop `poklesStrely` (degrees per metre): the drop tilts down by distance x drop; the wind turns
    // right by its x and tilts up by its y, each x distance x 0.015.
    static OhybStrely Ohyb(float poklesStrely, float vzdalenost, glm::vec3 vitr);
    // The bent shot for a view with rotation `pohled`: tilted down about the view's own horizontal
    // axis, then turned right about its own vertical axis; no roll.
    static glm::quat OhnutySmer(const glm::quat& pohled, const OhybStrely& ohyb);
    // One frame of the smoothing of the distance straight ahead: `vyhlazena` moves towards `rovne` by
    // min(1, 3 x deltaTime) of the gap.
    static float VyhlazenaVzdalenost(float vyhlazena, float rovne, float deltaTime);
    // The smoothed distance from which one frame of `deltaTime` arrives at `cil` while `rovne` lies
    // straight ahead (`cil` itself when one frame closes the whole gap).
    static float VyhlazenaPred(float cil, float rovne, float deltaTime);

private:
    Ref<Camera> kameraCamera_;
    int defaultMask_ = 0;
};

}  // namespace rl
