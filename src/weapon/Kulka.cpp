#include "weapon/Kulka.h"

#include <string>

#include "enemies/Enemy.h"
#include "enemies/EnemyTarget.h"
#include "foundation/AudioController.h"
#include "mission/Engine.h"
#include "mission/IngameUI.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "weapon/Laser.h"
#include "weapon/Mireni.h"
#include "weapon/Ovladani.h"
#include "weapon/Strileni.h"
#include "weapon/TlakovaVlna.h"

namespace rl {
namespace {

constexpr float kVychoziRychlost = 40;  // m/s when no Strileni gives one

void ZahrajJeden(SoundSource* zdroj, const std::vector<SoundClipPtr>& klipy) {
    if (!zdroj || klipy.empty()) return;
    zdroj->PlayOneShot(klipy[static_cast<std::size_t>(Random::Range(0, static_cast<int>(klipy.size())))]);
}

void Ukaz(const Ref<SceneObject>& o) {
    if (o) o->SetActive(true);
}

}  // namespace

void Kulka::OnCreate() {
    tr = &gameObject();
    go = &gameObject();
    if (SceneObject* hrac = FindWithTag("Player")) {
        ovladani = hrac->GetComponent<Ovladani>();
        mireni = hrac->GetComponent<Mireni>();
        strileni = hrac->GetComponent<Strileni>();
        ingameui = hrac->GetComponent<IngameUI>();
    }
    if (SceneObject* e = FindWithTag(Engine::kTag)) engine = e->GetComponent<Engine>();
    InvokeRepeating(&Kulka::VyrabejTlakovouVlnuInvoke, 0.2f, 0.2f);
}

void Kulka::OnUpdate() {
    Transform& t = tr->transform();
    if (letKulky) {
        const float rychlost = strileni ? strileni->rychlostKulky : kVychoziRychlost;
        t.Translate(t.forward() * (rychlost * GameTime::DeltaTime()));
    }
    if (!kulkaPredNarazem) {
        if (!prepinacOvladani) return;
        const auto hit = Physics::Linecast(t.position(), prepinacOvladani->transform().position(),
                                           LayerMask::GetMask({"Default"}));
        if (hit && hit->collider) {
            KulkaPredNarazem();
            trefilaCil = true;
            trefenyCollider = &hit->collider->gameObject();
            bodZasahu_ = hit->point;
            predchoziVzdalenost = 10000000;
        }
    } else if (trefilaCil) {
        // The closest point to where the look-ahead met the object: for a large collider (terrain,
        // backdrop) its origin can lie anywhere, the point met lies on the bullet's way.
        const float d = glm::distance(t.position(), bodZasahu_);
        if (predchoziVzdalenost < d) Naraz();
        predchoziVzdalenost = d;
    }
}

void Kulka::AnimujKameru() {
    if (animatorKamery) animatorKamery->SetTrigger("Animuj");
}

void Kulka::KulkaPredNarazem() {
    Invoke(&Kulka::ZnicKameruInvoke, 1);
    if (kameraKulka) kameraKulka->transform().SetParent(nullptr);
    if (!(ovladani && ovladani->muzuOvladatKulku) && animatorKamery)
        animatorKamery->SetTrigger("ZastavAnimaci");
    if (audioSource) StartRoutine(AudioController::FadeOut(audioSource, 0.25f));
    if (Ovladani* o = ovladani.Get()) {
        o->muzuOvladatKulku = false;
        if (o->joystickZacatekPohybuImage) o->joystickZacatekPohybuImage->SetEnabled(false);
        if (o->joystickKonecPohybuImage) o->joystickKonecPohybuImage->SetEnabled(false);
    }
    kulkaPredNarazem = true;
    for (const Ref<SceneObject>& vlna : poleVln) {
        if (!vlna) continue;
        vlna->transform().SetParent(nullptr);
        if (auto* v = vlna->GetComponent<TlakovaVlna>()) v->posouvejVlnu = false;
    }
}

void Kulka::Naraz() {
    if (kulkaNarazila) return;
    kulkaNarazila = true;
    if (strileni) strileni->Odhozeni(tr->transform().position());
    SceneObject* cil = trefenyCollider.Get();
    if (cil && cil->CompareTag(EnemyTarget::kTag)) {
        ZahrajJeden(audioSourceHit.Get(), hitClips);
        if (Mireni* m = mireni.Get()) {
            RigidBody* rb = cil->GetComponent<RigidBody>();
            m->zamirenyRB = rb;
            if (rb) m->zamirenyKonec = rb->transform().position();
        }
        if (auto* zona = cil->GetComponent<EnemyTarget>()) {
            const Ref<Enemy> enemy = zona->enemy;
            const bool zivy = enemy && !enemy->zapocitan;
            zona->ZabijEnemyhoTarget();
            // A controlled kill is a strike that kills: a body already down counts no second time.
            if (zivy && enemy && enemy->zapocitan && engine) engine->pocetZabitychMirenou += 1;
        }
    } else {
        const std::string tag = cil ? cil->tag : std::string();
        if (tag != "KonecLevelu") ZahrajJeden(audioSourceHit.Get(), hitGroundClips);
        Log::Info("HIT: " + tag);
        Log::Info("Kulka narazila");
    }
    if (meshFilter) meshFilter->SetMesh(nullptr);
    letKulky = false;
    if (animator) animator->SetEnabled(false);
}

void Kulka::VyrabejTlakovouVlnuInvoke() {
    if (!tlakovaVlnaTemplate || !tlakovaVlnaStart) return;
    const Transform& start = tlakovaVlnaStart->transform();
    SceneObject* vlna = Instantiate(tlakovaVlnaTemplate, start.position(), start.rotation());
    vlna->transform().SetParent(&tr->transform());
    poleVln.emplace_back(vlna);
}

void Kulka::ZnicKameruInvoke() {
    if (engine && engine->TestujMisi(false)) return;  // decided: this view stays until the level is left
    // A shot foreseen as the last that did not end the mission (it missed, or its kill was not the one
    // needed): the end is no longer foreseen, or the enemies' fire would never hurt again and the back
    // key would never pause.
    if (engine && !engine->konecHryVolan) engine->budeKonecHry = false;
    if (Strileni* s = strileni.Get()) {
        for (const Ref<Animator>& a : s->animatory)
            if (a) a->speed = 1;
        s->ZapniMuzuStriletRizeny();
    }
    if (Ovladani* o = ovladani.Get()) {
        o->muzuOvladatKameru = true;
        if (Laser* l = o->GetComponent<Laser>()) l->SchovejLaser();
    }
    if (IngameUI* ui = ingameui.Get()) {
        Ukaz(ui->scopePanel);
        Ukaz(ui->scopeImage);
    }
    for (const Ref<SceneObject>& vlna : poleVln)
        if (vlna) Destroy(vlna.Get());
    if (IngameUI* ui = ingameui.Get()) Ukaz(ui->ukolMisePanel);
    if (engine) engine->muzuPocitatCas = true;
    if (kameraKulka) Destroy(kameraKulka.Get());
    Destroy(go.Get());
}

}  // namespace rl
