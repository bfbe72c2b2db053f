/*
 * Turns a hit on one zone of an enemy into a reaction of the body and, the first time, into a
 * counted kill. ZabijEnemyhoTarget bleeds or dismembers the body, switches it to physics, and
 * stops there when Enemy::zapocitan is already set. Otherwise ZabijEnemyho sets that flag, updates
 * the totals and shuts the living enemy down, after which the hit marker and the counter of the
 * zone follow.
 */
#include "enemies/EnemyTarget.h"

#include <string>

#include "enemies/Enemy.h"
#include "enemies/GUIZasahIkonka.h"
#include "enemies/RagdollPrepinac.h"
#include "enemies/ZbranConstrain.h"
#include "mission/Body.h"
#include "mission/Engine.h"
#include "mission/EngineZabijeniVrade.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "weapon/Mireni.h"
#include "weapon/Nadech.h"
#include "weapon/Ovladani.h"

namespace rl {

void EnemyTarget::OnCreate() {
    gameObject().tag = std::string(kTag);
}

void EnemyTarget::ZabijEnemyhoTarget() {
    Enemy* e = enemy.Get();
    if (!e) return;
    if (RagdollPrepinac* r = e->ragdollPrepinac.Get()) {
        RigidBody* zasazeny = e->mireni ? e->mireni->zamirenyRB.Get() : nullptr;
        if (rozstrel || ustrel)
            r->RozctvrtPostavu(zasazeny, rozstrel, ustrel);
        else
            r->PrskniKrev(false, false);
        // Comes after the dismemberment, so a joint whose break limits were set to 0 has them
        // before the bodies stop being kinematic.
        r->Ragdoll(true);
    }
    if (e->zapocitan) return;

    Engine* g = e->engine.Get();
    const Body* b = e->body.Get();
    std::string popisek;
    int body = 0;
    // Chosen in the switch together with the label and points; it stays null without an Engine,
    // and the increment at the end is then skipped.
    int* pocitadlo = nullptr;
    switch (castTela) {
        case CastTela::Hlava:
            popisek = "HEADSHOT";
            body = b ? b->bodyHead : 0;
            if (g) pocitadlo = &g->pocetZabitychHeadshotem;
            break;
        case CastTela::Telo:
            popisek = "BODY";
            body = b ? b->bodyBody : 0;
            if (g) pocitadlo = &g->pocetZabitychBody;
            break;
        case CastTela::Ruka:
        case CastTela::Noha:
            popisek = "LIMB";
            body = b ? b->bodyLimb : 0;
            if (g) pocitadlo = &g->pocetZabitychLimb;
            break;
    }
    ZabijEnemyho();
    if (e->ovladani && e->ovladani->guiZasahIkonka)
        e->ovladani->guiZasahIkonka->ZobrazIkonkuZasahu(GUIZasahIkonka::TypZasahIkonka::Lebka, popisek, body);
    if (pocitadlo) ++*pocitadlo;
}

void EnemyTarget::ZabijEnemyho() {
    Enemy* e = enemy.Get();
    if (!e) return;
    e->zapocitan = true;
    e->muzuNastavitChovani = false;
    Engine* g = e->engine.Get();
    if (e->nadech && e->nadech->dechZadrzen) {
        if (g) ++g->pocetZabitychSnadechem;
        Log::Info("Zabit s nadechem");
    }
    if (e->instancovanaDetekceIkonka) Destroy(e->instancovanaDetekceIkonka.Get());
    if (g) g->jakyVojakZabit = e->typEnemy;
    // A kill refills the countdown to casNaZabitiVrade instead of adding to what is left.
    if (EngineZabijeniVrade* v = e->engineZabijeniVrade.Get())
        v->odpocetCasuZabitiPosledniho = v->casNaZabitiVrade;
    if (g) ++g->pocetZabitych;
    // The stored total is raised by reading and rewriting it, and unlike pocetZabitych above it
    // does not depend on an Engine.
    EncryptedPrefs::SetInt(Keys::PocetZabitych, EncryptedPrefs::GetInt(Keys::PocetZabitych) + 1);
    if (e->instancovanaIkonkaVarovani) Destroy(e->instancovanaIkonkaVarovani.Get());
    e->ZrusVsechnyInvoky();
    if (e->zbranConstrain) e->zbranConstrain->drziZbran = false;
    if (e->au) e->au->Stop();
}

}  // namespace rl
