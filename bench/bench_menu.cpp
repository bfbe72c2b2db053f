// Opening the menu as a returning player does, headless, on a store on disk: the start scene goes on
// to "Menu", which is built from data (every panel, the twelve upgrade items, the weapons and their
// cards), and on its first frame refreshes every item, the weapon display and the balances. Timed from
// the start scene to the end of the menu's first frame:
//  - FirstOpening: the first opening in a fresh process (a child forked before this process opened
//    anything), on a data folder an earlier run has used. Goal: 15 ms (median of the runs).
//  - FirstOpeningAfterUpdate: the same, but nothing the earlier run kept beside the store is of use (as
//    after an update of the game): the first opening of a new build.
//  - Reopen: the menu opened again in the same process (everything made once is made).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchGoal.h"
#include "GameProcess.h"
#include "content/GameData.h"
#include "content/Scenes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/AssetCache.h"
#include "platform/device/ContentFolder.h"
#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/Menu.h"
#include "support/Singletons.h"

namespace {

constexpr double kGoalMs = 15;
constexpr int kRuns = 10;

std::filesystem::path ContentPath() {
    return std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data";
}

// The designer data, read once (the game reads it before the start scene, outside what is timed).
const std::shared_ptr<const rl::GameData>& Data() {
    static const std::shared_ptr<const rl::GameData> data = [] {
        rl::ContentFolder::SetOverride(ContentPath());
        rl::GameDataLoad load = rl::LoadGameData(ContentPath());
        return load.ok() ? load.data : nullptr;
    }();
    return data;
}

// What the game does before its start scene: the store on disk in `folder`, what is kept beside it,
// and the store's settings.
bool OpenFolder(const std::filesystem::path& folder) {
    rl::Log::SetCapture([](const rl::LogLine&) {});
    if (!rl::PreferenceStore::Open(folder).Ok()) return false;
    rl::AssetCache::SetFolder(folder / "cache");
    return rl::EncryptedPrefs::LoadSettings(ContentPath() / "settings.json").empty();
}

// From the start scene to the end of the menu's first frame, in milliseconds; < 0 when the menu did
// not open.
double OpenMenu() {
    const auto start = std::chrono::steady_clock::now();
    bool inMenu = false;
    {
        rl::World world;
        rl::RegisterScenes(world, Data());
        world.LoadSceneNow("Init");
        world.Step(1.0f / 60);  // "Init" goes on to "Menu": the scene is built
        world.Step(1.0f / 60);  // the menu's first frame
        inMenu = world.activeSceneName() == "Menu" && rl::Menu::Instance() != nullptr;
        if (inMenu) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            rltest::ResetSingletons();
            return ms;
        }
    }
    rltest::ResetSingletons();
    return -1;
}

// Opens the menu once in a child process on `folder`; its time, or < 0.
double OpenMenuInAFreshProcess(const std::filesystem::path& folder) {
    int p[2];
    if (pipe(p) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        double ms = -1;
        if (OpenFolder(folder)) {
            ms = OpenMenu();
            rl::PreferenceStore::Close();
        }
        [[maybe_unused]] const ssize_t n = write(p[1], &ms, sizeof ms);
        _exit(0);
    }
    close(p[1]);
    double ms = -1;
    if (pid < 0 || read(p[0], &ms, sizeof ms) != static_cast<ssize_t>(sizeof ms)) ms = -1;
    close(p[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return ms;
}

// A data folder as a returning player has it: the tutorial behind, the menu opened once before.
std::filesystem::path ReturningPlayersFolder() {
    const std::filesystem::path folder = rlbench::NewFolder("ridgeline-bench-menu");
    const pid_t pid = fork();
    if (pid == 0) {
        if (OpenFolder(folder)) {
            rl::PreferenceStore::SetInt(rl::Keys::TutorialIndex, -1);
            OpenMenu();
            rl::PreferenceStore::Close();
        }
        _exit(0);
    }
    waitpid(pid, nullptr, 0);
    return folder;
}

// Keeps only the store of a data folder.
void KeepOnlyTheStore(const std::filesystem::path& folder) {
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (!e.path().filename().string().starts_with("prefs")) std::filesystem::remove_all(e.path());
}

void TimeFreshOpenings(benchmark::State& state, bool afterUpdate) {
    if (!Data()) {
        state.SkipWithError("the designer data did not load");
        return;
    }
    const std::filesystem::path folder = ReturningPlayersFolder();
    std::vector<double> ms;
    for (auto _ : state) {
        if (afterUpdate) KeepOnlyTheStore(folder);
        const double t = OpenMenuInAFreshProcess(folder);
        if (t < 0) {
            state.SkipWithError("the menu did not open");
            break;
        }
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    std::filesystem::remove_all(folder);
    const double median = rlbench::Median(ms);
    state.counters["median_ms"] = median;
    state.counters["min_ms"] = rlbench::Percentile(ms, 0);
    state.counters["max_ms"] = rlbench::Percentile(ms, 1);
    if (!afterUpdate)
        state.SetLabel(rlbench::GoalLabel("median", median, kGoalMs, "ms"));
    else
        state.SetLabel("nothing kept: once after each update of the game");
}

// Registered first: the forked children must find nothing made yet in this process.
void BM_MenuFirstOpening(benchmark::State& state) {
    TimeFreshOpenings(state, false);
}
BENCHMARK(BM_MenuFirstOpening)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);

void BM_MenuFirstOpeningAfterUpdate(benchmark::State& state) {
    TimeFreshOpenings(state, true);
}
BENCHMARK(BM_MenuFirstOpeningAfterUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);

void BM_MenuReopen(benchmark::State& state) {
    if (!Data()) {
        state.SkipWithError("the designer data did not load");
        return;
    }
    const std::filesystem::path folder = ReturningPlayersFolder();
    if (!OpenFolder(folder) || OpenMenu() < 0) {  // the first opening, not timed
        state.SkipWithError("the menu did not open");
        rl::PreferenceStore::Close();
        std::filesystem::remove_all(folder);
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const double t = OpenMenu();
        if (t < 0) {
            state.SkipWithError("the menu did not open");
            break;
        }
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    rl::PreferenceStore::Close();
    rl::Log::ClearCapture();
    std::filesystem::remove_all(folder);
    state.counters["median_ms"] = rlbench::Median(ms);
}
BENCHMARK(BM_MenuReopen)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
