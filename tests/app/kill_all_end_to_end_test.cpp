// The real `ridgeline` in a "kill all" mission: a script that aims at each enemy and fires wins it
// headless. The last kill is the guided shot, whose bullet flies to its enemy before the end screen.
#include <gtest/gtest.h>

#include <string>

#include "support/ScriptRun.h"

namespace {

class KillAllEndToEnd : public rltest::ScriptRunFixture {
protected:
    // Runs the script headless, logging, in "Mise 01" (kill all four enemies) with seed 2 and a data
    // folder of its own; returns the exit code.
    int Run(const std::string& script) { return RunScript("--log --seed 2 --mission \"Mise 01\"", script); }
};

TEST_F(KillAllEndToEnd, AimingAtEachEnemyAndFiringWinsTheMission) {
    // Three rounds a clip, 1.6 s between shots and 3.5 s to reload: the fourth shot waits for the
    // reload. Each shot is aimed in the frame before it, where the view's sway is allowed for; where an
    // enemy's pelvis is behind cover, aim-at takes the chest, which is in sight. The first two stand in
    // rooms behind windows, where the sill hides all but the head and shoulders, and the last kneels
    // behind cover with only his head over it: they take head shots.
    ASSERT_EQ(Run("pref set int tutorialIndex -1\n"
                  "wait-scene Level\n"
                  "frames 10\n"
                  "expect-text ukolMisePanel/ukolMiseText \"KILL ALL ENEMIES 0/4\"\n"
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
                  "expect-text textPocetNaboju 3\n"
                  "aim-at enemy 3 head\n"
                  "tap VystrelNormalni\n"
                  "expect-log \"Vystrel rizeny\"\n"
                  // The bullet's flight, then the 2.2 s before the end screen.
                  "wait-for misePanel/Okno/Continue 20\n"
                  "expect-log \"Konec mise: splnena\"\n"
                  "expect-text misePanel/Okno/miseUspesny \"MISSION COMPLETE\"\n"
                  "expect-text misePanel/Okno/misePopisek \"ALL ENEMIES ARE DEAD\"\n"
                  "expect-text misePanel/Okno/misePocty \"3x\\n0x\\n1x\"\n"
                  "dump\n"),
              0)
        << err_ << out_;
    // No shot missed, and the guided bullet met an enemy, not the ground or cover.
    EXPECT_EQ(out_.find("Strelil mimo"), std::string::npos) << out_;
    EXPECT_EQ(out_.find("Kulka narazila"), std::string::npos) << out_;
    EXPECT_EQ(out_.find(R"("text":"MISSION FAILED")"), std::string::npos) << out_;
    EXPECT_NE(out_.find(R"("text":"MISSION COMPLETE")"), std::string::npos) << out_;
}

}  // namespace
