#pragma once
// Automation scripts: one command a line, read into commands before anything runs.
//
// Lines: blank lines and lines whose first non-blank character is '#' are skipped. Arguments are
// separated by spaces or tabs; an argument with spaces goes in double quotes, where \" \\ and \n stand
// for a quote, a backslash and a line break. Seconds and pixels are decimal numbers ("0.5", "-12").
// The commands, their arguments and their meaning are listed in README.md ("Automation scripts"); each
// is read and run by its entry in ScriptCommands.h (the engine's, or one the program adds). A number
// outside what its command can mean (the limits below) makes the line bad.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/automation/ObjectPath.h"
#include "platform/input/Input.h"

namespace rl {

enum class CommandKind {
    Frames,        // frames N [S]
    Wait,          // wait S
    WaitScene,     // wait-scene NAME [S]
    WaitFor,       // wait-for PATH [S]
    Tap,           // tap PATH
    Drag,          // drag DX DY S [X Y]
    Key,           // key NAME: down for one frame, up the next
    KeyDown,       // key-down NAME: raw key event, no frame
    KeyUp,         // key-up NAME
    TouchDown,     // touch down ID X Y: raw touch event, no frame
    TouchMove,     // touch move ID X Y
    TouchUp,       // touch up ID X Y
    TouchCancel,   // touch cancel ID
    Slider,        // slider PATH V
    ClockShift,    // clock +S | clock -S
    ClockAt,       // clock at UNIX
    Screen,        // screen W H
    PrefSet,       // pref set int|float|string KEY VALUE
    PrefGet,       // pref get KEY
    ProtectedSet,  // protected set int|float|string KEY VALUE
    ProtectedGet,  // protected get int|float|string KEY
    Print,         // print PATH
    ExpectText,    // expect-text PATH TEXT
    ExpectActive,  // expect-active PATH true|false
    ExpectLog,     // expect-log TEXT
    Dump,          // dump
    Memory,        // memory
    Screenshot,    // screenshot FILE
    Quit,          // quit
    Program,       // one of the commands the program adds (ScriptRunnerHooks::commands)
};

enum class ValueType { Int, Float, String };

struct ScriptCommand;

struct Command {
    const ScriptCommand* command = nullptr;  // reads and runs it
    CommandKind kind = CommandKind::Quit;
    int line = 0;        // 1-based line of the script
    std::string name;    // the command word as written ("tap")
    std::string source;  // the line as written, without surrounding blanks
    ObjectPath path;     // PATH commands
    std::string text;    // scene NAME, store KEY, FILE, expected TEXT; a word of a program's command
    std::string value;   // store VALUE as written
    ValueType type = ValueType::Int;
    double seconds = 0;              // frames S, wait S, timeouts, drag S, clock S / UNIX
    std::int64_t count = 0;          // frames N, touch ID, screen W, an int store VALUE; a program's N
    std::int64_t count2 = 0;         // screen H
    glm::vec2 delta{0};              // drag DX DY
    std::optional<glm::vec2> point;  // drag X Y, touch X Y
    Key key = Key::Escape;
    bool flag = false;  // expect-active true|false
    float number = 0;   // slider V, a float store VALUE
    bool tried = false;  // written as "try COMMAND …": a failure while it runs is printed, the script goes on
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct Script {
    std::vector<Command> commands;
    std::vector<ScriptError> errors;  // every bad line, in order; the script runs only when empty
};

class ScriptParser {
public:
    static constexpr double kDefaultTimeoutSeconds = 10;
    // What the numbers of a command can mean: every wait, drag and timeout within an hour, a run of at
    // most an hour of standard frames, a frame of at most a second, pixels within 100000 of the origin,
    // the clock from 1970 to 3000 (UTC).
    static constexpr double kMaxWaitSeconds = 3600;
    static constexpr std::int64_t kMaxFrames = 216000;
    static constexpr double kMaxFrameSeconds = 1;
    static constexpr double kMaxPixels = 100000;
    static constexpr double kMaxUnixSeconds = 32503680000;  // 3000-01-01T00:00:00Z

    // Reads a script of the engine's commands and the program's `extra` ones; the commands found point
    // into `extra`, which must outlive the script.
    static Script Parse(std::string_view text, std::span<const ScriptCommand> extra = {});
    // Splits one line into arguments (quotes and escapes resolved). Returns false with `error` set.
    static bool Split(std::string_view line, std::vector<std::string>& args, std::string& error);
    // Lower-case key names as scripts write them ("escape"); nullopt for an unknown name.
    static std::optional<Key> KeyFromName(std::string_view name);
    static std::string KeyToName(Key key);
};

}  // namespace rl
