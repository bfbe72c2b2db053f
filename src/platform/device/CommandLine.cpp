/*
 * Turns the program's argument list into one filled struct and builds the matching usage text,
 * from the engine's own options and a table the app passes in. Parse walks the arguments once from
 * left to right, stops at the first bad one, and checks combinations only when the whole list has
 * been read. Errors come back as text in a string, so a caller must look at that string before
 * using the result. Usage and Parse need the same table from the app, and the values kept for it
 * are fetched with Extra.
 */
#include "platform/device/CommandLine.h"

#include <charconv>

#include "platform/core/AppInfo.h"

namespace rl {
namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    // The whole text has to be the number. from_chars stops at the first character it cannot use,
    // so "12a" leaves the pointer short of the end and fails, though out already holds 12.
    // Overflow, a leading plus sign and a leading space fail too, and so does a minus sign for an
    // unsigned type.
    if (s.empty()) return false;
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

constexpr std::size_t kHelpColumn = 22;  // where the usage's texts begin, after "  "

// Returns a pointer into the caller's table, so it is good only as long as that table. Of two
// entries with the same name the first wins.
const CommandLineOption* FindOption(std::span<const CommandLineOption> options, std::string_view name) {
    for (const CommandLineOption& o : options)
        if (o.name == name) return &o;
    return nullptr;
}
}  // namespace

std::string CommandLine::Usage(std::span<const CommandLineOption> extra) {
    const AppInfo& app = AppInfo::Get();
    std::string usage = "usage: " + app.command + " [options]\n";
    usage +=
        "  --headless            no window, no sound device: a fixed 1/60 s frame\n"
        "  --fullscreen          start in full screen (window only)\n"
        "  --size WxH            window size in pixels (default 1280x720)\n"
        "  --frames N            run N frames, then quit\n";
    usage +=
        "  --data-dir DIR        keep progress in DIR instead of $XDG_DATA_HOME/" + app.dataFolder + "\n";
    usage +=
        "  --seed N              seed the game's random numbers\n"
        "  --script FILE         drive the game from an automation script\n"
        "  --record FILE         write every input of the game played as a script\n"
        "  --screenshot FILE     save the last rendered frame as a PNG (window or offscreen)\n"
        "  --device android|iphone   the device profile (default android)\n";
    for (const CommandLineOption& o : extra) {
        const std::string spelt = o.value.empty() ? o.name : o.name + " " + o.value;
        // "--level NAME" has 12 characters and gets 10 spaces; 22 characters or more still get
        // one, so name and text never run together.
        const std::size_t gap = spelt.size() < kHelpColumn ? kHelpColumn - spelt.size() : 1;
        usage += "  " + spelt + std::string(gap, ' ') + o.help + "\n";
    }
    usage +=
        "  --log                 keep the log on even where the game switches it off\n"
        "  --help                show this text\n";
    return usage;
}

std::optional<std::string> CommandLine::Extra(std::string_view name) const {
    const auto it = extra.find(name);
    if (it == extra.end()) return std::nullopt;
    return it->second;
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args, std::string& error,
                               std::span<const CommandLineOption> extra) {
    CommandLine c;
    bool sizeGiven = false;
    error.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current one and moves i on to it, so the loop does not read
        // it again as an option. A following argument that begins with "--" counts as missing:
        // "--script --log" gives "--script needs a file". A single dash passes, so "--frames -5"
        // gets as far as the range check.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a later bad option still sets error.
            c.help = true;
        } else if (a == "--log") {
            c.log = true;
        } else if (a == "--frames") {
            auto v = value("a number of frames");
            std::int64_t n = 0;
            if (!v) return c;
            if (!ParseNumber(*v, n) || n < 0) {
                error = "--frames needs a whole number >= 0, not \"" + *v + "\"";
                return c;
            }
            c.frames = n;
        } else if (a == "--seed") {
            auto v = value("a number");
            std::uint64_t n = 0;
            if (!v) return c;
            if (!ParseNumber(*v, n)) {
                error = "--seed needs a whole number >= 0, not \"" + *v + "\"";
                return c;
            }
            c.seed = n;
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return c;
            c.dataDir = *v;
        } else if (a == "--script") {
            auto v = value("a file");
            if (!v) return c;
            c.script = *v;
        } else if (a == "--record") {
            auto v = value("a file");
            if (!v) return c;
            c.record = *v;
        } else if (a == "--screenshot") {
            auto v = value("a file");
            if (!v) return c;
            c.screenshot = *v;
        } else if (a == "--device") {
            auto v = value("android or iphone");
            if (!v) return c;
            if (*v != "android" && *v != "iphone") {
                error = "--device must be android or iphone, not \"" + *v + "\"";
                return c;
            }
            c.device = *v;
        } else if (a == "--size") {
            auto v = value("WIDTHxHEIGHT");
            if (!v) return c;
            const auto x = v->find('x');
            // For "800x600" the x is at 3, which leaves "800" and "600". A second x, as in
            // "800x600x2", leaves "600x2", which ParseNumber refuses.
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) ||
                !ParseNumber(v->substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--size needs WIDTHxHEIGHT between 64 and 16384, not \"" + *v + "\"";
                return c;
            }
            c.width = w;
            c.height = h;
            // Width and height have defaults, so their values cannot tell whether the option was
            // given; the check after the loop needs this flag.
            sizeGiven = true;
        } else if (const CommandLineOption* o = FindOption(extra, a)) {
            if (o->value.empty()) {
                c.extra[o->name] = "";
            } else {
                auto v = value(o->needs.c_str());
                if (!v) return c;
                c.extra[o->name] = *v;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return c;
        }
    }
    // Options that could not act are refused rather than passed over in silence.
    if (c.headless && c.screenshot) {
        error = "--screenshot needs a window (run without --headless)";
    } else if (c.headless && c.fullscreen) {
        error = "--fullscreen needs a window (run without --headless)";
    } else if (c.headless && sizeGiven) {
        error = "--size sets the window's size (headless, a script sets the screen with \"screen W H\")";
    } else if (c.script && c.frames) {
        // The test is whether the option was given, not its number, so --frames 0 is refused here
        // too.
        error = "--frames cannot be used with --script (the script decides how many frames run)";
    }
    return c;
}

}  // namespace rl
