/*
 * Switches a held breath on and off and keeps the gauge's direction, the sway animation and a
 * delayed call in step with it. The player's control and the delayed call both end in Prepni,
 * which flips dechZadrzen. While a bullet is in flight the delayed call puts itself off by a short
 * wait instead of toggling.
 */
#include "weapon/Nadech.h"

#include "foundation/AudioMaster.h"
#include "foundation/GUIFillAmount.h"
#include "platform/animation/Animator.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "weapon/Ovladani.h"
#include "weapon/Shake.h"
#include "weapon/Strileni.h"

namespace rl {
namespace {
void Zahraj(const SoundClipPtr& clip) {
    if (AudioMaster* a = AudioMaster::Instance()) a->PlayClipSound(clip);
}
}  // namespace

void Nadech::OnCreate() {
    vybijeniNadechu = EncryptedPrefs::GetFloat(Keys::Breath);
    if (GUIFillAmount* g = vyplnNadechu.Get()) {
        g->casVyprazdnovani = vybijeniNadechu;
        g->casVyplnovani = nabijeniNadechu;
    }
    shake = GetComponent<Shake>();
    strileni = GetComponent<Strileni>();
    ovladani_ = GetComponent<Ovladani>();
}

void Nadech::DechDoselInvoke() {
    constexpr float kZnovuZa = 0.1f;  // s between looks while the bullet flies
    const Strileni* s = strileni.Get();
    if (dechZadrzen && s && s->kulkaInstance) {
        Invoke(&Nadech::DechDoselInvoke, kZnovuZa);
        return;
    }
    Prepni();
}

void Nadech::ZadrzDech() {
    if (ovladani_ && !ovladani_->muzuOvladatKameru) return;
    Prepni();
}

void Nadech::Prepni() {
    GUIFillAmount* g = vyplnNadechu.Get();
    if (dechZadrzen) {
        Zahraj(breathOutClip);
        dechZadrzen = false;
        if (g) {
            g->vyprazdnuj = false;
            g->vyplnuj = true;
        }
        if (shake) shake->ShakePoVystrelu();
        // A release before the time is up leaves the call from the hold pending. Since Prepni
        // toggles, that call would later start a new hold instead of ending one.
        CancelInvoke(&Nadech::DechDoselInvoke);
    } else {
        Zahraj(breathInClip);
        dechZadrzen = true;
        if (g) {
            g->vyprazdnuj = true;
            g->vyplnuj = false;
        }
        if (shake && shake->shakeAnimator) shake->shakeAnimator->SetTrigger("Bez Shaku");
        // The hold lasts as long as the gauge has left: with 8 s stored and a fill of 0.5, the
        // call comes after 4 s. Without a gauge or its image, a full one is assumed.
        const float naplneni = g && g->image ? g->image->fillAmount() : 1.0f;
        Invoke(&Nadech::DechDoselInvoke, vybijeniNadechu * naplneni);
    }
}

}  // namespace rl
