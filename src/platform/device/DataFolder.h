#pragma once
// The persistent data folder: `--data-dir` if given, else $XDG_DATA_HOME/<the app's data folder name>
// (AppInfo::dataFolder), where an unset, empty or relative $XDG_DATA_HOME means ~/.local/share (the XDG
// rules).
#include <filesystem>
#include <optional>
#include <string>

namespace rl {

class DataFolder {
public:
    // The folder the game uses; set once at start-up from the command line.
    static void SetOverride(std::optional<std::filesystem::path> dir);
    static std::filesystem::path Path();
    // Creates the folder (and parents) with mode 0700 when missing. False, with an error logged, when it
    // cannot be made.
    static bool Ensure();
    // The default folder from the environment alone (no override); empty while the app has not named its
    // data folder (an assert in a debug build).
    static std::filesystem::path DefaultPath();
};

}  // namespace rl
