// [app] What the game calls itself, as the player sees it: the usage of `ridgeline`, the folder it keeps
// progress in, and the refusal of a folder another copy of the game holds.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/store/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

// Compared whole with the game's output, so a change to an option, its wording or its spacing has
// to be made here too.
const std::string kUsage =
    "usage: ridgeline [options]\n"
    "  --headless            no window, no sound device: a fixed 1/60 s frame\n"
    "  --fullscreen          start in full screen (window only)\n"
    "  --size WxH            window size in pixels (default 1280x720)\n"
    "  --frames N            run N frames, then quit\n"
    "  --data-dir DIR        keep progress in DIR instead of $XDG_DATA_HOME/ridgeline\n"
    "  --seed N              seed the game's random numbers\n"
    "  --script FILE         drive the game from an automation script\n"
    "  --record FILE         write every input of the game played as a script\n"
    "  --screenshot FILE     save the last rendered frame as a PNG (window or offscreen)\n"
    "  --device android|iphone   the device profile (default android)\n"
    "  --mission NAME        start the named mission's level instead of the menu\n"
    "  --log                 keep the log on even where the game switches it off\n"
    "  --help                show this text\n";

// Gives each test an empty folder and runs the game as a child process, keeping the output of the
// latest run only. The process id in the folder's name keeps test processes that run at the same
// time apart.
class AppTexts : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / ("ridgeline-app-texts-" + std::to_string(getpid()));
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs the game with `args` (after `environment`, VAR=VALUE words); keeps what it printed.
    int Run(const std::string& args, const std::string& environment = "") {
        // env lets a later assignment win, so the two driver settings hold even if `environment`
        // names them too.
        const std::string cmd = "env " + environment + " SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                                RIDGELINE_BINARY + " " + args + " >" + (dir_ / "out").string() + " 2>" +
                                (dir_ / "err").string();
        const int st = std::system(cmd.c_str());
        out_ = ReadAll(dir_ / "out");
        err_ = ReadAll(dir_ / "err");
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

    fs::path dir_;
    std::string out_, err_;
};

TEST_F(AppTexts, TheUsageNamesTheGameAndItsOptions) {
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_EQ(out_, kUsage);
    // The option is the last word and so has no value. Errors put the usage on stderr after the
    // message and exit with 2, while --help prints it on stdout and exits with 0.
    EXPECT_EQ(Run("--headless --mission"), 2);
    EXPECT_EQ(err_, "ridgeline: --mission needs a mission name\n\n" + kUsage);
    EXPECT_EQ(Run("--missions x"), 2);
    EXPECT_EQ(err_, "ridgeline: unknown option \"--missions\"\n\n" + kUsage);
}

TEST_F(AppTexts, ProgressIsKeptInTheGamesFolderUnderXdgDataHome) {
    const fs::path xdg = dir_ / "xdg";
    // HOME points to a folder that does not exist, so anything the game wrote there would create
    // it and show up in the last check.
    EXPECT_EQ(
        Run("--headless --frames 2", "HOME=" + (dir_ / "home").string() + " XDG_DATA_HOME=" + xdg.string()),
        0)
        << err_;
    EXPECT_TRUE(fs::is_regular_file(xdg / "ridgeline" / "prefs.sqlite3"));
    EXPECT_FALSE(fs::exists(dir_ / "home"));
}

TEST_F(AppTexts, AFolderInUseIsRefusedNamingTheGame) {
    const fs::path data = dir_ / "data";
    // The test process itself plays the other copy: it holds the folder open while the game starts
    // on it.
    ASSERT_TRUE(rl::PreferenceStore::Open(data).Ok());
    const int code = Run("--headless --frames 1 --data-dir " + data.string());
    // Closed only after the run, since the folder must stay held throughout, and before TearDown
    // deletes it.
    rl::PreferenceStore::Close();
    EXPECT_EQ(code, rl::PreferenceStore::kLockedExitCode);
    EXPECT_EQ(err_,
              "ridgeline: the data folder " + data.string() +
                  " is in use by another Ridgeline; close that one first, or choose another folder with "
                  "--data-dir\n");
}

}  // namespace
