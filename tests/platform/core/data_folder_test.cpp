// Where progress is kept: the XDG rules and the override.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/AppInfo.h"
#include "platform/device/DataFolder.h"

namespace {
// Puts an environment variable back when the test's scope ends. The optional tells a variable that
// was unset from one that was empty, so each returns to its own state.
struct EnvGuard {
    std::string name;
    std::optional<std::string> old;
    explicit EnvGuard(const char* n) : name(n) {
        // Copied into a string, because a later setenv may invalidate getenv's pointer.
        if (const char* v = std::getenv(n)) old = v;
    }
    ~EnvGuard() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};
}  // namespace

TEST(CoreDataFolder, XdgRulesAndOverride) {
    EnvGuard home("HOME"), xdg("XDG_DATA_HOME");
    const rl::AppInfo before = rl::AppInfo::Get();
    rl::AppInfo app;
    app.dataFolder = "ridgeline";  // the folder's name is the app's
    rl::AppInfo::Set(app);
    setenv("HOME", "/home/player", 1);
    // nullptr stands for an unset variable. An empty or relative value counts as unset too and
    // falls back to the folder under HOME.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "/home/player/.local/share/ridgeline"},
        {"", "/home/player/.local/share/ridgeline"},
        {"relative/dir", "/home/player/.local/share/ridgeline"},
        {"/data/xdg", "/data/xdg/ridgeline"},
    };
    for (const auto& [value, expected] : cases) {
        if (value)
            setenv("XDG_DATA_HOME", value, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(rl::DataFolder::DefaultPath(), expected) << (value ? value : "(unset)");
    }
    // XDG_DATA_HOME is still /data/xdg here, so the override wins over it, and the app's folder
    // name is not appended.
    rl::DataFolder::SetOverride(std::filesystem::path("/tmp/elsewhere"));
    EXPECT_EQ(rl::DataFolder::Path(), "/tmp/elsewhere");
    rl::DataFolder::SetOverride(std::nullopt);
    rl::AppInfo::Set(before);
}
