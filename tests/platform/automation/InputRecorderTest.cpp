// Recording a game as it is played and replaying the recording: every frame sees the same input,
// frame time and wall clock, and the game ends in the same state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AutomationScene.h"
#include "platform/automation/FrameClock.h"
#include "platform/automation/InputRecorder.h"

namespace {

// Input, screen size and store are static and shared by every world, so each run starts from a
// known state and leaves one behind. Declared before the World, it is destroyed after it, so the
// store stays open while the world goes down. The destructor sets the size again because a run may
// change it midway.
struct FreshGame {
    FreshGame() {
        rl::Input::Reset();
        rl::Screen::SetSize(1280, 720);
        rl::PreferenceStore::OpenInMemory();
    }
    ~FreshGame() {
        rl::Input::Reset();
        rl::Screen::SetSize(1280, 720);
        rl::PreferenceStore::Close();
    }
};

// Gives an empty string when the file cannot be opened, so a missing recording shows up as a
// failed check on its content.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AutomationRecorder, ReplayReproducesEveryFrameOfAPlayedGame) {
    const auto file = std::filesystem::path(testing::TempDir()) / "ridgeline-recorded.script";
    // Declared outside the block because the InputProbe in each world writes through a raw pointer
    // to its list, and the lists are compared after the first world is gone.
    std::vector<std::string> played, replayed;
    std::string playedDump;
    {
        FreshGame fresh;
        rl::World world;
        world.System<rl::FrameClock>();
        rl::InputRecorder& recorder = world.System<rl::InputRecorder>();
        ASSERT_EQ(recorder.Start(file.string(), {"a test game"}), "");
        rltest::RegisterTestScenes(world, &played);
        world.LoadSceneNow("Init");
        world.inputHook = [] { rl::Input::BeginFrame(); };
        // Steps n frames of equal length. The recording merges such a run into one line and leaves
        // out the default length: frames(5) becomes "frames 5", frames(1, 0.02f) becomes "frames 1
        // 0.02".
        auto frames = [&](int n, float seconds = 1.0f / 60.0f) {
            for (int i = 0; i < n; ++i) world.Step(seconds);
        };

        // As a window delivers them: several events in one frame, uneven frame times.
        frames(5);
        // Play sits 300 canvas units left of the centre: 640 - 300 * 2/3 = 440.
        rl::Input::FeedTouchDown(0, {440, 360});  // Play
        frames(1);
        // Two moves before one step: the recording keeps just the last position, 442 359.5, as the
        // script check below expects.
        rl::Input::FeedTouchMove(0, {441.25f, 361});
        rl::Input::FeedTouchMove(0, {442, 359.5f});
        frames(1, 0.02f);
        rl::Input::FeedTouchUp(0, {442, 359.5f});
        frames(3);
        // Add is 200 units above the centre, so y = 360 + 133.33 = 493.33. It belongs to Menu,
        // which is why frames are stepped after Play is released.
        const glm::vec2 add(640, 360 + 200.0f * 2 / 3);
        rl::Input::FeedTouchDown(0, add);  // down and up between two frames
        rl::Input::FeedTouchUp(0, add);
        frames(2, 0.0325f);
        rl::Input::FeedTouchDown(1, {100, 100});
        rl::Input::FeedTouchDown(2, {900, 100});
        frames(1);
        rl::Input::FeedTouchMove(1, {120, 90});
        rl::Input::FeedTouchCancel(2);
        rl::Input::FeedTouchDown(2, {700, 50});  // a new touch of the same id waits a frame
        frames(1);
        rl::Input::FeedTouchUp(1, {130, 80});
        rl::Input::FeedTouchUp(2, {700, 50});
        frames(2);
        rl::Input::FeedKeyDown(rl::Key::Escape);
        rl::Input::FeedKeyUp(rl::Key::Escape);
        frames(1);
        rl::Input::FeedKeyDown(rl::Key::Space);
        frames(2);
        rl::Input::FeedKeyUp(rl::Key::Space);
        rl::Input::FeedKeyDown(rl::Key::Space);  // released and pressed again in one frame
        frames(1);
        rl::Screen::SetSize(1920, 1080);
        frames(4, 0.1f);
        frames(61);
        // Ends the recording before the dump below runs, so that run adds nothing to the file.
        recorder.Finish();
        playedDump = rltest::RunScript(world, "dump", rltest::HeadlessHooks(world, {})).out;
    }
    const std::string script = ReadFile(file);
    // The prefix stops after "clock at " because the time that follows differs from run to run.
    EXPECT_EQ(script.rfind("# a test game\nscreen 1280 720\nclock at ", 0), 0u) << script;
    EXPECT_NE(
        script.find("\nframes 5\ntouch down 0 440 360\nframes 1\ntouch move 0 442 359.5\nframes 1 0.02\n"),
        std::string::npos)
        << script;
    EXPECT_NE(
        script.find("\nkey-up space\nkey-down space\nframes 1\nscreen 1920 1080\nframes 4 0.1\nframes 61\n"),
        std::string::npos)
        << script;
    // Without these two checks, a recording that lost the tap or the key in both runs could still
    // compare equal. A score of 1 means the tap within one frame counted exactly once.
    EXPECT_NE(playedDump.find(R"({"path":"Canvas/Score","text":"1"})"), std::string::npos) << playedDump;
    EXPECT_NE(playedDump.find(R"({"path":"Canvas/Back","text":"back"})"), std::string::npos) << playedDump;

