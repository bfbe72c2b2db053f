/*
 * Picks the folder the game's data is read from. Path gathers the facts (override, environment
 * variable, running executable) and Find applies the rule to them, so the rule can be tried with
 * made-up values. Nothing is cached: without an override, each call reads the link and the
 * environment again.
 */
#include "platform/device/ContentFolder.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/core/AppInfo.h"

#if !defined(RIDGELINE_BUILD_TREE) || !defined(RIDGELINE_SOURCE_DATA) || !defined(RIDGELINE_INSTALLED_DATA)
#error "the build defines where the data is (src/CMakeLists.txt)"
#endif

namespace rl {
namespace {
// An empty path set here still counts as an override.
std::optional<std::filesystem::path> g_override;

bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code ec;
    const auto f = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    const auto d = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    // Compared by path parts, not as text: /b/tree2/game against /b/tree gives ../tree2/game,
    // which is outside although the text begins alike.
    const auto rel = f.lexically_relative(d);
    return !rel.empty() && *rel.begin() != "..";
}
}  // namespace

std::filesystem::path ContentFolder::Find(const char* env, const std::filesystem::path& executable) {
    if (env && *env) return env;
    if (executable.empty() || Inside(executable, RIDGELINE_BUILD_TREE)) return RIDGELINE_SOURCE_DATA;
    return (executable.parent_path() / RIDGELINE_INSTALLED_DATA).lexically_normal();
}

std::filesystem::path ContentFolder::Path() {
    if (g_override) return *g_override;
    std::error_code ec;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string& variable = AppInfo::Get().dataVariable;
    return Find(variable.empty() ? nullptr : std::getenv(variable.c_str()),
                ec ? std::filesystem::path() : executable);
}

void ContentFolder::SetOverride(std::filesystem::path dir) {
    g_override = std::move(dir);
}

}  // namespace rl
