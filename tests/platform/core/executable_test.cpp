// The executable's own contract: usage errors exit with 2, --frames ends the run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
int RunGame(const std::string& args) {
    const std::string cmd = std::string(RIDGELINE_BINARY) + " " + args + " >/dev/null 2>&1";
    const int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}
}  // namespace

TEST(CoreExecutable, ExitCodes) {
    EXPECT_EQ(RunGame("--nonsense"), 2);
    EXPECT_EQ(RunGame("--frames"), 2);
    EXPECT_EQ(RunGame("--help"), 0);
    // A folder of this run's own: another run of the suite may hold another folder's lock.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ridgeline-exe-" + std::to_string(getpid()));
    EXPECT_EQ(RunGame("--headless --frames 3 --data-dir " + dir.string()), 0);
    std::filesystem::remove_all(dir);
}
