// The installed game: `cmake --install` lays out a tree that runs from wherever it is moved, reading the
// data installed beside it (or $RIDGELINE_DATA), never the source tree it was built from.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / ("ridgeline-install-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int Shell(const std::string& cmd) {
        const int st =
            std::system((cmd + " >" + (dir_ / "out").string() + " 2>" + (dir_ / "err").string()).c_str());
        out_ = ReadAll(dir_ / "out");
        err_ = ReadAll(dir_ / "err");
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    // The game at `prefix`, headless, into the menu and out; `environment` are VAR=VALUE words.
    int Play(const fs::path& prefix, const std::string& environment) {
        std::ofstream(dir_ / "menu.script") << "wait-scene Menu\nframes 5\nquit\n";
        return Shell("env -u RIDGELINE_DATA " + environment + " " + (prefix / "bin" / "ridgeline").string() +
                     " --headless --script " + (dir_ / "menu.script").string() + " --data-dir " +
                     (dir_ / "progress").string());
    }

    fs::path dir_;
    std::string out_, err_;
};

TEST_F(Installed, TreeRunsWhereverItIsMovedWithTheDataBesideIt) {
    ASSERT_EQ(Shell(std::string(RIDGELINE_CMAKE) + " --install " + RIDGELINE_BUILD_DIR + " --prefix " +
                    (dir_ / "staged").string()),
              0)
        << err_;
    const fs::path moved = dir_ / "moved";
    fs::rename(dir_ / "staged", moved);
    ASSERT_TRUE(fs::is_regular_file(moved / "bin" / "ridgeline"));
    ASSERT_TRUE(fs::is_regular_file(moved / "share" / "ridgeline" / "missions.json"));

    EXPECT_EQ(Play(moved, ""), 0) << err_;

    // Its data moved away: the game says where it looked, and does not fall back on the source tree.
    const fs::path data = dir_ / "elsewhere";
    fs::rename(moved / "share" / "ridgeline", data);
    EXPECT_EQ(Play(moved, ""), 2);
    EXPECT_NE(err_.find((moved / "share" / "ridgeline").string()), std::string::npos) << err_;

    // RIDGELINE_DATA names it.
    EXPECT_EQ(Play(moved, "RIDGELINE_DATA=" + data.string()), 0) << err_;
}

}  // namespace
