/*
 * Builds a 256-pixel strip of colour by blending between seven fixed stops, one pair at a time.
 * The function's static holds the one texture, so callers share it, and a change made through one
 * pointer shows for the others.
 */
#include "content/ThermalPalettes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/glm.hpp>

namespace rl::thermal {

TexturePtr ColourBlindPalette() {
    static const TexturePtr ramp = [] {
        struct Stop {
            float at;
            glm::vec3 c;
        };
        const std::array<Stop, 7> stops{{{0.00f, {0.00f, 0.00f, 0.03f}},
                                         {0.25f, {0.04f, 0.10f, 0.30f}},
                                         {0.50f, {0.18f, 0.30f, 0.55f}},
                                         {0.70f, {0.45f, 0.55f, 0.70f}},
                                         {0.80f, {0.65f, 0.68f, 0.72f}},
                                         {0.88f, {1.00f, 0.80f, 0.05f}},
                                         {1.00f, {1.00f, 0.95f, 0.45f}}}};
        auto t = Texture::Solid(256, 1, 0x000000FF, "ColourBlindThermalPalette");
        for (int x = 0; x < 256; ++x) {
            const float f = static_cast<float>(x) / 255.0f;
            // Stopping one short of the last stop keeps i + 1 inside the array, even at f = 1.
            std::size_t i = 0;
            while (i + 2 < stops.size() && f > stops[i + 1].at) ++i;
            // Stop positions must rise strictly, or this divides by zero. Pixel 191 gives f =
            // 0.749, so i ends at 3 and k = 0.049 / 0.10 = 0.49.
            const float k = std::clamp((f - stops[i].at) / (stops[i + 1].at - stops[i].at), 0.0f, 1.0f);
            const glm::vec3 c = glm::mix(stops[i].c, stops[i + 1].c, k);
            auto b = [](float v) {
                return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            t->SetPixel(x, 0, (b(c.x) << 24) | (b(c.y) << 16) | (b(c.z) << 8) | 0xFFu);
        }
        t->filterLinear = true;
        return t;
    }();
    return ramp;
}

}  // namespace rl::thermal
