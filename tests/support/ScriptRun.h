#pragma once
// Runs the real `ridgeline` on a script, headless, with a data folder of the test's own (named after
// the process and the test, since several test programs run at once), and keeps what it printed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rltest {

class ScriptRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("ridgeline-script-" + std::to_string(getpid()) + "-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // `options` go on the command line after --headless (e.g. "--seed 2 --mission \"Mise 01\"");
    // `environment`, when given, are more VAR=VALUE words for the game's environment (e.g.
    // "ASAN_OPTIONS=quarantine_size_mb=8"). Returns the exit code and keeps standard output and error
    // in out_ and err_.
    int RunScript(const std::string& options, const std::string& script,
                  const std::string& environment = "") {
        std::ofstream(dir_ / "run.script") << script;
        const std::string cmd = (environment.empty() ? "" : environment + " ") +
                                "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                                std::string(RIDGELINE_BINARY) + " --headless " + options + " --script " +
                                (dir_ / "run.script").string() + " --data-dir " + (dir_ / "data").string() +
                                " >" + (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
        const int st = std::system(cmd.c_str());
        out_ = ReadAll(dir_ / "out");
        err_ = ReadAll(dir_ / "err");
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

    static std::string ReadAll(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir_;
    std::string out_;
    std::string err_;
};

}  // namespace rltest
