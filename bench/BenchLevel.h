#pragma once
// What the benchmarks of the real level share: the designer data, a bench mission from the roof start
// position, a quiet log over an in-memory store, and a world that has opened "Init", written the first
// launch and made a mission current (the level itself not opened yet).
#include <cstdio>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "content/FirstLaunch.h"
#include "content/GameData.h"
#include "content/Missions.h"
#include "content/Scenes.h"
#include "foundation/AudioMaster.h"
#include "mission/IngameUI.h"
#include "mission/MissionManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "progress/PrvniSpusteni.h"
#include "support/Singletons.h"

namespace rlbench {

inline std::shared_ptr<const rl::GameData> Data() {
    static const std::shared_ptr<const rl::GameData> data = [] {
        rl::GameDataLoad load = rl::LoadGameData(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data");
        if (!load.ok()) std::fprintf(stderr, "%s\n", load.error.c_str());
        return load.data;
    }();
    return data;
}

// "Bench": kill all, from the roof, no rewards; `engine` (an object, or {}) adds to those fields,
// `engineEnemy` gives the enemies' fields.
inline rl::ObjectTemplate RoofMission(const nlohmann::json& engine, const nlohmann::json& engineEnemy) {
    rl::MissionEntry m;
    m.name = "Bench";
    m.engine = {
        {"ukolMise", "ZabijVsechny"}, {"vynutPozici", true}, {"vynucenaPozice", "StartPozice Strecha"},
        {"rewardNormal", 0},          {"rewardGold", 0},     {"rewardVrtulnik", 0}};
    if (engine.is_object()) m.engine.update(engine);
    m.engineEnemy = engineEnemy;
    m.engineZabijeniVrade = nlohmann::json::object();
    return rl::MissionTemplate(m);
}

// A quiet log and a store in memory, for the length of a benchmark.
struct QuietStore {
    QuietStore() {
        rl::Log::SetCapture([](const rl::LogLine&) {});
        rl::PreferenceStore::OpenInMemory();
    }
    ~QuietStore() {
        rl::PreferenceStore::Close();
        rl::Log::ClearCapture();
    }
    QuietStore(const QuietStore&) = delete;
    QuietStore& operator=(const QuietStore&) = delete;
};

// A new world at "Init", with the first launch written and `mission` current.
inline std::unique_ptr<rl::World> WorldWithMission(const rl::ObjectTemplate& mission) {
    rltest::ResetSingletons();
    auto world = std::make_unique<rl::World>();
    rl::RegisterScenes(*world, Data());
    world->LoadSceneNow("Init");
    rl::MakePrvniSpusteni(*Data())->Proved();
    rl::MissionManager::Instance()->miseAktualni = mission;
    return world;
}

}  // namespace rlbench
