#include "platform/automation/ScriptCommands.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <ostream>

#include "platform/automation/FrameClock.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace rl {
namespace {

using P = ScriptParser;

constexpr int kScriptTouchId = 0;  // the desktop's mouse touch
constexpr float kFrame = ScriptRunner::kFrameSeconds;
// A bound for parsing alone. The slider's own range is known once its object has been found, so
// RunSlider checks that.
constexpr double kMaxSliderValue = 1e9;

// Puts the text in quotes as it stands, for parse errors that cite an argument. Quoted below also
// escapes line breaks and is used for what comes from the running game.
std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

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

std::string Number(double v) {
    return Culture::FormatNumber(v);
}

// A decimal number, finite; "+" allowed in front.
bool ParseReal(std::string_view s, double& out) {
    // from_chars doesn't take a leading plus, so one is dropped here, and "++5" still fails on the
    // next line.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up, so "1.5s" fails, and from_chars also reads "inf" and "nan",
    // which isfinite turns away. After a failure out may already hold a number, as 1.5 in the
    // first case, so callers must go by the result.
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(out);
}

// Why a path found nothing: the inactive object it names, or the nearest active one.
std::string MissingHint(const World& world, const ObjectPath& path) {
    if (const SceneObject* inactive = FindAny(world, path))
        return " (" + Quoted(IndexedPath(*inactive)) + " exists but is not active)";
    const std::string nearest = NearestActivePath(world, path);
    if (nearest.empty()) return " (no object is active)";
    return " (nearest: " + Quoted(nearest) + ")";
}

// ---- frames N [S]: N frames of S seconds (standard frames by default)

void ParseFrames(const ScriptLine& p, Command& c) {
    p.Count(1, 2);
    c.kind = CommandKind::Frames;
    c.count = p.Whole(0, "N", 0, P::kMaxFrames);
    // 0 stands for "no S given", which RunFrames turns into the standard frame. That is why a
    // written S of 0 is refused below.
    c.seconds = 0;
    if (p.size() == 2) {
        c.seconds = p.Seconds(1, "S", P::kMaxFrameSeconds);
        // Seconds returns 0 after an error of its own too. This second Fail then changes nothing,
        // because the first message is kept.
        if (c.seconds <= 0) p.Fail("S must be a number of seconds > 0, not " + Quote(p.Arg(1)));
    }
}
ScriptResult RunFrames(const ScriptGame& g, const Command& c) {
    return g.StepFrames(c.count, c.seconds > 0 ? static_cast<float>(c.seconds) : kFrame);
}

// ---- wait S

void ParseWait(const ScriptLine& p, Command& c) {
    p.Count(1, 1);
    c.kind = CommandKind::Wait;
    c.seconds = p.Seconds(0, "S", P::kMaxWaitSeconds);
}
ScriptResult RunWait(const ScriptGame& g, const Command& c) {
    return g.RunFor(c.seconds);
}

// ---- wait-scene NAME [S], wait-for PATH [S]

double Timeout(const ScriptLine& p, std::size_t i) {
    // The default applies when the argument is absent; one that is present but malformed is an
    // error and doesn't fall back to it.
    return p.size() > i ? p.Seconds(i, "S", P::kMaxWaitSeconds) : P::kDefaultTimeoutSeconds;
}

void ParseWaitScene(const ScriptLine& p, Command& c) {
    p.Count(1, 2);
    c.kind = CommandKind::WaitScene;
    c.text = p.Arg(0);
    c.seconds = Timeout(p, 1);
}
ScriptResult RunWaitScene(const ScriptGame& g, const Command& c) {
    World& world = g.world();
    ScriptResult r = g.RunUntil([&] { return world.activeSceneName() == c.text; }, c.seconds);
    // The wait gets just a condition and a limit, so the message is composed here. It names the
    // scene that is active now, after the wait, which shows where the game got stuck.
    if (r.code)
        r.message = "wait-scene " + c.text + ": timed out after " + FormatSeconds(c.seconds) +
                    " (the active scene is " + Quoted(world.activeSceneName()) + ")";
    return r;
}

void ParseWaitFor(const ScriptLine& p, Command& c) {
    p.Count(1, 2);
    c.kind = CommandKind::WaitFor;
    c.path = p.Path(0);
    c.seconds = Timeout(p, 1);
}
ScriptResult RunWaitFor(const ScriptGame& g, const Command& c) {
    World& world = g.world();
    ScriptResult r = g.RunUntil([&] { return FindActive(world, c.path) != nullptr; }, c.seconds);
    // The hint is worked out after the wait has ended, so it describes the scene as it is at the
    // timeout: the object may be there but inactive, or have a slightly different name.
    if (r.code)
        r.message = "wait-for " + c.path.text + ": not active after " + FormatSeconds(c.seconds) +
                    MissingHint(world, c.path);
    return r;
}

// ---- tap PATH: down on the widget's centre, up one frame later

void ParseTap(const ScriptLine& p, Command& c) {
    p.Count(1, 1);
    c.kind = CommandKind::Tap;
    c.path = p.Path(0);
}
ScriptResult RunTap(const ScriptGame& g, const Command& c) {
    ScriptResult failure;
    // The last argument is the code for a missing object. It is 2 here, as in the other commands
    // that act on or read an object, while expect-text passes 1 because there the absence is a
    // failed expectation.
    SceneObject* o = g.Require(c, failure, 2);
    if (!o) return failure;
    const RectTransform* rect = RectTransform::Find(*o);
    // Checked before any event is fed, so that a refused tap leaves no finger down.
    if (!rect)
        return ScriptResult::Fail(2, "tap: " + Quoted(IndexedPath(*o)) + " is not an interface element");
    // Read once and used for both events, so the finger goes up where it went down even if the
    // widget moves during the frame between.
    const glm::vec2 centre = rect->ScreenCenter();
    Input::FeedTouchDown(kScriptTouchId, centre);
    // The frame between the two events lets the game see the finger down before it is lifted. If
    // the game quits in that frame, its result is passed on at once and no release is fed.
    if (ScriptResult r = g.Step(kFrame); r.gameQuit) return r;
    Input::FeedTouchUp(kScriptTouchId, centre);
    return g.Step(kFrame);
}

// ---- drag DX DY S [X Y]: one finger, moving evenly over S seconds

void ParseDrag(const ScriptLine& p, Command& c) {
    // Must come before Count, whose range of 3 to 5 would let 4 arguments through and leave X
    // without Y.
    if (p.size() == 4) p.Fail("give both X and Y, or neither (drag DX DY S [X Y])");
    p.Count(3, 5);
    c.kind = CommandKind::Drag;
    c.delta = {static_cast<float>(p.Real(0, "DX", -P::kMaxPixels, P::kMaxPixels)),
               static_cast<float>(p.Real(1, "DY", -P::kMaxPixels, P::kMaxPixels))};
    c.seconds = p.Seconds(2, "S", P::kMaxWaitSeconds);
    if (p.size() == 5)
        c.point = glm::vec2(static_cast<float>(p.Real(3, "X", -P::kMaxPixels, P::kMaxPixels)),
                            static_cast<float>(p.Real(4, "Y", -P::kMaxPixels, P::kMaxPixels)));
}
ScriptResult RunDrag(const ScriptGame& g, const Command& c) {
    // Without X and Y the drag starts at 40% of the width and half the height: (400, 400) on a
    // screen of 1000 by 800.
    const glm::vec2 from = c.point.value_or(
        glm::vec2(0.4f * static_cast<float>(Screen::width()), 0.5f * static_cast<float>(Screen::height())));
    // The number of frames that S fills, rounded up, at least one so that a drag of 0 seconds
    // still moves. The small subtraction absorbs rounding: a quotient of 30.00002 gives 30 moves
    // and not 31, while 2.5 still gives 3.
    const auto moves =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(c.seconds / kFrame - 1e-4)));
    Input::FeedTouchDown(kScriptTouchId, from);
    // Holds the finger at the start for one frame before it moves. With the frame after the
    // release, a drag takes moves + 2 frames.
    if (ScriptResult r = g.Step(kFrame); r.gameQuit) return r;
    for (std::int64_t i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        // Positions are computed from the start and not added up, so errors don't pile up: a DX of
        // 100 in 4 moves goes through 25, 50, 75 and 100. The last move uses the full delta
        // directly, so it lands exactly where the finger is lifted.
        Input::FeedTouchMove(kScriptTouchId, i == moves ? from + c.delta : from + c.delta * t);
        if (ScriptResult r = g.Step(kFrame); r.gameQuit) return r;
    }
    Input::FeedTouchUp(kScriptTouchId, from + c.delta);
    return g.Step(kFrame);
}

