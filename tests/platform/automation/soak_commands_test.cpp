// The commands long randomised scripts (the soak test) lean on: `memory` prints the process's resident
// set in one line without stepping a frame; `try COMMAND …` runs a command and, when it fails as the
// game runs, prints what went wrong and goes on. Bad lines stay bad lines.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "AutomationScene.h"
#include "platform/automation/ScriptParser.h"

namespace {
using rltest::RunResult;

// VmRSS of /proc/self/status in KiB; 0 when it cannot be read.
long long VmRssKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stoll(line.substr(6));
    return 0;
}

class AutomationSoakCommands : public rltest::AutomationWorldTest {
protected:
    RunResult Run(const std::string& text) {
        return rltest::RunScript(world, text,
                                 rltest::HeadlessHooks(world, [this] { world.LoadSceneNow("Init"); }));
    }
};

TEST(AutomationParserSoak, ReadsMemoryWithoutArguments) {
    const rl::Script s = rl::ScriptParser::Parse("memory\n  memory  \r\n");
    ASSERT_TRUE(s.errors.empty()) << s.errors.front().message;
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].kind, rl::CommandKind::Memory);
    EXPECT_EQ(s.commands[0].name, "memory");
    EXPECT_FALSE(s.commands[0].tried);
    EXPECT_EQ(s.commands[1].line, 2);

    const rl::Script bad = rl::ScriptParser::Parse("memory now\nmemry\n");
    ASSERT_EQ(bad.errors.size(), 2u);
    EXPECT_EQ(bad.errors[0].message, "memory takes 0 arguments (memory), not 1");
    EXPECT_EQ(bad.errors[1].message, "unknown command \"memry\" (did you mean \"memory\"?)");
}

TEST(AutomationParserSoak, TryMarksTheCommandItPrefixes) {
    const rl::Script s =
        rl::ScriptParser::Parse("try tap \"Mission Card[2]/Play\"\n\ttry   wait-for Continue 2.5\n");
    ASSERT_TRUE(s.errors.empty()) << s.errors.front().message;
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].kind, rl::CommandKind::Tap);
    EXPECT_TRUE(s.commands[0].tried);
    EXPECT_EQ(s.commands[0].name, "tap");
    EXPECT_EQ(s.commands[0].source, "try tap \"Mission Card[2]/Play\"");
    EXPECT_EQ(s.commands[0].path.segments.size(), 2u);
    EXPECT_EQ(s.commands[1].kind, rl::CommandKind::WaitFor);
    EXPECT_TRUE(s.commands[1].tried);
    EXPECT_EQ(s.commands[1].seconds, 2.5);

    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"try", "try takes a command (try COMMAND ...)"},
        {"try try tap Play", "try: the command must not be another try"},
        {"try tapp Play", "unknown command \"tapp\" (did you mean \"tap\"?)"},
        {"try tap", "tap takes 1 argument (tap PATH), not 0"},
        {"try memory 2", "memory takes 0 arguments (memory), not 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const rl::Script bad = rl::ScriptParser::Parse(c.line);
        ASSERT_EQ(bad.errors.size(), 1u);
        EXPECT_EQ(bad.errors[0].line, 1);
        EXPECT_EQ(bad.errors[0].message, c.message);
        EXPECT_TRUE(bad.commands.empty());
    }
}

TEST_F(AutomationSoakCommands, MemoryPrintsTheResidentSetInKiBAndStepsNoFrame) {
    const long long before = VmRssKiB();
    const RunResult r = Run("memory\ntap Play\nmemory\n");
    const long long after = VmRssKiB();
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::regex line(R"(memory: resident ([0-9]+) KiB\n)");
    std::smatch m;
    std::string rest = r.out;
    std::vector<long long> values;
    while (std::regex_search(rest, m, line)) {
        EXPECT_EQ(m.position(0), 0) << r.out;  // nothing else is printed
        values.push_back(std::stoll(m[1]));
        rest = m.suffix();
    }
    EXPECT_EQ(rest, "");
    ASSERT_EQ(values.size(), 2u) << r.out;
    for (long long kib : values) {
        EXPECT_GT(kib, 1024);  // a test program is more than a MiB
        // The figure the kernel gives for this process just before and after, give or take growth.
        if (before > 0 && after > 0) {
            EXPECT_GE(kib, before * 9 / 10);
            EXPECT_LE(kib, after * 11 / 10 + 1024);
        }
    }
    EXPECT_EQ(probe.size(), 2u);  // only the tap's two frames
}

TEST_F(AutomationSoakCommands, MemoryWithAnArgumentIsAScriptFaultAndNothingRuns) {
    const RunResult r = Run("tap Play\nmemory all\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "test.script:2: memory takes 0 arguments (memory), not 1\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(probe.empty());
}

TEST_F(AutomationSoakCommands, TryPrintsAFailureAndGoesOn) {
    const RunResult r =
        Run("try tap Add\n"            // not in scene "Init"
            "try wait-for Add 0.05\n"  // 3 frames, then gives up
            "try expect-text Greeting bye\n"
            "try tap Play\n"  // works as a plain tap: 2 frames
            "wait-scene Menu\n"
            "try tap Add\n"
            "try slider Volume 11\n"
            "try aim-at enemy 0 head\n"
            "expect-text Score 1\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "try: tap: no active object matches \"Add\" (nearest: \"Canvas/Play\")\n"
              "try: wait-for Add: not active after 0.05 s (nearest: \"Canvas/Play\")\n"
              "try: expect-text Greeting: expected \"bye\", the label reads \"hello\"\n"
              "log: added\n"
              "try: slider: 11 is outside \"Canvas/Volume\"'s range 0 to 10\n"
              "try: aim-at enemy 0 head: no mission with enemies is running\n");
    EXPECT_EQ(probe.size(), 3u + 2 + 2);  // the wait, then the two taps that worked
}

TEST_F(AutomationSoakCommands, TryDoesNotHideAQuitOrWhatIsFoundBeforeTheFirstFrame) {
    RunResult r = Run("tap Exit\ntry frames 1\ndump\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "test.script:2: the game quit; the rest of the script did not run\n");

    rl::World fresh;
    rltest::RegisterTestScenes(fresh);
    r = rltest::RunScript(fresh, "frames 1\ntry screenshot a.png\n",
                          rltest::HeadlessHooks(fresh, [&] { fresh.LoadSceneNow("Init"); }));
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "test.script:2: screenshot needs a window (run without --headless)\n");
}

}  // namespace
