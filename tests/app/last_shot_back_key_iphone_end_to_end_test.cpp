// [app] The real `ridgeline`, headless, on three things a player met: the last shot fired while the
// controlled shot recharges, the back key from the weapons panel, and a game started as an iPhone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ScriptRun.h"

namespace {

class PlayedFaults : public rltest::ScriptRunFixture {
protected:
    bool Logged(const std::string& line) const {
        return out_.find("log: " + line + "\n") != std::string::npos;
    }
};

TEST_F(PlayedFaults, TheLastKillWhileTheGuidedShotRechargesIsFiredAndWinsTheMission) {
    // "Mise 01": kill all four (the first two behind windows, shot in the head). Three fall to ordinary
    // shots; a guided shot goes into a body already
    // down; within the guided shot's 6 s recharge FIRE on the fourth fires an ordinary shot that wins.
    ASSERT_EQ(RunScript("--log --seed 2 --mission \"Mise 01\"",
                        "pref set int tutorialIndex -1\n"
                        "wait-scene Level\n"
                        "frames 10\n"
                        "aim-at enemy 0 head\n"
                        "tap VystrelNormalni\n"
                        "wait 2\n"
                        "aim-at enemy 1 head\n"
                        "tap VystrelNormalni\n"
                        "wait 2\n"
                        "aim-at enemy 2 body\n"
                        "tap VystrelNormalni\n"
                        "wait 4\n"
                        "expect-text ukolMisePanel/ukolMiseText \"KILL ALL ENEMIES 3/4\"\n"
                        "aim-at enemy 0 body\n"
                        "tap VystrelRizeny\n"
                        "expect-log \"Vystrel rizeny\"\n"
                        "frames 2\n"
                        "expect-active scopePanel false\n"
                        // the bullet's flight to its camera's end, then the pause between shots
                        "wait-for scopePanel 10\n"
                        "wait 2\n"
                        "expect-text ukolMisePanel/ukolMiseText \"KILL ALL ENEMIES 3/4\"\n"
                        "expect-text textPocetNaboju 2\n"
                        "aim-at enemy 3 body\n"
                        "tap VystrelNormalni\n"
                        // the ordinary shot's kill, and the objective test after it
                        "expect-log \"Konec mise: splnena\"\n"
                        "expect-text textPocetNaboju 1\n"
                        "wait-for misePanel/Okno/Continue 5\n"
                        "expect-text misePanel/Okno/miseUspesny \"MISSION COMPLETE\"\n"
                        "expect-text misePanel/Okno/misePocty \"2x\\n0x\\n2x\"\n"),
              0)
        << err_ << out_;
    // Four ordinary shots, the last after the guided one.
    std::size_t shots = 0;
    for (auto at = out_.find("log: Vystrel normalni\n"); at != std::string::npos;
         at = out_.find("log: Vystrel normalni\n", at + 1))
        ++shots;
    EXPECT_EQ(shots, 4u) << out_;
    EXPECT_GT(out_.rfind("log: Vystrel normalni\n"), out_.find("log: Vystrel rizeny\n"));
    EXPECT_FALSE(Logged("Bude konec")) << "no end foreseen for a shot that could not fly";
    EXPECT_FALSE(Logged("Kulka netrefila")) << out_;
}

TEST_F(PlayedFaults, BackFromTheWeaponsPanelLeavesOnlyTheMainPanelAndOnlyThereQuits) {
    // FIGHT, WEAPONS, back: the main panel alone, the shop's bottom bar gone with the weapons; the game
    // runs on. Back on the main panel quits.
    ASSERT_EQ(RunScript("--seed 3",
                        "pref set int tutorialIndex -1\n"
                        "wait-scene Menu\n"
                        "frames 5\n"
                        "tap Fight\n"
                        "frames 2\n"
                        "tap upgradePanel/Zbrane\n"
                        "frames 2\n"
                        "expect-active shopSpodniLista true\n"
                        "key escape\n"
                        "frames 2\n"
                        "expect-active hlavniPanel true\n"
                        "expect-active shopSpodniLista false\n"
                        "expect-active zbranePanel false\n"
                        "expect-active upgradePanel false\n"
                        "wait 1\n"
                        "expect-active hlavniPanel/Fight true\n"
                        "key escape\n"),
              0)
        << err_ << out_;
    // The game quit at the last back, not before: a quit during an earlier command fails the run.
}

TEST_F(PlayedFaults, AGameStartedAsAnIPhoneSignsInToGameCenterPostsAndOpensItsViews) {
    ASSERT_EQ(RunScript("--log --seed 3 --device iphone",
                        "pref set int tutorialIndex -1\n"
                        "wait-scene Menu\n"
                        "protected set int pocetZabitych 17\n"
                        "frames 5\n"
                        "wait 2\n"
                        "expect-log \"Authentication successful\"\n"
                        "tap ZobrazGameCenterSkoreVsechna\n"
                        "wait 2\n"
                        "expect-text GameServiceView/Panel/Title LEADERBOARDS\n"
                        "print GameServiceView/Panel/Body\n"
                        "tap GameServiceView/Panel/Close\n"
                        "frames 3\n"
                        "tap ZobrazGameCenterAchievmenty\n"
                        "wait 2\n"
                        "print GameServiceView/Panel/Title\n"),
              0)
        << err_ << out_;
    EXPECT_TRUE(Logged("Posilam skore na iPhone")) << out_;  // the scores go out under the Apple ids
    EXPECT_TRUE(Logged("Skore poslano")) << out_;
    EXPECT_TRUE(Logged("Zobrazuji vsechna skore")) << out_;
    EXPECT_TRUE(Logged("Zobrazuji ach")) << out_;
    EXPECT_FALSE(Logged("Prvni prihlaseni")) << "no Android sign-in on an iPhone";
    EXPECT_NE(out_.find(R"(Enemies killed\n   1.   Player   17)"), std::string::npos) << out_;
    EXPECT_NE(out_.find("text GameServiceView/Panel/Title: ACHIEVEMENTS"), std::string::npos) << out_;

    // The game-service file is closed at the end of the run: no -wal or -shm is left beside it.
    const std::filesystem::path data = dir_ / "data";
    EXPECT_TRUE(std::filesystem::exists(data / "services.sqlite3"));
    EXPECT_FALSE(std::filesystem::exists(data / "services.sqlite3-wal"));
    EXPECT_FALSE(std::filesystem::exists(data / "services.sqlite3-shm"));
}

}  // namespace
