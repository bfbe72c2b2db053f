/*
 * Loads the data files one after another into a single GameData and stops at the first error.
 * Checks that need two files run once both are loaded, so missions are held against the level
 * before the shop is read. The result receives its data only at the very end; after a failure it
 * carries just the error.
 */
#include "content/GameData.h"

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

// Mission data that the level must be able to play.
std::string CheckMissionsAgainstLevel(const MissionsData& missions, const LevelData& level,
                                      std::string_view label) {
    // A mission that forces no position is held against the smallest one. With no start positions
    // this stays at SIZE_MAX, so the count check below passes.
    std::size_t fewestSpawns = SIZE_MAX;
    for (const auto& p : level.startPositions) fewestSpawns = std::min(fewestSpawns, p.spawns.size());
    for (const auto* list : {&missions.mise, &missions.miseTutorialy}) {
        for (const MissionEntry& m : *list) {
            const Json& e = m.engine;
            std::size_t spawns = fewestSpawns;
            // A forced position counts with its own spawn points only. With positions of 3 and 5
            // points, a list of 4 kinds fails unforced but passes when forced to the larger one.
            if (e.value("vynutPozici", false)) {
                const std::string pozice = e.value("vynucenaPozice", std::string());
                const LevelStartPosition* p = level.FindStartPosition(pozice);
                if (!p)
                    return fmt::format(
                        "{}: mission \"{}\": field \"Engine.vynucenaPozice\": the level has no start "
                        "position \"{}\"",
                        label, m.name, pozice);
                spawns = p->spawns.size();
            }
            // Only this task type has its list checked; as many kinds as spawn points is still
            // allowed.
            if (e.value("ukolMise", std::string()) == "ZabijPoporade" && e.contains("typEnemyhoPoradi") &&
                e["typEnemyhoPoradi"].size() > spawns)
                return fmt::format(
                    "{}: mission \"{}\": field \"Engine.typEnemyhoPoradi\": {} kinds, but a start "
                    "position it may use has only {} spawn points",
                    label, m.name, e["typEnemyhoPoradi"].size(), spawns);
        }
    }
    return {};
}

}  // namespace

// Normal missions are searched first, so one hides a tutorial of the same name. The pointer leads
// into this object's own lists and is valid only while they live unchanged.
const MissionEntry* GameData::FindMission(std::string_view name) const {
    for (const auto* list : {&missions.mise, &missions.miseTutorialy})
        for (const MissionEntry& m : *list)
            if (m.name == name) return &m;
    return nullptr;
}

std::vector<std::string> GameData::MissionNames() const {
    std::vector<std::string> out;
    for (const auto* list : {&missions.mise, &missions.miseTutorialy})
        for (const MissionEntry& m : *list) out.push_back(m.name);
    return out;
}

GameDataLoad LoadGameData(const std::filesystem::path& folder) {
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
    // Built only after the level has reached its final place, since it works over that object. The
    // GameData stays put on the heap: the move at the end hands over the pointer, not the
    // contents.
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
    // The same four keys that MakePrvniSpusteni looks up; without this check a missing item would
    // become a null field there.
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
    // Both are locals, dropped on return; just the errors matter.
    services::LeaderboardsData leaderboards;
    // Both loaders run before the loop body starts, as the list is built first; if both fail, the
    // achievements' error is the one reported.
    for (const std::string& e : {services::LoadAchievements(folder / "achievements.json", achievements),
                                 services::LoadLeaderboards(folder / "leaderboards.json", leaderboards)}) {
        if (!e.empty()) {
            result.error = e;
            return result;
        }
    }

    result.data = std::move(data);
    return result;
}

}  // namespace rl
