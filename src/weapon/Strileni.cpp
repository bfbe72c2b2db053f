/*
 * Fires the two kinds of shot and runs the waits after them. An ordinary shot is settled in one
 * call: it takes a round, hits what mireni has in aim, pushes bodies, starts a pause or reload and
 * tests the mission. A controlled shot stops the recorded animators, creates kulkaInstance and
 * takes the view from ovladani; its waits begin only when ZapniMuzuStriletRizeny is called. Both
 * share the clip count and muzuStrilet, and delayed calls make the weapon ready again.
 */
#include "weapon/Strileni.h"

#include "weapon/Kulka.h"

#include <string>

#include "enemies/EnemyTarget.h"
#include "foundation/GUIFillAmount.h"
#include "mission/Engine.h"
#include "mission/IngameUI.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextLabel.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "weapon/Laser.h"
#include "weapon/Mireni.h"
#include "weapon/Nadech.h"
#include "weapon/Ovladani.h"
#include "weapon/Shake.h"
#include "weapon/Termovize.h"

namespace rl {

namespace {
void Vypln(GUIFillAmount* g, float fill) {
    if (g) g->SetFill(fill);
}
void ZacniVyplnovat(GUIFillAmount* g, float cas) {
    if (!g) return;
    g->casVyplnovani = cas;
    g->vyplnuj = true;
}
}  // namespace

void Strileni::OnCreate() {
    au = GetComponent<SoundSource>();
    // The stored stat is a float and its fraction is dropped: 5.9 gives 5 rounds.
    pocetNaboju = static_cast<int>(EncryptedPrefs::GetFloat(Keys::Clipsize));
    casNabijeni = EncryptedPrefs::GetFloat(Keys::Reloading);
    casFireRate = EncryptedPrefs::GetFloat(Keys::Firerate);
}

void Strileni::OnStart() {
    // Takes the clip size from the count that OnCreate has read. It must be copied before a shot
    // lowers that count, because each reload refills to this value.
    maximumNaboju = pocetNaboju;
    nadech = GetComponent<Nadech>();
    shake = GetComponent<Shake>();
    mireni = GetComponent<Mireni>();
    ovladani = GetComponent<Ovladani>();
    termovize = GetComponent<Termovize>();
    laser = GetComponent<Laser>();
    if (SceneObject* hrac = FindWithTag("Player")) ingameUI = hrac->GetComponent<IngameUI>();
    if (Camera* c = Camera::main()) trKamera = &c->gameObject();
    NajdiEngine();
    UkazNaboje();
}

// Keeps the engine once found, so later calls skip the search. The result can be null, and callers
// have to test it.
Engine* Strileni::NajdiEngine() {
    // The mission object is made after the player's first frame; look again until it is there.
    if (!engine)
        if (SceneObject* o = FindWithTag("Engine")) engine = o->GetComponent<Engine>();
    return engine.Get();
}

// Replaces the list with a snapshot. An animator created after this call is not in it, so
// VystrelRizeny does not stop that one.
void Strileni::NajdiAnimatory() {
    animatory.clear();
    for (Animator* a : FindObjectsOfType<Animator>()) animatory.emplace_back(a);
}

void Strileni::UkazNaboje() {
    if (textPocetNaboju) textPocetNaboju->text = std::to_string(pocetNaboju);
}

void Strileni::VystrelNormalni() {
    if (!muzuStrilet || pocetNaboju <= 0) return;
    // While a controlled bullet's camera gives the view there is nothing to aim with.
    if (ovladani && !ovladani->muzuOvladatKameru) return;
    wasShotNormal = true;
    if (zasahIkonkaPanel) zasahIkonkaPanel->SetActive(true);
    // A shot that would complete the mission flies as a controlled shot, so that the last kill is seen
    // through the bullet camera; the end is foreseen only when that shot can fly now. Otherwise this is
    // an ordinary shot, and the objective test after it ends the mission.
    Engine* g = NajdiEngine();
    // The charge is tested here because VystrelRizeny returns without firing when it is missing,
    // and the press would then be lost. Its other two conditions, muzuStrilet and a round in the
    // clip, were tested at the top.
    if (muzuStriletRizeny && g && g->TestujMisi(true)) {
        VystrelRizeny(false);
        return;
    }
    if (au && zvukVystrel) au->PlayOneShot(zvukVystrel);
    // Lowered before the choices below, which read the new count. The last round takes it from 1
    // to 0, so the reload gauge is emptied and ZapniMuzuStrilet starts a reload instead of a
    // pause.
    --pocetNaboju;
    UkazNaboje();
    muzuStrilet = false;
    Vypln(pocetNaboju > 0 ? imageFireRate.Get() : imageNabijeni.Get(), 0);
    ZapniMuzuStrilet();

    SceneObject* zasah = mireni ? mireni->zamirenyObjekt.Get() : nullptr;
    if (zasah && zasah->CompareTag(EnemyTarget::kTag)) {
        if (auto* zona = zasah->GetComponent<EnemyTarget>()) zona->ZabijEnemyhoTarget();
    } else {
        if (kulkaOdraz && mireni) Instantiate(kulkaOdraz, mireni->zamirenyKonec);
        Log::Info("Strelil mimo");
    }
    if (mireni) Odhozeni(mireni->zamirenyKonec);
    if (animatorKopnuti) animatorKopnuti->Play("kopnutiZbrane", 0, 0);
    // ZadrzDech toggles, so without this test a shot would start a hold. Letting the breath out
    // already triggers a recoil shake, hence the else: one shot gives one shake.
    if (nadech && nadech->dechZadrzen) {
        nadech->ZadrzDech();  // lets the breath go, with its own recoil shake
    } else if (shake) {
        shake->ShakePoVystrelu();
    }
    // Comes after the hit has been passed to the target, so that the test can take this shot into
    // account.
    if (Engine* e = NajdiEngine()) e->TestujMisi(false);
    Log::Info("Vystrel normalni");
}

// Starts the wait that fits the rounds left; the caller has already cleared muzuStrilet. The gauge
// and the delayed call get the same duration, so the bar fills over just the time the weapon is
// blocked.
void Strileni::ZapniMuzuStrilet() {
    if (pocetNaboju > 0) {
        ZacniVyplnovat(imageFireRate.Get(), casFireRate);
        Invoke(&Strileni::ZapniMuzuStriletFireRateInvoke, casFireRate);
    } else {
        if (au && zvukNabijeni) au->PlayOneShot(zvukNabijeni);
        if (ovladani && ovladani->nabijeniPanel) ovladani->nabijeniPanel->SetActive(true);
        ZacniVyplnovat(imageNabijeni.Get(), casNabijeni);
        Invoke(&Strileni::ZapniMuzuStriletInvoke, casNabijeni);
    }
}

void Strileni::ZapniMuzuStriletFireRateInvoke() {
    muzuStrilet = true;
}

// The clip is filled only when the reload ends. Until then the count stays at 0, which by itself
// also refuses both kinds of shot.
void Strileni::ZapniMuzuStriletInvoke() {
    muzuStrilet = true;
    if (ovladani && ovladani->nabijeniPanel) ovladani->nabijeniPanel->SetActive(false);
    pocetNaboju = maximumNaboju;
    UkazNaboje();
}

void Strileni::VystrelRizeny(bool muzuRiditKulku) {
    if (!muzuStrilet || !muzuStriletRizeny || pocetNaboju <= 0) return;
    if (termovize) termovize->ZapniTermovizi(false);
    if (zasahIkonkaPanel) zasahIkonkaPanel->SetActive(false);
    if (au && zvukVystrel) au->PlayOneShot(zvukVystrel);
    if (ingameUI && ingameUI->ukolMisePanel) ingameUI->ukolMisePanel->SetActive(false);
    // Only the animators recorded by NajdiAnimatory are stopped; references whose animator is gone
    // are skipped.
    for (const Ref<Animator>& a : animatory)
        if (a) a->speed = 0;
    if (Engine* g = NajdiEngine()) g->muzuPocitatCas = false;
    if (kulka && trKamera) {
        const glm::vec3 start = trKamera->transform().position();
        // The bullet starts at the camera but flies along smerVystrelu, the direction of the aim,
        // when there is one. Otherwise it flies where the camera looks.
        const glm::quat smer = mireni && mireni->smerVystrelu ? mireni->smerVystrelu->transform().rotation()
                                                              : trKamera->transform().rotation();
        kulkaInstance = Instantiate(kulka, start, smer);
    }
    --pocetNaboju;
    UkazNaboje();
    muzuStriletRizeny = false;
    Vypln(imageNabijeniRizeny.Get(), 0);
    // With rounds left muzuStrilet stays true, and it is the cleared muzuOvladatKameru that holds
    // back ordinary fire during the flight. After the last round the weapon is blocked here, but
    // no reload starts yet: ZapniMuzuStriletRizeny does that.
    if (pocetNaboju <= 0) {
        muzuStrilet = false;
        Vypln(imageNabijeni.Get(), 0);
    }
    if (shake) shake->ShakePoVystrelu();
    if (ingameUI) {
        if (ingameUI->scopePanel) ingameUI->scopePanel->SetActive(false);
        if (ingameUI->scopeImage) ingameUI->scopeImage->SetActive(false);
    }
    if (ovladani) {
        // When the player may not steer, both flags end up false, so drags neither turn the view
        // nor move the bullet.
        ovladani->muzuOvladatKulku = muzuRiditKulku;
        ovladani->muzuOvladatKameru = false;
    }
    if (muzuRiditKulku) {
        // Draws the line from the camera to the aim point, fixing both ends at the moment of
        // firing.
        if (laser && trKamera && mireni) {
            if (laser->start) laser->start->transform().SetPosition(trKamera->transform().position());
            if (laser->end) laser->end->transform().SetPosition(mireni->zamirenyKonec);
            laser->ZobrazLaser();
        }
    } else if (kulkaInstance) {
        // Not steered: the bullet's camera flies by.
        if (Kulka* k = kulkaInstance->GetComponent<Kulka>()) k->AnimujKameru();
    }
    Log::Info("Vystrel rizeny");
}

// Starts two waits that run side by side. With a recharge of 6 s, a pause of 1 s and rounds left,
// ordinary fire is back after 1 s and the controlled shot after 6 s.
void Strileni::ZapniMuzuStriletRizeny() {
    Invoke(&Strileni::ZapniMuzuStriletRizenyInvoke, casNabijeniRizeneho);
    ZacniVyplnovat(imageNabijeniRizeny.Get(), casNabijeniRizeneho);
    // As after an ordinary shot: not ready until the pause or the reload is over.
    muzuStrilet = false;
    Vypln(pocetNaboju > 0 ? imageFireRate.Get() : imageNabijeni.Get(), 0);
    ZapniMuzuStrilet();
}

void Strileni::ZapniMuzuStriletRizenyInvoke() {
    muzuStriletRizeny = true;
    // Drops a second recharge call that may still be pending, so that it cannot mark a later shot
    // as charged too early.
    CancelInvoke(&Strileni::ZapniMuzuStriletRizenyInvoke);
}

// The sphere lies around the aim point, while the push spreads from zdroj; an ordinary shot passes
// the same point for both. Colliders without a body are skipped, and a body with several colliders
// in the sphere is pushed once for each.
void Strileni::Odhozeni(const glm::vec3& zdroj) {
    if (!mireni) return;
    for (Collider* c : Physics::OverlapSphere(mireni->zamirenyKonec, radiusSilyKulky))
        if (RigidBody* rb = c->attachedRigidbody()) rb->AddExplosionForce(silaKulky, zdroj, radiusSilyKulky);
}

}  // namespace rl
