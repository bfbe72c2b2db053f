// [mission][Engine][KonecHryCekej] The end routine on the real level: the delay, the frozen level, the
// end screens, the kill points and rewards and what is stored.
#include <gtest/gtest.h>

#include <algorithm>

#include "mission/EndScreenFixture.h"
#include "platform/audio/SoundSource.h"

namespace rltest {
namespace {

using rl::EncryptedPrefs;
namespace Keys = rl::Keys;

// Sets the kill counts by hand, calls the end routine, lets the level run past its wait, then
// reads the panels, labels and stored totals. No enemy is shot in these tests: the fixture's 50 /
// 20 / 30 turn the counts into points. The routine adds to what is stored, so starting balances
// are set or read before the end and compared afterwards. Totals are checked on the screen and in
// storage, since a label alone would not prove a payment. With a tutorial running, the same call
// shows another panel and leaves the dog tags unchanged.
class EndRoutine : public EndScreenFixture {};

// Success with H = 2, L = 1, B = 0, a normal reward of 200 and the extra rewards lapsed, from 1000.
TEST_F(EndRoutine, WorkedExamplePaysKillPointsAndTheNormalRewardOnly) {
    // Gold and helicopter rewards are above zero here, so unchanged totals for them show that the
    // lapse cancelled them and not that there was nothing to pay.
    Open(R"({"rewardNormal": 200, "rewardGold": 3, "rewardVrtulnik": 1})");
    rl::MissionManager::Instance()->extraReward = false;
    EncryptedPrefs::SetInt(Keys::MenaNormalni, 1000);
    const int gold = EncryptedPrefs::GetInt(Keys::MenaGold);
    // The expected support is cut to a whole number because the end stores it that way, even when
    // no support is added: a stock of 2.5 would be stored as 2.
    const int support = static_cast<int>(EncryptedPrefs::GetFloat(Keys::Support));
    const int headshots = EncryptedPrefs::GetInt(Keys::PocetZabitychHeadshotem);
    const int missions = EncryptedPrefs::GetInt(Keys::PocetSplnenychMisi);
    engine().pocetZabitychHeadshotem = 2;
    engine().pocetZabitychLimb = 1;

    engine().KonecHry(true);
    // 2.1 s falls just short of the 2.2 s delay and the further 0.2 s crosses it, so the two steps
    // bracket the moment at which the screen appears and time stops.
    StepSeconds(2.1f);
    EXPECT_FALSE(Shown(ui().misePanel)) << "the end screen waits 2.2 s";
    EXPECT_EQ(rl::GameTime::Scale(), 1.0f);
    StepSeconds(0.2f);

    EXPECT_EQ(rl::GameTime::Scale(), 0.0f);
    EXPECT_FALSE(Shown(ui().scopePanel));
    EXPECT_FALSE(Shown(ui().scopeImage));
    EXPECT_TRUE(Shown(ui().misePanel));
    EXPECT_TRUE(Shown(ui().miseUspesny));
    EXPECT_FALSE(Shown(ui().miseNeuspesny));
    EXPECT_FALSE(Shown(ui().tutorialPanel));
    // The rows run head, limb, body in both labels: 2 x 50 = 100, 1 x 20 = 20 and 0 x 30 = 0.
    EXPECT_EQ(Text(ui().misePocty), "2x\n1x\n0x");
    EXPECT_EQ(Text(ui().miseBody), "+100\n+20\n+0");
    EXPECT_TRUE(Shown(ui().miseBonusy[0]));
    EXPECT_EQ(Text(ui().miseBonusy[0]), "+200");
    EXPECT_FALSE(Shown(ui().miseBonusy[1]));
    EXPECT_FALSE(Shown(ui().miseBonusy[2]));
    // A lapsed extra reward is also cleared in the engine's own fields, so a later reader of them
    // finds 0 and not the configured 3 and 1.
    EXPECT_EQ(engine().rewardGold, 0);
    EXPECT_EQ(engine().rewardVrtulnik, 0);
    // 1000 at the start + 100 for heads + 20 for the limb + 200 normal reward = 1320.
    EXPECT_EQ(Text(ui().miseTotal[0]), "1320");
    EXPECT_EQ(Text(ui().miseTotal[1]), std::to_string(gold));
    EXPECT_EQ(Text(ui().miseTotal[2]), std::to_string(support));
    EXPECT_EQ(Text(ui().misePopisek), "ALL ENEMIES ARE DEAD");
    const auto& hlavy = ui().imageHlavy;
    ASSERT_FALSE(hlavy.empty());
    // The picture only has to be one of the set; which one is chosen is left open.
    EXPECT_NE(std::find(hlavy.begin(), hlavy.end(), ui().imageObtiznost->sprite), hlavy.end());

    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaNormalni), 1320);
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaGold), gold);
    EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::Support), static_cast<float>(support));
    // The lifetime counters grow from the values read before the end, so the check holds whatever
    // was stored earlier.
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::PocetZabitychHeadshotem), headshots + 2);
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::PocetSplnenychMisi), missions + 1);
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MiseSplnena("Test mise")), 1);

    auto* audio = player().GetComponent<rl::SoundSource>();
    EXPECT_EQ(audio->spatialBlend(), 0.0f);
    ASSERT_FALSE(audio->oneShots().empty());
    EXPECT_EQ(audio->oneShots().back().clip, ui()._victoryAudio);
}

