#pragma once
// The level scene "Level": the map (terrain, backdrop, buildings, tower, props, trees, the play-area
// trigger), the player object with its camera, the HUD, the start positions (made on the first frame)
// and EngineInit, which has the mission manager copy the current mission in.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "content/LevelMeshes.h"
#include "platform/core/Component.h"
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
    std::vector<MeshPtr> soldierBodies;            // the meshes the soldiers draw
    std::array<MaterialPtr, kFinishes> materials;  // by Finish

    static std::shared_ptr<LevelAssets> Make(const GameData& data);
    // The assets of this data, made on the first call and kept for later ones (the level is opened
    // many times in a run; so are the data's levels in tests).
    static std::shared_ptr<const LevelAssets> For(const std::shared_ptr<const GameData>& data);
    // Starts making the map's meshes of this data on a worker thread (plain meshes, nothing else); the
    // making of the assets takes them over, waiting for them if they are not done.
    static void MakeMeshesAhead(const std::shared_ptr<const GameData>& data);
    static void WaitForMeshesAhead();
};

// Makes what the level's first opening would otherwise make in its first two frames, a piece a frame
// while the menu waits for the player: the level's assets (LevelAssets::For), the collision meshes'
// trees, the level's sounds and HUD pictures, the sky; in a window, the renderer then makes the GPU
// copies of the map's meshes and of those pictures over the next menu frames (UploadAhead). A level
// opened before it is done makes the rest itself. Nothing it makes changes what the level is.
class LevelPrep : public Component {
public:
    std::shared_ptr<const GameData> data;
    static constexpr int kFramesLeftAlone = 10;  // the menu's first frames, before it begins

    void OnUpdate() override;
    bool done() const { return done_; }

private:
    void Plan();
    int frames_ = 0;
    std::vector<std::function<void()>> jobs_;
    std::size_t next_ = 0;
    bool done_ = false;
};

void BuildLevelScene(World& world, const std::shared_ptr<const GameData>& data, const LevelAssets& assets);

}  // namespace rl