// ---- key NAME: down for one frame, up the next; key-down NAME, key-up NAME: raw events

void ParseKey(const ScriptLine& p, Command& c) {
    p.Count(1, 1);
    c.kind = CommandKind::Key;
    c.key = p.KeyName(0);
}
ScriptResult RunKey(const ScriptGame& g, const Command& c) {
    Input::FeedKeyDown(c.key);
    // Without this frame the press and the release would both arrive before the game has run a
    // frame with the key down.
    if (ScriptResult r = g.Step(kFrame); r.gameQuit) return r;
    Input::FeedKeyUp(c.key);
    return g.Step(kFrame);
}

void ParseKeyDown(const ScriptLine& p, Command& c) {
    p.Count(1, 1);
    c.kind = CommandKind::KeyDown;
    c.key = p.KeyName(0);
}
ScriptResult RunKeyDown(const ScriptGame&, const Command& c) {
    // No frame is stepped here, so the game sees the press when a later command steps it. Raw
    // events given one after another therefore fall into the same frame, and the key stays down
    // until a key-up.
    Input::FeedKeyDown(c.key);
    return {};
}

void ParseKeyUp(const ScriptLine& p, Command& c) {
    p.Count(1, 1);
    c.kind = CommandKind::KeyUp;
    c.key = p.KeyName(0);
}
ScriptResult RunKeyUp(const ScriptGame&, const Command& c) {
    Input::FeedKeyUp(c.key);
    return {};
}

