/*
 * Turns the order flags utoc and vykukuj into timed sequences. OnUpdate hands an order to
 * ZacniUtok or ZacniVykukovani, which clears the idle flag, fires an "IN" trigger and starts
 * timers; the stop timer fires the matching "OUT" trigger and schedules the return to idle. jakyIn
 * links the two ends, so it must not change while a sequence runs. OnStart has to come first,
 * because it resolves the stance and fetches the player and engine components used later.
 */
#include "enemies/Enemy.h"

#include "enemies/EnemyTarget.h"
#include "enemies/GUISledujObjekt.h"
#include "enemies/RagdollPrepinac.h"
#include "mission/Body.h"
#include "mission/Engine.h"
#include "mission/EngineZabijeniVrade.h"
#include "mission/IngameUI.h"
#include "mission/Zivoty.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "weapon/Mireni.h"
#include "weapon/Nadech.h"
#include "weapon/Ovladani.h"
#include "weapon/Strileni.h"

namespace rl {

// Only the kneeling stance has its own start pose; the corner stance starts standing like Stojici.
std::string_view Enemy::TriggerStart(Postoj postoj) {
    return postoj == Postoj::Klecici ? "IN Klecici" : "IN Stojici";
}

// The side matters only for ZaRohem, where Prava adds the suffix " M". The default branch serves
// Stojici, and would also serve an unresolved KleciciNeboStojici.
std::string_view Enemy::TriggerUtok(Postoj postoj, Strana strana) {
    switch (postoj) {
        case Postoj::ZaRohem:
            return strana == Strana::Prava ? "IN Strileni za rohem M" : "IN Strileni za rohem";
        case Postoj::Klecici:
            return "IN Strileni klecici";
        default:
            return "IN Strileni stojici";
    }
}

std::string_view Enemy::TriggerVykukovani(Postoj postoj, Strana strana) {
    switch (postoj) {
        case Postoj::ZaRohem:
            return strana == Strana::Prava ? "IN Vykukovani za rohem M" : "IN Vykukovani za rohem";
        case Postoj::Klecici:
            return "IN Vykukovani klecici";
        default:
            return "IN Vykukovani stojici";
    }
}

// Scans left to right and skips two characters on a match, so "IN Strileni za rohem M" becomes
// "OUT Strileni za rohem M". The match is case sensitive. At the last character substr returns
// just one character, which cannot match and is copied.
std::string Enemy::TriggerOut(std::string_view jakyIn) {
    std::string out;
    for (std::size_t i = 0; i < jakyIn.size();) {
        if (jakyIn.substr(i, 2) == "IN") {
            out += "OUT";
            i += 2;
        } else {
            out += jakyIn[i++];
        }
    }
    return out;
}

// References stay empty when a tagged object or a component is not found, which is why the other
// methods test them before use.
void Enemy::OnStart() {
    if (SceneObject* hrac = FindWithTag("Player")) {
        ovladani = hrac->GetComponent<Ovladani>();
        mireni = hrac->GetComponent<Mireni>();
        strileni = hrac->GetComponent<Strileni>();
        zivoty = hrac->GetComponent<Zivoty>();
        body = hrac->GetComponent<Body>();
        nadech = hrac->GetComponent<Nadech>();
        ingameui = hrac->GetComponent<IngameUI>();
    }
    if (SceneObject* e = FindWithTag(Engine::kTag)) {
        engine = e->GetComponent<Engine>();
        engineZabijeniVrade = e->GetComponent<EngineZabijeniVrade>();
    }
    ragdollPrepinac = GetComponent<RagdollPrepinac>();
    tr = &gameObject();
    animator = GetComponent<Animator>();

    // Must be settled before the first trigger, since the start, attack and peek triggers all have
    // to agree on one stance.
    if (postoj == Postoj::KleciciNeboStojici)
        postoj = Random::Value() > 0.5f ? Postoj::Stojici : Postoj::Klecici;
    if (animator) animator->SetTrigger(TriggerStart(postoj));
    spawnPozice = tr;
    if (zableskyGo) zableskyGo->SetActive(false);
    if (RagdollPrepinac* r = ragdollPrepinac.Get()) {
        r->Init();
        if (zakladniMesh && !r->cilNahrazovani.empty() && r->cilNahrazovani.front())
            r->cilNahrazovani.front()->SetSharedMesh(zakladniMesh);
    }
}

void Enemy::OnUpdate() {
    // An attack wins when both flags are set; vykukuj then stays set and is carried out once the
    // enemy is idle again.
    if (muzuNastavitChovani) {
        if (utoc)
            ZacniUtok();
        else if (vykukuj)
            ZacniVykukovani();
    }
    if (!zvukStopnut && zivoty && zivoty->zivotyHlavniho <= 0) {
        if (au) au->Stop();
        zvukStopnut = true;
    }
}

void Enemy::ZacniUtok() {
    // Stays false until MuzeNastaviChovaniInvoke runs, so no second sequence can overlap this one.
    // With the default 15 s attack and the 2 s rest that is 17 s.
    muzuNastavitChovani = false;
    utoc = false;
    if (ovladani && ovladani->ikonkaVarovani) {
        SceneObject* panel = ingameui ? ingameui->scopePanel.Get() : nullptr;
        SceneObject* ikonka = Instantiate(ovladani->ikonkaVarovani, {0, 0, 0}, {1, 0, 0, 0}, panel);
        instancovanaIkonkaVarovani = ikonka;
        if (auto* sleduj = ikonka->GetComponent<GUISledujObjekt>())
            sleduj->sledovanyObjekt = poziceDetekceIkonky;
    }
    // Kept for UtokZastavInvoke, which derives the closing trigger from it.
    jakyIn = TriggerUtok(postoj, strana);
    if (animator) animator->SetTrigger(jakyIn);
    InvokeRepeating(&Enemy::DelejTrailyInvoke, kTrailyPrvni, kTrailyPerioda);
    // The delay equals the period, so the first hit comes one full period into the attack: with
    // the default 5 s at 5 s, then at 10 s. Without an engine damage is on.
    if (!(engine && engine->nesmrtelnost))
        InvokeRepeating(&Enemy::UtokUbirejZivotyInvoke, jakCastoUbiraZivoty, jakCastoUbiraZivoty);
    Invoke(&Enemy::UtokZastavInvoke, jakDlouhoTrvaUtok);
    const float pitch = Random::Range(0.7f, 1.3f);
    if (au) {
        au->SetPitch(pitch);
        au->Play();
    }
}

void Enemy::ZacniVykukovani() {
    muzuNastavitChovani = false;
    vykukuj = false;
    jakyIn = TriggerVykukovani(postoj, strana);
    if (animator) animator->SetTrigger(jakyIn);
    Invoke(&Enemy::ZastavVykukovaniInvoke, jakDlouhoVykukuje);
}

// The muzzle flash comes on with the first tracer, not at the attack's start, and stays on until
// UtokZastavInvoke; later runs only set it active again.
void Enemy::DelejTrailyInvoke() {
    if (trailTemplate && trailStart) Instantiate(trailTemplate, trailStart->transform().position());
    if (zableskyGo) zableskyGo->SetActive(true);
}

void Enemy::UtokUbirejZivotyInvoke() {
    Zivoty* z = zivoty.Get();
    // Ends the damage for the rest of this attack once the enemy's death is counted or the sniper
    // has no health left.
    if (zapocitan || !z || z->zivotyHlavniho <= 0) {
        CancelInvoke(&Enemy::UtokUbirejZivotyInvoke);
        return;
    }
    // Skips just this tick; the repeating timer goes on, so damage resumes when the camera can be
    // controlled again.
    if ((engine && engine->budeKonecHry) || (ovladani && !ovladani->muzuOvladatKameru)) return;
    // An even chance picks the spotter, but only while he has health; after that each hit goes to
    // the sniper.
    const bool pomocny = Random::Value() > 0.5f && z->zivotyPomocneho > 0;
    float& armor = pomocny ? z->armorPomocneho : z->armorHlavniho;
    float& zdravi = pomocny ? z->zivotyPomocneho : z->zivotyHlavniho;
    // Armour above 0 takes the whole hit and nothing carries over: with armour 5 and a hit of 10,
    // health is unchanged and the next hit on that person goes to health.
    if (armor > 0)
        armor -= static_cast<float>(kolikUbiraZivotu);
    else
        zdravi -= static_cast<float>(kolikUbiraZivotu);
    if (z->animatorZivotu) z->animatorZivotu->SetTrigger(pomocny ? "zivotyPomocneho" : "zivotyHlavniho");
    // Keeps the saved and displayed health within 0..100, so a hit of 10 on a health of 4 gives 0.
    zdravi = std::clamp(zdravi, 0.0f, 100.0f);
    EncryptedPrefs::SetFloat(pomocny ? Keys::Zivoty2 : Keys::Zivoty1, zdravi);
    z->NastavZivotyGUI();
}

void Enemy::UtokZastavInvoke() {
    if (animator) animator->SetTrigger(TriggerOut(jakyIn));
    // Both repeating timers run without an end of their own and have to be cancelled here.
    CancelInvoke(&Enemy::UtokUbirejZivotyInvoke);
    CancelInvoke(&Enemy::DelejTrailyInvoke);
    if (instancovanaIkonkaVarovani) Destroy(instancovanaIkonkaVarovani.Get());
    if (zableskyGo) zableskyGo->SetActive(false);
    Invoke(&Enemy::MuzeNastaviChovaniInvoke, kOdpocinekPoUtoku);
    if (au) au->Stop();
}

void Enemy::ZastavVykukovaniInvoke() {
    if (animator) animator->SetTrigger(TriggerOut(jakyIn));
    // The pause is drawn anew after each peek; when both limits are 0 it is zero.
    Invoke(&Enemy::MuzeNastaviChovaniInvoke, Random::Range(dalsiChovaniMin, dalsiChovaniMax));
}

// CancelInvoke without an argument also drops the pending return to idle, so an enemy stopped in
// mid-sequence takes no further order. The sound index is drawn only from a list that is not
// empty.
void Enemy::ZrusVsechnyInvoky() {
    CancelInvoke();
    if (zableskyGo) Destroy(zableskyGo.Get());
    if (auDeath && !audioClipsDeath.empty())
        auDeath->PlayOneShot(audioClipsDeath[static_cast<std::size_t>(
            Random::Range(0, static_cast<int>(audioClipsDeath.size())))]);
}

void Enemy::ZabijLeteckym() {
    // The flag also makes damage ticks of other enemies that share this engine return without
    // effect.
    if (Engine* g = engine.Get()) {
        g->budeKonecHry = true;
        g->KonecHry(true);
    }
    if (RagdollPrepinac* r = ragdollPrepinac.Get()) {
        r->Ragdoll(true);
        if (!r->rigidBody.empty() && r->rigidBody.front())
            r->rigidBody.front()->AddExplosionForce(6000, transform().position(), 10, 3, ForceMode::Force);
    }
    CancelInvoke(&Enemy::UtokUbirejZivotyInvoke);
    CancelInvoke(&Enemy::DelejTrailyInvoke);
    // A death that is already counted is not reported to the target again.
    if (!zapocitan && targetLeteckeho) targetLeteckeho->ZabijEnemyho();
}

}  // namespace rl
