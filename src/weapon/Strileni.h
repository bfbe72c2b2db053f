#pragma once
// Shooting, on the player object: the ordinary shot (hits at once where Mireni's bent aim lands), the
// controlled shot (a visible bullet), the clip, the pause between shots, reloading and the recharge of
// the controlled shot. The mission engine calls NajdiAnimatory on its first frame, so that `animatory`
// holds the level's animation controllers as the level started. All delays run on game time.
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Animator;
class Engine;
class GUIFillAmount;
class IngameUI;
class KartaVystrelu;
class Laser;
class Mireni;
class Nadech;
class Ovladani;
class Shake;
class SoundSource;
class Termovize;
class TextLabel;

class Strileni : public Component {
public:
    float casNabijeniRizeneho = 6;           // s for the controlled shot to recharge
    float silaKulky = 200;                   // push of a hit on loose physical bodies
    float radiusSilyKulky = 1;               // m: radius of that push
    float rychlostKulky = 40;                // m/s of the controlled bullet
    ObjectTemplate kulka;                    // the controlled bullet with its camera
    ObjectTemplate kulkaOdraz;               // impact mark of an ordinary shot that misses
    Ref<TextLabel> textPocetNaboju;          // rounds left in the clip
    Ref<SceneObject> zasahIkonkaPanel;       // the HUD's hit-marker panel
    Ref<Animator> animatorKopnuti;           // the weapon's recoil: state "kopnutiZbrane"
    Ref<GUIFillAmount> imageNabijeni;        // reload progress
    Ref<GUIFillAmount> imageNabijeniRizeny;  // recharge progress of the controlled shot
    Ref<GUIFillAmount> imageFireRate;        // progress of the pause between two shots
    SoundClipPtr zvukVystrel;                // the shot
    SoundClipPtr zvukNabijeni;               // reloading
    std::vector<Ref<Animator>> animatory;    // every animation controller in the level at its start
    bool muzuStriletRizeny = true;           // the controlled shot is charged
    int pocetNaboju = 0;                     // rounds left in the clip
    Ref<SceneObject> kulkaInstance;          // the controlled bullet in flight, if any
    float casFireRate = 0;                   // s between two shots, stored "firerate"
    float casNabijeni = 0;                   // s to reload, stored "reloading"
    bool wasShotNormal = false;              // an ordinary shot has been fired
    bool muzuStrilet = true;                 // the weapon may fire
    int maximumNaboju = 0;                   // clip size
    Ref<SoundSource> au;                     // the object's own sound source
    Ref<Engine> engine;
    Ref<IngameUI> ingameUI;
    Ref<Shake> shake;
    Ref<Mireni> mireni;
    Ref<Ovladani> ovladani;
    Ref<Nadech> nadech;
    Ref<Termovize> termovize;
    Ref<Laser> laser;
    Ref<SceneObject> trKamera;  // the main camera

    void OnCreate() override;
    void OnStart() override;

    // animatory = every animation controller in the scene now.
    void NajdiAnimatory();
    // The fire button.
    void VystrelNormalni();
    // The controlled-fire button passes true; an ordinary shot that completes the mission passes false.
    void VystrelRizeny(bool muzuRiditKulku);
    // Pushes loose physical bodies within radiusSilyKulky of the aim point away from `zdroj`.
    void Odhozeni(const glm::vec3& zdroj);
    // The controlled bullet's camera has ended: recharge the controlled shot, resume the cycle.
    void ZapniMuzuStriletRizeny();

    void ZapniMuzuStriletFireRateInvoke();
    void ZapniMuzuStriletInvoke();
    void ZapniMuzuStriletRizenyInvoke();

private:
    void ZapniMuzuStrilet();
    void UkazNaboje();
    Engine* NajdiEngine();

    Ref<KartaVystrelu> karta_;  // on the same object: the shot's story
};

}  // namespace rl
