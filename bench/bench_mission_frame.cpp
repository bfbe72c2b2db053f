// One headless frame of a running mission in the full level: enemies peeking and attacking on their
// timers (orders every 0.5 s), detection of the enemy under the aim, aiming, screen icons, physics.
// With 10 and with 40 enemies; every frame is timed on its own. Goals: with 10, a median of 40 us and
// a 99th percentile within twice the median; with 40, a median within 1.5 times the median with 10
// (run the two together for that figure).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "BenchGoal.h"
#include "BenchLevel.h"
#include "enemies/Enemy.h"
#include "mission/EnemyZasobnik.h"
#include "mission/Engine.h"
#include "mission/EngineEnemy.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr double kMedianGoalUs = 40;
constexpr double kP99GoalTimesMedian = 2;
constexpr double kFortyGoalTimesTen = 1.5;

rl::ObjectTemplate Mission() {
    return rlbench::RoofMission({{"nesmrtelnost", true}}, {{"pocetSpawnu", 10},
                                                           {"jakCastoMenimChovani", 0.5},
                                                           {"dalsiChovaniMin", 1},
                                                           {"dalsiChovaniMax", 2},
                                                           {"jakDlouhoVykukuje", 2},
                                                           {"jakDlouhoTrvaUtok", 4},
                                                           {"jakCastoUbiraZivoty", 1}});
}

std::map<int, double>& MedianByEnemies() {
    static std::map<int, double> m;
    return m;
}

void BM_MissionFrame(benchmark::State& state) {
    const int pocet = static_cast<int>(state.range(0));
    const rlbench::QuietStore store;
    auto world = rlbench::WorldWithMission(Mission());
    rl::Random::Seed(0x5EEDu);  // every run plays the same frames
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

    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    // RIDGELINE_FRAME_LOG=file writes file.<enemies>, a line a frame: its number, its time in us, the
    // physics steps in it, the objects and pending timers after it, and whether objects came or went.
    // Runs are alike frame for frame, so the slow frames of several runs can be told from noise.
    std::FILE* frameLog = nullptr;
    if (const char* path = std::getenv("RIDGELINE_FRAME_LOG"))
        frameLog = std::fopen((std::string(path) + "." + std::to_string(pocet)).c_str(), "w");
    auto& physics = world->System<rl::PhysicsWorld>();
    for (auto _ : state) {
        const auto steps = physics.stepCount();
        const auto structure = world->structureVersion();
        const auto t0 = std::chrono::steady_clock::now();
        world->Step(1.0f / 60.0f);
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(t);
        us.push_back(t * 1e6);
        if (frameLog)
            std::fprintf(frameLog, "%lld %.2f %lld %zu %zu %llu\n",
                         static_cast<long long>(world->frameCount()), t * 1e6,
                         static_cast<long long>(physics.stepCount() - steps), world->objectCount(),
                         world->pendingTimerCount(),
                         static_cast<unsigned long long>(world->structureVersion() - structure));
    }
    if (frameLog) std::fclose(frameLog);

    const double median = rlbench::Median(us), p99 = rlbench::Percentile(us, 0.99);
    MedianByEnemies()[pocet] = median;
    state.counters["enemies"] = static_cast<double>(engineEnemy->enemy.size());
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    std::string label = rlbench::GoalLabel("median", median, kMedianGoalUs, "us") + "; " +
                        rlbench::GoalLabel("p99/median", p99 / median, kP99GoalTimesMedian, "x");
    if (pocet != 10) {
        label = rlbench::GoalLabel("p99/median", p99 / median, kP99GoalTimesMedian, "x");
        if (const auto ten = MedianByEnemies().find(10); ten != MedianByEnemies().end()) {
            state.counters["vs_10"] = median / ten->second;
            label += "; " + rlbench::GoalLabel("median/median with 10", median / ten->second,
                                               kFortyGoalTimesTen, "x");
        }
    }
    state.SetLabel(label);
    world.reset();
}

BENCHMARK(BM_MissionFrame)->Arg(10)->Arg(40)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