    FreshGame fresh;
    rl::World world;
    rltest::RegisterTestScenes(world, &replayed);
    const rltest::RunResult r = rltest::RunScript(
        world, script + "dump\n", rltest::HeadlessHooks(world, [&] { world.LoadSceneNow("Init"); }));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
    // The replay's output also holds what was logged along the way, such as "added", while
    // playedDump comes from a runner started after play. Cutting at the first brace leaves the
    // dump alone.
    EXPECT_EQ(r.out.substr(r.out.find('{')), playedDump);
    // Each line holds frame number, frame time, clock and input, so equality also proves that both
    // runs had the same number of frames.
    EXPECT_EQ(replayed, played);
    std::filesystem::remove(file);
}

TEST(AutomationRecorder, AScriptRecordedKeepsItsCommandsThatActWithoutInput) {
    const auto file = std::filesystem::path(testing::TempDir()) / "ridgeline-recorded-script.script";
    std::vector<std::string> played, replayed;
    std::string playedDump;
    {
        FreshGame fresh;
        rl::World world;
        world.System<rl::FrameClock>();
        rl::InputRecorder& recorder = world.System<rl::InputRecorder>();
        ASSERT_EQ(recorder.Start(file.string()), "");
        rltest::RegisterTestScenes(world, &played);
        // Here a script plays the game while being recorded. Commands that work through input are
        // written as the touches they produce: "tap Play" becomes a down and an up at 440 360, a
        // frame apart. The pref, clock and slider commands are written as they stand.
        const rltest::RunResult r =
            rltest::RunScript(world,
                              "pref set string greeting \"hey you\"\n"
                              "tap Play\n"
                              "clock +3600\n"
                              "slider Volume 4\n"
                              "drag 10 10 0.05\n"
                              "frames 3\n"
                              "dump\n",
                              rltest::HeadlessHooks(world, [&] { world.LoadSceneNow("Init"); }));
        ASSERT_EQ(r.code, 0) << r.err;
        playedDump = r.out;
    }
    const std::string script = ReadFile(file);
    EXPECT_NE(
        script.find("\npref set string greeting \"hey you\"\ntouch down 0 440 360\nframes 1\n"
                    "touch up 0 440 360\nframes 1\nclock +3600\nslider Volume 4\ntouch down 0 512 360\n"),
        std::string::npos)
        << script;

    FreshGame fresh;
    rl::World world;
    rltest::RegisterTestScenes(world, &replayed);
    // The dump is appended because the recording does not contain the one from the first script;
    // otherwise the output would hold it twice.
    const rltest::RunResult r = rltest::RunScript(
        world, script + "dump\n", rltest::HeadlessHooks(world, [&] { world.LoadSceneNow("Init"); }));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, playedDump);  // the slider's log line included
    EXPECT_EQ(replayed, played);
    // The greeting label belongs to Init, which Play leaves, so the store itself is asked.
    EXPECT_EQ(rl::PreferenceStore::GetString("greeting"), "hey you");
    std::filesystem::remove(file);
}

// Start returns an empty string on success and otherwise the message, ending in the system's own
// error text. After a failure the recorder stays idle.
TEST(AutomationRecorder, ReportsAFileItCannotWrite) {
    rl::World world;
    rl::InputRecorder& recorder = world.System<rl::InputRecorder>();
    EXPECT_EQ(recorder.Start("/nonexistent-folder/x.script"),
              "cannot write \"/nonexistent-folder/x.script\": No such file or directory");
    EXPECT_FALSE(recorder.recording());
}

}  // namespace

namespace {

// A game left alone for longer than one script line may run is written as several lines, so that the
// recording still reads as a script.
TEST(AutomationRecorder, ALongIdleStretchIsSplitIntoLinesAScriptAccepts) {
    const auto file = std::filesystem::path(testing::TempDir()) / "ridgeline-recorded-idle.script";
    {
        FreshGame fresh;
        rl::World world;
        world.System<rl::FrameClock>();
        rl::InputRecorder& recorder = world.System<rl::InputRecorder>();
        ASSERT_EQ(recorder.Start(file.string(), {}), "");
        world.inputHook = [] { rl::Input::BeginFrame(); };
        // Equal frames would normally merge into one line, and this many exceed what the parser
        // takes in one.
        for (std::int64_t i = 0; i < rl::ScriptParser::kMaxFrames + 5; ++i) world.Step(1.0f / 60.0f);
        recorder.Finish();
    }
    const rl::Script script = rl::ScriptParser::Parse(ReadFile(file));
    // The streamed message is evaluated only on failure, so front() is never called on an empty
    // list.
    ASSERT_TRUE(script.errors.empty()) << script.errors.front().message;
    std::int64_t frames = 0;
    // Sums over however many lines the stretch was split into, so the test does not depend on
    // where the split falls.
    for (const rl::Command& c : script.commands)
        if (c.kind == rl::CommandKind::Frames) frames += c.count;
    EXPECT_EQ(frames, rl::ScriptParser::kMaxFrames + 5);
}

}  // namespace
