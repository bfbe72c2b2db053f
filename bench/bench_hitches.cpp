// The longest frame of what a returning player does first after the start, in a window (offscreen,
// OpenGL, the null sound device), each run in a fresh process (a child forked before this process
// opened anything) on a copy of a data folder an earlier run has used. A script walks through the
// game's first times, and every frame of it is timed:
//  - fight: the menu's FIGHT (the upgrade panel, with the weapons and the shop's items);
//  - mission: a mission card's PLAY, the level opening and its first two seconds, a zoom and a shot;
//  - thermal: thermal vision switched on;
//  - guided: a guided shot, steered, its bullet camera;
//  - end: a support strike, then the end screen.
// Goal: no frame longer than 33 ms. The figure is the median over the runs of each run's longest frame
// (and of each part's longest: fight_ms, mission_ms, …, beside the part's median frame,
// fight_median_frame_ms, …: what is left above it is what the first time costs). Frames of the start
// itself are bench_startup's.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchGoal.h"
#include "GameProcess.h"
#include "content/GameData.h"
#include "content/GameScriptCommands.h"
#include "content/Scenes.h"
#include "platform/automation/FrameClock.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/backend/sdl_gl/SdlGlBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/device/AssetCache.h"
#include "platform/device/CommandLine.h"
#include "platform/device/ContentFolder.h"
#include "platform/device/DataFolder.h"
#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"

namespace {

constexpr double kGoalMs = 33;
constexpr int kRuns = 5;

// The parts, in the order the walk meets them; "start" is not counted.
constexpr std::array<const char*, 6> kParts = {"start", "fight", "mission", "thermal", "guided", "end"};

// Each part begins with "pref get hitch-PART".
constexpr const char* kWalk =
    "wait-scene Menu 30\n"
    "frames 30\n"
    "pref get hitch-fight\n"
    "tap Fight\n"
    "frames 30\n"
    "pref get hitch-mission\n"
    "tap chooseMissionButton\n"
    "frames 10\n"
    "tap MissionCard0/PustMisi\n"
    "wait-for scopePanel/Pauza 60\n"
    "frames 120\n"
    "try slider sliderZoom 0.6\n"
    "frames 30\n"
    "tap VystrelNormalni\n"
    "wait 1\n"
    "pref get hitch-thermal\n"
    "try tap ZapniTermovizi\n"
    "wait 1.5\n"
    "pref get hitch-guided\n"
    "try aim-at enemy 0 body\n"
    "wait 1.7\n"
    "tap VystrelRizeny\n"
    "drag 60 -20 0.5\n"
    "wait 3\n"
    "pref get hitch-end\n"
    "protected set float support 1\n"
    "try tap SpustLeteckyUtok\n"
    "try wait-for misePanel/Okno/Continue 30\n"
    "wait 2\n";

std::filesystem::path ContentPath() {
    return std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data";
}

// Plays `script` in a window on `folder` as `ridgeline --seed 1 --script` does, with `frame` called
// after every frame with its wall time and the output so far. Returns the script's exit code, or -1
// when the game cannot start (no OpenGL).
template <class OnFrame>
int Play(const std::filesystem::path& folder, const std::string& script, OnFrame frame) {
    rl::Log::SetCapture([](const rl::LogLine&) {});
    rl::Random::Seed(1);
    rl::DataFolder::SetOverride(folder);
    rl::ContentFolder::SetOverride(ContentPath());
    if (!rl::PreferenceStore::Open(folder).Ok()) return -1;
    rl::AssetCache::SetFolder(folder / "cache");
    if (!rl::EncryptedPrefs::LoadSettings(ContentPath() / "settings.json").empty()) return -1;
    rl::GameDataLoad load = rl::LoadGameData(ContentPath());
    if (!load.ok()) return -1;
    std::shared_ptr<const rl::GameData> data = load.data;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    int code = -1;
    {
        rl::World world;
        rl::SdlGlBackend window(world);
        std::string error;
        if (!window.Open(rl::CommandLine{}, error)) return -1;
        std::ofstream(folder / "walk.script") << script;
        world.System<rl::FrameClock>();
        std::ostringstream out, err;
        rl::ScriptRunnerHooks hooks;
        hooks.stepFrame = [&](float seconds) {
            const auto t0 = std::chrono::steady_clock::now();
            window.StepFrame(seconds);
            frame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(),
                  out.str());
        };
        hooks.startGame = [&] {
            rl::RegisterScenes(world, data);
            world.LoadSceneNow("Init");
        };
        hooks.commands = rl::GameScriptCommands();
        rl::ProtectedStoreHooks& p = hooks.protectedStore;
        p.setInt = [](std::string_view k, int v) { rl::EncryptedPrefs::SetInt(k, v); };
        p.setFloat = [](std::string_view k, float v) { rl::EncryptedPrefs::SetFloat(k, v); };
        p.setString = [](std::string_view k, std::string_view v) { rl::EncryptedPrefs::SetString(k, v); };
        p.getInt = [](std::string_view k) { return rl::EncryptedPrefs::GetInt(k); };
        p.getFloat = [](std::string_view k) { return rl::EncryptedPrefs::GetFloat(k); };
        p.getString = [](std::string_view k) { return rl::EncryptedPrefs::GetString(k); };
        rl::ScriptRunner runner(world, std::move(hooks), out, err);
        code = runner.RunFile((folder / "walk.script").string());
    }
    rl::PreferenceStore::Close();
    return code;
}

