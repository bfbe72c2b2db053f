// Where the designer data is read from: $RIDGELINE_DATA, else the source tree's data/ for a program in
// the build tree, else the data installed beside the executable.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/device/ContentFolder.h"

namespace fs = std::filesystem;

TEST(ContentFolder, EnvironmentThenBuildTreeThenBesideTheExecutable) {
    const fs::path source = fs::path(RIDGELINE_SOURCE_DIR) / "data";
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const struct {
        const char* env;
        fs::path executable;
        fs::path expected;
    } cases[] = {
        {"/srv/levels", "/opt/ridgeline/bin/ridgeline", "/srv/levels"},
        {"/srv/levels", self, "/srv/levels"},
        {"", "/opt/ridgeline/bin/ridgeline", "/opt/ridgeline/share/ridgeline"},
        {nullptr, "/opt/ridgeline/bin/ridgeline", "/opt/ridgeline/share/ridgeline"},
        {nullptr, "/home/player/Games/ridgeline/bin/ridgeline",
         "/home/player/Games/ridgeline/share/ridgeline"},
        {nullptr, self, source},  // this test program lives in the build tree
        {nullptr, self.parent_path().parent_path() / "ridgeline", source},
        {nullptr, "", source},  // the executable unknown
    };
    for (const auto& c : cases)
        EXPECT_EQ(rl::ContentFolder::Find(c.env, c.executable), c.expected)
            << (c.env ? c.env : "(unset)") << ", " << c.executable;
}
