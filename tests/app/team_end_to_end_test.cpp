// The real `ridgeline` in a mission: enemies that shoot back end a mission in which the player stands
// still with the sniper's death, and a support strike wins one.
#include <gtest/gtest.h>

#include <string>

#include "support/ScriptRun.h"

namespace {

class TeamEndToEnd : public rltest::ScriptRunFixture {
protected:
    // Runs the script headless in "Mise 01" with a data folder of its own; returns the exit code.
    int Run(const std::string& script) { return RunScript("--seed 3 --mission \"Mise 01\"", script); }
};

TEST_F(TeamEndToEnd, StandingStillTheSniperDies) {
    // A weak team and enemies that attack often (the attack chance grows with missions completed).
    ASSERT_EQ(Run("pref set int tutorialIndex -1\n"
                  "protected set int pocetSplnenychMisi 100\n"
                  "protected set float zivoty1 10\n"
                  "protected set float zivoty2 10\n"
                  "wait-scene Level\n"
                  "wait 150\n"
                  "protected get float zivoty1\n"
                  "dump\n"),
              0)
        << out_;
    EXPECT_NE(out_.find("protected zivoty1: 0\n"), std::string::npos);
    EXPECT_NE(out_.find(R"("text":"MISSION FAILED")"), std::string::npos);
    EXPECT_NE(out_.find(R"("text":"YOU ARE DEAD")"), std::string::npos);
}

TEST_F(TeamEndToEnd, ASupportStrikeWinsTheMission) {
    ASSERT_EQ(Run("pref set int tutorialIndex -1\n"
                  "protected set float support 1\n"
                  "wait-scene Level\n"
                  "frames 30\n"
                  "tap SpustLeteckyUtok\n"
                  "wait 15\n"
                  "protected get float support\n"
                  "dump\n"),
              0)
        << out_;
    EXPECT_NE(out_.find("protected support: 0\n"), std::string::npos);
    EXPECT_NE(out_.find(R"("text":"MISSION COMPLETE")"), std::string::npos);
}

}  // namespace