// Rewards by result and extra reward, from 1000 dog tags, 5 gold and the given support stock.
TEST_F(EndRoutine, RewardsFollowTheResultAndTheExtraReward) {
    // Rows and totals keep one order throughout: normal, gold, support. A text counts only where
    // its line is shown.
    struct Case {
        const char* name;
        bool uspech;
        bool extraReward;
        float support;
        int normal, gold, supportTotal;  // the stored totals afterwards
        bool linesShown[3];
        const char* lineTexts[3];
        int missionsAdded;
    };
    // Support is added first and cut to a whole number afterwards: 2.5 + 1 = 3.5 is stored as 3,
    // while a lapsed reward turns 2.5 into 2. Dog tags on success are 1000 + 50 + 60 + 200 = 1310.
    // The failure comes first, so its mission flag is read before a success in this test has set
    // it to 1.
    const Case cases[] = {
        // H 1, B 2: 50 + 60 kill points whatever the result; rewards neither written nor paid.
        {"failure with kills", false, true, 2, 1110, 5, 2, {true, true, true}, {"+0", "+0", "+0"}, 0},
        {"success, extra reward holds",
         true,
         true,
         2.5f,
         1310,
         8,
         3,
         {true, true, true},
         {"+200", "+3", "+1"},
         1},
        {"success, extra reward lapsed",
         true,
         false,
         2.5f,
         1310,
         5,
         2,
         {true, false, false},
         {"+200", "", ""},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Open(R"({"rewardNormal": 200, "rewardGold": 3, "rewardVrtulnik": 1})");
        // A line is hidden by the lapse, not by a zero amount: the failure case keeps the flag and
        // shows all three lines as "+0".
        rl::MissionManager::Instance()->extraReward = c.extraReward;
        EncryptedPrefs::SetInt(Keys::MenaNormalni, 1000);
        EncryptedPrefs::SetInt(Keys::MenaGold, 5);
        EncryptedPrefs::SetFloat(Keys::Support, c.support);
        const int missions = EncryptedPrefs::GetInt(Keys::PocetSplnenychMisi);
        engine().pocetZabitychHeadshotem = 1;
        engine().pocetZabitychBody = 2;

        EndNormally(c.uspech);

        EXPECT_EQ(Shown(ui().miseUspesny), c.uspech);
        EXPECT_EQ(Shown(ui().miseNeuspesny), !c.uspech);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Shown(ui().miseBonusy[i]), c.linesShown[i]) << "line " << i;
            // A hidden line's label is not compared, as its text has no meaning for the player.
            if (c.linesShown[i]) EXPECT_EQ(Text(ui().miseBonusy[i]), c.lineTexts[i]) << "line " << i;
        }
        EXPECT_EQ(Text(ui().miseTotal[0]), std::to_string(c.normal));
        EXPECT_EQ(Text(ui().miseTotal[1]), std::to_string(c.gold));
        EXPECT_EQ(Text(ui().miseTotal[2]), std::to_string(c.supportTotal));
        EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaNormalni), c.normal);
        EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaGold), c.gold);
        EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::Support), static_cast<float>(c.supportTotal));
        EXPECT_EQ(EncryptedPrefs::GetInt(Keys::PocetSplnenychMisi), missions + c.missionsAdded);
        EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MiseSplnena("Test mise")), c.uspech ? 1 : 0);
        auto* audio = player().GetComponent<rl::SoundSource>();
        ASSERT_FALSE(audio->oneShots().empty());
        EXPECT_EQ(audio->oneShots().back().clip, c.uspech ? ui()._victoryAudio : ui()._defeatAudio);
    }
}