// ---- touch down|move|up ID X Y, touch cancel ID: raw touch events for the next frame

void ParseTouch(const ScriptLine& p, Command& c) {
    // A first rough check, so that a line with too few or too many arguments gets the general
    // message. Each form below then asks for its exact number.
    p.Count(2, 4);
    const std::string& what = p.Arg(0);
    if (what == "cancel") {
        // A cancel has no position, so c.point stays unset, and RunTouch doesn't read it for this
        // kind.
        p.Count(2, 2);
        c.kind = CommandKind::TouchCancel;
    } else if (what == "down" || what == "move" || what == "up") {
        p.Count(4, 4);
        c.kind = what == "down"   ? CommandKind::TouchDown
                 : what == "move" ? CommandKind::TouchMove
                                  : CommandKind::TouchUp;
        c.point = glm::vec2(static_cast<float>(p.Real(2, "X", -P::kMaxPixels, P::kMaxPixels)),
                            static_cast<float>(p.Real(3, "Y", -P::kMaxPixels, P::kMaxPixels)));
    } else {
        p.Fail("expected down, move, up or cancel, not " + Quote(what));
    }
    // The ID is the second argument in both forms. Its upper limit also makes the cast to int in
    // RunTouch lossless.
    c.count = p.Whole(1, "ID", 0, 1000000);
}
ScriptResult RunTouch(const ScriptGame&, const Command& c) {
    const int id = static_cast<int>(c.count);
    switch (c.kind) {
        // The point may be dereferenced in these three cases because ParseTouch sets it for
        // exactly these kinds.
        case CommandKind::TouchDown:
            Input::FeedTouchDown(id, *c.point);
            break;
        case CommandKind::TouchMove:
            Input::FeedTouchMove(id, *c.point);
            break;
        case CommandKind::TouchUp:
            Input::FeedTouchUp(id, *c.point);
            break;
        // TouchCancel, the one other kind that ParseTouch produces.
        default:
            Input::FeedTouchCancel(id);
    }
    return {};
}

// ---- slider PATH V: as a drag would set it

void ParseSlider(const ScriptLine& p, Command& c) {
    p.Count(2, 2);
    c.kind = CommandKind::Slider;
    c.path = p.Path(0);
    c.number = static_cast<float>(p.Real(1, "V", -kMaxSliderValue, kMaxSliderValue));
}
ScriptResult RunSlider(const ScriptGame& g, const Command& c) {
    ScriptResult failure;
    SceneObject* o = g.Require(c, failure, 2);
    if (!o) return failure;
    Slider* slider = o->GetComponent<Slider>();
    const std::string where = Quoted(IndexedPath(*o));
    if (!slider) return ScriptResult::Fail(2, "slider: " + where + " has no slider");
    // The two ends are put in order first, so a slider whose minValue is the larger one is checked
    // correctly too.
    const float lo = std::min(slider->minValue(), slider->maxValue());
    const float hi = std::max(slider->minValue(), slider->maxValue());
    // A value outside the range is an error and isn't clamped, so that a script notices a wrong
    // number. The ends are included: with a range of 0 to 1, 1 is set and 1.5 is refused.
    if (c.number < lo || c.number > hi)
        return ScriptResult::Fail(2, "slider: " + Number(c.number) + " is outside " + where + "'s range " +
                                         Number(lo) + " to " + Number(hi));
    // Code 1 and not 2: the command fits the slider, but the game's present state doesn't allow
    // it.
    if (!slider->IsInteractable()) return ScriptResult::Fail(1, "slider: " + where + " is not interactable");
    slider->SetValue(c.number);
    // Noted after the value has been set, so a refused command isn't noted.
    g.NoteForRecording(c);
    return {};
}

// ---- clock +S, clock -S, clock at UNIX: the wall clock, from 1970 to 3000

