// One headless frame of a running mission in the full level: enemies peeking and attacking on their
// timers (orders every 0.5 s), detection of the enemy under the aim, aiming, screen icons, physics.
// With 10 and with 40 enemies. Goals: under 150 us with 10; with 40, under 2.5 times the cost with 10.
#include <benchmark/benchmark.h>

#include "BenchLevel.h"
#include "enemies/Enemy.h"
#include "mission/EnemyZasobnik.h"
#include "mission/Engine.h"
#include "mission/EngineEnemy.h"

namespace {

rl::ObjectTemplate Mission() {
    return rlbench::RoofMission({{"nesmrtelnost", true}}, {{"pocetSpawnu", 10},
                                                           {"jakCastoMenimChovani", 0.5},
                                                           {"dalsiChovaniMin", 1},
                                                           {"dalsiChovaniMax", 2},
                                                           {"jakDlouhoVykukuje", 2},
                                                           {"jakDlouhoTrvaUtok", 4},
                                                           {"jakCastoUbiraZivoty", 1}});
}

void BM_MissionFrame(benchmark::State& state) {
    const int pocet = static_cast<int>(state.range(0));
    const rlbench::QuietStore store;
    auto world = rlbench::WorldWithMission(Mission());
    world->LoadSceneNow("Level");
    world->Step(1.0f / 60.0f);

    // The enemies beyond the mission's ten stand in rows 4 m apart beside the first ones and take orders too.
    auto* engineEnemy = world->FindWithTag("Engine")->GetComponent<rl::EngineEnemy>();
    const auto& templates = world->FindWithTag("Player")->GetComponent<rl::EnemyZasobnik>()->enemies;
    const std::size_t zaklad = engineEnemy->enemy.size();
    for (int i = static_cast<int>(zaklad); i < pocet; ++i) {
        const rl::Enemy* vzor = engineEnemy->enemy[static_cast<std::size_t>(i) % zaklad].Get();
        const glm::vec3 p =
            vzor->transform().position() + glm::vec3(4.0f * static_cast<float>(i / zaklad), 0, 4);
        rl::SceneObject* o = world->Instantiate(templates[0], p);
        engineEnemy->enemy.emplace_back(o->GetComponent<rl::Enemy>());
    }
    // Warm up: orders given, attacks and peeks under way.
    for (int i = 0; i < 300; ++i) world->Step(1.0f / 60.0f);

    for (auto _ : state) world->Step(1.0f / 60.0f);

    state.counters["enemies"] = static_cast<double>(engineEnemy->enemy.size());
    world.reset();
}

BENCHMARK(BM_MissionFrame)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
