// Enemy behaviour on the real level: stances and their animations, attacks with their icon, tracers and
// damage ticks, peeks, orders, and death stopping everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "enemies/Enemy.h"
#include "mission/EnemyZasobnik.h"
#include "mission/Zivoty.h"
#include "platform/animation/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "progress/EncryptedPrefs.h"
#include "support/LevelFixture.h"
#include "weapon/Ovladani.h"
#include "weapon/TrailStrelby.h"
#include "weapon/ZableskStrelby.h"

namespace {

using rl::Enemy;
using P = Enemy::Postoj;
using S = Enemy::Strana;

// The side matters only in the corner stance, where Prava adds the M; kneeling and standing on
// that same side keep the plain names. A corner soldier starts from the standing trigger.
// TriggerOut turns the leading IN into OUT and keeps the rest, M included, and an empty name stays
// empty.
TEST(EnemyTriggers, NamesOfEveryStanceAndSide) {
    const struct {
        P postoj;
        S strana;
        const char *start, *utok, *vykukovani;
    } table[] = {
        {P::ZaRohem, S::Leva, "IN Stojici", "IN Strileni za rohem", "IN Vykukovani za rohem"},
        {P::ZaRohem, S::Prava, "IN Stojici", "IN Strileni za rohem M", "IN Vykukovani za rohem M"},
        {P::Klecici, S::Prava, "IN Klecici", "IN Strileni klecici", "IN Vykukovani klecici"},
        {P::Stojici, S::Prava, "IN Stojici", "IN Strileni stojici", "IN Vykukovani stojici"},
    };
    for (const auto& c : table) {
        EXPECT_EQ(Enemy::TriggerStart(c.postoj), c.start);
        EXPECT_EQ(Enemy::TriggerUtok(c.postoj, c.strana), c.utok);
        EXPECT_EQ(Enemy::TriggerVykukovani(c.postoj, c.strana), c.vykukovani);
    }
    EXPECT_EQ(Enemy::TriggerOut("IN Strileni za rohem M"), "OUT Strileni za rohem M");
    EXPECT_EQ(Enemy::TriggerOut(""), "");
}

// Both stored lives are set to 100 before the level opens, so the damage checks start from a known
// value whatever an earlier test stored.
class EnemyBehaviour : public rltest::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 100);
        rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty2, 100);
        OpenLevel(R"({"ukolMise": "ZabijVsechny"})");
        zivoty_ = player().GetComponent<rl::Zivoty>();
    }
    // A soldier from the player's templates, in front of the player, started.
    Enemy* NewEnemy(P postoj, S strana = S::Leva, float utok = 15, float perioda = 2) {
        const auto& templates = player().GetComponent<rl::EnemyZasobnik>()->enemies;
        rl::SceneObject* o =
            rl::Instantiate(templates.at(0), player().transform().position() + glm::vec3(0, 0, 60));
        Enemy* e = o->GetComponent<Enemy>();
        e->postoj = postoj;
        e->strana = strana;
        e->jakDlouhoTrvaUtok = utok;
        e->jakCastoUbiraZivoty = perioda;
        // Equal bounds leave no range to draw from, so the tests can wait fixed times for the
        // enemy to become idle again.
        e->dalsiChovaniMin = e->dalsiChovaniMax = 3;
        Step();
        return e;
    }
    // Counts tracers by their object name, so renaming the tracer object would make the checks for
    // zero pass without proving anything.
    int Tracers() const {
        int n = 0;
        world_->VisitHierarchy(false, [&](rl::SceneObject& o) {
            n += o.name == "Trail";
            return true;
        });
        return n;
    }
    bool InState(Enemy* e, const char* state) const {
        return e->GetComponent<rl::Animator>()->IsInState(state);
    }
    rl::Zivoty* zivoty_ = nullptr;
};