void ParseClock(const ScriptLine& p, Command& c) {
    p.Count(1, 2);
    // Tested before the shift form, because "at" takes a second argument and a shift doesn't.
    if (p.Arg(0) == "at") {
        p.Count(2, 2);
        c.kind = CommandKind::ClockAt;
        c.seconds = p.Real(1, "UNIX", 0, P::kMaxUnixSeconds);
        return;
    }
    p.Count(1, 1);
    const std::string& s = p.Arg(0);
    double v = 0;
    // The length is tested first, so s[0] and s[1] exist when they are read. ParseReal accepts a
    // sign of its own, hence the tests of s[1]: "+3600" gives 3600, while "+-5" and "++5" are
    // refused.
    if (s.size() < 2 || (s[0] != '+' && s[0] != '-') || !ParseReal(s.substr(1), v) || s[1] == '+' ||
        s[1] == '-')
        p.Fail("expected +S or -S (seconds) or at UNIX, not " + Quote(s));
    else if (v > P::kMaxUnixSeconds)
        p.Fail("S must be at most " + Number(P::kMaxUnixSeconds) + " s, not " + Quote(s));
    c.kind = CommandKind::ClockShift;
    // Reached after a failure as well. An empty argument does no harm here, since s[0] of an empty
    // string is the null character.
    c.seconds = s[0] == '-' ? -v : v;
}
ScriptResult RunClock(const ScriptGame& g, const Command& c) {
    FrameClock& clock = g.world().System<FrameClock>();
    if (c.kind == CommandKind::ClockAt) {
        // Needs no range check, because ParseClock has already limited UNIX to between 0 and the
        // maximum.
        clock.SetNow(c.seconds);
    } else {
        // Whether a shift is allowed depends on the time at which it runs, so it can't be checked
        // while parsing. At UNIX time 100, a shift of -200 would give -100 and is refused before
        // the clock is touched.
        const double after = Clock::UnixNowPrecise() + c.seconds;
        if (after < 0 || after > P::kMaxUnixSeconds)
            return ScriptResult::Fail(2, "clock: " + c.source.substr(c.source.find(' ') + 1) +
                                             " would take the clock out of 1970 to 3000");
        clock.Shift(c.seconds);
    }
    g.NoteForRecording(c);
    return {};
}

// ---- screen W H

void ParseScreen(const ScriptLine& p, Command& c) {
    p.Count(2, 2);
    c.kind = CommandKind::Screen;
    c.count = p.Whole(0, "W", 1, 16384);
    c.count2 = p.Whole(1, "H", 1, 16384);
}
ScriptResult RunScreen(const ScriptGame& g, const Command& c) {
    // The hook is optional. Where the program gives one, it takes over the whole resize, and
    // otherwise the size is set on Screen directly.
    if (g.hooks().resizeScreen)
        g.hooks().resizeScreen(static_cast<int>(c.count), static_cast<int>(c.count2));
    else
        Screen::SetSize(static_cast<int>(c.count), static_cast<int>(c.count2));
    return {};
}

// ---- pref set int|float|string KEY VALUE, pref get KEY: the plain store

void ParsePref(const ScriptLine& p, Command& c) {
    p.Count(2, 4);
    if (p.Arg(0) == "set") {
        p.Count(4, 4);
        c.kind = CommandKind::PrefSet;
        c.type = p.Type(1);
        c.text = p.Arg(2);
        // Type has to come first, because Value checks the text against c.type and picks the field
        // of the Command that receives it.
        p.Value(3, c.type, c);
    } else if (p.Arg(0) == "get") {
        p.Count(2, 2);
        c.kind = CommandKind::PrefGet;
        c.text = p.Arg(1);
    } else {
        p.Fail("expected set or get, not " + Quote(p.Arg(0)));
    }
}
ScriptResult RunPref(const ScriptGame& g, const Command& c) {
    if (c.kind == CommandKind::PrefSet) {
        // Each case reads the field that ScriptLine::Value filled for that type: count for an int,
        // number for a float, value for a string.
        switch (c.type) {
            case ValueType::Int:
                PreferenceStore::SetInt(c.text, static_cast<int>(c.count));
                break;
            case ValueType::Float:
                PreferenceStore::SetFloat(c.text, c.number);
                break;
            case ValueType::String:
                PreferenceStore::SetString(c.text, c.value);
                break;
        }
        g.NoteForRecording(c);
        return {};
    }
    // Stays when the store has no type for the key. Asking for an unknown key is therefore an
    // answer and not an error, and the script goes on.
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
                // Escaped so that a stored text with line breaks still gives one line of output.
                shown = "string " + OneLine(PreferenceStore::GetString(c.text));
                break;
        }
    }
    // endl also flushes, so whoever reads the output sees the answer at once, even if the game
    // stops soon after.
    g.out() << "pref " << c.text << ": " << shown << std::endl;
    return {};
}

// ---- protected set int|float|string KEY VALUE, protected get int|float|string KEY: the checksummed store

