#pragma once
// The level map, from data/level.json: the terrain (a height field made of hills and flattened areas),
// the far backdrop, the buildings, towers, props and trees, the start positions with their spawn
// points, and the player's settings. Positions on the map are [x, z] in metres from the map's centre;
// heights come from the terrain, a roof or a tower.
//
// A spawn point names its cover, and the level works out where it stands and which way it faces (the
// soldier faces his start position):
//   {"window": "D03", "floor": 1, "slot": 0}  inside the building behind window `slot` (from the left as
//                                             seen from the start position) of the wall that faces the
//                                             start position, on that floor (0 = ground floor)
//   {"roof": "D09", "along": -0.4}            on a flat roof behind the parapet that faces the start
//                                             position, `along` -1..1 from its left end to its right
//   {"corner": "D15", "strana": "Leva"}       behind a corner of the wall that faces the start position,
//                                             leaning out to the given side (ZaRohem)
//   {"cover": "Pytle01"}                      behind a prop, away from the start position; for ZaRohem at
//                                             the prop's end on the given side
//   {"ground": [x, z]}                        on open ground
// with "postoj" (Stojici unless given; a corner is always ZaRohem) and "strana" (Leva unless given).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "enemies/Enemy.h"

namespace rl {

struct LevelHill {
    glm::vec2 center{0};
    float radius = 50;
    float height = 10;
};

struct LevelFlat {
    glm::vec2 center{0};
    float radius = 50;  // flat inside
    float blend = 20;   // metres over which the terrain returns to its own height
    float height = 0;   // the height of the flat area
};

struct LevelTerrain {
    float size = 600;      // metres per side, centred on the map's centre
    int samples = 151;     // height samples per side
    float baseHeight = 0;  // metres
    float roughness = 0;   // metres of gentle undulation
    std::vector<LevelHill> hills;
    std::vector<LevelFlat> flats;
};

struct LevelBackdrop {
    float radius = 290;  // metres from the centre
    int segments = 64;
    float minHeight = 30, maxHeight = 90;
    unsigned seed = 1;
};

struct LevelBuilding {
    std::string name;
    glm::vec2 position{0};
    float yaw = 0;  // degrees
    float width = 10, depth = 8;
    int floors = 1;
    bool flatRoof = true;  // "flat" or "gable"
    bool brick = false;    // "walls": "brick" (bare brick) or "plaster" (the default)
    glm::vec4 color{0.8f, 0.75f, 0.65f, 1};
};

struct LevelTower {
    std::string name;
    glm::vec2 position{0};
    float yaw = 0;      // degrees; a face of the tower looks along its forward axis
    float height = 12;  // of the platform's floor above the ground
};

enum class PropKind { Wall, Sandbags, Crates, Truck, Jeep };

struct LevelProp {
    std::string name;
    PropKind kind = PropKind::Crates;
    glm::vec2 position{0};
    float yaw = 0;
    float length = 4;  // walls, sandbags: metres; crates: how many
};

struct LevelTrees {
    int count = 0;
    unsigned seed = 1;
    float minRadius = 100, maxRadius = 270;
    float keepOut = 12;  // metres kept free around buildings, props and start positions
};

enum class SpawnAt { Window, Roof, Corner, Cover, Ground };

struct LevelSpawn {
    SpawnAt at = SpawnAt::Ground;
    std::string target;  // building or prop name
    int floor = 0;
    int slot = 0;
    float along = 0;
    glm::vec2 ground{0};
    Enemy::Postoj postoj = Enemy::Postoj::Stojici;
    Enemy::Strana strana = Enemy::Strana::Leva;
};

struct LevelStartPosition {
    std::string name;
    std::string standRoof;                 // the building whose roof it is on, or
    std::string standTower;                // the tower whose platform it is on, or
    std::optional<glm::vec2> standGround;  // a place on the ground
    glm::vec3 endPozice{0};                // the point the player faces
    std::vector<LevelSpawn> spawns;
};

struct LevelPlayer {
    float eyeHeight = 1.5f;
    int bodyHead = 0, bodyLimb = 0, bodyBody = 0;
};

struct LevelData {
    LevelTerrain terrain;
    LevelBackdrop backdrop;
    std::vector<LevelBuilding> buildings;
    std::vector<LevelTower> towers;
    std::vector<LevelProp> props;
    LevelTrees trees;
    std::vector<LevelStartPosition> startPositions;
    LevelPlayer player;

    const LevelBuilding* FindBuilding(std::string_view name) const;
    const LevelTower* FindTower(std::string_view name) const;
    const LevelProp* FindProp(std::string_view name) const;
    const LevelStartPosition* FindStartPosition(std::string_view name) const;
};

struct LevelLoad {
    LevelData data;
    std::string error;  // "" when loaded
    bool ok() const { return error.empty(); }
};

// Reads and validates a level file; `label` names the file in messages.
LevelLoad LoadLevel(const std::filesystem::path& file, std::string_view label);
LevelLoad ParseLevel(std::string_view text, std::string_view label);

}  // namespace rl
