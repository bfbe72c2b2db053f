#pragma once
// The pictures of the world, drawn in code: the surface detail that tiles over walls, roofs, ground and
// props (so that distance and scale read), and the enemies' muzzle flashes. Each is made on its first
// use and shared from then on; every surface tiles seamlessly and has mipmaps.
//
// Surfaces are greys around 0.85 (the mesh's vertex colour gives the hue: a plaster wall is its
// building's colour) except brick, whose red bricks and pale mortar are in the picture itself. The
// tile's size in metres is what a material's detailScale divides by.
#include "platform/render/Texture.h"

namespace rl::world {

enum class Surface {
    Plaster,    // 2 m: soft blotches, fine grain, a few hairline cracks
    Brick,      // 1 m: 4 bricks by 8 courses, running bond, pale mortar (coloured)
    RoofTiles,  // 1 m: 4 rows of overlapping pantiles, each tile lighter at its top
    Concrete,   // 2 m: fine speckle, slab seams every metre
    Ground,     // 4 m: grass and soil, clumps and blades
    Wood,       // 1 m: five planks with grain and dark joints
    Burlap,     // 0.5 m: the weave of a sandbag
    Metal,      // 2 m: painted metal, faint streaks
};

// The tile's side in metres.
float TileMetres(Surface s);
TexturePtr SurfaceTexture(Surface s);

// Fair-weather clouds for the sky: white, their alpha the cover (about a third of the sky), tiling.
TexturePtr Clouds();

// The muzzle flash: a white-hot core with orange rays, transparent round it (for an additive
// material); `variant` 0..3 are four shapes, the last one a dim flicker.
inline constexpr int kMuzzleFlashVariants = 4;
TexturePtr MuzzleFlash(int variant);

}  // namespace rl::world
