#pragma once
// The commands of the automation scripts, one entry each: the word that names it, its usage, how a line
// of it is read (its arguments and the ranges of its numbers) and what it does when it runs. The parser
// and the runner know no command by name; they look each one up here, among the engine's own and those
// the program adds for its game (ScriptRunnerHooks::commands), which are read and run the same way.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/ScriptParser.h"

namespace rl {

class SceneObject;
class ScriptRunner;
class World;
struct ScriptRunnerHooks;

// What running a command came to.
struct ScriptResult {
    int code = 0;  // 0: go on; else the exit code
    std::string message;
    bool stop = false;      // quit: end the script here
    bool gameQuit = false;  // the game asked to quit; no frame was stepped
    static ScriptResult Fail(int code, std::string message) {
        return {code, std::move(message), false, false};
    }
    static ScriptResult Stop() { return {0, {}, true, false}; }
    static ScriptResult GameQuit() { return {0, {}, false, true}; }
};

// The arguments of one line of a script. The first problem found is kept (later reads then give
// neutral values), so a command's parser reads on and the line is reported once.
class ScriptLine {
public:
    ScriptLine(std::string name, std::string_view usage, std::vector<std::string> args);

    const std::optional<std::string>& error() const { return error_; }
    std::size_t size() const { return args_.size(); }
    const std::string& Arg(std::size_t i) const;

    // Whether the line has `min` to `max` arguments; else the usage is the problem.
    bool Count(std::size_t min, std::size_t max) const;
    // A whole number from `min` to `max`.
    std::int64_t Whole(std::size_t i, const char* what, std::int64_t min, std::int64_t max) const;
    // Seconds from 0 to `max`.
    double Seconds(std::size_t i, const char* what, double max) const;
    // A number from `min` to `max`.
    double Real(std::size_t i, const char* what, double min, double max) const;
    ObjectPath Path(std::size_t i) const;
    Key KeyName(std::size_t i) const;
    ValueType Type(std::size_t i) const;
    // A store value as written, checked against its type; its number goes to `c.count` (int) or
    // `c.number` (float).
    void Value(std::size_t i, ValueType type, Command& c) const;
    void Fail(const std::string& what) const;

private:
    std::string name_;
    std::string usage_;
    std::vector<std::string> args_;
    mutable std::optional<std::string> error_;
};

// What a running command may do: the game, the runner's hooks and output, the frames.
class ScriptGame {
public:
    explicit ScriptGame(ScriptRunner& runner) : runner_(runner) {}

    World& world() const;
    const ScriptRunnerHooks& hooks() const;
    std::ostream& out() const;
    // One frame of `seconds`; GameQuit when the game asked to quit before it.
    ScriptResult Step(float seconds) const;
    ScriptResult StepFrames(std::int64_t n, float seconds) const;
    // Standard frames for `seconds` of frame time.
    ScriptResult RunFor(double seconds) const;
    // Standard frames until `done`; Fail(1, "") after `limit` seconds.
    ScriptResult RunUntil(const std::function<bool()>& done, double limit) const;
    // The active object at the command's PATH; else nullptr with `failure` set (exit `code`).
    SceneObject* Require(const Command& c, ScriptResult& failure, int code) const;
    // A recording made meanwhile gets this command (those that act without input).
    void NoteForRecording(const Command& c) const;
    // Whether a log line equal to `text` was written since the previous expect-log; starts a new span.
    // `report` gets, when not, how many lines were written and the last.
    bool TakeLogSince(const std::string& text, std::string& report) const;
    std::string Dump() const;

private:
    ScriptRunner& runner_;
};

struct ScriptCommand {
    std::string_view name;   // the command word ("tap")
    std::string_view usage;  // for messages: "tap PATH"
    // Runs once the game has started; the commands that do not (store, clock, screen, raw input, quit,
    // expect-log) set things up before it starts.
    bool needsGame = true;
    std::function<void(const ScriptLine& line, Command& c)> parse;
    std::function<ScriptResult(const ScriptGame& game, const Command& c)> run;
    // What this program lacks for the command, found before the first frame; "" when nothing. Empty:
    // it lacks nothing.
    std::function<std::string(const ScriptRunnerHooks& hooks)> lacks;
};

// A command by name: the engine's own, else one of `extra` (the program's); nullptr for an unknown word.
// A program's command of an engine command's name is never found.
const ScriptCommand* FindScriptCommand(std::string_view name, std::span<const ScriptCommand> extra = {});
// The engine's own commands.
std::span<const ScriptCommand> ScriptCommands();

}  // namespace rl
