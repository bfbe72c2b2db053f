// One headless frame of a running mission in the full level: enemies peeking and attacking on their
// timers (orders every 0.5 s), detection of the enemy under the aim, aiming, screen icons, physics.
// With 10 and with 40 enemies. Goals: with 10, a median of 40 us and a 99th percentile within twice the
// median; with 40, a median within 1.5 times the median with 10 (run the two together for that figure).
//
// A frame of 20 us is shorter than the interruptions of a shared machine: here a fixed loop of that
// length, timed the same way, has a 99th percentile of 1.1 to 2.8 times its median, and a processor can
// run a third slower than another, or than itself a minute before. So the process holds to the processor
// it started on, the mission is played ten times with each count, in turn (10, 40, 10, 40, ...), each
// play in a fresh world from the same seed, and every frame's time is the fastest of its ten plays: the
// frames are the same in each play (the bench checks it, frame by frame, and fails if they are not), so
// what is left is the frame's own cost. The figures of a single play stand beside it, and so does the
// fixed loop's, for the machine.
#include <benchmark/benchmark.h>
#ifdef __linux__
#include <sched.h>
#endif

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

constexpr int kPlays = 10;
constexpr int kFrames = 9000;  // per play: 300 rounds of orders
constexpr int kCounts[] = {10, 40};

// What a frame did, to tell that the plays are alike: physics steps, objects and pending timers after
// it, and whether objects came or went.
struct FrameState {
    std::int64_t steps;
    std::size_t objects, timers;
    std::uint64_t structure;
    bool operator==(const FrameState&) const = default;
};

struct Play {
    std::vector<double> us;
    std::vector<FrameState> states;
    std::int64_t firstFrame = 0;
};

Play PlayMission(int pocet) {
    auto world = rlbench::WorldWithMission(Mission());
    rl::Random::Seed(0x5EEDu);  // every play has the same frames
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

    Play play;
    play.us.reserve(kFrames);
    play.states.reserve(kFrames);
    play.firstFrame = world->frameCount() + 1;
    auto& physics = world->System<rl::PhysicsWorld>();
    for (int f = 0; f < kFrames; ++f) {
        const auto steps = physics.stepCount();
        const auto structure = world->structureVersion();
        const auto t0 = std::chrono::steady_clock::now();
        world->Step(1.0f / 60.0f);
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        play.us.push_back(t * 1e6);
        play.states.push_back({physics.stepCount() - steps, world->objectCount(), world->pendingTimerCount(),
                               world->structureVersion() - structure});
    }
    return play;
}

// The 99th percentile over the median of a fixed loop as long as `us`, timed as the frames are: what
// this machine adds to any piece of work of that length.
double MachineP99(double us) {
    volatile float x = 1;
    auto loop = [&](int n) {
        for (int i = 0; i < n; ++i) x = x * 1.0000001f + 1e-7f;
    };
    int n = 1000;
    for (;;) {  // as many turns as take `us`
        const auto t0 = std::chrono::steady_clock::now();
        loop(n);
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e6;
        if (t >= us || n > (1 << 28)) {
            n = std::max(1, static_cast<int>(n * us / std::max(t, 1e-3)));
            break;
        }
        n *= 2;
    }
    std::vector<double> times;
    times.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        loop(n);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e6);
    }
    return rlbench::Percentile(times, 0.99) / rlbench::Median(times);
}

// The plays of both counts, made at the first call in turn (10, 40, 10, 40, ...) on the processor the
// process started on: the two counts are timed on the same processor in the same minutes, for the machine
// gives processors of different speed and changes them over time.
const std::vector<Play>& PlaysOf(int pocet) {
    static std::map<int, std::vector<Play>> plays;
    if (plays.empty()) {
#ifdef __linux__
        if (const int cpu = sched_getcpu(); cpu >= 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
        }
#endif
        const rlbench::QuietStore store;
        for (int i = 0; i < kPlays; ++i)
            for (int n : kCounts) plays[n].push_back(PlayMission(n));
    }
    return plays[pocet];
}

