#pragma once
// The meshes of the level map, made from its data: terrain, backdrop, buildings, the tower, props and
// trees. Each thing is a set of meshes by finish (plaster, brick, roof tiles, concrete, wood, ...: one
// material each, with its detail picture), plus one mesh of its solid parts that it collides as. Vertex
// colours carry the colours; inner faces of a building are darker, so that its windows read as
// openings even where no shadow falls.
#include <array>
#include <vector>

#include "content/LevelLayout.h"
#include "platform/render/Mesh.h"

namespace rl {

// The surfaces of the map, one material each (see LevelScene).
enum class Finish { Plain, Plaster, Brick, RoofTiles, Concrete, Ground, Wood, Burlap, Metal, Foliage };
inline constexpr int kFinishes = 10;

struct MapPart {
    Finish finish = Finish::Plain;
    MeshPtr mesh;
    bool small = false;  // sills, shutters, chimneys, wheels...: left out when far
    MeshPtr coarse;      // a lighter copy for the distance (sandbags as one block), or nullptr
};

struct MapPiece {
    std::vector<MapPart> parts;
    MeshPtr collider;  // the solid parts in one mesh (small ones left out); nullptr: none
};

// The terrain in square patches (see kTerrainPatchCells), each in the terrain's own frame (origin at the
// map's corner), so that the renderer draws only the patches in view; each patch also in a coarser
// copy (every second sample, with skirts that hide the seams) for the distance, and a coarser one still
// (every fourth) for the far distance.
inline constexpr int kTerrainPatchCells = 25;
struct TerrainMeshes {
    std::vector<MeshPtr> patches, coarse, far;
};
TerrainMeshes MakeTerrainMeshes(const LevelLayout& layout);
// A ring of mountains round the map, its faces towards the centre.
MeshPtr BackdropMesh(const LevelBackdrop& backdrop);
// In the building's own frame (origin on the ground at its centre).
MapPiece BuildingPiece(const LevelBuilding& building);
// In the tower's own frame (origin on the ground under its platform).
MapPiece TowerPiece(const LevelTower& tower);
// In the prop's own frame: length along +X, origin on the ground at its centre.
MapPiece PropPiece(const LevelProp& prop);
// The prop's collision boxes: centre, size and turn (degrees about Y) in its own frame; the first is the
// prop's own, the others go on child objects.
struct PropBox {
    glm::vec3 center{0};
    glm::vec3 size{1};
    float yaw = 0;
};
std::vector<PropBox> PropColliders(const LevelProp& prop);
// A tree of one of a few looks (variant 0 .. kTreeVariants - 1); origin at the foot of its trunk.
inline constexpr int kTreeVariants = 4;
MapPiece TreePiece(int variant);

}  // namespace rl
