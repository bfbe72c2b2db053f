// Detection and markers: identification while the aim rests on an enemy, with and without kept
// progress and kept kind markers; the warning and detection icons taking turns; the hit marker's streak
// texts; icons held on the screen's edge.
#include <gtest/gtest.h>

#include "enemies/Enemy.h"
#include "enemies/EnemyDetekce.h"
#include "enemies/GUIDetekceIkonka.h"
#include "enemies/GUISledujObjekt.h"
#include "enemies/GUIZasahIkonka.h"
#include "mission/EnemyZasobnik.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "support/LevelFixture.h"
#include "weapon/Mireni.h"
#include "weapon/Ovladani.h"

namespace {

using rl::Enemy;

// On the 1920 by 1080 screen a point in front of the camera is only clamped: x 2500 becomes 1920.
// With a negative z both axes are mirrored before clamping: (-300, 200) becomes (2220, 880) and
// then (1920, 880). A mirrored point that already lies on the screen is not pushed to an edge, so
// 900 gives 1920 - 900 = 1020. The depth comes back unchanged.
TEST(IconOnScreen, HeldInsideTheScreenAndMirroredFromBehind) {
    const struct {
        glm::vec3 in, out;
    } cases[] = {
        {{500, 300, 10}, {500, 300, 10}},   {{2500, 300, 10}, {1920, 300, 10}},  // beyond the right edge
        {{-40, 1300, 10}, {0, 1080, 10}},                                        // beyond the top left corner
        {{-300, 200, -5}, {1920, 880, -5}},  // behind the camera on the right
        {{900, 540, -5}, {1020, 540, -5}},   // behind, near the middle
    };
    for (const auto& c : cases) {
        const glm::vec3 p = rl::GUISledujObjekt::PoziceNaObrazovce(c.in, 1920, 1080);
        EXPECT_EQ(p, c.out) << c.in.x << ", " << c.in.y << ", " << c.in.z;
    }
}

// Drives detection by writing the aimed-at root object into the player's Mireni, whose own work is
// switched off, and letting frames pass. The goal of 2 s set in NewEnemy is what the aim times in
// the tests are measured against.
class Detection : public rltest::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        OpenLevel(R"({"ukolMise": "ZabijVsechny"})");
        mireni_ = player().GetComponent<rl::Mireni>();
        mireni_->SetEnabled(false);  // the tests say where the aim rests
    }
    // The fields are written between Instantiate and Step, so they are in place before the enemy's
    // first frame runs. Tests that change the kind or the dead flag do so after this returns.
    Enemy* NewEnemy(bool aditivni, bool typZustava) {
        const auto& templates = player().GetComponent<rl::EnemyZasobnik>()->enemies;
        rl::SceneObject* o =
            rl::Instantiate(templates.at(0), player().transform().position() + glm::vec3(0, 0, 60));
        Enemy* e = o->GetComponent<Enemy>();
        e->typEnemy = Enemy::TypEnemy::Officer;
        e->jakDlouhoDetekujiEnemyho = 2;
        e->detekceAditivni = aditivni;
        e->detekceTypZustava = typZustava;
        Step();
        return e;
    }
    // The target stays set after the call, so a plain Step() that follows still counts as aiming.
    // A null enemy means that the aim rests on nothing.
    void Aim(Enemy* e, float seconds) {
        mireni_->zamirenyRootRovneho = e ? &e->gameObject() : nullptr;
        StepSeconds(seconds);
    }
    static rl::EnemyDetekce* DetekceOf(Enemy* e) { return e->GetComponentInChildren<rl::EnemyDetekce>(); }
    rl::Mireni* mireni_ = nullptr;
};

