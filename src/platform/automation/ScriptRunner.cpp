#include "platform/automation/ScriptRunner.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/automation/FrameClock.h"
#include "platform/automation/InputRecorder.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace rl {
namespace {

constexpr int kScriptTouchId = 0;  // the desktop's mouse touch
constexpr double kTimeSlack = 1e-6;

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

std::string FormatSeconds(double s) {
    return Culture::FormatNumber(s) + " s";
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

bool NeedsGame(CommandKind k) {
    switch (k) {
        case CommandKind::ClockShift:
        case CommandKind::ClockAt:
        case CommandKind::Screen:
        case CommandKind::PrefSet:
        case CommandKind::PrefGet:
        case CommandKind::ProtectedSet:
        case CommandKind::ProtectedGet:
        case CommandKind::ExpectLog:
        case CommandKind::KeyDown:
        case CommandKind::KeyUp:
        case CommandKind::TouchDown:
        case CommandKind::TouchMove:
        case CommandKind::TouchUp:
        case CommandKind::TouchCancel:
        case CommandKind::Quit:
            return false;
        default:
            return true;
    }
}

// The process's resident set in KiB: the second field of /proc/self/statm, in pages. nullopt where it
// cannot be read.
std::optional<long long> ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    const long page = sysconf(_SC_PAGESIZE);
    if (!(statm >> size >> resident) || resident < 0 || page <= 0) return std::nullopt;
    return resident * (page / 1024);
}

// The part of the resident set that is the graphics driver's own code and tables, mapped from its
// files (a software rasterizer and the compiler it carries): 0 where there is none or it can't be read.
long long GraphicsDriverKiB() {
    std::ifstream smaps("/proc/self/smaps");
    long long total = 0;
    bool driver = false;
    for (std::string line; std::getline(smaps, line);) {
        // A mapping starts "start-end perms offset device inode path"; its fields follow, "Name: value".
        const std::string range = line.substr(0, line.find(' '));
        const bool mapping = range.find('-') != std::string::npos &&
                             range.find_first_not_of("0123456789abcdef-") == std::string::npos;
        if (mapping) {
            driver = line.find("/dri/") != std::string::npos || line.find("libLLVM") != std::string::npos ||
                     line.find("libgallium") != std::string::npos;
        } else if (driver && line.rfind("Rss:", 0) == 0) {
            total += std::atoll(line.c_str() + 4);
        }
    }
    return total;
}

// Why a path found nothing: the inactive object it names, or the nearest active one.
std::string MissingHint(const World& world, const ObjectPath& path) {
    if (const SceneObject* inactive = FindAny(world, path))
        return " (" + Quoted(IndexedPath(*inactive)) + " exists but is not active)";
    const std::string nearest = NearestActivePath(world, path);
    if (nearest.empty()) return " (no object is active)";
    return " (nearest: " + Quoted(nearest) + ")";
}

}  // namespace

ScriptRunner::ScriptRunner(World& world, ScriptRunnerHooks hooks, std::ostream& out, std::ostream& err)
    : world_(world), hooks_(std::move(hooks)), out_(out), err_(err) {}

ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::RunFile(const std::string& path) {
    std::error_code ec;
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
    return Run(ScriptParser::Parse(text.str()), path);
}

