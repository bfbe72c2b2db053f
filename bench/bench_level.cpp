// Level set-up: building the "Level" scene from the data, copying a mission in and creating its 12
// enemies (the first frame of the level). Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/FirstLaunch.h"
#include "content/GameData.h"
#include "content/LevelScene.h"
#include "content/Scenes.h"
#include "foundation/AudioMaster.h"
#include "mission/EngineEnemy.h"
#include "mission/IngameUI.h"
#include "mission/MissionManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "progress/PrvniSpusteni.h"

namespace {

std::shared_ptr<const rl::GameData> Data() {
    static const std::shared_ptr<const rl::GameData> data = [] {
        rl::GameDataLoad load = rl::LoadGameData(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data");
        if (!load.ok()) std::fprintf(stderr, "%s\n", load.error.c_str());
        return load.data;
    }();
    return data;
}

// A mission of 12 enemies at the start position that has 12 spawn points.
rl::ObjectTemplate TwelveEnemies() {
    rl::MissionEntry m;
    m.name = "Bench";
    m.engine = {
        {"ukolMise", "ZabijVsechny"}, {"vynutPozici", true}, {"vynucenaPozice", "StartPozice Strecha"},
        {"rewardNormal", 0},          {"rewardGold", 0},     {"rewardVrtulnik", 0}};
    m.engineEnemy = {{"pocetSpawnu", 12}, {"jakCastoMenimChovani", 5}};
    m.engineZabijeniVrade = nlohmann::json::object();
    return rl::MissionTemplate(m);
}

void OpenLevel(benchmark::State& state, bool assetsReady) {
    rl::Log::SetCapture([](const rl::LogLine&) {});
    rl::PreferenceStore::OpenInMemory();
    const auto data = Data();
    const rl::ObjectTemplate mission = TwelveEnemies();
    std::size_t enemies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rl::MissionManager::ResetRegistrationForTests();
        rl::IngameUI::ResetRegistrationForTests();
        rl::AudioMaster::ResetRegistrationForTests();
        auto world = std::make_unique<rl::World>();
        rl::RegisterScenes(*world, data);
        world->LoadSceneNow("Init");
        rl::MakePrvniSpusteni(*data)->Proved();
        rl::MissionManager::Instance()->miseAktualni = mission;
        state.ResumeTiming();

        // The first opening in a run also makes the meshes and templates (kept for later openings).
        if (!assetsReady) benchmark::DoNotOptimize(rl::LevelAssets::Make(*data));
        world->LoadSceneNow("Level");
        world->Step(1.0f / 60.0f);

        state.PauseTiming();
        enemies = world->FindWithTag("Engine")->GetComponent<rl::EngineEnemy>()->enemy.size();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["enemies"] = static_cast<double>(enemies);
    rl::PreferenceStore::Close();
    rl::Log::ClearCapture();
}

// The level as it opens in play: its meshes made already by an earlier opening.
void BM_LevelSetUp(benchmark::State& state) {
    OpenLevel(state, true);
}
// The first opening in a run, meshes and enemy templates included.
void BM_LevelSetUpFirstOpening(benchmark::State& state) {
    OpenLevel(state, false);
}

BENCHMARK(BM_LevelSetUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSetUpFirstOpening)->Unit(benchmark::kMillisecond);

}  // namespace
