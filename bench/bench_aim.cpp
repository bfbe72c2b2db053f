// One frame of aiming in the full level with 12 enemies: the straight ray, the bend for drop and wind,
// the shot ray against "Default" and the true-impact marker. Goal: under 15 µs.
#include <benchmark/benchmark.h>

#include "BenchLevel.h"
#include "weapon/Mireni.h"
#include "weapon/Ovladani.h"
#include "weapon/Vitr.h"

namespace {

// Aims over the level from the roof position at a look of `otaceniX`, `otaceniY` degrees.
void Aim(benchmark::State& state, float otaceniX, float otaceniY) {
    const rlbench::QuietStore store;
    {
        auto world = rlbench::WorldWithMission(
            rlbench::RoofMission({}, {{"pocetSpawnu", 12}, {"jakCastoMenimChovani", 0}}));
        world->LoadSceneNow("Level");
        rl::SceneObject* player = world->FindWithTag("Player");
        auto* ovladani = player->GetComponent<rl::Ovladani>();
        ovladani->otaceniX = otaceniX;
        ovladani->otaceniY = otaceniY;
        player->GetComponent<rl::Vitr>()->vyslednyVitr = {1.5f, -0.5f, 0};
        for (int i = 0; i < 30; ++i) world->Step(1.0f / 60.0f);
        auto* mireni = player->GetComponent<rl::Mireni>();
        for (auto _ : state) {
            mireni->Zamer(1.0f / 60.0f);
            benchmark::DoNotOptimize(mireni->zamirenyKonec);
        }
        state.counters["distance"] = mireni->vzdalenostRovneho;
        world.reset();
    }
}

// Straight at the enemies' area.
void BM_AimFrame(benchmark::State& state) {
    Aim(state, 0, 0);
}
// Down at the ground near the position.
void BM_AimFrameDown(benchmark::State& state) {
    Aim(state, -30, -20);
}
// Up into the backdrop.
void BM_AimFrameBackdrop(benchmark::State& state) {
    Aim(state, 40, 10);
}

BENCHMARK(BM_AimFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AimFrameDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AimFrameBackdrop)->Unit(benchmark::kMicrosecond);

}  // namespace