int ScriptRunner::Run(const Script& script, std::string_view file) {
    auto report = [&](int line, const std::string& message) {
        out_.flush();
        err_ << file << ":" << line << ": " << message << std::endl;
    };
    for (const ScriptError& e : script.errors) report(e.line, e.message);
    if (!script.errors.empty()) return 2;
    // What the program cannot do is found before the first frame.
    bool setupError = false;
    for (const Command& c : script.commands) {
        if (c.kind == CommandKind::Screenshot && !hooks_.screenshot) {
            report(c.line, "screenshot needs a window (run without --headless)");
            setupError = true;
        }
        if ((c.kind == CommandKind::ProtectedSet || c.kind == CommandKind::ProtectedGet) &&
            !hooks_.protectedStore.complete()) {
            report(c.line, "protected: this program has no protected store");
            setupError = true;
        }
    }
    if (setupError) return 2;

    const Log::Capture previousCapture = Log::CurrentCapture();
    Log::SetCapture(
        [this](const LogLine& l) {
            out_ << LevelPrefix(l.level) << l.text << '\n';
            out_.flush();
            logSinceExpect_.lines.insert(l.text);
            ++logSinceExpect_.count;
            logSinceExpect_.last = l.text;
        },
        false);
    FrameClock& clock = world_.System<FrameClock>();
    const bool ownClock = !clock.running();
    if (ownClock) clock.StartFromSystem();

    int code = 0;
    for (std::size_t i = 0; i < script.commands.size(); ++i) {
        const Command& c = script.commands[i];
        const Result r = Execute(c);
        if (r.code == 0 && !r.gameQuit && c.kind != CommandKind::AimAt) NoteForRecording(c);
        if (r.gameQuit) {
            if (i + 1 < script.commands.size()) {
                report(c.line, "the game quit; the rest of the script did not run");
                code = 1;
            }
            break;
        }
        if (r.code != 0 && c.tried) {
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
    switch (c.kind) {
        case CommandKind::ClockShift:
        case CommandKind::ClockAt:
        case CommandKind::PrefSet:
        case CommandKind::ProtectedSet:
        case CommandKind::Slider:
        case CommandKind::AimAt:  // noted before the frame it turns the view for
            break;
        default:
            return;  // input is recorded as the frames read it
    }
    if (InputRecorder* recorder = world_.FindSystem<InputRecorder>()) recorder->Note(c.source);
}

void ScriptRunner::EnsureStarted() {
    if (started_) return;
    started_ = true;
    if (hooks_.startGame) hooks_.startGame();
}

ScriptRunner::Result ScriptRunner::Step(float seconds) {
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
    EnsureStarted();
    double elapsed = 0;
    while (!done()) {
        if (elapsed >= limit - kTimeSlack) return Result::Fail(1, "");
        Result r = Step(kFrameSeconds);
        if (r.gameQuit) return r;
        elapsed += kFrameSeconds;
    }
    return {};
}

SceneObject* ScriptRunner::Require(const Command& c, Result& failure, int code) {
    EnsureStarted();
    if (SceneObject* o = FindActive(world_, c.path)) return o;
    failure = Result::Fail(
        code, c.name + ": no active object matches " + Quoted(c.path.text) + MissingHint(world_, c.path));
    return nullptr;
}

ScriptRunner::Result ScriptRunner::Execute(const Command& c) {
    if (NeedsGame(c.kind)) EnsureStarted();
    Result failure;
    switch (c.kind) {
        case CommandKind::Frames:
            return StepFrames(c.count, c.seconds > 0 ? static_cast<float>(c.seconds) : kFrameSeconds);

        case CommandKind::Wait:
            return RunFor(c.seconds);

        case CommandKind::WaitScene: {
            Result r = RunUntil([&] { return world_.activeSceneName() == c.text; }, c.seconds);
            if (r.code)
                r.message = "wait-scene " + c.text + ": timed out after " + FormatSeconds(c.seconds) +
                            " (the active scene is " + Quoted(world_.activeSceneName()) + ")";
            return r;
        }

        case CommandKind::WaitFor: {
            Result r = RunUntil([&] { return FindActive(world_, c.path) != nullptr; }, c.seconds);
            if (r.code)
                r.message = "wait-for " + c.path.text + ": not active after " + FormatSeconds(c.seconds) +
                            MissingHint(world_, c.path);
            return r;
        }

        case CommandKind::Tap: {
            SceneObject* o = Require(c, failure, 2);
            if (!o) return failure;
            const RectTransform* rect = RectTransform::Find(*o);
            if (!rect)
                return Result::Fail(2, "tap: " + Quoted(IndexedPath(*o)) + " is not an interface element");
            const glm::vec2 centre = rect->ScreenCenter();
            Input::FeedTouchDown(kScriptTouchId, centre);
            if (Result r = Step(kFrameSeconds); r.gameQuit) return r;
            Input::FeedTouchUp(kScriptTouchId, centre);
            return Step(kFrameSeconds);
        }

        case CommandKind::Drag: {
            const glm::vec2 from = c.point.value_or(glm::vec2(0.4f * static_cast<float>(Screen::width()),
                                                              0.5f * static_cast<float>(Screen::height())));
            const auto moves = std::max<std::int64_t>(
                1, static_cast<std::int64_t>(std::ceil(c.seconds / kFrameSeconds - 1e-4)));
            Input::FeedTouchDown(kScriptTouchId, from);
            if (Result r = Step(kFrameSeconds); r.gameQuit) return r;
            for (std::int64_t i = 1; i <= moves; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(moves);
                Input::FeedTouchMove(kScriptTouchId, i == moves ? from + c.delta : from + c.delta * t);
                if (Result r = Step(kFrameSeconds); r.gameQuit) return r;
            }
            Input::FeedTouchUp(kScriptTouchId, from + c.delta);
            return Step(kFrameSeconds);
        }

        case CommandKind::Key:
            Input::FeedKeyDown(c.key);
            if (Result r = Step(kFrameSeconds); r.gameQuit) return r;
            Input::FeedKeyUp(c.key);
            return Step(kFrameSeconds);
        case CommandKind::KeyDown:
            Input::FeedKeyDown(c.key);
            return {};
        case CommandKind::KeyUp:
            Input::FeedKeyUp(c.key);
            return {};
        case CommandKind::TouchDown:
            Input::FeedTouchDown(static_cast<int>(c.count), *c.point);
            return {};
        case CommandKind::TouchMove:
            Input::FeedTouchMove(static_cast<int>(c.count), *c.point);
            return {};
        case CommandKind::TouchUp:
            Input::FeedTouchUp(static_cast<int>(c.count), *c.point);
            return {};
        case CommandKind::TouchCancel:
            Input::FeedTouchCancel(static_cast<int>(c.count));
            return {};

        case CommandKind::Slider: {
            SceneObject* o = Require(c, failure, 2);
            if (!o) return failure;
            Slider* slider = o->GetComponent<Slider>();
            const std::string where = Quoted(IndexedPath(*o));
            if (!slider) return Result::Fail(2, "slider: " + where + " has no slider");
            const float lo = std::min(slider->minValue(), slider->maxValue());
            const float hi = std::max(slider->minValue(), slider->maxValue());
            if (c.number < lo || c.number > hi)
                return Result::Fail(2, "slider: " + Culture::FormatNumber(c.number) + " is outside " + where +
                                           "'s range " + Culture::FormatNumber(lo) + " to " +
                                           Culture::FormatNumber(hi));
            if (!slider->IsInteractable())
                return Result::Fail(1, "slider: " + where + " is not interactable");
            slider->SetValue(c.number);
            return {};
        }

        case CommandKind::AimAt: {
            const std::string what = "aim-at enemy " + std::to_string(c.count) + " " + c.text;
            if (!hooks_.aimAt) return Result::Fail(1, what + ": no mission with enemies is running");
            std::string error;
            if (!hooks_.aimAt(static_cast<int>(c.count), c.text, error))
                return Result::Fail(1, what + ": " + (error.empty() ? "cannot aim there" : error));
            NoteForRecording(c);  // the view turned before this frame
            return Step(kFrameSeconds);
        }

        case CommandKind::ClockShift:
            world_.System<FrameClock>().Shift(c.seconds);
            return {};
        case CommandKind::ClockAt:
            world_.System<FrameClock>().SetNow(c.seconds);
            return {};
        case CommandKind::Screen:
            if (hooks_.resizeScreen)
                hooks_.resizeScreen(static_cast<int>(c.count), static_cast<int>(c.count2));
            else
                Screen::SetSize(static_cast<int>(c.count), static_cast<int>(c.count2));
            return {};

        case CommandKind::PrefSet:
            switch (c.type) {
                case ValueType::Int:
                    PreferenceStore::SetInt(c.text, *Culture::ParseInt(c.value));
                    break;
                case ValueType::Float:
                    PreferenceStore::SetFloat(c.text, *Culture::ParseFloat(c.value));
                    break;
                case ValueType::String:
                    PreferenceStore::SetString(c.text, c.value);
                    break;
            }
            return {};
        case CommandKind::PrefGet: {
            std::string shown = "missing";
            if (const auto type = PreferenceStore::TypeOf(c.text)) {
                switch (*type) {
                    case PreferenceStore::Type::Int:
                        shown = "int " + std::to_string(PreferenceStore::GetInt(c.text));
                        break;
                    case PreferenceStore::Type::Float:
                        shown = "float " + Culture::FormatNumber(PreferenceStore::GetFloat(c.text));
                        break;
                    case PreferenceStore::Type::String:
                        shown = "string " + OneLine(PreferenceStore::GetString(c.text));
                        break;
                }
            }
            out_ << "pref " << c.text << ": " << shown << std::endl;
            return {};
        }
        case CommandKind::ProtectedSet: {
            const ProtectedStoreHooks& p = hooks_.protectedStore;
            switch (c.type) {
                case ValueType::Int:
                    p.setInt(c.text, *Culture::ParseInt(c.value));
                    break;
                case ValueType::Float:
                    p.setFloat(c.text, *Culture::ParseFloat(c.value));
                    break;
                case ValueType::String:
                    p.setString(c.text, c.value);
                    break;
            }
            return {};
        }
        case CommandKind::ProtectedGet: {
            const ProtectedStoreHooks& p = hooks_.protectedStore;
            std::string shown;
            switch (c.type) {
                case ValueType::Int:
                    shown = std::to_string(p.getInt(c.text));
                    break;
                case ValueType::Float:
                    shown = Culture::FormatNumber(p.getFloat(c.text));
                    break;
                case ValueType::String:
                    shown = OneLine(p.getString(c.text));
                    break;
            }
            out_ << "protected " << c.text << ": " << shown << std::endl;
            return {};
        }

        case CommandKind::Print: {
            SceneObject* o = Require(c, failure, 2);
            if (!o) return failure;
            const TextLabel* label = o->GetComponent<TextLabel>();
            if (!label) return Result::Fail(2, "print: " + Quoted(IndexedPath(*o)) + " has no text label");
            out_ << "text " << c.path.text << ": " << OneLine(label->text) << std::endl;
            return {};
        }
        case CommandKind::ExpectText: {
            SceneObject* o = Require(c, failure, 1);
            if (!o) return failure;
            const TextLabel* label = o->GetComponent<TextLabel>();
            if (!label)
                return Result::Fail(2, "expect-text: " + Quoted(IndexedPath(*o)) + " has no text label");
            if (label->text != c.text)
                return Result::Fail(1, "expect-text " + c.path.text + ": expected " + Quoted(c.text) +
                                           ", the label reads " + Quoted(label->text));
            return {};
        }
        case CommandKind::ExpectActive: {
            const SceneObject* o = FindActive(world_, c.path);
            if (c.flag && !o)
                return Result::Fail(1, "expect-active " + c.path.text +
                                           ": expected active, but no active object matches" +
                                           MissingHint(world_, c.path));
            if (!c.flag && o)
                return Result::Fail(1, "expect-active " + c.path.text + ": expected not active, but " +
                                           Quoted(IndexedPath(*o)) + " is active");
            return {};
        }
        case CommandKind::ExpectLog: {
            const bool found = logSinceExpect_.lines.contains(c.text);
            const std::string last = std::move(logSinceExpect_.last);
            const std::size_t count = logSinceExpect_.count;
            logSinceExpect_ = {};
            if (found) return {};
            return Result::Fail(
                1, "expect-log: no log line " + Quoted(c.text) + " since the previous expect-log (" +
                       (count == 0 ? std::string("no lines were written")
                                   : std::to_string(count) + " lines; the last: " + Quoted(last)) +
                       ")");
        }

        case CommandKind::Dump:
            out_ << Dump() << std::endl;
            return {};
        case CommandKind::Memory: {
            const std::optional<long long> kib = ResidentKiB();
            if (!kib) return Result::Fail(2, "memory: cannot read the resident set from /proc/self/statm");
            out_ << "memory: resident " << *kib << " KiB" << std::endl;
            if (const long long driver = GraphicsDriverKiB(); driver > 0)
                out_ << "memory: of it the graphics driver's code " << driver << " KiB" << std::endl;
            return {};
        }
        case CommandKind::Screenshot: {
            std::string error;
            if (!hooks_.screenshot(c.text, error))
                return Result::Fail(2, "screenshot " + c.text + ": " + (error.empty() ? "failed" : error));
            return {};
        }
        case CommandKind::Quit:
            return Result::Stop();
    }
    return {};
}

std::string ScriptRunner::Dump() const {
    nlohmann::ordered_json labels = nlohmann::ordered_json::array();
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    world_.VisitHierarchy(false, [&](SceneObject& o) {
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
    return dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace rl
