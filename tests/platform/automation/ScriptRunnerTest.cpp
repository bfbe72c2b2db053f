// Running scripts against a small headless game: what commands do to the game and print, what each
// failure reports and exits with, and how many frames each command takes.
#include <gtest/gtest.h>

#include "AutomationScene.h"
#include "platform/automation/FrameClock.h"

namespace {
using rltest::RunResult;

// The fixture supplies world and probe; probe gains one entry for each frame stepped, which is why
// the tests count frames by its size.
class AutomationRunner : public rltest::AutomationWorldTest {
protected:
    // Only commands, screenshot and protectedStore are taken from extra; any other hook set there
    // has no effect.
    RunResult Run(const std::string& text, rl::ScriptRunnerHooks extra = {}) {
        // This callback runs when a command first needs the game, not when the run begins.
        // Settings and clock commands placed before that point are therefore in force when Init
        // loads.
        rl::ScriptRunnerHooks hooks = rltest::HeadlessHooks(world, [this] {
            started = true;
            world.LoadSceneNow("Init");
        });
        // The headless defaults, aim-at among them, stay unless the test brings its own commands.
        // The two hooks below are overwritten even when extra leaves them empty.
        if (!extra.commands.empty()) hooks.commands = extra.commands;
        hooks.screenshot = extra.screenshot;
        hooks.protectedStore = extra.protectedStore;
        return rltest::RunScript(world, text, hooks);
    }