// Each frame's fastest time over the plays; empty, with `error` said, when the plays went apart.
std::vector<double> Fastest(const std::vector<Play>& plays, std::string& error) {
    std::vector<double> fastest = plays.front().us;
    for (const Play& p : plays)
        for (std::size_t f = 0; f < fastest.size(); ++f) {
            if (p.firstFrame != plays.front().firstFrame || !(p.states[f] == plays.front().states[f])) {
                error = "the plays went apart at frame " +
                        std::to_string(plays.front().firstFrame + static_cast<std::int64_t>(f)) +
                        ": their frames cannot be compared";
                return {};
            }
            fastest[f] = std::min(fastest[f], p.us[f]);
        }
    return fastest;
}

// RIDGELINE_FRAME_LOG=file writes file.<enemies>, a line a frame: its number, its fastest time in us, the
// physics steps in it, the objects and pending timers after it, whether objects came or went, then its
// time in each play.
void WriteFrameLog(int pocet, const std::vector<Play>& plays, const std::vector<double>& fastest) {
    const char* path = std::getenv("RIDGELINE_FRAME_LOG");
    if (!path) return;
    std::FILE* log = std::fopen((std::string(path) + "." + std::to_string(pocet)).c_str(), "w");
    if (!log) return;
    for (std::size_t f = 0; f < fastest.size(); ++f) {
        const FrameState& st = plays.front().states[f];
        std::fprintf(log, "%lld %.2f %lld %zu %zu %llu",
                     static_cast<long long>(plays.front().firstFrame) + static_cast<long long>(f), fastest[f],
                     static_cast<long long>(st.steps), st.objects, st.timers,
                     static_cast<unsigned long long>(st.structure));
        for (const Play& p : plays) std::fprintf(log, " %.2f", p.us[f]);
        std::fprintf(log, "\n");
    }
    std::fclose(log);
}

void BM_MissionFrame(benchmark::State& state) {
    const int pocet = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const std::vector<Play>& plays = PlaysOf(pocet);
        std::string error;
        const std::vector<double> fastest = Fastest(plays, error);
        const std::vector<double> fastestTen =
            pocet == kCounts[0] ? fastest : Fastest(PlaysOf(kCounts[0]), error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        WriteFrameLog(pocet, plays, fastest);

        const double median = rlbench::Median(fastest), p99 = rlbench::Percentile(fastest, 0.99);
        std::vector<double> medians, ratios;  // of each play alone: the middle play's figures are shown
        for (const Play& p : plays) {
            medians.push_back(rlbench::Median(p.us));
            ratios.push_back(rlbench::Percentile(p.us, 0.99) / medians.back());
        }
        const double playMedian = rlbench::Median(medians), playP99 = rlbench::Median(ratios);
        const double machine = MachineP99(median);
        state.SetIterationTime(median * 1e-6);
        state.counters["enemies"] = pocet;
        state.counters["median_us"] = median;
        state.counters["p99_us"] = p99;
        state.counters["one_play_median_us"] = playMedian;
        state.counters["one_play_p99_x"] = playP99;
        state.counters["fixed_loop_p99_x"] = machine;
        std::string label;
        if (pocet == kCounts[0]) label = rlbench::GoalLabel("median", median, kMedianGoalUs, "us") + "; ";
        label += rlbench::GoalLabel("p99/median", p99 / median, kP99GoalTimesMedian, "x");
        if (pocet != kCounts[0]) {
            const double vsTen = median / rlbench::Median(fastestTen);
            state.counters["vs_10"] = vsTen;
            label += "; " + rlbench::GoalLabel("median/median with 10", vsTen, kFortyGoalTimesTen, "x");
        }
        char machineText[160];
        std::snprintf(
            machineText, sizeof machineText,
            " (one play: median %.3g us, p99/median %.3g x; a fixed loop as long here: p99/median %.3g x)",
            playMedian, playP99, machine);
        state.SetLabel(label + machineText);
    }
}

BENCHMARK(BM_MissionFrame)
    ->Arg(kCounts[0])
    ->Arg(kCounts[1])
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
