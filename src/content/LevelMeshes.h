#pragma once
// The meshes of the level map, made from its data: terrain, backdrop, buildings, the tower, props and
// trees. Vertex colours carry the colours; one mesh per building (walls with window openings, floor and
// roof slabs, parapet or gable roof) so that it draws and collides as one piece.
#include "content/LevelLayout.h"
#include "platform/render/Mesh.h"

namespace rl {

// The terrain in square patches (see kTerrainPatchCells), each in the terrain's own frame (origin at the
// map's corner), so that the renderer draws only the patches in view.
inline constexpr int kTerrainPatchCells = 25;
std::vector<MeshPtr> TerrainMeshes(const LevelLayout& layout);
// A ring of mountains round the map, its faces towards the centre.
MeshPtr BackdropMesh(const LevelBackdrop& backdrop);
// In the building's own frame (origin on the ground at its centre).
MeshPtr BuildingMesh(const LevelBuilding& building);
// In the tower's own frame (origin on the ground under its platform).
MeshPtr TowerMesh(const LevelTower& tower);
// In the prop's own frame: length along +X, origin on the ground at its centre.
MeshPtr PropMesh(const LevelProp& prop);
// The prop's collision box: centre and size in its own frame.
struct PropBox {
    glm::vec3 center{0};
    glm::vec3 size{1};
};
PropBox PropCollider(const LevelProp& prop);
// A tree of one of a few looks (variant 0..2); origin at the foot of its trunk.
MeshPtr TreeMesh(int variant);

}  // namespace rl
