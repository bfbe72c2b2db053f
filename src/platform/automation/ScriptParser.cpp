#include "platform/automation/ScriptParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace rl {
namespace {

constexpr std::string_view kKeyNames[] = {"escape", "space", "enter", "left", "right", "up", "down", "f12"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

bool ParseWhole(std::string_view s, std::int64_t& out) {
    if (s.empty()) return false;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

bool ParseReal(std::string_view s, double& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(out);
}

// Reads the arguments of one line. The first problem found is kept (later reads then give neutral
// values), so a handler reads on and the line is reported once.
class LineParser {
public:
    LineParser(std::string name, std::string usage, std::vector<std::string> args)
        : name_(std::move(name)), usage_(std::move(usage)), args_(std::move(args)) {}

    const std::optional<std::string>& error() const { return error_; }
    std::size_t size() const { return args_.size(); }
    const std::string& Arg(std::size_t i) const {
        static const std::string none;
        return i < args_.size() ? args_[i] : none;
    }

    bool Count(std::size_t min, std::size_t max) const {
        if (args_.size() >= min && args_.size() <= max) return true;
        std::string expected = std::to_string(min);
        if (max == min + 1) expected += " or " + std::to_string(max);
        if (max > min + 1) expected += " to " + std::to_string(max);
        Fail("takes " + expected + (min == 1 && max == 1 ? " argument" : " arguments") + " (" + usage_ +
             "), not " + std::to_string(args_.size()));
        return false;
    }
    std::int64_t Whole(std::size_t i, const char* what, std::int64_t min) const {
        std::int64_t v = 0;
        if (!ParseWhole(Arg(i), v) || v < min) {
            Fail(std::string(what) + " must be a whole number >= " + std::to_string(min) + ", not " +
                 Quote(Arg(i)));
            return min;
        }
        return v;
    }
    double Seconds(std::size_t i, const char* what) const {
        double v = 0;
        if (!ParseReal(Arg(i), v) || v < 0) {
            Fail(std::string(what) + " must be a number of seconds >= 0, not " + Quote(Arg(i)));
            return 0;
        }
        return v;
    }
    double Real(std::size_t i, const char* what) const {
        double v = 0;
        if (!ParseReal(Arg(i), v)) {
            Fail(std::string(what) + " must be a number, not " + Quote(Arg(i)));
            return 0;
        }
        return v;
    }
    ObjectPath Path(std::size_t i) const {
        std::string error;
        auto p = ObjectPath::Parse(Arg(i), error);
        if (!p) {
            Fail(error);
            return {};
        }
        return *p;
    }
    Key KeyName(std::size_t i) const {
        if (auto k = ScriptParser::KeyFromName(Arg(i))) return *k;
        std::string known;
        for (auto n : kKeyNames) known += (known.empty() ? "" : ", ") + std::string(n);
        Fail("unknown key " + Quote(Arg(i)) + " (" + known + ")");
        return Key::Escape;
    }
    ValueType Type(std::size_t i) const {
        const std::string& t = Arg(i);
        if (t == "int") return ValueType::Int;
        if (t == "float") return ValueType::Float;
        if (t == "string") return ValueType::String;
        Fail("the type must be int, float or string, not " + Quote(t));
        return ValueType::String;
    }
    // The value as written, checked against its type (int: a whole number that fits; float: a number).
    std::string Value(std::size_t i, ValueType type) const {
        const std::string& v = Arg(i);
        if (type == ValueType::Int) {
            int n = 0;
            const auto res = std::from_chars(v.data(), v.data() + v.size(), n);
            if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size())
                Fail(Quote(v) + " is not an int");
        } else if (type == ValueType::Float) {
            double d = 0;
            if (!ParseReal(v, d)) Fail(Quote(v) + " is not a float");
        }
        return v;
    }
    void Fail(const std::string& what) const {
        if (!error_) error_ = name_ + (what.starts_with("takes ") ? " " : ": ") + what;
    }

private:
    std::string name_;
    std::string usage_;
    std::vector<std::string> args_;
    mutable std::optional<std::string> error_;
};

using Handler = std::function<void(const LineParser&, Command&)>;

struct Spec {
    const char* usage;
    Handler handler;
};

const std::map<std::string, Spec, std::less<>>& Specs() {
    static const std::map<std::string, Spec, std::less<>> specs = {
        {"frames",
         {"frames N [S]",
          [](const LineParser& p, Command& c) {
              p.Count(1, 2);
              c.kind = CommandKind::Frames;
              c.count = p.Whole(0, "N", 0);
              c.seconds = 0;
              if (p.size() == 2) {
                  c.seconds = p.Seconds(1, "S");
                  if (c.seconds <= 0) p.Fail("S must be a number of seconds > 0, not \"" + p.Arg(1) + "\"");
              }
          }}},
        {"wait",
         {"wait S",
          [](const LineParser& p, Command& c) {
              p.Count(1, 1);
              c.kind = CommandKind::Wait;
              c.seconds = p.Seconds(0, "S");
          }}},
        {"wait-scene",
         {"wait-scene NAME [S]",
          [](const LineParser& p, Command& c) {
              p.Count(1, 2);
              c.kind = CommandKind::WaitScene;
              c.text = p.Arg(0);
              c.seconds = p.size() == 2 ? p.Seconds(1, "S") : ScriptParser::kDefaultTimeoutSeconds;
          }}},
        {"wait-for",
         {"wait-for PATH [S]",
          [](const LineParser& p, Command& c) {
              p.Count(1, 2);
              c.kind = CommandKind::WaitFor;
              c.path = p.Path(0);
              c.seconds = p.size() == 2 ? p.Seconds(1, "S") : ScriptParser::kDefaultTimeoutSeconds;
          }}},
        {"tap",
         {"tap PATH",
          [](const LineParser& p, Command& c) {
              p.Count(1, 1);
              c.kind = CommandKind::Tap;
              c.path = p.Path(0);
          }}},
        {"drag",
         {"drag DX DY S [X Y]",
          [](const LineParser& p, Command& c) {
              if (p.size() == 4) p.Fail("give both X and Y, or neither (drag DX DY S [X Y])");
              p.Count(3, 5);
              c.kind = CommandKind::Drag;
              c.delta = {static_cast<float>(p.Real(0, "DX")), static_cast<float>(p.Real(1, "DY"))};
              c.seconds = p.Seconds(2, "S");
              if (p.size() == 5)
                  c.point = glm::vec2(static_cast<float>(p.Real(3, "X")), static_cast<float>(p.Real(4, "Y")));
          }}},
        {"key",
         {"key NAME",
          [](const LineParser& p, Command& c) {
              p.Count(1, 1);
              c.kind = CommandKind::Key;
              c.key = p.KeyName(0);
          }}},
        {"key-down",
         {"key-down NAME",
          [](const LineParser& p, Command& c) {
              p.Count(1, 1);
              c.kind = CommandKind::KeyDown;
              c.key = p.KeyName(0);
          }}},
        {"key-up",
         {"key-up NAME",
          [](const LineParser& p, Command& c) {
              p.Count(1, 1);
              c.kind = CommandKind::KeyUp;
              c.key = p.KeyName(0);
          }}},
        {"touch",
         {"touch down|move|up ID X Y, touch cancel ID",
          [](const LineParser& p, Command& c) {
              p.Count(2, 4);
              const std::string& what = p.Arg(0);
              if (what == "cancel") {
                  p.Count(2, 2);
                  c.kind = CommandKind::TouchCancel;
              } else if (what == "down" || what == "move" || what == "up") {
                  p.Count(4, 4);
                  c.kind = what == "down"   ? CommandKind::TouchDown
                           : what == "move" ? CommandKind::TouchMove
                                            : CommandKind::TouchUp;
                  c.point = glm::vec2(static_cast<float>(p.Real(2, "X")), static_cast<float>(p.Real(3, "Y")));
              } else {
                  p.Fail("expected down, move, up or cancel, not \"" + what + "\"");
              }
              c.count = p.Whole(1, "ID", 0);
              if (c.count > 1000000) p.Fail("ID must be at most 1000000");
          }}},
        {"slider",
         {"slider PATH V",
          [](const LineParser& p, Command& c) {
              p.Count(2, 2);
              c.kind = CommandKind::Slider;
              c.path = p.Path(0);
              c.number = static_cast<float>(p.Real(1, "V"));
          }}},
        {"aim-at",
         {"aim-at enemy N head|body|arm|leg",
          [](const LineParser& p, Command& c) {
              p.Count(3, 3);
              if (p.Arg(0) != "enemy") p.Fail("expected \"enemy\", not \"" + p.Arg(0) + "\"");
              c.kind = CommandKind::AimAt;
              c.count = p.Whole(1, "N", 0);
              if (c.count > 1000000) p.Fail("N must be at most 1000000");
              const std::string& zone = p.Arg(2);
              if (zone != "head" && zone != "body" && zone != "arm" && zone != "leg")
                  p.Fail("the zone must be head, body, arm or leg, not \"" + zone + "\"");
              c.text = zone;
          }}},
        {"clock",
         {"clock +S, clock -S, clock at UNIX",
          [](const LineParser& p, Command& c) {
              p.Count(1, 2);
              if (p.Arg(0) == "at") {
                  p.Count(2, 2);
                  c.kind = CommandKind::ClockAt;
                  c.seconds = p.Real(1, "UNIX");
                  return;
              }
              p.Count(1, 1);
              const std::string& s = p.Arg(0);
              double v = 0;
              if (s.size() < 2 || (s[0] != '+' && s[0] != '-') || !ParseReal(s.substr(1), v) || s[1] == '+' ||
                  s[1] == '-')
                  p.Fail("expected +S or -S (seconds) or at UNIX, not \"" + s + "\"");
              c.kind = CommandKind::ClockShift;
              c.seconds = s[0] == '-' ? -v : v;
          }}},
        {"screen",
         {"screen W H",
          [](const LineParser& p, Command& c) {
              p.Count(2, 2);
              c.kind = CommandKind::Screen;
              c.count = p.Whole(0, "W", 1);
              c.count2 = p.Whole(1, "H", 1);
              if (c.count > 16384 || c.count2 > 16384) p.Fail("W and H must be at most 16384");
          }}},
        {"pref",
         {"pref set int|float|string KEY VALUE, pref get KEY",
          [](const LineParser& p, Command& c) {
              p.Count(2, 4);
              if (p.Arg(0) == "set") {
                  p.Count(4, 4);
                  c.kind = CommandKind::PrefSet;
                  c.type = p.Type(1);
                  c.text = p.Arg(2);
                  c.value = p.Value(3, c.type);
              } else if (p.Arg(0) == "get") {
                  p.Count(2, 2);
                  c.kind = CommandKind::PrefGet;
                  c.text = p.Arg(1);
              } else {
                  p.Fail("expected set or get, not \"" + p.Arg(0) + "\"");
              }
          }}},
        {"protected",
         {"protected set int|float|string KEY VALUE, protected get int|float|string KEY",
          [](const LineParser& p, Command& c) {
              p.Count(3, 4);
              if (p.Arg(0) == "set") {
                  p.Count(4, 4);
                  c.kind = CommandKind::ProtectedSet;
                  c.type = p.Type(1);
                  c.text = p.Arg(2);
                  c.value = p.Value(3, c.type);
              } else if (p.Arg(0) == "get") {
                  p.Count(3, 3);
                  c.kind = CommandKind::ProtectedGet;
                  c.type = p.Type(1);
                  c.text = p.Arg(2);
              } else {
                  p.Fail("expected set or get, not \"" + p.Arg(0) + "\"");
              }
          }}},
        {"print",
         {"print PATH",
          [](const LineParser& p, Command& c) {
              p.Count(1, 1);
              c.kind = CommandKind::Print;
              c.path = p.Path(0);
          }}},
        {"expect-text",
         {"expect-text PATH TEXT",
          [](const LineParser& p, Command& c) {
              p.Count(2, 2);
              c.kind = CommandKind::ExpectText;
              c.path = p.Path(0);
              c.text = p.Arg(1);
          }}},
        {"expect-active",
         {"expect-active PATH true|false",
          [](const LineParser& p, Command& c) {
              p.Count(2, 2);
              c.kind = CommandKind::ExpectActive;
              c.path = p.Path(0);
              if (p.Arg(1) != "true" && p.Arg(1) != "false")
                  p.Fail("expected true or false, not \"" + p.Arg(1) + "\"");
              c.flag = p.Arg(1) == "true";
          }}},
        {"expect-log",
         {"expect-log TEXT",
          [](const LineParser& p, Command& c) {
              p.Count(1, 1);
              c.kind = CommandKind::ExpectLog;
              c.text = p.Arg(0);
          }}},
        {"dump",
         {"dump",
          [](const LineParser& p, Command& c) {
              p.Count(0, 0);
              c.kind = CommandKind::Dump;
          }}},
        {"memory",
         {"memory",
          [](const LineParser& p, Command& c) {
              p.Count(0, 0);
              c.kind = CommandKind::Memory;
          }}},
        {"screenshot",
         {"screenshot FILE",
          [](const LineParser& p, Command& c) {
              p.Count(1, 1);
              if (p.Arg(0).empty()) p.Fail("FILE must not be empty");
              c.kind = CommandKind::Screenshot;
              c.text = p.Arg(0);
          }}},
        {"quit",
         {"quit",
          [](const LineParser& p, Command& c) {
              p.Count(0, 0);
              c.kind = CommandKind::Quit;
          }}},
    };
    return specs;
}

std::string NearestCommand(std::string_view word) {
    std::string best;
    std::size_t bestDistance = 3;  // suggest only close misspellings
    for (const auto& [name, spec] : Specs()) {
        const std::size_t d = EditDistance(word, name);
        if (d < bestDistance) {
            bestDistance = d;
            best = name;
        }
    }
    return best;
}

}  // namespace

bool ScriptParser::Split(std::string_view line, std::vector<std::string>& args, std::string& error) {
    args.clear();
    error.clear();
    std::size_t i = 0;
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
            if (i < line.size() && !blank(line[i])) {
                error = "a space must follow a closing quote";
                return false;
            }
        } else {
            while (i < line.size() && !blank(line[i])) {
                if (line[i] == '"') {
                    error = "a quote inside an argument (quote the whole argument)";
                    return false;
                }
                arg += line[i++];
            }
        }
        args.push_back(std::move(arg));
    }
}

Script ScriptParser::Parse(std::string_view text) {
    Script script;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        ++lineNo;
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;

        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') continue;

        std::vector<std::string> args;
        std::string error;
        if (!Split(line, args, error)) {
            script.errors.push_back({lineNo, error});
            continue;
        }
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
        const auto& specs = Specs();
        const auto it = specs.find(name);
        if (it == specs.end()) {
            const std::string near = NearestCommand(name);
            script.errors.push_back({lineNo, "unknown command \"" + name + "\"" +
                                                 (near.empty() ? "" : " (did you mean \"" + near + "\"?)")});
            continue;
        }
        Command c;
        c.line = lineNo;
        c.name = name;
        c.tried = tried;
        c.source = std::string(line.substr(first, line.find_last_not_of(" \t\r") + 1 - first));
        const LineParser parser(name, it->second.usage, std::move(args));
        it->second.handler(parser, c);
        if (parser.error())
            script.errors.push_back({lineNo, *parser.error()});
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
    const auto i = static_cast<std::size_t>(key);
    return i < std::size(kKeyNames) ? std::string(kKeyNames[i]) : "?";
}

}  // namespace rl
