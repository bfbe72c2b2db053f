#include "platform/device/ContentFolder.h"

#include <cstdlib>
#include <optional>

namespace rl {
namespace {
std::optional<std::filesystem::path> g_override;
}

std::filesystem::path ContentFolder::Path() {
    if (g_override) return *g_override;
    if (const char* env = std::getenv("RIDGELINE_DATA"); env && *env) return env;
    return std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data";
}

void ContentFolder::SetOverride(std::filesystem::path dir) { g_override = std::move(dir); }

}  // namespace rl