void ParseProtected(const ScriptLine& p, Command& c) {
    // Both forms name the type, unlike pref get, which asks the store for it.
    p.Count(3, 4);
    if (p.Arg(0) == "set") {
        p.Count(4, 4);
        c.kind = CommandKind::ProtectedSet;
        c.type = p.Type(1);
        c.text = p.Arg(2);
        p.Value(3, c.type, c);
    } else if (p.Arg(0) == "get") {
        p.Count(3, 3);
        c.kind = CommandKind::ProtectedGet;
        c.type = p.Type(1);
        c.text = p.Arg(2);
    } else {
        p.Fail("expected set or get, not " + Quote(p.Arg(0)));
    }
}
ScriptResult RunProtected(const ScriptGame& g, const Command& c) {
    // The hooks are called below without a test, so this must not run for a program in which
    // ProtectedLacks finds something missing.
    const ProtectedStoreHooks& store = g.hooks().protectedStore;
    if (c.kind == CommandKind::ProtectedSet) {
        switch (c.type) {
            case ValueType::Int:
                store.setInt(c.text, static_cast<int>(c.count));
                break;
            case ValueType::Float:
                store.setFloat(c.text, c.number);
                break;
            case ValueType::String:
                store.setString(c.text, c.value);
                break;
        }
        g.NoteForRecording(c);
        return {};
    }
    std::string shown;
    // The type written in the script picks the getter. There is no "missing" as for pref: for an
    // absent key the line shows whatever the getter returns.
    switch (c.type) {
        case ValueType::Int:
            shown = std::to_string(store.getInt(c.text));
            break;
        case ValueType::Float:
            shown = Culture::FormatNumber(store.getFloat(c.text));
            break;
        case ValueType::String:
            shown = OneLine(store.getString(c.text));
            break;
    }
    g.out() << "protected " << c.text << ": " << shown << std::endl;
    return {};
}
// Tells before a run whether the command can work at all: the hooks must be complete, not just the
// one that a given line would use.
std::string ProtectedLacks(const ScriptRunnerHooks& hooks) {
    return hooks.protectedStore.complete() ? "" : "protected: this program has no protected store";
}

// ---- print PATH, expect-text PATH TEXT, expect-active PATH true|false, expect-log TEXT

void ParsePrint(const ScriptLine& p, Command& c) {
    p.Count(1, 1);
    c.kind = CommandKind::Print;
    c.path = p.Path(0);
}
ScriptResult RunPrint(const ScriptGame& g, const Command& c) {
    ScriptResult failure;
    SceneObject* o = g.Require(c, failure, 2);
    if (!o) return failure;
    const TextLabel* label = o->GetComponent<TextLabel>();
    if (!label) return ScriptResult::Fail(2, "print: " + Quoted(IndexedPath(*o)) + " has no text label");
    // Prints the path as the script wrote it, not the indexed path, so the output can be matched
    // to the command.
    g.out() << "text " << c.path.text << ": " << OneLine(label->text) << std::endl;
    return {};
}

void ParseExpectText(const ScriptLine& p, Command& c) {
    p.Count(2, 2);
    c.kind = CommandKind::ExpectText;
    c.path = p.Path(0);
    c.text = p.Arg(1);
}
ScriptResult RunExpectText(const ScriptGame& g, const Command& c) {
    ScriptResult failure;
    SceneObject* o = g.Require(c, failure, 1);
    if (!o) return failure;
    const TextLabel* label = o->GetComponent<TextLabel>();
    // A missing label gets 2 because there is no text to compare, whereas a text that differs is a
    // failed expectation and gets 1.
    if (!label)
        return ScriptResult::Fail(2, "expect-text: " + Quoted(IndexedPath(*o)) + " has no text label");
    // An exact comparison, with case, spaces and line breaks included. The message shows both
    // texts escaped, so that a stray line break becomes visible.
    if (label->text != c.text)
        return ScriptResult::Fail(1, "expect-text " + c.path.text + ": expected " + Quoted(c.text) +
                                         ", the label reads " + Quoted(label->text));
    return {};
}

void ParseExpectActive(const ScriptLine& p, Command& c) {
    p.Count(2, 2);
    c.kind = CommandKind::ExpectActive;
    c.path = p.Path(0);
    // Without this test any other word, such as "True" or "yes", would silently count as false on
    // the next line.
    if (p.Arg(1) != "true" && p.Arg(1) != "false") p.Fail("expected true or false, not " + Quote(p.Arg(1)));
    c.flag = p.Arg(1) == "true";
}
ScriptResult RunExpectActive(const ScriptGame& g, const Command& c) {
    // Searches directly and not through Require, because finding nothing is the wanted outcome
    // when the flag is false.
    const SceneObject* o = FindActive(g.world(), c.path);
    if (c.flag && !o)
        return ScriptResult::Fail(1, "expect-active " + c.path.text +
                                         ": expected active, but no active object matches" +
                                         MissingHint(g.world(), c.path));
    // One active match is enough to fail, even if other objects that fit the path are inactive.
    if (!c.flag && o)
        return ScriptResult::Fail(1, "expect-active " + c.path.text + ": expected not active, but " +
                                         Quoted(IndexedPath(*o)) + " is active");
    return {};
}