// The border value belongs to kneeling: 0.5 kneels and 0.51 stands. The draw is queued before
// NewEnemy because the enemy picks his stance during the frames that follow his creation. Clearing
// the queue afterwards keeps a leftover draw out of the next round.
TEST_F(EnemyBehaviour, KneelingOrStandingIsDrawnAtStartAndHalfKneels) {
    for (const auto& [draw, stance, state] :
         {std::tuple{0.5f, P::Klecici, "Klecici"}, std::tuple{0.51f, P::Stojici, "Stojici"}}) {
        rl::Random::QueueFloat(draw);
        Enemy* e = NewEnemy(P::KleciciNeboStojici);
        Step();
        EXPECT_EQ(e->postoj, stance) << draw;
        EXPECT_TRUE(InState(e, state)) << draw;
        rl::Random::ClearQueues();
    }
}

// One frame takes the order and records the trigger, and the next finds the animator in the attack
// state. After the 4 s attack the icon and the flash are gone, but the enemy is not yet idle: a
// pause must pass before he can be given another behaviour.
TEST_F(EnemyBehaviour, MirroredCornerAttackTriggersInAndOut) {
    Enemy* e = NewEnemy(P::ZaRohem, S::Prava, 4);
    e->utoc = true;
    Step();
    EXPECT_EQ(e->jakyIn, "IN Strileni za rohem M");
    Step();
    EXPECT_TRUE(InState(e, "Strileni za rohem M"));
    EXPECT_TRUE(e->instancovanaIkonkaVarovani);
    StepSeconds(4);
    EXPECT_TRUE(InState(e, "Stojici"));  // left by "OUT Strileni za rohem M"
    EXPECT_FALSE(e->instancovanaIkonkaVarovani);
    EXPECT_FALSE(e->zableskyGo->activeSelf());
    EXPECT_FALSE(e->muzuNastavitChovani);
    StepSeconds(2.1f);
    EXPECT_TRUE(e->muzuNastavitChovani);
}

TEST_F(EnemyBehaviour, AttackUnderImmortalityShowsEverythingButHurtsNobody) {
    engine().nesmrtelnost = true;
    Enemy* e = NewEnemy(P::Stojici, S::Leva, 15, 2);
    e->utoc = true;
    Step();
    EXPECT_TRUE(e->instancovanaIkonkaVarovani);
    StepSeconds(1.2f);
    EXPECT_GT(Tracers(), 0);
    EXPECT_TRUE(e->zableskyGo->activeSelf());
    // 1.2 s and 14 s together outlast the 15 s attack, so all of its damage ticks, one every 2 s,
    // have had their chance to hurt.
    StepSeconds(14);
    EXPECT_FLOAT_EQ(zivoty_->zivotyHlavniho, 100);
    EXPECT_FLOAT_EQ(zivoty_->zivotyPomocneho, 100);
}

