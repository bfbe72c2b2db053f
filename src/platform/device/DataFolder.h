#pragma once
// The persistent data folder: `--data-dir` if given, else $XDG_DATA_HOME/ridgeline, where an unset,
// empty or relative $XDG_DATA_HOME means ~/.local/share (the XDG rules).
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
    // The default folder from the environment alone (no override).
    static std::filesystem::path DefaultPath();
};

}  // namespace rl
