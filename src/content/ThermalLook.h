#pragma once
// What the main camera's colour grading shows while the view is thermal. The look sets the grading so
// that the daylit world (blue sky, green land) sits low on the palette and warm, near-white things (a
// glowing enemy) at its top; any palette that runs from cold (its left end) to hot fits the look, so a
// second palette only needs its own stops beside the heat palette's.
#include "platform/render/ColorGrading.h"

namespace rl::thermal {

// White-hot: black, deep blue, purple, red, orange, yellow, white (256 x 1, made once).
TexturePtr HeatPalette();

// For players with a red-green colour-vision deficiency (the common protan and deutan kinds): the world,
// which the look puts in the lower seven tenths, in dark to pale blues and greys, turning steeply to amber
// and yellow at the hot end where the glowing soldiers lie. Blue against yellow and dark against light
// survive those deficiencies; the heat palette's red and orange beside its yellow do not (256 x 1, made
// once).
TexturePtr ColourBlindPalette();

// Sets every field of `grading` to the thermal look with `palette`.
void SetLook(ColorGrading& grading, TexturePtr palette = HeatPalette());

}  // namespace rl::thermal
