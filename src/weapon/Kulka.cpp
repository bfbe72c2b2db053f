#include "weapon/Kulka.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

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
#include "platform/render/Camera.h"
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
// The camera left behind at the approach.
constexpr float kCasOtoceni = 0.3f;   // s to turn onto what is struck
constexpr float kVyskaZaberu = 3.4f;  // m: the view's height at what is struck: a soldier and room
constexpr float kZorneUhlyMin = 12;   // degrees: the narrowest view it closes in to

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
    if (kulkaPredNarazem) SledujNaraz();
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
            // What was found first, so that the camera left behind knows what to watch.
            trefilaCil = true;
            trefenyCollider = &hit->collider->gameObject();
            bodZasahu_ = hit->point;
            predchoziVzdalenost = 10000000;
            KulkaPredNarazem();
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
    if (kameraKulka) {
        sledovani_.zacatek = kameraKulka->transform().rotation();
        if (const Camera* c = kameraKulka->GetComponent<Camera>())
            sledovani_.zorneUhlyZacatek = c->fieldOfView;
        sledovani_.cas = 0;
    }
    if (SceneObject* cil = trefenyCollider.Get(); trefilaCil && cil && cil->CompareTag(EnemyTarget::kTag)) {
        sledovani_.zona = cil;
        sledovani_.zonaPoloha = cil->transform().position();
    }
    for (const Ref<SceneObject>& vlna : poleVln) {
        if (!vlna) continue;
        vlna->transform().SetParent(nullptr);
        if (auto* v = vlna->GetComponent<TlakovaVlna>()) v->posouvejVlnu = false;
    }
}

void Kulka::SledujNaraz() {
    SceneObject* kamera = kameraKulka.Get();
    if (!kamera || kamera->transform().parent()) return;
    Transform& k = kamera->transform();
    // What is watched: after a miss the bullet going on; else the point struck, and when that is an
    // enemy's zone, half way to where the zone has fallen since, with the view opened up to hold both.
    glm::vec3 cil = tr->transform().position();
    float vyska = kVyskaZaberu;
    if (trefilaCil) {
        cil = bodZasahu_;
        if (const SceneObject* zona = sledovani_.zona.Get()) {
            const glm::vec3 posun = zona->transform().position() - sledovani_.zonaPoloha;
            cil += posun * 0.5f;
            vyska += glm::length(posun);
        }
    }
    const glm::vec3 smer = cil - k.position();
    const float vzdalenost = glm::length(smer);
    if (vzdalenost < 0.05f) return;
    sledovani_.cas += GameTime::DeltaTime();
    // A quick, smooth turn onto it, then held on it.
    const float otoceni = glm::smoothstep(0.0f, kCasOtoceni, sledovani_.cas);
    const glm::quat naCil = glm::quatLookAtLH(smer / vzdalenost, glm::vec3(0, 1, 0));
    k.SetRotation(glm::slerp(sledovani_.zacatek, naCil, otoceni));
    if (!trefilaCil) return;
    if (Camera* c = kamera->GetComponent<Camera>()) {
        const float zaber = glm::degrees(2 * std::atan(vyska / 2 / vzdalenost));
        const float cilovy = std::clamp(zaber, kZorneUhlyMin, sledovani_.zorneUhlyZacatek);
        c->fieldOfView = glm::mix(sledovani_.zorneUhlyZacatek, cilovy, otoceni);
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
