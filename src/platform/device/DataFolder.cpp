/*
 * Decides where the game keeps its progress and creates that folder. Path returns the override
 * when one is held, else it works out the default from the environment on each call, so the
 * override or AppInfo's folder name has to be in place before Ensure runs.
 */
#include "platform/device/DataFolder.h"

#include <sys/stat.h>

#include <cassert>
#include <cstdlib>
#include <system_error>

#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"

namespace rl {
namespace {
std::optional<std::filesystem::path> g_override;
}

void DataFolder::SetOverride(std::optional<std::filesystem::path> dir) {
    // Passing nullopt brings the default folder back.
    g_override = std::move(dir);
}

std::filesystem::path DataFolder::DefaultPath() {
    const std::string& name = AppInfo::Get().dataFolder;
    assert(!name.empty() &&
           "the app names its data folder: rl::AppInfo::Set at start-up, before the store opens");
    if (name.empty()) return {};
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME the path is relative to the current folder.
        base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
    }
    return base / name;
}

std::filesystem::path DataFolder::Path() {
    return g_override ? *g_override : DefaultPath();
}

bool DataFolder::Ensure() {
    const auto dir = Path();
    std::error_code ec;
    // A folder that is already there is left as it is, permissions included.
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error("cannot create the data folder {}: {}", dir.string(), ec.message());
        return false;
    }
    ::chmod(dir.c_str(), 0700);
    return true;
}

}  // namespace rl
