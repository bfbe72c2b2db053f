#include "content/GameData.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "foundation/DataFields.h"
#include "mission/Engine.h"
#include "progress/Keys.h"
#include "services/ServicesSetup.h"

namespace rl {
namespace {

using data::Json;

// What the level must hold for a mission to be playable: the forced start position, and spawn points
// for the whole kill order at every position the mission may start from. Returns "" or the message.
std::string CheckMissionAgainstLevel(const MissionEntry& m, const LevelData& level, std::string_view label) {
    std::size_t fewestSpawns = SIZE_MAX;
    for (const auto& p : level.startPositions) fewestSpawns = std::min(fewestSpawns, p.spawns.size());
    const Json& e = m.engine;
    std::size_t spawns = fewestSpawns;
    if (e.value("vynutPozici", false)) {
        const std::string pozice = e.value("vynucenaPozice", std::string());
        const LevelStartPosition* p = level.FindStartPosition(pozice);
        if (!p)
            return MissionError(label, m.name, "Engine.vynucenaPozice",
                                fmt::format("the level has no start position \"{}\"", pozice));
        spawns = p->spawns.size();
    }
    if (e.value("ukolMise", std::string()) == "ZabijPoporade" && e.contains("typEnemyhoPoradi") &&
        e["typEnemyhoPoradi"].size() > spawns)
        return MissionError(label, m.name, "Engine.typEnemyhoPoradi",
                            fmt::format("{} kinds, but a start position it may use has only {} spawn points",
                                        e["typEnemyhoPoradi"].size(), spawns));
    return {};
}

std::string CheckMissionsAgainstLevel(const MissionsData& missions, const LevelData& level,
                                      std::string_view label) {
    for (const auto* list : {&missions.mise, &missions.miseTutorialy})
        for (const MissionEntry& m : *list)
            if (std::string e = CheckMissionAgainstLevel(m, level, label); !e.empty()) return e;
    return {};
}

// The player's file as the player would look for it: the home folder as "~".
std::string ShownPath(const std::filesystem::path& file) {
    std::string path = file.string();
    const char* home = std::getenv("HOME");
    if (home && *home && path.starts_with(std::string(home) + "/"))
        path = "~" + path.substr(std::strlen(home));
    return path;
}

}  // namespace

const MissionEntry* GameData::FindMission(std::string_view name) const {
    for (const auto* list : {&missions.mise, &missions.miseTutorialy, &playerMissions.mise})
        for (const MissionEntry& m : *list)
            if (m.name == name) return &m;
    return nullptr;
}

std::vector<std::string> GameData::MissionNames() const {
    std::vector<std::string> out;
    for (const auto* list : {&missions.mise, &missions.miseTutorialy, &playerMissions.mise})
        for (const MissionEntry& m : *list) out.push_back(m.name);
    return out;
}

GameDataLoad LoadGameData(const std::filesystem::path& folder,
                          const std::optional<std::filesystem::path>& playerMissionsFile) {
    GameDataLoad result;
    auto data = std::make_shared<GameData>();

    MissionsLoad missions = LoadMissions(folder / "missions.json", "data/missions.json");
    if (!missions.ok()) {
        result.error = missions.error;
        return result;
    }
    data->missions = std::move(missions.data);

    LevelLoad level = LoadLevel(folder / "level.json", "data/level.json");
    if (!level.ok()) {
        result.error = level.error;
        return result;
    }
    data->level = std::move(level.data);
    data->layout = std::make_unique<LevelLayout>(data->level);
    if (std::string e = CheckMissionsAgainstLevel(data->missions, data->level, "data/missions.json");
        !e.empty()) {
        result.error = e;
        return result;
    }

    ShopDataLoad shop = LoadShopData(folder);
    if (!shop.ok()) {
        result.error = shop.error;
        return result;
    }
    data->shop = std::move(shop.data);
    for (std::string_view key : {Keys::Zivoty1, Keys::Zivoty2, Keys::Breath, Keys::Thermal}) {
        if (!data->shop.FindItem(key)) {
            result.error = fmt::format(
                "data/shop.json: field \"items\": no item with \"encryptedPrefs\": \"{}\" "
                "(first launch takes its starting value from it)",
                key);
            return result;
        }
    }

    // The services' data is read again where the scenes are built; a fault in it stops the start here.
    services::AchievementsData achievements;
    services::LeaderboardsData leaderboards;
    for (const std::string& e : {services::LoadAchievements(folder / "achievements.json", achievements),
                                 services::LoadLeaderboards(folder / "leaderboards.json", leaderboards)}) {
        if (!e.empty()) {
            result.error = e;
            return result;
        }
    }

    if (playerMissionsFile) {
        PlayerMissions& own = data->playerMissions;
        own.file = ShownPath(*playerMissionsFile);
        const GameData& game = *data;
        PlayerMissionsLoad loaded =
            LoadPlayerMissions(*playerMissionsFile, own.file, [&](const MissionEntry& m) -> std::string {
                if (game.FindMission(m.name))
                    return MissionError(own.file, m.name, "name",
                                        "the game has a mission of this name; give yours another");
                return CheckMissionAgainstLevel(m, game.level, own.file);
            });
        own.mise = std::move(loaded.mise);
        own.refused = std::move(loaded.refused);
    }

    result.data = std::move(data);
    return result;
}

}  // namespace rl
