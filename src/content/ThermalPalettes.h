#pragma once
// The thermal look's second palette, for players with a red-green colour-vision deficiency (the common
// protan and deutan kinds). Indexed as the heat palette is (left cold, right hot), it keeps the whole
// daylit world, which the look puts in the lower seven tenths, in dark to pale blues and greys, and turns
// steeply to amber and yellow at the hot end where the glowing soldiers lie: a blue-yellow and dark-light
// contrast, which those deficiencies leave intact (the heat palette's red and orange world beside its
// yellow soldiers is what they lose).
#include "platform/render/Texture.h"

namespace rl::thermal {

// 256 x 1, made once.
TexturePtr ColourBlindPalette();

}  // namespace rl::thermal
