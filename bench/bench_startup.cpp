// Start-up cost, offscreen:
//  - ProcessToFirstFrame: `ridgeline --frames 1` from spawn to exit (an upper bound of process start to
//    the first rendered frame: it also pays for shutting down);
//  - WindowAndFirstFrame: opening the window and drawing one empty frame, in this process;
//  - SynthesiseAllClips: making every clip of the sound bank (the game makes each on first use);
//  - BakeFont: reading and baking one DejaVu font into its glyph atlas.
// Run with SDL_VIDEODRIVER=offscreen (set here when unset); the window measures need OpenGL 3.3.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/SoundBank.h"
#include "platform/backend/sdl_gl/SdlGlBackend.h"
#include "platform/core/World.h"
#include "platform/device/CommandLine.h"
#include "platform/ui/Font.h"

extern char** environ;

namespace rl {
namespace {

// The game's executable sits one folder above the benchmarks.
std::filesystem::path GameBinary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "ridgeline";
}

void BM_ProcessToFirstFrame(benchmark::State& state) {
    const std::filesystem::path exe = GameBinary();
    if (!std::filesystem::exists(exe)) {
        state.SkipWithError(("no game binary at " + exe.string()).c_str());
        return;
    }
    const std::string dataDir = (std::filesystem::temp_directory_path() / "ridgeline-bench-startup").string();
    std::vector<std::string> env{"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null"};
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        if (kv.rfind("SDL_VIDEODRIVER=", 0) != 0 && kv.rfind("ALSOFT_DRIVERS=", 0) != 0) env.push_back(kv);
    }
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string path = exe.string(), frames = "--frames", one = "1", dir = "--data-dir",
                devnull = "/dev/null";
    std::string dirValue = dataDir;
    char* argv[] = {path.data(), frames.data(), one.data(), dir.data(), dirValue.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, devnull.c_str(), 0, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, devnull.c_str(), 1, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, path.c_str(), &quiet, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("could not start the game");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("the game exited with " + std::to_string(WEXITSTATUS(status))).c_str());
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_ProcessToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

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