void ParseExpectLog(const ScriptLine& p, Command& c) {
    p.Count(1, 1);
    c.kind = CommandKind::ExpectLog;
    c.text = p.Arg(0);
}
ScriptResult RunExpectLog(const ScriptGame& g, const Command& c) {
    std::string report;
    // report is filled by the search and used just for the failure message.
    if (g.TakeLogSince(c.text, report)) return {};
    return ScriptResult::Fail(
        1, "expect-log: no log line " + Quoted(c.text) + " since the previous expect-log (" + report + ")");
}

// ---- dump, memory

void ParseDump(const ScriptLine& p, Command& c) {
    p.Count(0, 0);
    c.kind = CommandKind::Dump;
}
ScriptResult RunDump(const ScriptGame& g, const Command&) {
    g.out() << g.Dump() << std::endl;
    return {};
}

// The process's resident set in KiB: the second field of /proc/self/statm, in pages. nullopt where it
// cannot be read.
std::optional<long long> ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    // sysconf returns -1 on failure, which the test below treats like an unreadable file.
    const long page = sysconf(_SC_PAGESIZE);
    // The first field, the total size, is read merely to get to the second.
    if (!(statm >> size >> resident) || resident < 0 || page <= 0) return std::nullopt;
    // Pages to KiB: with pages of 4096 bytes, 25000 pages are 25000 * 4 = 100000 KiB.
    return resident * (page / 1024);
}

// The part of the resident set that is the graphics driver's own code and tables, mapped from its
// files (a software rasterizer and the compiler it carries): 0 where there is none or it can't be read.
long long GraphicsDriverKiB() {
    std::ifstream smaps("/proc/self/smaps");
    long long total = 0;
    // Remembers whether the latest mapping header named a driver file. The field lines that follow
    // carry no path, so they depend on it until the next header.
    bool driver = false;
    for (std::string line; std::getline(smaps, line);) {
        // A mapping starts "start-end perms offset device inode path"; its fields follow, "Name: value".
        const std::string range = line.substr(0, line.find(' '));
        // Tells a header from a field by its first word: "7f10-7f20" has a dash and otherwise
        // hexadecimal digits, while "Rss:" has neither a dash nor just such digits.
        const bool mapping = range.find('-') != std::string::npos &&
                             range.find_first_not_of("0123456789abcdef-") == std::string::npos;
        if (mapping) {
            driver = line.find("/dri/") != std::string::npos || line.find("libLLVM") != std::string::npos ||
                     line.find("libgallium") != std::string::npos;
        } else if (driver && line.rfind("Rss:", 0) == 0) {
            // Skips the 4 characters of "Rss:". atoll then passes over the spaces and stops at the
            // unit, so "Rss:   132 kB" adds 132.
            total += std::atoll(line.c_str() + 4);
        }
    }
    return total;
}

void ParseMemory(const ScriptLine& p, Command& c) {
    p.Count(0, 0);
    c.kind = CommandKind::Memory;
}
ScriptResult RunMemory(const ScriptGame& g, const Command&) {
    const std::optional<long long> kib = ResidentKiB();
    if (!kib) return ScriptResult::Fail(2, "memory: cannot read the resident set from /proc/self/statm");
    g.out() << "memory: resident " << *kib << " KiB" << std::endl;
    // This amount is already contained in the resident figure above, so the two must not be added.
    // The line is left out when it would be 0.
    if (const long long driver = GraphicsDriverKiB(); driver > 0)
        g.out() << "memory: of it the graphics driver's code " << driver << " KiB" << std::endl;
    return {};
}

// ---- screenshot FILE (a window only), quit

void ParseScreenshot(const ScriptLine& p, Command& c) {
    p.Count(1, 1);
    // A missing argument reads as empty too, but then the message from Count came first and is the
    // one kept.
    if (p.Arg(0).empty()) p.Fail("FILE must not be empty");
    c.kind = CommandKind::Screenshot;
    c.text = p.Arg(0);
}
ScriptResult RunScreenshot(const ScriptGame& g, const Command& c) {
    std::string error;
    // The hook may fail without giving a reason, in which case the message just says "failed". It
    // is called untested, so ScreenshotLacks has to be asked beforehand.
    if (!g.hooks().screenshot(c.text, error))
        return ScriptResult::Fail(2, "screenshot " + c.text + ": " + (error.empty() ? "failed" : error));
    return {};
}
std::string ScreenshotLacks(const ScriptRunnerHooks& hooks) {
    return hooks.screenshot ? "" : "screenshot needs a window (run without --headless)";
}