// Half of the 2 s goal must fill half of the ring, give or take a frame. Reaching the goal and
// being identified are separate frames: the counter stands at 2 with the flag still false, and one
// more Step sets the flag, fills the ring, shows the officer marker and hides the progress panel.
TEST_F(Detection, ContinuousAimIdentifiesOnTheFrameAfterTheGoal) {
    Enemy* e = NewEnemy(false, true);
    rl::EnemyDetekce* d = DetekceOf(e);
    Aim(e, 1.0f);
    ASSERT_TRUE(e->instancovanaDetekceIkonka);
    EXPECT_NEAR(e->guiUkazatelDetekceIkonka->ukazatelDetekce->fillAmount(), 0.5f, 0.02f);
    Aim(e, 1.0f);
    Step();  // frame time adds up to the goal within a frame of 2 s
    EXPECT_FALSE(d->enemyDetekovan);
    EXPECT_FLOAT_EQ(d->pocitadloDetekceEnemy, 2);
    Step();
    EXPECT_TRUE(d->enemyDetekovan);
    EXPECT_EQ(engine().jakyVojakDetekovan, Enemy::TypEnemy::Officer);
    EXPECT_FLOAT_EQ(e->guiUkazatelDetekceIkonka->ukazatelDetekce->fillAmount(), 1);
    EXPECT_TRUE(e->guiUkazatelDetekceIkonka->typOfficer->activeSelf());
    EXPECT_FALSE(e->guiUkazatelDetekceIkonka->detekcePanel->activeSelf());
}

// 1.5 s and 0.5 s of aim add up to the goal of 2 s across a full second of looking away, which
// neither clears the progress nor removes the icon.
TEST_F(Detection, AdditiveProgressSurvivesLookingAway) {
    Enemy* e = NewEnemy(true, true);
    rl::EnemyDetekce* d = DetekceOf(e);
    Aim(e, 1.5f);
    Aim(nullptr, 1.0f);
    EXPECT_TRUE(e->instancovanaDetekceIkonka);
    Aim(e, 0.5f);
    Step(2);  // the goal within a frame, then the identification
    EXPECT_TRUE(d->enemyDetekovan);
    // The kind marker stays when the aim leaves.
    Aim(nullptr, 3.0f);
    EXPECT_TRUE(d->enemyDetekovan);
    ASSERT_TRUE(e->instancovanaDetekceIkonka);
    EXPECT_TRUE(e->instancovanaDetekceIkonka->activeSelf());
}

TEST_F(Detection, WithoutAdditiveProgressLookingAwayClosesTheIconAndStartsOver) {
    Enemy* e = NewEnemy(false, true);
    rl::EnemyDetekce* d = DetekceOf(e);
    Aim(e, 1.5f);
    // A second reference to the icon, needed because the enemy empties its own as soon as the icon
    // starts to close. This one shows that the object lives on for a while and is then destroyed.
    const rl::Ref<rl::SceneObject> first = e->instancovanaDetekceIkonka;
    Aim(nullptr, 0.1f);
    EXPECT_FALSE(e->instancovanaDetekceIkonka);
    EXPECT_FLOAT_EQ(d->pocitadloDetekceEnemy, 0);
    EXPECT_TRUE(first);  // closing
    Aim(nullptr, 2.0f);
    EXPECT_FALSE(first);  // gone 2 s later
    Aim(e, 1.5f);
    EXPECT_FALSE(d->enemyDetekovan);
    // 1.5 s and not 3 s: had the first look been kept, the total would have passed the goal of 2 s
    // and identified the enemy.
    EXPECT_NEAR(d->pocitadloDetekceEnemy, 1.5f, 0.02f);
}

// Looking away from an identified enemy whose marker does not stay also clears the progress, even
// in additive mode. With the 2 s kept, the second look would identify him within a frame or two,
// yet after 1 s he is still unidentified.
TEST_F(Detection, KindMarkerThatDoesNotStayIsIdentifiedAgain) {
    Enemy* e = NewEnemy(true, false);
    rl::EnemyDetekce* d = DetekceOf(e);
    Aim(e, 2.1f);
    ASSERT_TRUE(d->enemyDetekovan);
    Aim(nullptr, 0.1f);
    EXPECT_FALSE(d->enemyDetekovan);
    EXPECT_FALSE(e->instancovanaDetekceIkonka);
    Aim(e, 1.0f);
    EXPECT_FALSE(d->enemyDetekovan);
}