// What the player sees of an attack: a soldier who faces him holds his rifle towards him, every tracer
// leaves that muzzle and flies to the player, and the flash on the muzzle flickers through its pictures.
TEST_F(EnemyBehaviour, AttackTracersFlyFromTheMuzzleToThePlayerUnderAFlickeringFlash) {
    engine().nesmrtelnost = true;
    Enemy* e = NewEnemy(P::Stojici, S::Leva, 15, 2);
    // The enemy stands 60 units along +z from the player, so a half turn about the vertical axis
    // points his forward direction back at him.
    e->transform().SetEulerAngles({0, 180, 0});  // facing the player, as a spawn point turns him
    e->utoc = true;
    rl::TrailStrelby* tracer = nullptr;
    // Stops on the very frame in which the first tracer is found, because the check against the
    // muzzle below holds only before the tracer has flown on. The limit of 90 frames turns a
    // missing tracer into a failed assertion instead of an endless loop.
    for (int i = 0; i < 90 && !tracer; ++i) {
        Step();
        tracer = world_->FindObjectOfType<rl::TrailStrelby>();
    }
    ASSERT_NE(tracer, nullptr) << "an attack's tracer is a TrailStrelby";
    ASSERT_TRUE(e->trailStart);
    const glm::vec3 muzzle = e->trailStart->transform().position();
    EXPECT_LT(glm::distance(tracer->transform().position(), muzzle), 0.01f) << "it starts at the muzzle";
    const glm::vec3 chest = e->transform().Find("Pelvis/Chest")->position();
    const glm::vec3 me = player().transform().position();
    // Measured from the chest, the directions to the muzzle and to the player may differ by up to
    // about 53 degrees (cosine 0.6), which leaves room for the way the rifle is held but rejects
    // one pointing sideways.
    EXPECT_GT(glm::dot(glm::normalize(muzzle - chest), glm::normalize(me - chest)), 0.6f)
        << "the rifle points at the player";
    // It flies straight at the player, nearer every frame, and goes when it gets there.
    rl::Ref<rl::SceneObject> flying(&tracer->gameObject());
    float last = glm::distance(muzzle, me);
    int frames = 0;
    for (; flying && frames < 90; ++frames) {
        Step();
        // The step may have destroyed the tracer, so the reference is tested again before its
        // position is read. The raw tracer pointer must not be used from here on.
        if (!flying) break;
        const float d = glm::distance(flying->transform().position(), me);
        EXPECT_LT(d, last);
        last = d;
    }
    EXPECT_FALSE(flying) << "still " << last << " m from the player";
    // The flight takes 60 / 160 = 0.375 s, about 22 frames at 60 frames a second. A tracer that
    // jumped to the player or vanished early would fall short of 20.
    EXPECT_GE(frames, 20);  // 60 m at 160 m/s

    // The flash: ZableskStrelby on its own card, showing one of its pictures at a time.
    ASSERT_TRUE(e->zableskyGo);
    EXPECT_TRUE(e->zableskyGo->activeInHierarchy());
    auto* flash = e->zableskyGo->GetComponent<rl::ZableskStrelby>();
    ASSERT_NE(flash, nullptr);
    ASSERT_GE(flash->ruzneTextury.size(), 2u);
    ASSERT_TRUE(flash->meshRenderer);
    EXPECT_EQ(&flash->meshRenderer->gameObject(), e->zableskyGo.Get());
    std::set<const rl::Texture*> shown;
    // Twelve samples 0.1 s apart. Each picture must come from the flash's own list, and at least
    // two different ones must turn up; the order and the share of each are left open.
    for (int i = 0; i < 12; ++i) {
        StepSeconds(0.1f);
        const rl::Texture* t = flash->meshRenderer->sharedMaterial()->mainTexture.get();
        EXPECT_NE(std::find_if(flash->ruzneTextury.begin(), flash->ruzneTextury.end(),
                               [t](const rl::TexturePtr& p) { return p.get() == t; }),
                  flash->ruzneTextury.end());
        shown.insert(t);
    }
    EXPECT_GE(shown.size(), 2u) << "it flickers";
}

// A tick takes 10. Armour of 5 absorbs the whole first tick and goes to -5 with nothing spilling
// over to health; the second tick finds no armour left and takes health from 100 to 90. The
// spotter's health is 0, so even draws that would hit him fall on the sniper and his own value
// stays at 0. The new health must also reach the stored value and the text.
TEST_F(EnemyBehaviour, ArmourTakesWholeTicksAndADeadSpotterLeavesEveryHitToTheSniper) {
    zivoty_->zivotyPomocneho = 0;
    zivoty_->armorHlavniho = 5;
    // No point regenerates meanwhile: the next one is due in an hour.
    rl::EncryptedPrefs::SetString(rl::Keys::KdyPridatDalsiZivoty,
                                  rl::Culture::FormatDateTime(rl::Clock::Now().AddSecondsLocal(3600)));
    Enemy* e = NewEnemy(P::Stojici, S::Leva, 15, 2);
    // Queued draws are used in order, so the one for the pitch has to come before the two that
    // choose who is hit.
    rl::Random::QueueFloat(1.0f);  // gunfire pitch
    rl::Random::QueueFloat(0.9f);  // the spotter would be hit, but he is down
    rl::Random::QueueFloat(0.9f);
    e->utoc = true;
    Step();
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(zivoty_->armorHlavniho, -5);
    EXPECT_FLOAT_EQ(zivoty_->zivotyHlavniho, 100);
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(zivoty_->armorHlavniho, -5);
    EXPECT_FLOAT_EQ(zivoty_->zivotyHlavniho, 90);
    EXPECT_FLOAT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Zivoty1), 90);
    EXPECT_FLOAT_EQ(zivoty_->zivotyPomocneho, 0);
    EXPECT_EQ(zivoty_->textZivotyHlavniho->text, "90");
}

