#pragma once
// Graphics quality levels 0 ("Low"), 1 ("Medium"), 2 ("High", the default). A level sets the scale of
// the 3D image against the window, its multisampling, the sun's shadows, the surfaces' detail and how
// far out detail is kept; the window backend applies a change on the next frame. The interface is
// always drawn at the full window size.
//
//            scale  samples  shadow map   surface detail  detail distance
//   Low      0.75   none     none         none            0.6
//   Medium   1      none     1024         yes             0.8
//   High     1      4        1448         yes             1
#include <cstdint>
#include <string>
#include <vector>

namespace rl {

class QualitySettings {
public:
    static constexpr int kLevels = 3;
    static int GetQualityLevel();
    // Clamped to 0..2.
    static void SetQualityLevel(int level);
    static const std::vector<std::string>& names();

    // Of the current level: the 3D image's size as a fraction of the window (0.75, 1, 1) and its
    // samples per pixel (0 = none, 0, 4). The renderer may use fewer samples than asked where the
    // machine has fewer, and at most 2 on a software rasterizer.
    static float renderScale();
    static int antiAliasing();
    static float RenderScaleOf(int level);
    static int AntiAliasingOf(int level);
    // The sun's shadow map: as many texels as a square of this side (0: no shadows). High has twice
    // Medium's texels.
    static int shadowMapSize();
    static int ShadowMapSizeOf(int level);
    // Surfaces draw their detail pictures (Material::detailTexture).
    static bool surfaceDetail();
    static bool SurfaceDetailOf(int level);
    // How far out levels of detail and draw distances reach, as a fraction of what renderers ask.
    static float detailDistance();
    static float DetailDistanceOf(int level);
    // Raised by every change of level.
    static std::uint64_t version();
};

}  // namespace rl