// Time-out and death end at once: the end screen comes on the next frames, with its verdict.
TEST_F(EndRoutine, TimeOutAndDeathEndWithoutTheDelay) {
    struct Case {
        const char* name;
        bool dead;
        const char* verdict;
    };
    for (const Case& c : {Case{"time-out", false, "TIME'S OUT"}, Case{"death", true, "YOU ARE DEAD"}}) {
        SCOPED_TRACE(c.name);
        Restart();
        Open(R"({"miseOmezenaCasem": true, "casNaMisi": 0.05})");
        if (c.dead) {
            // The case opens with only 0.05 s on the clock. Raising it to 100 keeps the time-out
            // from winning the race, so the verdict must come from the death.
            engine().casNaMisi = 100;
            zivoty().zivotyHlavniho = 0;
        }
        // Six frames are all the ending gets here, where a normal end is given 2.3 s.
        Step(6);
        EXPECT_TRUE(engine().konecHryVolan);
        EXPECT_TRUE(Shown(ui().misePanel));
        EXPECT_TRUE(Shown(ui().miseNeuspesny));
        EXPECT_EQ(rl::GameTime::Scale(), 0.0f);
        EXPECT_EQ(Text(ui().misePopisek), c.verdict);
        // The sniper's zero health is stored too, so the death outlasts the level.
        if (c.dead) EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::Zivoty1), 0.0f);
    }
}

TEST_F(EndRoutine, TutorialSuccessFinishesTheTutorialAndPaysNothing) {
    // Index 0 means that the tutorial is running. It is stored before Open so that the level
    // already starts as a tutorial.
    rl::PreferenceStore::SetInt(Keys::TutorialIndex, 0);
    Open(R"({"rewardNormal": 200})");
    const int normal = EncryptedPrefs::GetInt(Keys::MenaNormalni);
    // Outside the tutorial this would earn 2 x 50 + 200 = 300, so an unchanged balance shows that
    // both kill points and reward are withheld.
    engine().pocetZabitychHeadshotem = 2;

    EndNormally(true);

    EXPECT_TRUE(Shown(ui().tutorialPanel));
    EXPECT_TRUE(Shown(ui().tutorialUspesny));
    EXPECT_FALSE(Shown(ui().tutorialNeuspesny));
    EXPECT_FALSE(Shown(ui().misePanel));
    EXPECT_EQ(Text(ui().textTutorialTlacitko), "CONTINUE");
    EXPECT_EQ(Text(ui().tutorialPopisek), "ALL ENEMIES ARE DEAD");
    // -1 is the stored mark of a finished tutorial; later levels then count as ordinary missions.
    EXPECT_EQ(rl::PreferenceStore::GetInt(Keys::TutorialIndex), -1);
    EXPECT_FALSE(rl::MissionManager::Instance()->miseAktualni) << "no current mission after the tutorial";
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaNormalni), normal);
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MiseSplnena("Test mise")), 0);
}

TEST_F(EndRoutine, TutorialFailureKeepsTheTutorialAndPaysNothing) {
    rl::PreferenceStore::SetInt(Keys::TutorialIndex, 0);
    Open(R"({"rewardNormal": 200})");
    const int normal = EncryptedPrefs::GetInt(Keys::MenaNormalni);
    // One body kill is worth 30 points, which an ordinary failure would still pay.
    engine().pocetZabitychBody = 1;

    EndNormally(false);

    EXPECT_TRUE(Shown(ui().tutorialPanel));
    EXPECT_TRUE(Shown(ui().tutorialNeuspesny));
    EXPECT_FALSE(Shown(ui().tutorialUspesny));
    EXPECT_EQ(Text(ui().textTutorialTlacitko), "TRY AGAIN");
    EXPECT_EQ(Text(ui().tutorialPopisek), "TRY AGAIN");
    // The index and the current mission both stay, so the same tutorial mission can be tried
    // again.
    EXPECT_EQ(rl::PreferenceStore::GetInt(Keys::TutorialIndex), 0);
    EXPECT_TRUE(rl::MissionManager::Instance()->miseAktualni);
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaNormalni), normal);
}

}  // namespace
}  // namespace rltest
