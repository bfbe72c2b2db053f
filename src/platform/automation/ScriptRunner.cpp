/*
 * Runs a parsed script against the World and turns the outcome into an exit code. Run first
 * reports parse errors and what the program lacks, then takes over the log capture and, if it is
 * idle, the frame clock, runs the commands in order and puts both back. Commands reach the runner
 * through ScriptGame, whose methods forward to the private ones here. Frames go through Step,
 * which is where a quit of the game is noticed and passed up as a result. The log sink collects
 * lines that TakeLogSince later checks and clears.
 */
#include "platform/automation/ScriptRunner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/automation/FrameClock.h"
#include "platform/automation/InputRecorder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace rl {
namespace {

// Makes a text one line: backslashes and line breaks as \\ and \n, as quoted script arguments write them.
std::string OneLine(std::string_view s) {
    std::string out;
    for (char ch : s) {
        if (ch == '\\')
            out += "\\\\";
        else if (ch == '\n')
            out += "\\n";
        else
            out += ch;
    }
    return out;
}

std::string Quoted(std::string_view s) {
    return "\"" + OneLine(s) + "\"";
}

const char* LevelPrefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "log: ";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "log: ";
}

// Why a path found nothing: the inactive object it names, or the nearest active one.
std::string MissingHint(const World& world, const ObjectPath& path) {
    // An inactive match is the more useful answer, so it is looked for before the nearest active
    // path.
    if (const SceneObject* inactive = FindAny(world, path))
        return " (" + Quoted(IndexedPath(*inactive)) + " exists but is not active)";
    const std::string nearest = NearestActivePath(world, path);
    if (nearest.empty()) return " (no object is active)";
    return " (nearest: " + Quoted(nearest) + ")";
}

// Keeps rounding in the summed frame times from costing an extra frame: a wait of 0.016667 s is
// one frame of 1/60 s, where an exact comparison would step a second.
constexpr double kTimeSlack = 1e-6;

}  // namespace

