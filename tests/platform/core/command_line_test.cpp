/*
 * Feeds option lists to CommandLine::Parse and checks both outcomes: a good list fills the fields
 * and leaves the error empty, a bad one gives an exact message. One error string serves all the
 * calls.
 */
#include <gtest/gtest.h>

#include "platform/device/CommandLine.h"

TEST(CoreCommandLine, ParsesOptionsAndNamesWhatIsWrong) {
    std::string err;
    auto c =
        rl::CommandLine::Parse({"--headless", "--frames", "10", "--seed", "5", "--data-dir", "/tmp/x"}, err);
    EXPECT_TRUE(err.empty());
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.frames, 10);
    EXPECT_EQ(c.seed, 5u);
    EXPECT_EQ(c.dataDir, "/tmp/x");
    // An option is not taken as the value of the one before it, as "--data-dir --headless" shows.
    // Clashes with --headless are found whether it comes first or last.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--frames", "-3"}, "--frames needs a whole number >= 0, not \"-3\""},
        {{"--frames", "ten"}, "--frames needs a whole number >= 0, not \"ten\""},
        {{"--data-dir", "--headless"}, "--data-dir needs a folder"},
        {{"--device", "nokia"}, "--device must be android or iphone, not \"nokia\""},
        // Options that could not act.
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot needs a window (run without --headless)"},
        {{"--fullscreen", "--headless"}, "--fullscreen needs a window (run without --headless)"},
        {{"--headless", "--size", "800x600"},
         "--size sets the window's size (headless, a script sets the screen with \"screen W H\")"},
        {{"--script", "a.script", "--frames", "10"},
         "--frames cannot be used with --script (the script decides how many frames run)"},
    };
    // err still holds the previous case's message here; as all the expected texts differ, a call
    // that left it alone would fail.
    for (const auto& [args, msg] : bad) {
        rl::CommandLine::Parse(args, err);
        EXPECT_EQ(err, msg);
    }
}
