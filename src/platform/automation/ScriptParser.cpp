/*
 * Turns the text of a script into commands, with no access to a running game. Parse cuts the text
 * into lines, has Split resolve quotes and escapes, peels off a leading try, looks the word up and
 * lets the found entry fill in a Command. A bad line adds one error and reading goes on with the
 * next, so one pass reports the bad lines together. No state is kept between calls. The two key
 * functions at the end translate between names and Key through one table.
 */
#include "platform/automation/ScriptParser.h"

#include <algorithm>

#include "platform/automation/ScriptCommands.h"

namespace rl {
namespace {

// A name's index is the value of its Key, so the order must follow the enum. The assertion below
// checks only how many there are, not their order.
constexpr std::string_view kKeyNames[] = {"escape", "space", "enter", "left", "right", "up", "down", "f12"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

// The command closest to a misspelt word; of equally close ones the first in alphabetical order.
std::string NearestCommand(std::string_view word, std::span<const ScriptCommand> extra) {
    std::vector<std::string_view> names;
    for (const ScriptCommand& command : ScriptCommands()) names.push_back(command.name);
    for (const ScriptCommand& command : extra) names.push_back(command.name);
    std::sort(names.begin(), names.end());
    std::string best;
    std::size_t bestDistance = 3;  // suggest only close misspellings
    for (std::string_view name : names) {
        // Starting from 3 with a strict comparison accepts distances 0 to 2, and keeps the earlier
        // name of a tie, which is why the names are sorted first. With nothing that close the
        // result is empty and no suggestion is made.
        const std::size_t d = EditDistance(word, name);
        if (d < bestDistance) {
            bestDistance = d;
            best = name;
        }
    }
    return best;
}

}  // namespace

// On failure `args` still holds the arguments read before the bad one. A line of blanks gives true
// and no arguments.
bool ScriptParser::Split(std::string_view line, std::vector<std::string>& args, std::string& error) {
    args.clear();
    error.clear();
    std::size_t i = 0;
    // A carriage return counts as a blank, so files with CRLF line ends read the same as those
    // with LF.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (true) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i >= line.size()) return true;
        std::string arg;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char ch = line[i++];
                if (ch == '"') {
                    closed = true;
                    break;
                }
                if (ch != '\\') {
                    arg += ch;
                    continue;
                }
                // A backslash at the very end leaves `closed` false, so it is reported as an
                // unterminated quote.
                if (i >= line.size()) break;
                const char esc = line[i++];
                if (esc == '"' || esc == '\\') {
                    arg += esc;
                } else if (esc == 'n') {
                    arg += '\n';
                } else {
                    error = std::string("unknown escape \"\\") + esc + "\" in quotes (use \\\", \\\\ or \\n)";
                    return false;
                }
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
            // Without this check "a"b would quietly become two arguments.
            if (i < line.size() && !blank(line[i])) {
                error = "a space must follow a closing quote";
                return false;
            }
        } else {
            // Outside quotes a backslash is an ordinary character; escapes work only within them.
            while (i < line.size() && !blank(line[i])) {
                if (line[i] == '"') {
                    error = "a quote inside an argument (quote the whole argument)";
                    return false;
                }
                arg += line[i++];
            }
        }
        // Reached for "" too, so an empty quoted argument counts as an argument.
        args.push_back(std::move(arg));
    }
}

Script ScriptParser::Parse(std::string_view text, std::span<const ScriptCommand> extra) {
    Script script;
    // Left in place, it would become part of the first word, or hide a leading '#'.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        ++lineNo;
        // One past the end stops the loop after a last line without a line break, while `<=` above
        // still lets an empty text or last line through.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;

        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') continue;

        std::vector<std::string> args;
        std::string error;
        if (!Split(line, args, error)) {
            script.errors.push_back({lineNo, error});
            continue;
        }
        // There is a first argument: the line has a non-blank character, and Split uses the same
        // blanks as the test above.
        std::string name = args.front();
        args.erase(args.begin());
        bool tried = false;
        if (name == "try") {
            if (args.empty()) {
                script.errors.push_back({lineNo, "try takes a command (try COMMAND ...)"});
                continue;
            }
            if (args.front() == "try") {
                script.errors.push_back({lineNo, "try: the command must not be another try"});
                continue;
            }
            tried = true;
            name = args.front();
            args.erase(args.begin());
        }
        const ScriptCommand* command = FindScriptCommand(name, extra);
        if (!command) {
            const std::string near = NearestCommand(name, extra);
            script.errors.push_back({lineNo, "unknown command \"" + name + "\"" +
                                                 (near.empty() ? "" : " (did you mean \"" + near + "\"?)")});
            continue;
        }
        Command c;
        c.command = command;
        c.line = lineNo;
        c.name = name;
        c.tried = tried;
        // For "  tap a  " first is 2 and the last non-blank is 6, so 5 characters are kept: "tap
        // a". A leading try stays in.
        c.source = std::string(line.substr(first, line.find_last_not_of(" \t\r") + 1 - first));
        const ScriptLine arguments(name, command->usage, std::move(args));
        command->parse(arguments, c);
        if (arguments.error())
            script.errors.push_back({lineNo, *arguments.error()});
        else
            script.commands.push_back(std::move(c));
    }
    return script;
}

std::optional<Key> ScriptParser::KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kKeyNames); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

std::string ScriptParser::KeyToName(Key key) {
    // A value outside the table, Key::Count included, gives "?".
    const auto i = static_cast<std::size_t>(key);
    return i < std::size(kKeyNames) ? std::string(kKeyNames[i]) : "?";
}

}  // namespace rl