    bool started = false;
};

TEST_F(AutomationRunner, DrivesTheGameThroughItsScenes) {
    rl::LogCapture outside;  // taken over while the script runs, given back after
    // expect-text is the first line that needs a scene, so it starts the game. Later, "expect-log
    // added" looks back over lines already written, which is why it may follow the taps that
    // caused them.
    const RunResult r =
        Run("clock at 1798000000\n"
            "pref set string greeting \"hi there\"\n"  // before the game starts: the scene reads it
            "expect-text Greeting \"hi there\"\n"
            "tap Play\n"
            "wait-scene Menu\n"
            "tap Add\n"
            "tap Canvas/Add\n"
            "expect-text Score 2\n"
            "expect-log added\n"
            "print Item[1]\n"
            "slider Volume 2.5\n"
            "expect-log \"volume 2.5\"\n"
            "key escape\n"
            "expect-text Back back\n"
            "pref set int k 5\n"
            "pref set float f 87.5\n"
            "pref get k\n"
            "pref get f\n"
            "pref get greeting\n"
            "pref get nothing\n"
            "dump\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
    // Log lines and command output share one stream in the order they happen. pref get prints the
    // stored type, and a missing key is an answer rather than a failure. In the dump, the first of
    // several equal siblings has no index and the next are [1] and [2]. The clock label still
    // shows the starting second because eight frames last only about 0.13 s.
    EXPECT_EQ(r.out,
              "log: added\n"
              "log: added\n"
              "text Item[1]: b\n"
              "log: volume 2.5\n"
              "pref k: int 5\n"
              "pref f: float 87.5\n"
              "pref greeting: string hi there\n"
              "pref nothing: missing\n"
              R"({"scene":"Menu","timeScale":1.0,"labels":[{"path":"Canvas/Score","text":"2"},)"
              R"({"path":"Canvas/Item","text":"a"},{"path":"Canvas/Item[1]","text":"b"},)"
              R"({"path":"Canvas/Item[2]","text":"c"},{"path":"Canvas/Back","text":"back"},)"
              R"({"path":"Canvas/Clock","text":"1798000000"}],)"
              R"("buttons":[{"path":"Canvas/Add","interactable":true}]})"
              "\n");
    // wait-scene adds nothing here, as Menu is already active after the tap; the slider, pref,
    // print and dump lines step no frame either.
    EXPECT_EQ(probe.size(), 8u);  // three taps and a key press, two frames each
    rl::Log::Info("after the script");
    EXPECT_TRUE(outside.Contains("after the script"));
    EXPECT_FALSE(outside.Contains("added"));
    // Preferences live in a store reached by static calls, so what a script sets is still there
    // after its run.
    EXPECT_EQ(rl::PreferenceStore::GetInt("k"), 5);
}

// In these cases exit code 2 means a line cannot be carried out as written: bad syntax, no such
// object to tap, a value out of range. Code 1 means the game did not do what was asked: an
// expectation, a wait or an aim failed, or the game quit too early.
TEST_F(AutomationRunner, ReportsFailuresWithLineAndExitCode) {
    struct Case {
        const char* script;
        int code;
        const char* err;
        int frames;  // stepped before the failure; -1: the game never started
    };
    // The whole script is checked before the game starts, so the first case reports two errors and
    // no frame runs. Timeouts count frames of 1/60 s: 0.5 s gives 30 and 0.25 s gives 15.
    // expect-log compares whole lines, so "added " with a trailing space does not match, and it
    // sees just the one line logged since the previous expect-log. The last case passes the
    // parser, as each number is allowed alone; only their sum leaves the range.
    const Case cases[] = {
        {"frames 1\ntapp Play\nwait x", 2,
         "test.script:2: unknown command \"tapp\" (did you mean \"tap\"?)\n"
         "test.script:3: wait: S must be a number of seconds >= 0, not \"x\"\n",
         -1},
        {"frames 1\nscreenshot a.png", 2,
         "test.script:2: screenshot needs a window (run without --headless)\n", -1},
        {"protected get int menaGold", 2, "test.script:1: protected: this program has no protected store\n",
         -1},
        {"tap Plya", 2, "test.script:1: tap: no active object matches \"Plya\" (nearest: \"Canvas/Play\")\n",
         0},
        {"tap Play\ntap Note", 2,
         "test.script:2: tap: no active object matches \"Note\" (\"Canvas/Hidden/Note\" exists but is not "
         "active)\n",
         2},
        {"tap Probe", 2, "test.script:1: tap: \"Probe\" is not an interface element\n", 0},
        {"print Play", 2, "test.script:1: print: \"Canvas/Play\" has no text label\n", 0},
        {"tap Play\nslider Volume 11", 2,
         "test.script:2: slider: 11 is outside \"Canvas/Volume\"'s range 0 to 10\n", 2},
        {"slider Play 1", 2, "test.script:1: slider: \"Canvas/Play\" has no slider\n", 0},
        {"wait-scene Nowhere 0.5", 1,
         "test.script:1: wait-scene Nowhere: timed out after 0.5 s (the active scene is \"Init\")\n", 30},
        {"wait-for Plays 0.25", 1,
         "test.script:1: wait-for Plays: not active after 0.25 s (nearest: \"Canvas/Play\")\n", 15},
        {"expect-text Greeting bye", 1,
         "test.script:1: expect-text Greeting: expected \"bye\", the label reads \"hello\"\n", 0},
        {"expect-text Score 0", 1,
         "test.script:1: expect-text: no active object matches \"Score\" (nearest: \"Probe\")\n", 0},
        {"expect-active Play false", 1,
         "test.script:1: expect-active Play: expected not active, but \"Canvas/Play\" is active\n", 0},
        {"tap Play\nexpect-active Hidden/Note true", 1,
         "test.script:2: expect-active Hidden/Note: expected active, but no active object matches "
         "(\"Canvas/Hidden/Note\" exists but is not active)\n",
         2},
        {"expect-log added", 1,
         "test.script:1: expect-log: no log line \"added\" since the previous expect-log (no lines were "
         "written)\n",
         -1},
        {"tap Play\ntap Add\nexpect-log added\ntap Add\nexpect-log \"added \"", 1,
         "test.script:5: expect-log: no log line \"added \" since the previous expect-log (1 lines; the "
         "last: "
         "\"added\")\n",
         6},
        {"tap Play\ntap Add\nexpect-log added\nexpect-log added", 1,
         "test.script:4: expect-log: no log line \"added\" since the previous expect-log (no lines were "
         "written)\n",
         4},
        {"aim-at enemy 0 head", 1, "test.script:1: aim-at enemy 0 head: no mission with enemies is running\n",
         0},
        {"tap Exit\nframes 1\ndump", 1, "test.script:2: the game quit; the rest of the script did not run\n",
         2},
        {"tap Exit\nframes 5", 0, "", 2},  // the game ended during the last command
        {"frames 2\nquit\ntap Nothing", 0, "", 2},
        {"clock at 32503680000\nclock +10", 2,
         "test.script:2: clock: +10 would take the clock out of 1970 to 3000\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each case gets its own world, so a scene change or a quit in one script cannot reach the
        // next. The fixture's world is not used here.
        rl::World fresh;
        std::vector<std::string> frames;
        rltest::RegisterTestScenes(fresh, &frames);
        bool begun = false;
        // Input is static and not part of the world, so a new world alone would not clear it.
        rl::Input::Reset();
        // The callback captures locals by reference, which holds because RunScript has finished
        // before they go out of scope.
        const RunResult r = rltest::RunScript(fresh, c.script, rltest::HeadlessHooks(fresh, [&] {
                                                  begun = true;
                                                  fresh.LoadSceneNow("Init");
                                              }));
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err, c.err);
        // The flag separates a game that never started, -1, from one that started and failed
        // before its first frame, 0, as with "tap Plya".
        EXPECT_EQ(begun ? static_cast<int>(frames.size()) : -1, c.frames);
    }
}

TEST_F(AutomationRunner, CommandsTakeTheirFramesAndInputs) {
    // A wait is rounded up to whole frames: 0.01 s is 0.6 of a frame and takes one. A drag takes
    // one frame to press, its moves, and one to release, so 0.05 s gives 1 + 3 + 1 = 5. A drag of
    // no time still makes one move, giving 3.
    const RunResult r =
        Run("wait 0\n"            // starts the game, steps nothing
            "wait 0.01\n"         // 1 frame
            "wait 1\n"            // 60
            "frames 2 0.1\n"      // 2 of 0.1 s
            "tap Play\n"          // down, then up over the widget's centre
            "drag 30 -15 0.05\n"  // from 40 % of the width, half the height: 3 moves
            "drag 0 10 0 100 200\n"
            "key escape\n"
            "touch down 4 1 2\n"  // raw events reach the next frame
            "key-down space\n"
            "frames 1\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // The terms follow the script's lines in order and add up to 76; wait 0 and the raw touch and
    // key lines add none. It must hold before probe is indexed below.
    ASSERT_EQ(probe.size(), 1u + 60 + 2 + 2 + 5 + 3 + 2 + 1);
    // 61 standard frames, two of 0.1 s, then 2 + 5 + 3 + 2 + 1 = 13 standard ones, about 1.433 s
    // together. Summing so many fractions leaves a rounding error, hence the tolerance.
    EXPECT_NEAR(world.unscaledTime(), 61 / 60.0 + 0.2 + 13 / 60.0, 1e-5);
    // Entries are numbered from 1, so index 61 is frame 62, the first long one after 1 + 60
    // standard frames.
    EXPECT_EQ(probe[61].substr(0, 9), "62 dt 0.1");
    // Phases: 0 began, 1 moved, 3 ended. Play's centre at (-300, 0) canvas units is (440, 360) pixels.
    std::vector<std::string> input;
    // The first 63 frames (1 + 60 + 2) carry no input. The part after the bar is the input; in an
    // entry without a bar, npos + 1 wraps to 0 and the whole entry would be taken.
    for (std::size_t i = 63; i < probe.size(); ++i) input.push_back(probe[i].substr(probe[i].find('|') + 1));
    // Each touch reads id:phase@x,y+dx,dy. The drag starts at 512,360, which is 40 % of 1280 and
    // half of 720, and splits 30,-15 into three steps of 10,-5. The release repeats the last
    // position with no movement. The final entry holds both a touch and a key, because raw events
    // wait for the next frame and share it.
    const std::vector<std::string> expected = {
        "touch 0:0@440,360+0,0",
        "touch 0:3@440,360+0,0",  // tap
        "touch 0:0@512,360+0,0",
        "touch 0:1@522,355+10,-5",
        "touch 0:1@532,350+10,-5",
        "touch 0:1@542,345+10,-5",
        "touch 0:3@542,345+0,0",  // drag over 3 frames
        "touch 0:0@100,200+0,0",
        "touch 0:1@100,210+0,10",
        "touch 0:3@100,210+0,0",  // drag of no time
        "down Escape",
        "up Escape",
        "touch 4:0@1,2+0,0 down Space",
    };
    EXPECT_EQ(input, expected);
}

TEST_F(AutomationRunner, WallClockFollowsTheFrames) {
    // A shift other than zero is needed here: with zero, a run that merely cleared the shift would
    // look the same as one that restored it.
    rl::Clock::SetShift(5);  // a shift from elsewhere comes back after the run
    // The label shows whole seconds and is refreshed by a frame, so each clock change is followed
    // by "frames 1". At the end 65 frames have passed, about 1.08 s: 1798000000 + 1.08 + 3600 -
    // 7200.5 is about 1797996400.6, shown without its fraction.
    const RunResult r =
        Run("clock at 1798000000\n"
            "tap Play\n"
            "frames 1\n"
            "expect-text Clock 1798000000\n"
            "wait 1\n"
            "expect-text Clock 1798000001\n"
            "clock +3600\n"
            "frames 1\n"
            "expect-text Clock 1798003601\n"
            "clock -7200.5\n"
            "frames 1\n"
            "expect-text Clock 1797996400\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(rl::Clock::Shift(), 5);
    // The shift is shared by the whole process, so it is cleared for later tests. The checks above
    // are EXPECTs, so this line is reached even when one fails.
    rl::Clock::SetShift(0);
}

TEST_F(AutomationRunner, ProtectedStoreAndAimGoThroughTheirHooks) {
    // Values are stored with a letter in front, i, f or s, which shows which setter the runner
    // chose.
    std::map<std::string, std::string> store;
    rl::ScriptRunnerHooks hooks;
    // A reference into hooks, so filling p fills what is passed to Run.
    rl::ProtectedStoreHooks& p = hooks.protectedStore;
    p.setInt = [&](std::string_view k, int v) { store[std::string(k)] = "i" + std::to_string(v); };
    p.setFloat = [&](std::string_view k, float v) {
        store[std::string(k)] = "f" + rl::Culture::FormatNumber(v);
    };
    p.setString = [&](std::string_view k, std::string_view v) {
        store[std::string(k)] = "s" + std::string(v);
    };
    // The getters answer with values the script never stored, so the output shows that the hook's
    // answer is printed. The 7 also depends on the key being there, so it confirms that the set
    // ran before the get.
    p.getInt = [&](std::string_view k) { return store.count(std::string(k)) ? 7 : 0; };
    p.getFloat = [&](std::string_view) { return 0.25f; };
    // The line break tests the printing: the output shows it as a backslash and n, keeping each
    // answer on one line.
    p.getString = [&](std::string_view) { return std::string("two\nlines"); };
    std::vector<std::string> aims;
    // The callback reports failure by returning false and filling error, which the runner appends
    // to the command's text. The aim is recorded before the check, so the refused one appears in
    // aims too.
    hooks.commands = {rl::AimAtCommand([&](int n, std::string_view zone, std::string& error) {
        aims.push_back(std::to_string(n) + std::string(zone));
        if (n > 2) error = "the mission has 3 enemies";
        return n <= 2;
    })};
    const RunResult r =
        Run("protected set int menaGold 40\n"
            "protected set float zivoty1 87.5\n"
            "protected set string name \"Jan Novak\"\n"
            "protected get int menaGold\n"
            "protected get float zivoty1\n"
            "protected get string name\n"
            "aim-at enemy 2 leg\n"
            "aim-at enemy 3 head\n",
            hooks);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "protected menaGold: 7\nprotected zivoty1: 0.25\nprotected name: two\\nlines\n");
    EXPECT_EQ(r.err, "test.script:8: aim-at enemy 3 head: the mission has 3 enemies\n");
    EXPECT_EQ(store, (std::map<std::string, std::string>{
                         {"menaGold", "i40"}, {"zivoty1", "f87.5"}, {"name", "sJan Novak"}}));
    EXPECT_EQ(aims, (std::vector<std::string>{"2leg", "3head"}));
    // The protected commands step no frame, and neither does the aim that failed.
    EXPECT_EQ(probe.size(), 1u);  // a frame after the aim that worked
}

}  // namespace
