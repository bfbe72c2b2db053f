// The game's own memory during a mission. Runs this build's `ridgeline` on a script that goes from the
// menu into a mission and plays a few seconds (zoom, fire, thermal vision, a guided shot), printing
// `memory` as it plays:
//  - Headless: --headless, no window, no GPU, no sound device. Goal: at most 50 MB resident.
//  - Offscreen: a real window on SDL_VIDEODRIVER=offscreen with OpenGL (Mesa), what a player runs, less
//    the sound device; skipped where no OpenGL 3.3 context can be made. Goal: at most 100 MB resident
//    besides the graphics driver's own code (which the game cannot change: with a software rasterizer,
//    the shader compiler it carries, libLLVM alone some 57 MB).
// Counters: resident_MB, the most the script's `memory` lines showed in the mission; driver_code_MB, the
// part of it that is the graphics driver's code and tables; game_MB, the one judged: resident_MB less
// driver_code_MB (the same as resident_MB headless); peak_MB, the process's peak resident set over the
// whole run (menu included), from wait4. Build a release build for figures that mean anything.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kHeadlessGoalMB = 50;
constexpr double kWindowGoalMB = 100;  // besides the graphics driver's code

constexpr const char* kScript =
    "pref set int tutorialIndex -1\n"
    "wait-scene Menu 30\n"
    "frames 2\n"
    "tap Fight\n"
    "frames 2\n"
    "tap chooseMissionButton\n"
    "frames 2\n"
    "tap MissionCard0/PustMisi\n"
    "wait-for scopePanel/Pauza 60\n"
    "frames 10\n"
    "memory\n"
    "try slider sliderZoom 0.6\n"
    "tap VystrelNormalni\n"
    "try tap ZapniTermovizi\n"
    "drag -200 40 0.5\n"
    "wait 1\n"
    "memory\n"
    "try aim-at enemy 0 body\n"
    "tap VystrelNormalni\n"
    "wait 1.7\n"
    "try slider sliderZoom 1\n"
    "tap VystrelRizeny\n"
    "drag 80 -20 0.5\n"
    "wait 2\n"
    "memory\n";

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct GameRun {
    int code = -1;
    double residentMB = 0;  // the largest `memory` line
    double driverMB = 0;    // of it, the graphics driver's code and tables (mapped from its files)
    double peakMB = 0;      // ru_maxrss
    std::string err;
};

// Runs the game once on kScript; `window`: offscreen in a window, else --headless.
GameRun Run(bool window) {
    namespace fs = std::filesystem;
    GameRun r;
    char tmpl[] = "/tmp/ridgeline-bench-memory-XXXXXX";
    if (!mkdtemp(tmpl)) {
        r.err = "cannot make a temporary folder";
        return r;
    }
    const fs::path dir = tmpl;
    std::ofstream(dir / "run.script") << kScript;

    std::vector<std::string> env{"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null"};
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        if (!kv.starts_with("SDL_VIDEODRIVER=") && !kv.starts_with("ALSOFT_DRIVERS=")) env.push_back(kv);
    }
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    std::vector<std::string> args{RIDGELINE_GAME_BINARY};
    if (!window) args.emplace_back("--headless");
    for (const std::string& a :
         {std::string("--seed"), std::string("1"), std::string("--script"), (dir / "run.script").string(),
          std::string("--data-dir"), (dir / "data").string()})
        args.push_back(a);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        r.err = std::string("cannot start ") + RIDGELINE_GAME_BINARY;
        fs::remove_all(dir);
        return r;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux

    const std::string text = ReadAll(out);
    const std::regex line(R"(memory: resident ([0-9]+) KiB)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        r.residentMB = std::max(r.residentMB, std::stod((*it)[1]) / 1024.0);
    const std::regex driver(R"(memory: of it the graphics driver's code ([0-9]+) KiB)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), driver); it != std::sregex_iterator(); ++it)
        r.driverMB = std::max(r.driverMB, std::stod((*it)[1]) / 1024.0);
    r.err = ReadAll(err);
    fs::remove_all(dir);
    return r;
}

void BM_ResidentMemoryInAMission(benchmark::State& state, bool window) {
    if (!std::filesystem::exists(RIDGELINE_GAME_BINARY)) {
        state.SkipWithError("no game binary at " RIDGELINE_GAME_BINARY);
        return;
    }
    GameRun r;
    for (auto _ : state) r = Run(window);
    if (r.code != 0 || r.residentMB <= 0) {
        // No OpenGL 3.3 (or no display driver) is the usual reason for a window that does not open.
        const std::string why =
            (window ? "the offscreen window run failed (no OpenGL?): " : "the run failed: ") +
            r.err.substr(0, 300);
        state.SkipWithError(why.c_str());
        return;
    }
    const double game = r.residentMB - r.driverMB;
    const double goal = window ? kWindowGoalMB : kHeadlessGoalMB;
    state.counters["resident_MB"] = r.residentMB;
    state.counters["game_MB"] = game;
    state.counters["peak_MB"] = r.peakMB;
    if (r.driverMB > 0) state.counters["driver_code_MB"] = r.driverMB;
    state.SetLabel(std::string(game <= goal ? "within" : "OVER") + " the goal of " +
                   std::to_string(static_cast<int>(goal)) +
                   (window ? " MB besides the driver's code" : " MB"));
}

BENCHMARK_CAPTURE(BM_ResidentMemoryInAMission, Headless, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResidentMemoryInAMission, Offscreen, true)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
