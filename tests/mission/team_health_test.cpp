// Team health: the display rules, regeneration over real time (also for time spent away), the menu's
// times until full, and in the level the spotter's death withdrawing his aids.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/LeteckyUtok.h"
#include "foundation/GUIPruhlednostGetter.h"
#include "mission/Zivoty.h"
#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/TextLabel.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "support/LevelFixture.h"
#include "weapon/Termovize.h"

namespace {

using rl::Zivoty;

TEST(ZivotyDisplay, OverlayAlphaAndHealthText) {
    const struct {
        float hlavni, pomocny, alpha;
    } alphas[] = {{0, 0, 1}, {100, 100, 0}, {50, 50, 0.5f}, {100, 0, 0.5f}, {120, 100, 0}};
    for (const auto& c : alphas)
        EXPECT_FLOAT_EQ(Zivoty::AlphaUblizeni(c.hlavni, c.pomocny), c.alpha)
            << c.hlavni << " + " << c.pomocny;

    EXPECT_EQ(Zivoty::TextZivotu(100, 0), "100");
    EXPECT_EQ(Zivoty::TextZivotu(87.5f, 20), "107.5");
    EXPECT_EQ(Zivoty::TextZivotu(100, -5), "100");  // armour below 0 counts as none
    EXPECT_EQ(Zivoty::PreformatujCas(145.9f), "02:25");
    EXPECT_EQ(Zivoty::PreformatujCas(6000), "100:00");
}

// A menu scene of our own with one Zivoty and its four labels.
class ZivotyMenu : public ::testing::Test {
protected:
    void SetUp() override {
        rl::PreferenceStore::OpenInMemory();
        rl::Clock::SetShift(0);
        world_.RegisterScene({"Menu", 1, [this](rl::World& w) {
                                  rl::SceneObject* o = w.CreateObject("Zivoty");
                                  zivoty_ = o->AddComponent<Zivoty>();
                                  zivoty_->textZivotyHlavniho = Label(w, "textZivotyHlavniho");
                                  zivoty_->textZivotyPomocneho = Label(w, "textZivotyPomocneho");
                                  zivoty_->textCasHlavniho = Label(w, "textCasHlavniho");
                                  zivoty_->textCasPomocneho = Label(w, "textCasPomocneho");
                              }});
    }
    void TearDown() override {
        rl::Clock::SetShift(0);
        rl::PreferenceStore::Close();
    }
    static rl::TextLabel* Label(rl::World& w, const char* name) {
        return w.CreateObject(name)->AddComponent<rl::TextLabel>();
    }
    static void Store(float hlavni, float pomocny, const rl::DateTime& due) {
        rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, hlavni);
        rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty2, pomocny);
        rl::EncryptedPrefs::SetString(rl::Keys::KdyPridatDalsiZivoty, rl::Culture::FormatDateTime(due));
    }
    static rl::DateTime Due() {
        return *rl::Culture::ParseDateTime(rl::EncryptedPrefs::GetString(rl::Keys::KdyPridatDalsiZivoty));
    }
    void Open() {
        world_.LoadSceneNow("Menu");
        world_.Step(1.0f / 60);
    }
    static bool Shown(const rl::Ref<rl::TextLabel>& l) { return l->gameObject().activeSelf(); }

    rl::World world_;
    Zivoty* zivoty_ = nullptr;
};

TEST_F(ZivotyMenu, PointsOwedForTimeAwayComeAtOnceAndTheNextFollowsOnTime) {
    // Closed 10 minutes ago with the next point due 30 s after closing: 10 points are owed.
    const rl::DateTime now = rl::Clock::Now();
    Store(50, 100, now.AddSecondsLocal(-570));
    Open();
    EXPECT_FLOAT_EQ(zivoty_->zivotyHlavniho, 60);
    EXPECT_FLOAT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Zivoty1), 60);
    EXPECT_EQ(Due(), now.AddSecondsLocal(30));
    EXPECT_EQ(zivoty_->textZivotyHlavniho->text, "60");

    // Nothing more until that time; then one point, the sniper before the spotter.
    rl::Clock::SetShift(29);
    world_.Step(1.0f);
    EXPECT_FLOAT_EQ(zivoty_->zivotyHlavniho, 60);
    rl::Clock::SetShift(31);
    world_.Step(1.0f);
    EXPECT_FLOAT_EQ(zivoty_->zivotyHlavniho, 61);
    EXPECT_EQ(Due(), now.AddSecondsLocal(90));
}

TEST_F(ZivotyMenu, SpotterHealsOnlyOnceTheSniperIsFull) {
    Store(99, 50, rl::Clock::Now().AddSecondsLocal(-61));  // two points owed
    Open();
    EXPECT_FLOAT_EQ(zivoty_->zivotyHlavniho, 100);
    EXPECT_FLOAT_EQ(zivoty_->zivotyPomocneho, 51);
}

TEST_F(ZivotyMenu, TimesUntilFull) {
    // Due times are whole seconds and the clock runs on inside the second, so "due in 25 s" is stored
    // 26 s ahead: 25.x s remain. The clock is set just past a whole second, so that the second does
    // not turn on a busy machine between the store and the screen's first count.
    const double now = rl::Clock::UnixNowPrecise();
    rl::Clock::SetShift(std::ceil(now) - now + 0.01);
    Store(97, 100, rl::Clock::Now().AddSecondsLocal(26));
    Open();
    EXPECT_EQ(zivoty_->textCasHlavniho->text, "02:25");
    EXPECT_TRUE(Shown(zivoty_->textCasHlavniho));
    EXPECT_FALSE(Shown(zivoty_->textCasPomocneho));

    Store(100, 40, rl::Clock::Now().AddSecondsLocal(11));
    world_.Step(1.0f);
    EXPECT_FALSE(Shown(zivoty_->textCasHlavniho));
    EXPECT_TRUE(Shown(zivoty_->textCasPomocneho));
    EXPECT_EQ(zivoty_->textCasPomocneho->text, "59:10");
}

