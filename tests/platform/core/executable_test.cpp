// The executable's own contract: usage errors exit with 2, --frames ends the run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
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
    EXPECT_EQ(RunGame("--headless --frames 3 --data-dir /tmp/ridgeline-exe-test"), 0);
}
