#include "content/ThermalLook.h"

#include <array>
#include <utility>

namespace rl::thermal {

TexturePtr HeatPalette() {
    static constexpr std::array<ColorGrading::PaletteStop, 7> kStops{{{0.00f, {0.00f, 0.00f, 0.02f}},
                                                                      {0.18f, {0.05f, 0.02f, 0.35f}},
                                                                      {0.38f, {0.40f, 0.05f, 0.55f}},
                                                                      {0.56f, {0.82f, 0.10f, 0.25f}},
                                                                      {0.72f, {1.00f, 0.45f, 0.05f}},
                                                                      {0.88f, {1.00f, 0.85f, 0.20f}},
                                                                      {1.00f, {1.00f, 1.00f, 0.95f}}}};
    static const TexturePtr ramp = ColorGrading::PaletteRamp(kStops, "ThermalPalette");
    return ramp;
}

void SetLook(ColorGrading& grading, TexturePtr palette) {
    grading.lift = glm::vec3(0);
    grading.gamma = glm::vec3(0.45f);  // squares the mid-tones: the daylit world sits low (cool) on the
    grading.gain = glm::vec3(1);       // palette, while near-white (glowing) things stay at the hot end
    grading.contrast = 1;
    grading.saturation = 1;
    grading.tint = glm::vec4(1);
    grading.palette = std::move(palette);
    grading.paletteBlend = 1;
    grading.paletteWeights = glm::vec3(0.875f, 0.4375f, -0.3125f);  // white sums to 1; blue cools
}

}  // namespace rl::thermal