// The part the output has reached: the last "pref hitch-PART" line in it.
int PartOf(const std::string& out) {
    int part = 0;
    for (int i = 1; i < static_cast<int>(kParts.size()); ++i)
        if (out.find(std::string("pref hitch-") + kParts[static_cast<std::size_t>(i)] + ":") !=
            std::string::npos)
            part = i;
    return part;
}

// One run in a child process: the longest frame of each part (ms), then the median frame of each, or
// empty when it failed.
std::vector<double> RunInAFreshProcess(const std::filesystem::path& folder) {
    int p[2];
    if (pipe(p) != 0) return {};
    constexpr std::size_t n = kParts.size();
    const pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        std::array<std::vector<double>, n> frames;
        const int code = Play(folder, kWalk, [&](double ms, const std::string& out) {
            frames[static_cast<std::size_t>(PartOf(out))].push_back(ms);
        });
        std::array<double, 2 * n> figures{};
        for (std::size_t i = 0; i < n; ++i) {
            figures[i] = code == 0 ? rlbench::Percentile(frames[i], 1) : -1;
            figures[n + i] = rlbench::Median(frames[i]);
        }
        [[maybe_unused]] const ssize_t w = write(p[1], figures.data(), sizeof figures);
        _exit(0);
    }
    close(p[1]);
    std::array<double, 2 * n> figures{};
    const bool ok =
        pid > 0 && read(p[0], figures.data(), sizeof figures) == static_cast<ssize_t>(sizeof figures);
    close(p[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    if (!ok || figures[0] < 0) return {};
    return {figures.begin(), figures.end()};
}

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

void BM_LongestFrameOfTheFirstTimes(benchmark::State& state) {
    const std::filesystem::path earlier = rlbench::NewFolder("ridgeline-bench-hitches");
    {
        // The earlier run: the tutorial behind, the menu opened once.
        const pid_t pid = fork();
        if (pid == 0) {
            const int code = Play(earlier, "pref set int tutorialIndex -1\nwait-scene Menu 30\nframes 30\n",
                                  [](double, const std::string&) {});
            _exit(code == 0 ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not open in a window (no OpenGL?)");
            std::filesystem::remove_all(earlier);
            return;
        }
    }
    const std::filesystem::path folder = earlier.string() + "-run";
    std::vector<std::vector<double>> byPart(kParts.size()), typical(kParts.size());
    std::vector<double> longest;
    for (auto _ : state) {
        state.PauseTiming();
        CopyFolder(earlier, folder);
        state.ResumeTiming();
        const std::vector<double> run = RunInAFreshProcess(folder);
        if (run.empty()) {
            state.SkipWithError("the walk failed");
            break;
        }
        for (std::size_t i = 0; i < kParts.size(); ++i) {
            byPart[i].push_back(run[i]);
            typical[i].push_back(run[kParts.size() + i]);
        }
        longest.push_back(*std::max_element(run.begin() + 1, run.begin() + kParts.size()));
        state.SetIterationTime(longest.back() / 1000);
    }
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(earlier);
    if (longest.empty()) return;
    for (std::size_t i = 1; i < kParts.size(); ++i) {
        state.counters[std::string(kParts[i]) + "_ms"] = rlbench::Median(byPart[i]);
        state.counters[std::string(kParts[i]) + "_median_frame_ms"] = rlbench::Median(typical[i]);
    }
    const double median = rlbench::Median(longest);
    state.counters["longest_ms"] = median;
    state.counters["worst_run_ms"] = rlbench::Percentile(longest, 1);
    state.SetLabel(rlbench::GoalLabel("longest frame", median, kGoalMs, "ms"));
}
BENCHMARK(BM_LongestFrameOfTheFirstTimes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);

}  // namespace
