#pragma once
// What the main camera's colour grading shows while the view is thermal. The look sets the grading so
// that the daylit world (blue sky, green land) sits low on the palette and warm, near-white things (a
// glowing enemy) at its top; any palette that runs from cold (its left end) to hot fits the look, so a
// second palette only needs its own stops beside the heat palette's.
#include "platform/render/ColorGrading.h"

namespace rl::thermal {

// White-hot: black, deep blue, purple, red, orange, yellow, white (256 x 1, made once).
TexturePtr HeatPalette();

// Sets every field of `grading` to the thermal look with `palette`.
void SetLook(ColorGrading& grading, TexturePtr palette = HeatPalette());

}  // namespace rl::thermal
