#include "platform/render/ColorGrading.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rl {

glm::vec3 ColorGrading::Apply(const glm::vec3& rgb) const {
    glm::vec3 c = glm::max(rgb * gain + lift, glm::vec3(0));
    c = glm::pow(c, 1.0f / glm::max(gamma, glm::vec3(1e-3f)));
    c = (c - 0.5f) * contrast + 0.5f;
    c = glm::mix(glm::vec3(Luma(c)), c, saturation);
    if (palette && palette->width > 0 && palette->height > 0) {
        // Linear sampling across the row, texel centres as the GPU does.
        const float l = std::clamp(glm::dot(glm::clamp(c, 0.0f, 1.0f), paletteWeights), 0.0f, 1.0f);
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

TexturePtr ColorGrading::ThermalPalette() {
    static const TexturePtr ramp = [] {
        struct Stop {
            float at;
            glm::vec3 c;
        };
        const std::array<Stop, 7> stops{{{0.00f, {0.00f, 0.00f, 0.02f}},
                                         {0.18f, {0.05f, 0.02f, 0.35f}},
                                         {0.38f, {0.40f, 0.05f, 0.55f}},
                                         {0.56f, {0.82f, 0.10f, 0.25f}},
                                         {0.72f, {1.00f, 0.45f, 0.05f}},
                                         {0.88f, {1.00f, 0.85f, 0.20f}},
                                         {1.00f, {1.00f, 1.00f, 0.95f}}}};
        auto t = Texture::Solid(256, 1, 0x000000FF, "ThermalPalette");
        for (int x = 0; x < 256; ++x) {
            const float f = static_cast<float>(x) / 255.0f;
            std::size_t i = 0;
            while (i + 2 < stops.size() && f > stops[i + 1].at) ++i;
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

void ColorGrading::SetThermalLook() {
    lift = glm::vec3(0);
    gamma = glm::vec3(0.45f);  // squares the mid-tones: the daylit world sits low (cool) on the palette,
    gain = glm::vec3(1);       // while near-white (glowing) things stay at the hot end
    contrast = 1;
    saturation = 1;
    tint = glm::vec4(1);
    palette = ThermalPalette();
    paletteBlend = 1;
    paletteWeights = glm::vec3(0.875f, 0.4375f, -0.3125f);  // white sums to 1; blue cools
}

}  // namespace rl