// With a tick every 2 s, a 15 s attack has ticks at 2, 4 and so on up to 14 s, seven in all. At 10
// each they add up to 70, far more than the 30 health set here, so both the live and the stored
// value must stop at 0 instead of going negative.
TEST_F(EnemyBehaviour, SevenTicksInAFifteenSecondAttackAndHealthStaysInRange) {
    zivoty_->zivotyHlavniho = 30;
    zivoty_->zivotyPomocneho = 0;  // every tick is the sniper's, whatever the tracers draw meanwhile
    Enemy* e = NewEnemy(P::Stojici, S::Leva, 15, 2);
    e->utoc = true;
    Step();
    StepSeconds(16);
    EXPECT_FLOAT_EQ(zivoty_->zivotyHlavniho, 0);
    EXPECT_FLOAT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Zivoty1), 0);
    EXPECT_TRUE(e->zvukStopnut);
}

// The peek lasts 2 s and the pause after it 3 s. At 2.1 s the enemy is back in his kneeling state
// but still busy; at 5.1 s he is idle again.
TEST_F(EnemyBehaviour, PeekDoesNoHarmAndShowsNoWarning) {
    Enemy* e = NewEnemy(P::Klecici, S::Leva);
    e->jakDlouhoVykukuje = 2;
    e->vykukuj = true;
    Step();
    EXPECT_EQ(e->jakyIn, "IN Vykukovani klecici");
    EXPECT_FALSE(e->instancovanaIkonkaVarovani);
    StepSeconds(2.1f);
    EXPECT_TRUE(InState(e, "Klecici"));
    EXPECT_FALSE(e->muzuNastavitChovani);
    StepSeconds(3);
    EXPECT_TRUE(e->muzuNastavitChovani);
    EXPECT_EQ(Tracers(), 0);
    EXPECT_FLOAT_EQ(zivoty_->zivotyHlavniho, 100);
    EXPECT_FLOAT_EQ(zivoty_->zivotyPomocneho, 100);
}

TEST_F(EnemyBehaviour, DeathMidAttackStopsEverythingAtOnce) {
    Enemy* e = NewEnemy(P::Stojici, S::Leva, 15, 2);
    e->utoc = true;
    Step();
    // 1.5 s is long enough for tracers to be in the air but ends before the first damage tick at 2
    // s, so both lives are still 100 and must stay there.
    StepSeconds(1.5f);
    ASSERT_GT(Tracers(), 0);
    e->zapocitan = true;
    e->muzuNastavitChovani = false;
    e->ZrusVsechnyInvoky();
    StepSeconds(0.5f);  // the tracers in the air go out
    EXPECT_EQ(Tracers(), 0);
    EXPECT_FALSE(e->zableskyGo);
    // Longer than what is left of the 15 s attack, so a tick or tracer still scheduled after the
    // cancel would show up here.
    StepSeconds(20);
    EXPECT_EQ(Tracers(), 0);
    EXPECT_FLOAT_EQ(zivoty_->zivotyHlavniho, 100);
    EXPECT_FLOAT_EQ(zivoty_->zivotyPomocneho, 100);
    e->utoc = true;  // no more orders
    Step();
    // Carrying out an order clears this flag, so finding it still set means that the dead enemy
    // did not take the order.
    EXPECT_TRUE(e->utoc);
}

// An order given to a busy enemy is neither carried out nor dropped. The flag waits, and the first
// frame after he becomes idle takes that same order and clears it.
TEST_F(EnemyBehaviour, OrderIsCarriedOutOnlyWhileIdle) {
    Enemy* e = NewEnemy(P::Stojici);
    e->muzuNastavitChovani = false;
    e->utoc = true;
    Step(3);
    EXPECT_TRUE(e->utoc);
    EXPECT_FALSE(e->instancovanaIkonkaVarovani);
    e->muzuNastavitChovani = true;
    Step();
    EXPECT_FALSE(e->utoc);
    EXPECT_TRUE(e->instancovanaIkonkaVarovani);
}

}  // namespace
