// Level set-up: building the "Level" scene from the data, copying a mission in and creating its 12
// enemies (the first frame of the level). Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include "BenchLevel.h"
#include "content/LevelScene.h"
#include "mission/EngineEnemy.h"

namespace {

// A mission of 12 enemies at the start position that has 12 spawn points.
rl::ObjectTemplate TwelveEnemies() {
    return rlbench::RoofMission({}, {{"pocetSpawnu", 12}, {"jakCastoMenimChovani", 5}});
}

void OpenLevel(benchmark::State& state, bool assetsReady) {
    const rlbench::QuietStore store;
    const auto data = rlbench::Data();
    const rl::ObjectTemplate mission = TwelveEnemies();
    std::size_t enemies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = rlbench::WorldWithMission(mission);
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