ScriptRunner::ScriptRunner(World& world, ScriptRunnerHooks hooks, std::ostream& out, std::ostream& err)
    : world_(world), hooks_(std::move(hooks)), out_(out), err_(err) {}

ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::RunFile(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw; if the check itself fails, the open below is still
    // tried.
    if (std::filesystem::is_directory(path, ec)) {  // opens, but reads as no script at all
        err_ << path << ": cannot read the script: " << std::strerror(EISDIR) << std::endl;
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err_ << path << ": cannot read the script: " << std::strerror(errno) << std::endl;
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The parsed commands point into hooks_.commands, which therefore must not change while the
    // script runs.
    return Run(ScriptParser::Parse(text.str(), hooks_.commands), path);
}

int ScriptRunner::Run(const Script& script, std::string_view file) {
    auto report = [&](int line, const std::string& message) {
        // Flushing the output first keeps a problem after the lines that led to it when both
        // streams end in the same place.
        out_.flush();
        err_ << file << ":" << line << ": " << message << std::endl;
    };
    for (const ScriptError& e : script.errors) report(e.line, e.message);
    if (!script.errors.empty()) return 2;
    // What the program cannot do is found before the first frame.
    bool setupError = false;
    // Goes through the whole script before giving up, so the missing things are reported together.
    for (const Command& c : script.commands) {
        if (!c.command->lacks) continue;
        if (const std::string lack = c.command->lacks(hooks_); !lack.empty()) {
            report(c.line, lack);
            setupError = true;
        }
    }
    if (setupError) return 2;

    // Read before the runner's own sink is set, since it is what gets restored at the end. The
    // sink holds `this` and must not outlive the runner.
    const Log::Capture previousCapture = Log::CurrentCapture();
    Log::SetCapture(
        [this](const LogLine& l) {
            out_ << LevelPrefix(l.level) << l.text << '\n';
            out_.flush();
            // Stored without the level prefix, so expected texts are compared with the bare line.
            logSinceExpect_.lines.insert(l.text);
            ++logSinceExpect_.count;
            logSinceExpect_.last = l.text;
        },
        false);
    FrameClock& clock = world_.System<FrameClock>();
    // A clock that was already running belongs to someone else: it is neither restarted here nor
    // stopped at the end.
    const bool ownClock = !clock.running();
    if (ownClock) clock.StartFromSystem();

    int code = 0;
    for (std::size_t i = 0; i < script.commands.size(); ++i) {
        const Command& c = script.commands[i];
        if (c.command->needsGame) EnsureStarted();
        const Result r = c.command->run(ScriptGame(*this), c);
        // Tested before `code` and `tried`, because a quit carries code 0 and a try must not
        // swallow it. In a script of three commands, a quit during the second gives exit code 1,
        // during the third 0.
        if (r.gameQuit) {
            if (i + 1 < script.commands.size()) {
                report(c.line, "the game quit; the rest of the script did not run");
                code = 1;
            }
            break;
        }
        if (r.code != 0 && c.tried) {
            // A failure may come without a message, as a timeout from RunUntil does; the line as
            // written then stands in for it.
            out_ << "try: " << (r.message.empty() ? c.source : r.message) << std::endl;
            continue;
        }
        if (r.code != 0) {
            if (!r.message.empty()) report(c.line, r.message);
            code = r.code;
            break;
        }
        if (r.stop) break;
    }
    out_.flush();
    Log::SetCapture(previousCapture.sink, previousCapture.alsoPrint);
    if (ownClock) clock.Stop();
    return code;
}

void ScriptRunner::NoteForRecording(const Command& c) {
    if (InputRecorder* recorder = world_.FindSystem<InputRecorder>()) recorder->Note(c.source);
}

void ScriptRunner::EnsureStarted() {
    if (started_) return;
    // Set before the call, so a startGame that leads back here returns at once instead of building
    // the scene twice.
    started_ = true;
    if (hooks_.startGame) hooks_.startGame();
}

ScriptRunner::Result ScriptRunner::Step(float seconds) {
    // The check comes before the frame, so a quit requested during one frame is noticed at the
    // next Step.
    if (world_.quitRequested()) return Result::GameQuit();
    EnsureStarted();
    hooks_.stepFrame(seconds);
    return {};
}

ScriptRunner::Result ScriptRunner::StepFrames(std::int64_t n, float seconds) {
    for (std::int64_t i = 0; i < n; ++i) {
        Result r = Step(seconds);
        if (r.gameQuit) return r;
    }
    return {};
}

// Rounds up to whole frames: 0.02 s takes two, as one covers only about 0.0167 s. Zero seconds
// steps none.
ScriptRunner::Result ScriptRunner::RunFor(double seconds) {
    double elapsed = 0;
    while (elapsed < seconds - kTimeSlack) {
        Result r = Step(kFrameSeconds);
        if (r.gameQuit) return r;
        elapsed += kFrameSeconds;
    }
    return {};
}

ScriptRunner::Result ScriptRunner::RunUntil(const std::function<bool()>& done, double limit) {
    // `done` usually looks at the game, so the first scene has to exist before it is asked.
    EnsureStarted();
    double elapsed = 0;
    while (!done()) {
        // `done` is asked before the limit is checked: a condition that already holds costs no
        // frame, and one met by the last frame still counts. With a limit of 0.05 s it is asked up
        // to four times, around three frames.
        if (elapsed >= limit - kTimeSlack) return Result::Fail(1, "");
        Result r = Step(kFrameSeconds);
        if (r.gameQuit) return r;
        elapsed += kFrameSeconds;
    }
    return {};
}

// `failure` is written only when nullptr is returned; on success it keeps what the caller put
// there.
SceneObject* ScriptRunner::Require(const Command& c, Result& failure, int code) {
    EnsureStarted();
    if (SceneObject* o = FindActive(world_, c.path)) return o;
    failure = Result::Fail(
        code, c.name + ": no active object matches " + Quoted(c.path.text) + MissingHint(world_, c.path));
    return nullptr;
}

std::string ScriptRunner::Dump() const {
    // The ordered variant keeps keys in the order they are added, so the dump's layout is stable.
    nlohmann::ordered_json labels = nlohmann::ordered_json::array();
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    world_.VisitHierarchy(false, [&](SceneObject& o) {
        // Objects about to be destroyed are left out, as are disabled labels and buttons below.
        if (o.destroyPending()) return true;
        for (const TextLabel* label : o.GetComponents<TextLabel>())
            if (label->enabled()) labels.push_back({{"path", IndexedPath(o)}, {"text", label->text}});
        for (const Button* button : o.GetComponents<Button>())
            if (button->enabled())
                buttons.push_back({{"path", IndexedPath(o)}, {"interactable", button->IsInteractable()}});
        return true;
    });
    nlohmann::ordered_json dump;
    dump["scene"] = world_.activeSceneName();
    dump["timeScale"] = world_.timeScale();
    dump["labels"] = std::move(labels);
    dump["buttons"] = std::move(buttons);
    // An indent of -1 puts the dump on one line. Invalid UTF-8 in a label is replaced; the default
    // handler would throw.
    return dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ---- what the commands may do

World& ScriptGame::world() const {
    return runner_.world_;
}
const ScriptRunnerHooks& ScriptGame::hooks() const {
    return runner_.hooks_;
}
std::ostream& ScriptGame::out() const {
    return runner_.out_;
}
ScriptResult ScriptGame::Step(float seconds) const {
    return runner_.Step(seconds);
}
ScriptResult ScriptGame::StepFrames(std::int64_t n, float seconds) const {
    return runner_.StepFrames(n, seconds);
}
ScriptResult ScriptGame::RunFor(double seconds) const {
    return runner_.RunFor(seconds);
}
ScriptResult ScriptGame::RunUntil(const std::function<bool()>& done, double limit) const {
    return runner_.RunUntil(done, limit);
}
SceneObject* ScriptGame::Require(const Command& c, ScriptResult& failure, int code) const {
    return runner_.Require(c, failure, code);
}
void ScriptGame::NoteForRecording(const Command& c) const {
    runner_.NoteForRecording(c);
}
std::string ScriptGame::Dump() const {
    return runner_.Dump();
}
bool ScriptGame::TakeLogSince(const std::string& text, std::string& report) const {
    ScriptRunner::LogSinceExpect& log = runner_.logSinceExpect_;
    // Matches a whole line, not a part of one.
    const bool found = log.lines.contains(text);
    // Must be built before the reset below. It counts repeats, unlike the set: after "a", "b", "a"
    // it says 3 lines, the last "a".
    report = log.count == 0 ? std::string("no lines were written")
                            : std::to_string(log.count) + " lines; the last: " + Quoted(log.last);
    // Cleared whether or not the text was found, so a failed check also starts a new span.
    log = {};
    return found;
}

}  // namespace rl