void ParseQuit(const ScriptLine& p, Command& c) {
    p.Count(0, 0);
    c.kind = CommandKind::Quit;
}
ScriptResult RunQuit(const ScriptGame&, const Command&) {
    return ScriptResult::Stop();
}

// The engine's commands in the order of the README's table.
const ScriptCommand kCommands[] = {
    {"frames", "frames N [S]", true, ParseFrames, RunFrames, nullptr},
    {"wait", "wait S", true, ParseWait, RunWait, nullptr},
    {"wait-scene", "wait-scene NAME [S]", true, ParseWaitScene, RunWaitScene, nullptr},
    {"wait-for", "wait-for PATH [S]", true, ParseWaitFor, RunWaitFor, nullptr},
    {"tap", "tap PATH", true, ParseTap, RunTap, nullptr},
    {"drag", "drag DX DY S [X Y]", true, ParseDrag, RunDrag, nullptr},
    {"key", "key NAME", true, ParseKey, RunKey, nullptr},
    {"slider", "slider PATH V", true, ParseSlider, RunSlider, nullptr},
    {"clock", "clock +S, clock -S, clock at UNIX", false, ParseClock, RunClock, nullptr},
    {"screen", "screen W H", false, ParseScreen, RunScreen, nullptr},
    {"pref", "pref set int|float|string KEY VALUE, pref get KEY", false, ParsePref, RunPref, nullptr},
    {"protected", "protected set int|float|string KEY VALUE, protected get int|float|string KEY", false,
     ParseProtected, RunProtected, ProtectedLacks},
    {"print", "print PATH", true, ParsePrint, RunPrint, nullptr},
    {"expect-text", "expect-text PATH TEXT", true, ParseExpectText, RunExpectText, nullptr},
    {"expect-active", "expect-active PATH true|false", true, ParseExpectActive, RunExpectActive, nullptr},
    {"expect-log", "expect-log TEXT", false, ParseExpectLog, RunExpectLog, nullptr},
    {"dump", "dump", true, ParseDump, RunDump, nullptr},
    {"memory", "memory", true, ParseMemory, RunMemory, nullptr},
    {"screenshot", "screenshot FILE", true, ParseScreenshot, RunScreenshot, ScreenshotLacks},
    {"quit", "quit", false, ParseQuit, RunQuit, nullptr},
    {"touch", "touch down|move|up ID X Y, touch cancel ID", false, ParseTouch, RunTouch, nullptr},
    {"key-down", "key-down NAME", false, ParseKeyDown, RunKeyDown, nullptr},
    {"key-up", "key-up NAME", false, ParseKeyUp, RunKeyUp, nullptr},
};

}  // namespace

// ---- ScriptLine

ScriptLine::ScriptLine(std::string name, std::string_view usage, std::vector<std::string> args)
    : name_(std::move(name)), usage_(usage), args_(std::move(args)) {}

const std::string& ScriptLine::Arg(std::size_t i) const {
    // Returned for an index past the end, so that parse functions can go on reading arguments
    // after Count has failed. Being static, it can be returned by reference.
    static const std::string none;
    return i < args_.size() ? args_[i] : none;
}

bool ScriptLine::Count(std::size_t min, std::size_t max) const {
    if (args_.size() >= min && args_.size() <= max) return true;
    // Builds "1", "1 or 2" or "3 to 5" from the limits, as in "wait takes 1 argument (wait S), not
    // 0". The parse functions here ignore the result and rely on the error being kept.
    std::string expected = std::to_string(min);
    if (max == min + 1) expected += " or " + std::to_string(max);
    if (max > min + 1) expected += " to " + std::to_string(max);
    Fail("takes " + expected + (min == 1 && max == 1 ? " argument" : " arguments") + " (" + usage_ +
         "), not " + std::to_string(args_.size()));
    return false;
}

