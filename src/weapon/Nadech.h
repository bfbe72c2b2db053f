#pragma once
// The breath hold, on the player object. Holding the breath stops the weapon sway for as long as the
// breath gauge lasts: a full gauge lasts the stored "breath" seconds, and a partly refilled one
// proportionally less. The mission engine hides buttonNadech when a mission forbids holding the
// breath; the objective test and the kill code read dechZadrzen.
#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class GUIFillAmount;
class Ovladani;
class Shake;
class Strileni;

class Nadech : public Component {
public:
    float vybijeniNadechu = 0;        // s a full gauge lasts while held; the stored "breath"
    float nabijeniNadechu = 6;        // s for the gauge to refill from empty
    Ref<GUIFillAmount> vyplnNadechu;  // the breath gauge
    bool dechZadrzen = false;         // the breath is held
    Ref<Shake> shake;                 // on the same object
    Ref<Strileni> strileni;           // on the same object: its controlled bullet freezes the breath
    Ref<SceneObject> buttonNadech;    // the breath control
    SoundClipPtr breathInClip;        // breathing in
    SoundClipPtr breathOutClip;       // breathing out

    // Reads the stored "breath", sets the gauge's times and takes Shake.
    void OnCreate() override;

    // Toggles the breath: the breath control, and an ordinary shot while held. Does nothing while a
    // controlled bullet's camera gives the view (Ovladani.muzuOvladatKameru false).
    void ZadrzDech();
    // The gauge has run out: lets the breath out, but not while a controlled bullet flies. The world
    // stands still for its flight, and the kill it makes must still count as made with the breath held.
    void DechDoselInvoke();

private:
    void Prepni();            // the toggle itself
    Ref<Ovladani> ovladani_;  // on the same object
};

}  // namespace rl
