#pragma once
// The level scene "Level": the map (terrain, backdrop, buildings, tower, props, trees, the play-area
// trigger), the player object with its camera, the HUD, the start positions (made on the first frame)
// and EngineInit, which has the mission manager copy the current mission in.
#include <memory>
#include <vector>

#include "content/LevelMeshes.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace rl {

class World;
struct GameData;

// Meshes and templates made once from the data and shared by every opening of the level.
struct LevelAssets {
    TerrainMeshes terrain;
    MeshPtr backdrop;
    std::vector<MapPiece> buildings, towers, props, trees;
    std::vector<ObjectTemplate> soldiers;
    std::array<MaterialPtr, kFinishes> materials;  // by Finish

    static std::shared_ptr<LevelAssets> Make(const GameData& data);
    // The assets of this data, made on the first call and kept for later ones (the level is opened
    // many times in a run; so are the data's levels in tests).
    static std::shared_ptr<const LevelAssets> For(const std::shared_ptr<const GameData>& data);
};

void BuildLevelScene(World& world, const std::shared_ptr<const GameData>& data, const LevelAssets& assets);

}  // namespace rl
