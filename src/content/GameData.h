#pragma once
// Everything the scenes are built from, read once at start-up from the data folder (data/): the missions
// (missions.json), the level map (level.json), the weapons (weapons.json) and the upgrade-shop items
// (shop.json); the achievements (achievements.json) and leaderboards (leaderboards.json) are checked too.
// Any error stops the start with a message that names the file, the item and the field.
//
// The player's own missions (missions.json in the data folder) are read after them and are forgiving: a
// mission that cannot be played is left out with a message, and a fault of that file never stops the start.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/LevelData.h"
#include "content/LevelLayout.h"
#include "content/Missions.h"
#include "progress/ShopData.h"

namespace rl {

// The player's own missions, added to the normal missions' cards.
struct PlayerMissions {
    std::string file;                  // the file as shown to the player ("~/.local/share/...")
    std::vector<MissionEntry> mise;    // the playable ones, each `vlastni`
    std::vector<std::string> refused;  // a message for each mission left out, or for a fault of the file
};

struct GameData {
    MissionsData missions;
    PlayerMissions playerMissions;
    LevelData level;
    std::unique_ptr<LevelLayout> layout;  // over `level`
    ShopData shop;                        // the weapons and the upgrade-shop items

    const MissionEntry* FindMission(std::string_view name) const;  // normal, tutorial or the player's
    std::vector<std::string> MissionNames() const;  // normal, then tutorial, then the player's missions
};

struct GameDataLoad {
    std::shared_ptr<const GameData> data;  // set when loaded
    std::string error;                     // "" when loaded
    bool ok() const { return error.empty(); }
};

// Reads every data file from `folder` (normally ContentFolder::Path()), then the player's missions from
// `playerMissionsFile` when given (normally DataFolder::Path() / "missions.json"; a file that is not
// there adds nothing).
GameDataLoad LoadGameData(const std::filesystem::path& folder,
                          const std::optional<std::filesystem::path>& playerMissionsFile = std::nullopt);

}  // namespace rl
