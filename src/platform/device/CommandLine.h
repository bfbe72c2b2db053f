#pragma once
// The options of the `ridgeline` executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rl {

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
    std::optional<std::string> mission;     // open this mission's level instead of the menu
    int width = 1280;
    int height = 720;

    // Parses argv (without argv[0]). On a bad option, or one that could not act with the others (a
    // screenshot, full screen or a window size headless, a number of frames with a script), `error`
    // says what is wrong.
    static CommandLine Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace rl
