// [weapon][Strileni][Shake] Shooting on the real level: the clip, the pause between shots, reloading,
// the ordinary shot that turns into a controlled shot, the controlled shot's cycle, the breath and the
// recoil shake, the impact mark of a miss.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "enemies/EnemyTarget.h"
#include "foundation/GUIFillAmount.h"
#include "mission/IngameUI.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/EncryptedPrefs.h"
#include "weapon/Nadech.h"
#include "weapon/Termovize.h"
#include "weapon/WeaponFixture.h"

namespace rltest {
namespace {

// Fires the weapon by calling its handlers straight from the test, moves the level's time on with
// Step and StepSeconds, and reads the outcome back from the log, the round counter, the panels and
// the animators. The level has to be open before the helpers are used, as they reach into it. The
// stats stored by Open explain the times below: 0.55 s is just past the pause between shots, 2.1 s
// just past a reload.
class Shooting : public WeaponFixture {
protected:
    // A weapon with a clip of 5, 0.5 s between shots and 2 s to reload, aimed at a wall.
    void Open(const std::string& engineJson = R"({"ukolMise": "ZabijVsechny"})", int enemies = 2) {
        rl::EncryptedPrefs::SetFloat(rl::Keys::Clipsize, 5);
        rl::EncryptedPrefs::SetFloat(rl::Keys::Firerate, 0.5f);
        rl::EncryptedPrefs::SetFloat(rl::Keys::Reloading, 2);
        OpenHigh(engineJson, enemies);
        Wall(60);
        Step(2);
    }
    std::string Rounds() const { return strileni().textPocetNaboju->text; }
    rl::Animator& shakeAnimator() const { return *player().GetComponent<rl::Shake>()->shakeAnimator; }
    // Counts up to Shake5 although the shot picks among four triggers, so a fifth one set as well
    // would show as a count other than 1.
    int ShakeTriggers() const {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += shakeAnimator().IsTriggerSet("Shake" + std::to_string(i)) ? 1 : 0;
        return n;
    }
    // Writes the aim by hand instead of turning the view: the first zone of the wanted body part
    // becomes the target. FAIL returns from this helper and not from the test calling it, so a
    // missing zone is reported while the test runs on with the old aim. The tests fire with no
    // step in between, so the written aim is what the shot reads.
    void AimAtZone(int enemy, rl::EnemyTarget::CastTela part) {
        for (rl::EnemyTarget* z :
             enemies()[static_cast<std::size_t>(enemy)]->GetComponentsInChildren<rl::EnemyTarget>())
            if (z->castTela == part) {
                mireni().zamirenyObjekt = &z->gameObject();
                mireni().zamirenyTag = z->gameObject().tag;
                mireni().zamirenyRB = z->GetComponent<rl::RigidBody>();
                mireni().zamirenyKonec = z->transform().position();
                return;
            }
        FAIL() << "no such zone";
    }
};

TEST_F(Shooting, AClipOfFiveEmptiesAndReloads) {
    Open();
    EXPECT_EQ(strileni().maximumNaboju, 5);
    EXPECT_EQ(Rounds(), "5");
    EXPECT_FALSE(ovladani().nabijeniPanel->activeSelf());
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        log_.Clear();
        strileni().VystrelNormalni();
        EXPECT_TRUE(log_.Contains("Strelil mimo"));
        EXPECT_TRUE(log_.Contains("Vystrel normalni"));
        EXPECT_EQ(Rounds(), std::to_string(5 - i));
        EXPECT_FALSE(strileni().muzuStrilet);
        // The fifth shot is left out: it empties the clip, and the 2 s reload takes the place of
        // the 0.5 s pause, so the weapon would not be ready after 0.55 s.
        if (i < 5) {
            EXPECT_FLOAT_EQ(strileni().imageFireRate->image->fillAmount(), 0);
            EXPECT_TRUE(strileni().imageFireRate->vyplnuj);
            EXPECT_FALSE(ovladani().nabijeniPanel->activeSelf());
            StepSeconds(0.55f);
            EXPECT_TRUE(strileni().muzuStrilet);
        }
    }
    // The fifth shot started the reload.
    EXPECT_TRUE(ovladani().nabijeniPanel->activeSelf());
    EXPECT_FLOAT_EQ(strileni().imageNabijeni->image->fillAmount(), 0);
    EXPECT_FLOAT_EQ(strileni().imageNabijeni->casVyplnovani, 2);
    strileni().VystrelNormalni();
    EXPECT_EQ(Rounds(), "0") << "nothing fires while reloading";
    StepSeconds(1.9f);
    EXPECT_FALSE(strileni().muzuStrilet);
    StepSeconds(0.2f);
    EXPECT_TRUE(strileni().muzuStrilet);
    EXPECT_EQ(Rounds(), "5");
    EXPECT_EQ(strileni().pocetNaboju, 5);
    EXPECT_FALSE(ovladani().nabijeniPanel->activeSelf());
}

// The pause must be counted from the shot itself. The presses lie 0.3 s apart, so the second falls
// inside the 0.5 s pause; a timer left over from the moment T would come due at T + 0.5, lift the
// pause early and let the press at T + 0.6 fire as well.
TEST_F(Shooting, TwoPressesWithinThePauseFireOnceInEveryState) {
    // Each state begins at a moment T; presses at T + 0.3 and T + 0.6 s, with 0.5 s between shots.
    const struct {
        const char* name;
        std::function<void()> reach;
    } cases[] = {
        {"ready", [] {}},
        {"after a reload",
         [this] {
             strileni().pocetNaboju = 1;
             strileni().VystrelNormalni();
             StepSeconds(2.05f);
             ASSERT_EQ(strileni().pocetNaboju, 5);
         }},
        {"after a controlled shot's camera end",
         [this] {
             // The bullet meets the wall; its camera ends 1 s after the approach.
             strileni().VystrelRizeny(true);
             // The limit of 300 steps keeps a bullet that never ends from hanging the test; the
             // assertion after the loop tells the two outcomes apart.
             for (int i = 0; i < 300 && strileni().kulkaInstance; ++i) Step();
             ASSERT_FALSE(strileni().kulkaInstance);
             ASSERT_TRUE(ovladani().muzuOvladatKameru);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Open();
        c.reach();
        const int rounds = strileni().pocetNaboju;
        log_.Clear();
        StepSeconds(0.3f);
        strileni().VystrelNormalni();
        StepSeconds(0.3f);
        strileni().VystrelNormalni();
        EXPECT_EQ(log_.Count("Vystrel normalni"), 1);
        EXPECT_EQ(strileni().pocetNaboju, rounds - 1);
    }
}

TEST_F(Shooting, AMissLeavesAMarkThatGoes) {
    Open();
    const glm::vec3 konec = mireni().zamirenyKonec;
    strileni().VystrelNormalni();
    Step();
    rl::SceneObject* mark = world_->Find("kulkaOdraz");
    ASSERT_NE(mark, nullptr);
    EXPECT_LT(glm::distance(mark->transform().position(), konec), 1e-3f);
    StepSeconds(3.1f);
    EXPECT_EQ(world_->Find("kulkaOdraz"), nullptr);
}

// With one enemy left, VystrelNormalni foresees that the hit will end the mission and hands over
// to the controlled shot. The handover must cost one round in all, 5 to 4, and log no ordinary
// shot. The kill is not counted at the press but left to the bullet.
TEST_F(Shooting, TheLastKillTurnsIntoAControlledShot) {
    Open(R"({"ukolMise": "ZabijVsechny"})", 1);
    AimAtZone(0, rl::EnemyTarget::CastTela::Telo);
    log_.Clear();
    strileni().VystrelNormalni();
    EXPECT_TRUE(engine().budeKonecHry);
    EXPECT_TRUE(log_.Contains("Vystrel rizeny"));
    EXPECT_FALSE(log_.Contains("Vystrel normalni"));
    EXPECT_EQ(strileni().pocetNaboju, 4) << "one cartridge";
    EXPECT_FALSE(strileni().muzuStriletRizeny);
    EXPECT_TRUE(strileni().muzuStrilet) << "no pause until the bullet camera ends";
    EXPECT_FALSE(ovladani().muzuOvladatKulku) << "a fly-by, not steered";
    EXPECT_FALSE(ovladani().muzuOvladatKameru);
    EXPECT_FALSE(engine().muzuPocitatCas);
    EXPECT_FALSE(enemies()[0]->zapocitan) << "the bullet kills, not the button";
    for (const auto& a : strileni().animatory)
        if (a) EXPECT_EQ(a->speed, 0);

    // The bullet camera ends: pause and recharge run side by side.
    ovladani().muzuOvladatKameru = true;
    // The flag above and this call stand in for the end of the bullet's flight. After 0.55 s the
    // 0.5 s pause is over but the controlled shot is still recharging; by 6.05 s it is ready
    // again.
    strileni().ZapniMuzuStriletRizeny();
    EXPECT_TRUE(strileni().imageNabijeniRizeny->vyplnuj);
    StepSeconds(0.55f);
    EXPECT_FALSE(strileni().muzuStriletRizeny);
    StepSeconds(5.5f);
    EXPECT_TRUE(strileni().muzuStriletRizeny);
}

TEST_F(Shooting, ABreathHeldForTheLastShotLastsUntilItsBulletIsGone) {
    // A held-breath mission's last kill flies as the controlled bullet; a far target takes longer to
    // reach than the breath lasts, and the kill must still count as made with the breath held.
    rl::EncryptedPrefs::SetFloat(rl::Keys::Breath, 1);
    Open(R"({"ukolMise": "ZabijsNadechem", "pocetPotrebnychZabiti": 0})", 1);
    rl::Nadech& n = *player().GetComponent<rl::Nadech>();
    n.ZadrzDech();
    AimAtZone(0, rl::EnemyTarget::CastTela::Telo);
    strileni().VystrelNormalni();
    ASSERT_TRUE(engine().budeKonecHry);
    ASSERT_TRUE(strileni().kulkaInstance);
    // Half a second past the stored breath of 1 s: without the bullet in flight the hold would
    // have ended by now.
    StepSeconds(1.5f);
    EXPECT_TRUE(n.dechZadrzen) << "held while the bullet flies";
    world_->Destroy(strileni().kulkaInstance.Get());
    StepSeconds(0.3f);
    EXPECT_FALSE(n.dechZadrzen) << "let out once the bullet is gone";
}

TEST_F(Shooting, TheLastKillWhileTheControlledShotRechargesIsAnOrdinaryShotThatEndsTheMission) {
    // One kill left; the controlled shot cannot fly, so no end is foreseen: the press fires the ordinary
    // shot, and the objective test after it ends the mission.
    using Part = rl::EnemyTarget::CastTela;
    // The headshot case has two enemies and aims at the head: that mission ends on the number of
    // kills of the right sort, with one enemy still alive.
    const struct {
        const char* engine;
        int enemies;
        Part zone;
    } cases[] = {
        {R"({"ukolMise": "ZabijVsechny"})", 1, Part::Telo},
        {R"({"ukolMise": "ZabijKonkretnihoEnemyho", "typEnemyho": "Officer"})", 1, Part::Telo},
        {R"({"ukolMise": "ZabijHeadshotem", "pocetPotrebnychZabiti": 1})", 2, Part::Hlava},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        Restart();
        Open(c.engine, c.enemies);
        AimAtZone(0, c.zone);
        // Marks the controlled shot as still recharging, which is what keeps VystrelNormalni from
        // handing over as it does in the test of the last kill.
        strileni().muzuStriletRizeny = false;
        log_.Clear();
        strileni().VystrelNormalni();
        EXPECT_TRUE(log_.Contains("Vystrel normalni"));
        EXPECT_FALSE(log_.Contains("Vystrel rizeny"));
        EXPECT_FALSE(log_.Contains("Bude konec"));
        EXPECT_EQ(strileni().pocetNaboju, 4);
        EXPECT_TRUE(enemies()[0]->zapocitan);
        EXPECT_TRUE(engine().konecHryVolan) << "ended by the test after the shot";
        EXPECT_TRUE(ovladani().muzuOvladatKameru);
        StepSeconds(2.3f);
        EXPECT_TRUE(player().GetComponent<rl::IngameUI>()->misePanel->activeSelf());
        EXPECT_TRUE(player().GetComponent<rl::IngameUI>()->miseUspesny->activeSelf());
    }
}

TEST_F(Shooting, NothingButTheBulletRespondsWhileItsCameraGivesTheView) {
    Open();
    AimAtZone(0, rl::EnemyTarget::CastTela::Telo);
    // The buttons go with the scope while the bullet flies; their handlers must refuse all the same.
    std::vector<rl::Button*> buttons;
    for (const char* button : {"VystrelNormalni", "ZadrzDech", "ZapniTermovizi"}) {
        rl::SceneObject* o = world_->Find(button);
        ASSERT_NE(o, nullptr) << button;
        buttons.push_back(o->GetComponent<rl::Button>());
    }
    strileni().VystrelRizeny(true);
    ASSERT_TRUE(strileni().kulkaInstance);
    ASSERT_FALSE(ovladani().muzuOvladatKameru);
    auto* nadech = player().GetComponent<rl::Nadech>();
    auto* termovize = player().GetComponent<rl::Termovize>();
    log_.Clear();
    for (rl::Button* b : buttons) b->Click();
    EXPECT_FALSE(log_.Contains("Vystrel normalni"));
    EXPECT_EQ(strileni().pocetNaboju, 4) << "no second round";
    EXPECT_FALSE(enemies()[0]->zapocitan) << "no kill off camera";
    EXPECT_FALSE(nadech->dechZadrzen);
    EXPECT_FALSE(termovize->termovize);
    for (int i = 0; i < 300 && strileni().kulkaInstance; ++i) Step();
    ASSERT_TRUE(ovladani().muzuOvladatKameru);
    // The same button now works, which shows that the refusal above came from the bullet's view
    // and not from a button that does nothing.
    world_->Find("ZadrzDech")->GetComponent<rl::Button>()->Click();
    EXPECT_TRUE(nadech->dechZadrzen) << "the controls answer again once the view is back";
}

TEST_F(Shooting, ControlledShotWithTheLastCartridge) {
    Open();
    strileni().pocetNaboju = 1;
    strileni().VystrelRizeny(true);
    EXPECT_EQ(strileni().pocetNaboju, 0);
    EXPECT_FALSE(strileni().muzuStrilet);
    EXPECT_TRUE(ovladani().muzuOvladatKulku);
    EXPECT_FALSE(ovladani().nabijeniPanel->activeSelf()) << "the reload waits for the bullet camera";
    strileni().VystrelRizeny(true);
    EXPECT_EQ(strileni().pocetNaboju, 0);
    ovladani().muzuOvladatKulku = false;
    ovladani().muzuOvladatKameru = true;
    // Both flags are set by hand as they stand after the bullet camera; this call then finds the
    // clip at 0 and starts the reload that the shot put off.
    strileni().ZapniMuzuStriletRizeny();
    EXPECT_TRUE(ovladani().nabijeniPanel->activeSelf());
    StepSeconds(2.1f);
    EXPECT_EQ(strileni().pocetNaboju, 5);
}

TEST_F(Shooting, RecoilShakeOnceAlsoWithTheBreathHeld) {
    for (bool breath : {false, true}) {
        SCOPED_TRACE(breath);
        Restart();
        Open();
        auto* nadech = player().GetComponent<rl::Nadech>();
        if (breath) {
            nadech->ZadrzDech();
            ASSERT_TRUE(nadech->dechZadrzen);
        }
        shakeAnimator().ResetTrigger("Bez Shaku");
        rl::Random::QueueInt(3);
        strileni().VystrelNormalni();
        // Holds in both runs: in the first the breath was never held, in the second the shot lets
        // it out, and that release must not add a shake of its own.
        EXPECT_FALSE(nadech->dechZadrzen);
        EXPECT_EQ(ShakeTriggers(), 1);
        EXPECT_TRUE(shakeAnimator().IsTriggerSet("Shake3"));
    }
}

TEST_F(Shooting, ShakeVariantsAreTheFourTriggers) {
    Open();
    auto* shake = player().GetComponent<rl::Shake>();
    for (int v : {1, 2, 3, 4}) {
        // Clears the variant of the previous round; left set, it would raise the count to 2.
        for (int i = 1; i <= 4; ++i) shakeAnimator().ResetTrigger("Shake" + std::to_string(i));
        rl::Random::QueueInt(v);
        shake->ShakePoVystrelu();
        EXPECT_EQ(ShakeTriggers(), 1);
        EXPECT_TRUE(shakeAnimator().IsTriggerSet("Shake" + std::to_string(v)));
    }
}

TEST_F(Shooting, SwayAndLookAnglesReachTheCamera) {
    Open();
    auto* shake = player().GetComponent<rl::Shake>();
    shake->SetEnabled(true);
    // The animator is stopped so that it cannot write its own sway over the angles set by hand on
    // the helper.
    shake->shakeAnimator->SetEnabled(false);
    shake->shakeHelper->transform().SetLocalEulerAngles({0.5f, 0.25f, 0});
    ovladani().otaceniX = 30;
    ovladani().otaceniY = 10;
    Step();
    const float s = shake->maxVelikostShaku;
    const glm::vec3 e = camera().transform().localEulerAngles();
    // Sway times maxVelikostShaku is added to the look angles, with otaceniY taken off the pitch.
    // The angle read back lies in 0 to 360, hence the 360: with a scale of 1 it would be 360 + 0.5
    // - 10 = 350.5, and the yaw 30.25.
    EXPECT_NEAR(e.x, 360 + 0.5f * s - 10, 1e-3f);
    EXPECT_NEAR(e.y, 0.25f * s + 30, 1e-3f);
}

}  // namespace
}  // namespace rltest
