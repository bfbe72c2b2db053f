// The real `ridgeline` in a mission: enemies that shoot back end a mission in which the player stands
// still with the sniper's death, and a support strike wins one.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

class TeamEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) /
               ("ridgeline-team-" + std::to_string(getpid()) + "-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the script headless in "Mise 01" with a data folder of its own; returns the exit code.
    int Run(const std::string& script) {
        std::ofstream(dir_ / "run.script") << script;
        const std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                                std::string(RIDGELINE_BINARY) +
                                " --headless --seed 3 --mission \"Mise 01\" --script " +
                                (dir_ / "run.script").string() + " --data-dir " + (dir_ / "data").string() +
                                " >" + (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
        const int st = std::system(cmd.c_str());
        std::ifstream in(dir_ / "out");
        std::stringstream s;
        s << in.rdbuf();
        out_ = s.str();
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

    fs::path dir_;
    std::string out_;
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
