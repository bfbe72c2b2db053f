/*
 * Keeps one level for the whole program and works out each setting from it on demand. The getters
 * without a parameter pass that level to their "Of" counterparts, so a change shows at the next
 * call. A caller notices a change by comparing version() with the value it kept.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace rl {
namespace {
int g_level = 2;
std::uint64_t g_version = 1;
}  // namespace

int QualitySettings::GetQualityLevel() {
    return g_level;
}

void QualitySettings::SetQualityLevel(int level) {
    level = std::clamp(level, 0, kLevels - 1);
    // Compared after clamping: asking for 7 while at level 2 gives 2 and leaves the version alone.
    if (level == g_level) return;
    g_level = level;
    ++g_version;
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Low", "Medium", "High"};
    return n;
}

float QualitySettings::RenderScaleOf(int level) {
    return level <= 0 ? 0.75f : 1.0f;
}
int QualitySettings::AntiAliasingOf(int level) {
    return level >= 2 ? 4 : 0;
}
int QualitySettings::ShadowMapSizeOf(int level) {
    // 1448 x 1448 is 2,096,704 texels, just under twice 1024 x 1024 (2,097,152).
    return level <= 0 ? 0 : level == 1 ? 1024 : 1448;
}
bool QualitySettings::SurfaceDetailOf(int level) {
    return level >= 1;
}
float QualitySettings::DetailDistanceOf(int level) {
    return level <= 0 ? 0.6f : level == 1 ? 0.8f : 1.0f;
}
int QualitySettings::shadowMapSize() {
    return ShadowMapSizeOf(g_level);
}
bool QualitySettings::surfaceDetail() {
    return SurfaceDetailOf(g_level);
}
float QualitySettings::detailDistance() {
    return DetailDistanceOf(g_level);
}
float QualitySettings::renderScale() {
    return RenderScaleOf(g_level);
}
int QualitySettings::antiAliasing() {
    return AntiAliasingOf(g_level);
}
std::uint64_t QualitySettings::version() {
    return g_version;
}

}  // namespace rl
