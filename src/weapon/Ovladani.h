#pragma once
// Touch controls, on the player object: drags turn the two look angles (Shake puts them on the camera),
// or steer the controlled bullet while steering is allowed; the right fifth of the screen is left to the
// buttons (the left fifth while the HUD is laid out for the left hand). Holds the look sensitivity, the plain
// stored setting "nastaveniCitlivost" (0-100). Behaviour orders to the enemies go out only while
// muzuOvladatKameru is set (no controlled bullet in flight).
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class GUINastavText;
class GUIZasahIkonka;
class Image;
class Laser;
class Strileni;
class Zoom;

class Ovladani : public Component {
public:
    Ref<SceneObject> nabijeniPanel;         // the reload panel; hidden when created
    Ref<Image> joystickZacatekPohybuImage;  // steering joystick: where the drag began
    Ref<Image> joystickKonecPohybuImage;    // steering joystick: where the finger is
    Ref<Laser> laser;                       // on the same object
    float otaceniX = 0;                     // look angle left/right, degrees in [-90, 90]
    float otaceniY = 0;                     // look angle up/down, degrees in [-45, 45]
    bool muzuOvladatKulku = false;          // touches steer the controlled bullet
    bool muzuOvladatKameru = true;          // touches turn the view and aiming runs
    float citlivostOtaceni = 0;             // look sensitivity at the current zoom, degrees per pixel·s
    Ref<GUIZasahIkonka> guiZasahIkonka;     // the HUD hit marker
    ObjectTemplate ikonkaVarovani;          // the attack warning icon
    float rozliseniX = 0;                   // px: screen width, taken when created
    bool levaRuka = false;                  // the buttons are in the left fifth (set by ZrcadleniHud)
    float lastDeltaX = 0;                   // px per frame: the last touch movement
    float lastDeltaY = 0;
    Ref<Strileni> strileni;             // on the same object
    Ref<Zoom> zoom;                     // on the same object
    Ref<GUINastavText> textCitlivosti;  // the sensitivity read-out

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    // Changes the stored sensitivity by `posun` within 0-100 (the in-level minus and plus buttons; 0 only
    // recomputes) and sets the sensitivities of the widest and the narrowest zoom from it.
    void NastaveniCitlivost(int posun);

    // Sensitivity at the widest and at the narrowest zoom for a setting of 0-100.
    static float CitlivostMinZoom(int nastaveni);
    static float CitlivostMaxZoom(int nastaveni);
};

}  // namespace rl
