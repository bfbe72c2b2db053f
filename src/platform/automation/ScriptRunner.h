#pragma once
// Runs an automation script against a World: the script is the game's only input. Frames are stepped
// through a backend-neutral function, so the same runner drives the headless loop and a window.
//
// Output: log lines as "log: TEXT", "warning: TEXT", "error: TEXT" and the output of print, pref get,
// protected get, memory and dump go to `out`; problems go to `err` as "FILE:LINE: what went wrong".
// Exit codes: 0 when the script ran to its end or to quit; 1 when an expectation failed, a wait timed
// out, a slider was not interactable or the game quit before the script's end (a quit during the last
// command ends the run normally); a program's command that fails gives its own code; 2 when the script
// is malformed or asks for what is not there (a PATH that matches nothing for tap, slider or print, a
// widget of the wrong kind, screenshot without a window). A command written "try COMMAND …" that fails while
// it runs prints "try: <what went wrong>" to `out` instead, and the script goes on (a quit of the game
// still ends the run; a malformed line or a missing window is still found before the first frame).
//
// While it runs, the wall clock follows the frames (FrameClock.h), starting from the system clock
// unless the World's FrameClock already runs (a recording). Log lines go to `out` only while it runs;
// the log's capture before the run is put back after it.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/automation/ScriptCommands.h"
#include "platform/automation/ScriptParser.h"

namespace rl {

class World;
class SceneObject;

// The protected store lives in game code; the application hands its operations to the runner. Reads
// give the store's defaults (0, 0.0, "") for missing or tampered values.
struct ProtectedStoreHooks {
    std::function<void(std::string_view key, int value)> setInt;
    std::function<void(std::string_view key, float value)> setFloat;
    std::function<void(std::string_view key, std::string_view value)> setString;
    std::function<int(std::string_view key)> getInt;
    std::function<float(std::string_view key)> getFloat;
    std::function<std::string(std::string_view key)> getString;
    bool complete() const { return setInt && setFloat && setString && getInt && getFloat && getString; }
};

struct ScriptRunnerHooks {
    // Runs one frame of `seconds` (reads the input fed since the last frame). Required.
    std::function<void(float seconds)> stepFrame;
    // Builds the first scene. Called once, before the first command that needs the game; the commands
    // before it (store, clock, screen) set things up as if before the program started. Empty: the
    // game is already running.
    std::function<void()> startGame;
    // Writes a PNG of the last frame to `file`; false with `error` when it cannot. Empty: no window
    // (screenshot is then a script error, found before the first frame).
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    // Resizes the screen for `screen W H`; empty: Screen::SetSize (headless).
    std::function<void(int width, int height)> resizeScreen;
    ProtectedStoreHooks protectedStore;
    // The program's own commands, read and run beside the engine's (ScriptCommands.h).
    std::vector<ScriptCommand> commands;
};

class ScriptRunner {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    ScriptRunner(World& world, ScriptRunnerHooks hooks, std::ostream& out, std::ostream& err);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs a parsed script; `file` names it in messages. A script with errors is reported and not run.
    int Run(const Script& script, std::string_view file);
    // Reads, parses (with the hooks' commands) and runs a script file.
    int RunFile(const std::string& path);

private:
    friend class ScriptGame;  // what the commands do to the game goes through it
    using Result = ScriptResult;
    Result Step(float seconds);
    Result StepFrames(std::int64_t n, float seconds);
    Result RunFor(double seconds);
    Result RunUntil(const std::function<bool()>& done, double limit);
    SceneObject* Require(const Command& c, Result& failure, int code);
    void EnsureStarted();
    // A recording made while the script runs gets the commands that act without input.
    void NoteForRecording(const Command& c);
    std::string Dump() const;

    World& world_;
    ScriptRunnerHooks hooks_;
    std::ostream& out_;
    std::ostream& err_;
    bool started_ = false;
    bool quitSeen_ = false;
    // The log since the previous expect-log: its distinct lines, how many were written and the last,
    // so a long script without expect-log does not keep every line it has seen.
    struct LogSinceExpect {
        std::unordered_set<std::string> lines;
        std::size_t count = 0;
        std::string last;
    };
    LogSinceExpect logSinceExpect_;
};

}  // namespace rl