// A full team stores no due time, so the minutes it spends full are not written every second; a loss
// then counts from the last second the team was seen full, as if the due time had followed the clock.
TEST_F(ZivotyMenu, FullTeamShowsNoTimeWritesNothingAndHealsFromTheLastSecondItWasFull) {
    Store(100, 100, rl::Clock::Now().AddSecondsLocal(-5000));
    Open();
    EXPECT_FALSE(Shown(zivoty_->textCasHlavniho));
    EXPECT_FALSE(Shown(zivoty_->textCasPomocneho));
    EXPECT_EQ(rl::EncryptedPrefs::GetString(rl::Keys::KdyPridatDalsiZivoty), "");
    const std::uint64_t commits = rl::PreferenceStore::CommitCount();
    for (int i = 0; i < 60; ++i) {
        rl::Clock::AddShift(1);
        world_.Step(1.0f);
    }
    EXPECT_EQ(rl::PreferenceStore::CommitCount(), commits) << "a full minute commits nothing";

    // Hurt (the store written from outside, as a mission does), then ten minutes pass before the next
    // step: ten points.
    const rl::DateTime full = rl::Clock::Now();
    rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 50);
    rl::Clock::AddShift(600);
    world_.Step(1.0f);
    EXPECT_FLOAT_EQ(zivoty_->zivotyHlavniho, 60);
    EXPECT_EQ(Due(), full.AddSecondsLocal(600));
}

// The loss is written when the display hears of it, so a game closed (or paused) right after a hit
// still heals for the time it is away; a loss no running component saw is due at once.
TEST_F(ZivotyMenu, ALossIsWrittenWhenTheDisplayHearsOfItAndAnUnseenOneIsDueAtOnce) {
    Store(100, 100, rl::Clock::Now());
    Open();
    const rl::DateTime full = rl::Clock::Now();
    zivoty_->zivotyPomocneho = 90;
    zivoty_->NastavZivotyGUI();
    EXPECT_EQ(Due(), full);

    Store(70, 100, full);
    rl::EncryptedPrefs::SetString(rl::Keys::KdyPridatDalsiZivoty, "");
    world_.LoadSceneNow("Menu");  // a new component that never saw the team full
    world_.Step(1.0f);
    EXPECT_FLOAT_EQ(zivoty_->zivotyHlavniho, 71);
    EXPECT_EQ(Due(), rl::Clock::Now().AddSecondsLocal(60));
}

TEST_F(ZivotyMenu, APointAndItsNextDueTimeAreOneCommit) {
    Store(50, 100, rl::Clock::Now().AddSecondsLocal(-1));
    const std::uint64_t commits = rl::PreferenceStore::CommitCount();
    Open();
    EXPECT_FLOAT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Zivoty1), 51);
    EXPECT_EQ(rl::PreferenceStore::CommitCount(), commits + 1);
}

TEST_F(ZivotyMenu, UnreadableDueTimeIsDueNowAndWrittenAgain) {
    Store(80, 100, rl::Clock::Now());
    rl::EncryptedPrefs::SetString(rl::Keys::KdyPridatDalsiZivoty, "23/12/2026 8:01 PM");
    const rl::DateTime now = rl::Clock::Now();
    Open();
    EXPECT_FLOAT_EQ(zivoty_->zivotyHlavniho, 81);
    EXPECT_GE(Due(), now.AddSecondsLocal(60));
    EXPECT_LE(Due(), now.AddSecondsLocal(61));
}

class ZivotyLevel : public rltest::LevelFixture {};

TEST_F(ZivotyLevel, AnIdleMinuteInAMissionCommitsNothing) {
    OpenLevel(R"({"ukolMise": "ZabijVsechny"})");  // soldiers without orders: nobody shoots
    StepSeconds(2);
    const std::uint64_t commits = rl::PreferenceStore::CommitCount();
    StepSeconds(60);
    EXPECT_EQ(rl::PreferenceStore::CommitCount(), commits);
}

TEST_F(ZivotyLevel, SpotterDownWithdrawsThermalAndStrikeAtOnce) {
    rl::EncryptedPrefs::SetFloat(rl::Keys::Armor1, 15);
    OpenLevel(R"({"ukolMise": "ZabijVsechny"})");
    auto* zivoty = player().GetComponent<Zivoty>();
    ASSERT_NE(zivoty, nullptr);
    EXPECT_FLOAT_EQ(zivoty->armorHlavniho, 15);
    EXPECT_EQ(zivoty->textZivotyHlavniho->text, "115");
    ASSERT_TRUE(zivoty->termovize && zivoty->leteckyUtok);
    ASSERT_TRUE(zivoty->termovize->buttonTermovize->activeSelf());
    ASSERT_TRUE(zivoty->leteckyUtok->buttonLeteckyUtok->activeSelf());

    zivoty->zivotyPomocneho = 0;
    zivoty->NastavZivotyGUI();
    EXPECT_FALSE(zivoty->termovize->buttonTermovize->activeSelf());
    EXPECT_FALSE(zivoty->leteckyUtok->buttonLeteckyUtok->activeSelf());
    EXPECT_FLOAT_EQ(zivoty->ublizeniKraje->alpha, 0.5f);
    EXPECT_EQ(zivoty->textZivotyPomocneho->text, "0");
}

}  // namespace
