/*
 * Grades a colour on the CPU and builds the one-row palette textures that the grading can look up
 * by brightness. The steps in Apply run in a fixed order, each working on the result of the one
 * before, so swapping them changes the picture.
 */
#include "platform/render/ColorGrading.h"

#include <algorithm>
#include <cmath>

namespace rl {

glm::vec3 ColorGrading::Apply(const glm::vec3& rgb) const {
    // Negative values are cut here because the power below is undefined for them.
    glm::vec3 c = glm::max(rgb * gain + lift, glm::vec3(0));
    c = glm::pow(c, 1.0f / glm::max(gamma, glm::vec3(1e-3f)));
    // Contrast pivots on 0.5: at contrast 2, 0.6 becomes 0.7 and 0.4 becomes 0.3.
    c = (c - 0.5f) * contrast + 0.5f;
    c = glm::mix(glm::vec3(Luma(c)), c, saturation);
    if (palette && palette->width > 0 && palette->height > 0) {
        // Linear sampling across the row, texel centres as the GPU does.
        const float l = std::clamp(glm::dot(glm::clamp(c, 0.0f, 1.0f), paletteWeights), 0.0f, 1.0f);
        // For a width of 256, brightness 0.5 gives x = 127.5, an even mix of texels 127 and 128.
        const float x = std::clamp(l * static_cast<float>(palette->width) - 0.5f, 0.0f,
                                   static_cast<float>(palette->width - 1));
        const int x0 = static_cast<int>(x), x1 = std::min(x0 + 1, palette->width - 1);
        auto texel = [&](int xi) {
            const std::uint32_t p = palette->Pixel(xi, 0);
            return glm::vec3(static_cast<float>(p >> 24), static_cast<float>((p >> 16) & 255),
                             static_cast<float>((p >> 8) & 255)) /
                   255.0f;
        };
        const glm::vec3 pc = glm::mix(texel(x0), texel(x1), x - static_cast<float>(x0));
        c = glm::mix(c, pc, std::clamp(paletteBlend, 0.0f, 1.0f));
    }
    return glm::clamp(c * glm::vec3(tint), 0.0f, 1.0f);
}

TexturePtr ColorGrading::PaletteRamp(std::span<const PaletteStop> stops, std::string name) {
    // With no stops the ramp keeps this fill, opaque black.
    auto t = Texture::Solid(256, 1, 0x000000FF, std::move(name));
    for (int x = 0; x < 256 && !stops.empty(); ++x) {
        const float f = static_cast<float>(x) / 255.0f;
        std::size_t i = 0;
        while (i + 2 < stops.size() && f > stops[i + 1].at) ++i;
        // Stops must ascend by position. With stops at 0, 0.5 and 1, f = 0.75 picks the last two
        // and k = 0.5; a single stop pairs with itself and fills the row.
        const PaletteStop& a = stops[i];
        const PaletteStop& b = stops[std::min(i + 1, stops.size() - 1)];
        const float k = b.at > a.at ? std::clamp((f - a.at) / (b.at - a.at), 0.0f, 1.0f) : 0.0f;
        const glm::vec3 c = glm::mix(a.color, b.color, k);
        auto byte = [](float v) {
            return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        t->SetPixel(x, 0, (byte(c.x) << 24) | (byte(c.y) << 16) | (byte(c.z) << 8) | 0xFFu);
    }
    t->filterLinear = true;
    return t;
}

}  // namespace rl
