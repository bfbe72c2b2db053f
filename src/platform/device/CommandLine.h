#pragma once
// The command line of the program: the engine's own options, and those the app adds for its game.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

// An option the app adds to the engine's: the engine reads it and lists it in the usage, and keeps its
// value for the app, which checks and uses it.
struct CommandLineOption {
    std::string name;   // as written, "--" included
    std::string value;  // what it takes, as the usage writes it ("NAME"); "" for a switch
    std::string needs;  // what is missing when no value follows: "<name> needs <needs>"
    std::string help;   // the usage line's text
};

struct CommandLine {
    bool headless = false;
    bool fullscreen = false;
    bool help = false;
    bool log = false;                    // keep the log on even where the game switches it off
    std::optional<std::int64_t> frames;  // run N frames, then quit
    std::optional<std::string> dataDir;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> script;      // automation script to run
    std::optional<std::string> record;      // write the played inputs as a script
    std::optional<std::string> screenshot;  // save the last frame as PNG (window/offscreen)
    std::optional<std::string> device;      // "android" (default) or "iphone"
    int width = 1280;
    int height = 720;
    std::map<std::string, std::string, std::less<>>
        extra;  // the app's options given, by name ("" for a switch)

    // The value of one of the app's options; nullopt when it was not given.
    std::optional<std::string> Extra(std::string_view name) const;

    // Parses argv (without argv[0]), knowing the app's options `extra` besides the engine's. On a bad
    // option, or one that could not act with the others (a screenshot, full screen or a window size
    // headless, a number of frames with a script), `error` says what is wrong.
    static CommandLine Parse(const std::vector<std::string>& args, std::string& error,
                             std::span<const CommandLineOption> extra = {});
    // The usage, naming the program and its data folder as the app does (AppInfo), with the app's
    // options after the engine's and before --log and --help.
    static std::string Usage(std::span<const CommandLineOption> extra = {});
};

}  // namespace rl
