#pragma once
// A colour-grading image effect on a camera: while enabled, everything that camera has drawn is graded
// before the interface goes on top. A palette (a ramp indexed by brightness) recolours the image, as a
// false-colour look does.
//
// Per pixel (colours 0..1): c = max(c * gain + lift, 0) ^ (1 / gamma); c = (c - 0.5) * contrast + 0.5;
// c = mix(luma(c), c, saturation); with a palette, c = mix(c, palette(dot(c, paletteWeights)),
// paletteBlend); c = clamp(c * tint, 0, 1).
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace rl {

class ColorGrading : public Component {
public:
    glm::vec3 lift{0};
    glm::vec3 gamma{1};
    glm::vec3 gain{1};
    float contrast = 1;
    float saturation = 1;
    glm::vec4 tint{1, 1, 1, 1};  // alpha unused
    TexturePtr palette;          // width x 1 ramp indexed by brightness (left = dark); nullptr: none
    float paletteBlend = 1;      // 0..1
    // How much each channel counts towards the palette index (clamped to 0..1); default: luma.
    glm::vec3 paletteWeights{0.299f, 0.587f, 0.114f};

    // What the effect does to one colour; the GPU path does the same.
    glm::vec3 Apply(const glm::vec3& rgb) const;
    static float Luma(const glm::vec3& rgb) { return glm::dot(rgb, glm::vec3(0.299f, 0.587f, 0.114f)); }

    // One colour of a palette ramp, at 0..1 along it (0: the dark end).
    struct PaletteStop {
        float at;
        glm::vec3 color;
    };
    // A 256 x 1 palette, linearly filtered, that runs through the stops (in rising order of `at`, the
    // first at 0 and the last at 1) with straight blends between them.
    static TexturePtr PaletteRamp(std::span<const PaletteStop> stops, std::string name);
};

}  // namespace rl
