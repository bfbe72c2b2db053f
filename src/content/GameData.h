#pragma once
// Everything the scenes are built from, read once at start-up from the data folder (data/): the missions
// (missions.json), the level map (level.json), the weapons (weapons.json) and the upgrade-shop items
// (shop.json); the achievements (achievements.json) and leaderboards (leaderboards.json) are checked too.
// Any error stops the start with a message that names the file, the item and the field.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/LevelData.h"
#include "content/LevelLayout.h"
#include "content/Missions.h"
#include "progress/ShopData.h"

namespace rl {

struct GameData {
    MissionsData missions;
    LevelData level;
    std::unique_ptr<LevelLayout> layout;  // over `level`
    ShopData shop;                        // the weapons and the upgrade-shop items

    const MissionEntry* FindMission(std::string_view name) const;  // normal or tutorial
    std::vector<std::string> MissionNames() const;                 // normal, then tutorial missions
};

struct GameDataLoad {
    std::shared_ptr<const GameData> data;  // set when loaded
    std::string error;                     // "" when loaded
    bool ok() const { return error.empty(); }
};

// Reads every data file from `folder` (normally ContentFolder::Path()).
GameDataLoad LoadGameData(const std::filesystem::path& folder);

}  // namespace rl
