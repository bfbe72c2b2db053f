// What a player waits for at start-up, each run in a fresh process of this build's `ridgeline`
// (offscreen window with OpenGL, the null sound device), timed from starting the process:
//  - StartToMenu: to the end of the menu's first drawn frame, for a returning player (a data folder
//    an earlier run has used, with what that run kept). Goal: 250 ms.
//  - StartToTutorial: to the end of the tutorial's first playable frame (the level drawn with its
//    HUD), for a new player on an empty data folder. Goal: 500 ms.
// The figure is the median of the runs (min_ms and max_ms show the spread). And the parts, in this
// process:
//  - WindowAndFirstFrame: opening the window and drawing one empty frame;
//  - SynthesiseAllClips / SynthesiseAllButMusic: making every clip of the sound bank from scratch;
//  - BakeFont: reading and baking one DejaVu font into its glyph atlas.
// Run with SDL_VIDEODRIVER=offscreen (set here when unset); the window measures need OpenGL 3.3. Build
// a release build for figures that mean anything; on a busy machine run it more than once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGoal.h"
#include "GameProcess.h"
#include "content/SoundBank.h"
#include "platform/backend/sdl_gl/SdlGlBackend.h"
#include "platform/core/World.h"
#include "platform/device/CommandLine.h"
#include "platform/ui/Font.h"

namespace rl {
namespace {

constexpr double kMenuGoalMs = 250;
constexpr double kTutorialGoalMs = 500;
constexpr int kRuns = 10;

// The menu's first frame: the start scene goes on to "Menu" at the end of the first frame; the next
// one is the menu's first, drawn and shown.
constexpr const char* kToMenu =
    "wait-scene Menu 30\n"
    "frames 1\n"
    "pref get startupMark\n";

// A new player goes from the menu's first frame straight into the tutorial: "Level" opens at the end
// of that frame, and its first frame is the first the player can play in.
constexpr const char* kToTutorial =
    "wait-scene Level 30\n"
    "frames 1\n"
    "pref get startupMark\n";

// Times `runs` starts; `freshFolder` gives each its own empty data folder, else all share `folder`.
void TimeStarts(benchmark::State& state, const std::string& script, const std::filesystem::path& folder,
                bool freshFolder, double goalMs) {
    std::vector<double> ms;
    for (auto _ : state) {
        const std::filesystem::path dir = freshFolder ? rlbench::NewFolder("ridgeline-bench-start") : folder;
        const rlbench::Timed t = rlbench::TimeToMarker({"--seed", "1"}, script, dir, "startupMark");
        if (freshFolder) std::filesystem::remove_all(dir);
        if (!t.ms || t.exitCode != 0) {
            state.SkipWithError(("the game did not get there (exit " + std::to_string(t.exitCode) +
                                 "; no OpenGL?): " + t.output.substr(0, 200))
                                    .c_str());
            return;
        }
        ms.push_back(*t.ms);
        state.SetIterationTime(*t.ms / 1000);
    }
    const double median = rlbench::Median(ms);
    state.counters["median_ms"] = median;
    state.counters["min_ms"] = rlbench::Percentile(ms, 0);
    state.counters["max_ms"] = rlbench::Percentile(ms, 1);
    state.SetLabel(rlbench::GoalLabel("median", median, goalMs, "ms"));
}

void BM_StartToMenu(benchmark::State& state) {
    const std::filesystem::path folder = rlbench::NewFolder("ridgeline-bench-startup");
    // The earlier run: the tutorial behind, the menu opened once.
    const rlbench::Timed first = rlbench::TimeToMarker(
        {"--seed", "1"}, std::string("pref set int tutorialIndex -1\n") + kToMenu + "frames 30\n", folder,
        "startupMark");
    if (!first.ms) {
        state.SkipWithError("the first run did not reach the menu (no OpenGL?)");
        std::filesystem::remove_all(folder);
        return;
    }
    TimeStarts(state, kToMenu, folder, false, kMenuGoalMs);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);

void BM_StartToTutorial(benchmark::State& state) {
    TimeStarts(state, kToTutorial, {}, true, kTutorialGoalMs);
}
BENCHMARK(BM_StartToTutorial)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);

void BM_WindowAndFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (auto _ : state) {
        World world;
        SdlGlBackend backend(world);
        backend.openSound = false;
        std::string error;
        if (!backend.Open(CommandLine{}, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        backend.StepFrame(1.0f / 60.0f);
        backend.WaitForGpu();
    }
}
BENCHMARK(BM_WindowAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SynthesiseAllClips(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state)
        for (const std::string& name : SoundBank::Names()) samples += SoundBank::Make(name)->samples.size();
    benchmark::DoNotOptimize(samples);
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesiseAllButMusic(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state)
        for (const std::string& name : SoundBank::Names())
            if (name != "musicLoop") samples += SoundBank::Make(name)->samples.size();
    benchmark::DoNotOptimize(samples);
}
BENCHMARK(BM_SynthesiseAllButMusic)->Unit(benchmark::kMillisecond);

void BM_BakeFont(benchmark::State& state) {
    for (auto _ : state) {
        auto f = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        if (!f) {
            state.SkipWithError("DejaVu Sans Bold is not installed");
            break;
        }
        benchmark::DoNotOptimize(f.get());
    }
}
BENCHMARK(BM_BakeFont)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rl
