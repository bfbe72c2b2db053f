#pragma once
// Where things stand on the level map: the terrain's heights, the measures of the buildings (floors,
// walls, windows, roofs), the places of the start positions and of their spawn points. Pure geometry
// from the level data; the scene builder and the tests share it.
//
// A building's own frame: origin on the ground at its centre, +X along its width, +Z along its depth,
// turned by its yaw. Walls: 0 faces +Z, 1 +X, 2 -Z, 3 -X.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "content/LevelData.h"

namespace rl {

struct SpawnPlacement {
    glm::vec3 position{0};  // world; above the floor it snaps to
    float yaw = 0;          // degrees: the soldier faces his start position
    Enemy::Postoj postoj = Enemy::Postoj::Stojici;
    Enemy::Strana strana = Enemy::Strana::Leva;
};

class LevelLayout {
public:
    static constexpr float kFloorHeight = 3.0f;  // m from floor to floor
    static constexpr float kSlab = 0.25f;        // floor and roof slab thickness
    static constexpr float kWall = 0.3f;         // wall thickness
    static constexpr float kFoundation = 1.0f;   // walls reach this far below the ground
    static constexpr float kParapet = 0.9f;      // above a flat roof
    static constexpr float kWindowWidth = 1.2f;
    static constexpr float kSill = 1.0f;       // above the floor
    static constexpr float kWindowTop = 2.2f;  // above the floor
    static constexpr float kWindowSpacing = 3.0f;
    static constexpr float kSpawnLift = 0.5f;  // a spawn point is placed this far above its floor

    explicit LevelLayout(const LevelData& level);

    const LevelData& level() const { return *level_; }

    // ---- terrain: heights sampled on the grid; between samples interpolated as the height field is
    int samples() const { return level_->terrain.samples; }
    const std::vector<float>& heights() const { return heights_; }  // row by row along z, from the corner
    glm::vec2 corner() const;                                       // [x, z] of sample (0, 0)
    float TerrainHeight(glm::vec2 xz) const;

    // ---- buildings
    float GroundOf(const LevelBuilding& b) const;  // world height of the building's origin
    static glm::vec3 WallNormal(int wall);         // local, outward
    static glm::vec3 WallRight(int wall);          // local: to the right of one who faces the wall
    static float WallLength(const LevelBuilding& b, int wall);
    static float WallOffset(const LevelBuilding& b, int wall);  // from the centre to the wall's outer face
    static int WindowCount(float wallLength);
    static float WindowAlong(float wallLength, int slot);  // along WallRight from the wall's middle
    static float FloorLevel(int floor) { return static_cast<float>(floor) * kFloorHeight + kSlab; }
    static float RoofTop(const LevelBuilding& b) { return FloorLevel(b.floors); }
    glm::mat4 BuildingToWorld(const LevelBuilding& b) const;
    // The wall whose face looks most towards a world point.
    int WallFacing(const LevelBuilding& b, glm::vec3 worldPoint) const;

    // ---- towers
    float PlatformTop(const LevelTower& t) const;

    // ---- start positions and spawn points
    glm::vec3 StandPoint(const LevelStartPosition& p) const;
    SpawnPlacement PlaceSpawn(const LevelSpawn& s, glm::vec3 standPoint) const;
    // Half the extent of a prop across its length, and half its length (metres).
    static glm::vec2 PropHalfSize(const LevelProp& p);

private:
    const LevelData* level_;
    std::vector<float> heights_;
};

}  // namespace rl