// Both icons go on existing; only their active flags swap. The warning is hidden while the aim
// rests on the attacker and comes back when it leaves, while the detection icon does the opposite.
TEST_F(Detection, WarningAndDetectionIconsTakeTurns) {
    Enemy* e = NewEnemy(true, true);
    e->utoc = true;
    Step();
    ASSERT_TRUE(e->instancovanaIkonkaVarovani);
    Aim(e, 0.5f);
    EXPECT_FALSE(e->instancovanaIkonkaVarovani->activeSelf());
    EXPECT_TRUE(e->instancovanaDetekceIkonka->activeSelf());
    Aim(nullptr, 0.1f);
    EXPECT_TRUE(e->instancovanaIkonkaVarovani->activeSelf());
    EXPECT_FALSE(e->instancovanaDetekceIkonka->activeSelf());
}

TEST_F(Detection, UntypedAndDeadEnemiesAreNeverMarked) {
    Enemy* bez = NewEnemy(true, true);
    bez->typEnemy = Enemy::TypEnemy::BezTypu;
    // 3 s is well beyond the goal of 2 s, so a missing icon cannot be put down to too short an
    // aim.
    Aim(bez, 3);
    EXPECT_FALSE(bez->instancovanaDetekceIkonka);
    Enemy* mrtvy = NewEnemy(true, true);
    mrtvy->zapocitan = true;
    Aim(mrtvy, 3);
    EXPECT_FALSE(mrtvy->instancovanaDetekceIkonka);
    EXPECT_EQ(engine().jakyVojakDetekovan, Enemy::TypEnemy::BezTypu);
}

// The text counts the kills before this one within the streak, so the second kill reads 1. Each
// kill restarts the 3 s window: the kill at t = 4 still belongs to the streak because it comes 2 s
// after the previous one, though 4 s after the first.
TEST_F(Detection, HitMarkerStreakTexts) {
    rl::GUIZasahIkonka* z = player().GetComponent<rl::Ovladani>()->guiZasahIkonka.Get();
    ASSERT_NE(z, nullptr);
    vrade().casNaZabitiVrade = 3;
    // A kill as the kill procedure makes it: the streak window opens, then the marker shows.
    auto kill = [&] {
        vrade().ZacniNovyOdpocet();
        z->ZobrazIkonkuZasahu(rl::GUIZasahIkonka::TypZasahIkonka::Lebka, "HEADSHOT", 150);
        return z->spodniText->text;
    };
    EXPECT_EQ(kill(), "");  // t = 0
    EXPECT_EQ(z->vrchniText->text, "HEADSHOT");
    EXPECT_EQ(z->pocetBoduText->text, "+150");
    EXPECT_TRUE(z->lebkaIkonka->activeSelf());
    EXPECT_FALSE(z->zlataIkonka->activeSelf());
    StepSeconds(2);
    EXPECT_EQ(kill(), "1 KILLS IN LINE");  // t = 2
    StepSeconds(2);
    EXPECT_EQ(kill(), "2 KILLS IN LINE");  // t = 4
    StepSeconds(5);
    EXPECT_EQ(kill(), "");  // t = 9, 5 s after the last
}

TEST_F(Detection, IconOfAnEnemyOffToTheRightSitsOnTheRightEdge) {
    Enemy* e = NewEnemy(true, true);
    rl::Camera* cam = rl::Camera::main();
    ASSERT_NE(cam, nullptr);
    const glm::vec3 eye = cam->transform().position();
    // The offset is turned by the camera's rotation, so it holds whichever way the level starts
    // the camera. 200 sideways against 40 ahead is about 79 degrees off the view axis, yet still
    // in front, so the icon is clamped without being mirrored.
    e->gameObject().transform().SetPosition(eye + cam->transform().rotation() * glm::vec3(200, -1.5f, 40));
    Aim(e, 0.2f);
    ASSERT_TRUE(e->instancovanaDetekceIkonka);
    Step();
    auto* rect = e->instancovanaDetekceIkonka->GetComponent<rl::RectTransform>();
    EXPECT_FLOAT_EQ(rect->transform().position().x, static_cast<float>(rl::Screen::width()));
}

}  // namespace