std::int64_t ScriptLine::Whole(std::size_t i, const char* what, std::int64_t min, std::int64_t max) const {
    const std::string& s = Arg(i);
    std::int64_t v = 0;
    // An empty argument is made an invalid one here, and so ends in the second message below.
    const auto res = s.empty() ? std::from_chars_result{s.data(), std::errc::invalid_argument}
                               : std::from_chars(s.data(), s.data() + s.size(), v);
    const bool whole = res.ptr == s.data() + s.size();
    // For a number too large for 64 bits from_chars still moves past all digits, so it counts as
    // whole and gets the "at most" message, like any other value above max. With a minus sign it
    // falls through to the lower limit's message. An empty argument never reaches s.front(), as
    // its error code fails both tests before it.
    if (whole && (res.ec == std::errc::result_out_of_range || (res.ec == std::errc() && v > max)) &&
        s.front() != '-') {
        Fail(std::string(what) + " must be at most " + std::to_string(max) + ", not " + Quote(s));
        return min;
    }
    // Here "2.5" fails as well, because reading stops at the point and the text isn't used up.
    if (res.ec != std::errc() || !whole || v < min) {
        Fail(std::string(what) + " must be a whole number >= " + std::to_string(min) + ", not " + Quote(s));
        return min;
    }
    return v;
}

double ScriptLine::Seconds(std::size_t i, const char* what, double max) const {
    double v = 0;
    // ParseReal takes negative numbers, so the sign is checked apart. The 0 returned on an error
    // is a placeholder and not a value to use.
    if (!ParseReal(Arg(i), v) || v < 0) {
        Fail(std::string(what) + " must be a number of seconds >= 0, not " + Quote(Arg(i)));
        return 0;
    }
    if (v > max) {
        Fail(std::string(what) + " must be at most " + Number(max) + " s, not " + Quote(Arg(i)));
        return 0;
    }
    return v;
}

double ScriptLine::Real(std::size_t i, const char* what, double min, double max) const {
    double v = 0;
    if (!ParseReal(Arg(i), v)) {
        Fail(std::string(what) + " must be a number, not " + Quote(Arg(i)));
        return 0;
    }
    // Both limits are allowed values. Callers cast the result to float and depend on these limits
    // to keep it in range.
    if (v < min || v > max) {
        Fail(std::string(what) + " must lie from " + Number(min) + " to " + Number(max) + ", not " +
             Quote(Arg(i)));
        return 0;
    }
    return v;
}

ObjectPath ScriptLine::Path(std::size_t i) const {
    std::string error;
    auto p = ObjectPath::Parse(Arg(i), error);
    if (!p) {
        Fail(error);
        // The empty path returned here has no segments and would match any object, which is one
        // reason why a command with an error must not be run.
        return {};
    }
    return *p;
}

Key ScriptLine::KeyName(std::size_t i) const {
    if (auto k = ScriptParser::KeyFromName(Arg(i))) return *k;
    std::string known;
    // Lists the known names in the message. It relies on the keys being numbered from 0 without
    // gaps up to Key::Count.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        known += (known.empty() ? "" : ", ") + ScriptParser::KeyToName(static_cast<Key>(k));
    Fail("unknown key " + Quote(Arg(i)) + " (" + known + ")");
    return Key::Escape;
}

ValueType ScriptLine::Type(std::size_t i) const {
    const std::string& t = Arg(i);
    if (t == "int") return ValueType::Int;
    if (t == "float") return ValueType::Float;
    if (t == "string") return ValueType::String;
    Fail("the type must be int, float or string, not " + Quote(t));
    return ValueType::String;
}

void ScriptLine::Value(std::size_t i, ValueType type, Command& c) const {
    const std::string& v = Arg(i);
    // The text is kept for all types; for a string it is the value itself, with nothing to check.
    c.value = v;
    if (type == ValueType::Int) {
        const std::optional<int> n = Culture::ParseInt(v);
        if (!n) Fail(Quote(v) + " is not an int");
        c.count = n.value_or(0);
    } else if (type == ValueType::Float) {
        double d = 0;
        if (!ParseReal(v, d)) {
            Fail(Quote(v) + " is not a float");
        } else if (const std::optional<float> f = Culture::ParseFloat(v); !f || !std::isfinite(*f)) {
            Fail(Quote(v) + " is beyond what a float holds (about 3.4e38)");
        } else {
            c.number = *f;
        }
    }
}

void ScriptLine::Fail(const std::string& what) const {
    // Later errors are often just results of the first, so they are dropped. The message from
    // Count reads on from the command name without a colon: "wait takes ..." but "wait: S must be
    // ...".
    if (!error_) error_ = name_ + (what.starts_with("takes ") ? " " : ": ") + what;
}

// ---- the table

const ScriptCommand* FindScriptCommand(std::string_view name, std::span<const ScriptCommand> extra) {
    // The engine's own commands are searched first, so an extra command with the same name is
    // never found. The pointer returned leads into the table or into the caller's span, so the
    // extra commands must outlive its use.
    for (const ScriptCommand& c : kCommands)
        if (c.name == name) return &c;
    for (const ScriptCommand& c : extra)
        if (c.name == name) return &c;
    return nullptr;
}

std::span<const ScriptCommand> ScriptCommands() {
    return kCommands;
}

}  // namespace rl
