// ridgeline: the game's executable.
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "content/GameScriptCommands.h"
#include "content/MadeAhead.h"
#include "content/Scenes.h"
#include "platform/automation/FrameClock.h"
#include "platform/automation/InputRecorder.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl_gl/SdlGlBackend.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/device/AssetCache.h"
#include "platform/device/CommandLine.h"
#include "platform/device/ContentFolder.h"
#include "platform/device/DataFolder.h"
#include "platform/device/DeviceProfile.h"
#include "platform/input/Input.h"
#include "platform/services/LocalGameService.h"
#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"

namespace {

// The game as the engine knows it: its name, its data folder and what it adds to the command line.
rl::AppInfo GameInfo() {
    rl::AppInfo app;
    app.name = "Ridgeline";
    app.command = "ridgeline";
    app.dataFolder = "ridgeline";
    app.dataVariable = "RIDGELINE_DATA";
    return app;
}

const rl::CommandLineOption kGameOptions[] = {
    {"--mission", "NAME", "a mission name", "start the named mission's level instead of the menu"},
};

// `--mission NAME`: open that mission's level instead of the menu.
std::optional<std::string> Mission(const rl::CommandLine& cl) {
    return cl.Extra("--mission");
}

// Opens the stores and reads the designer data. On failure prints why and gives the exit code.
std::optional<int> PrepareGame(const rl::CommandLine& cl, std::shared_ptr<const rl::GameData>& data) {
    const rl::PreferenceStore::OpenResult store = rl::PreferenceStore::Open(rl::DataFolder::Path());
    if (!store.Ok()) {
        std::fprintf(stderr, "ridgeline: %s\n", store.message.c_str());
        return rl::PreferenceStore::kLockedExitCode;
    }
    // What is made once per build (icons, fonts, sounds) is kept beside the store.
    rl::AssetCache::SetFolder(rl::DataFolder::Path() / "cache");
    if (const std::string e = rl::EncryptedPrefs::LoadSettings(rl::ContentFolder::Path() / "settings.json");
        !e.empty()) {
        std::fprintf(stderr, "ridgeline: %s\n", e.c_str());
        return 2;
    }
    // The player's own missions sit beside the store; a fault in them never stops the start.
    rl::GameDataLoad loaded =
        rl::LoadGameData(rl::ContentFolder::Path(), rl::DataFolder::Path() / "missions.json");
    if (!loaded.ok()) {
        std::fprintf(stderr, "ridgeline: %s\n", loaded.error.c_str());
        return 2;
    }
    if (const auto mission = Mission(cl); mission && !loaded.data->FindMission(*mission)) {
        std::fprintf(stderr, "ridgeline: no mission is named \"%s\"; the missions are:\n", mission->c_str());
        for (const std::string& name : loaded.data->MissionNames())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    data = std::move(loaded.data);
    return std::nullopt;
}

// Registers the scenes and opens the start scene.
void StartGame(rl::World& world, const rl::CommandLine& cl, std::shared_ptr<const rl::GameData> data) {
    rl::SceneOptions options;
    options.mission = Mission(cl);
    if (cl.device)
        options.platform = *cl.device == "iphone" ? rl::DeviceProfile::Platform::IPhone
                                                  : rl::DeviceProfile::Platform::Android;
    rl::RegisterScenes(world, std::move(data), std::move(options));
    world.LoadSceneNow("Init");
}

// `--record FILE`: writes the game's input from its first frame. Call when the screen has its size,
// before the game starts.
bool StartRecording(rl::World& world, const rl::CommandLine& cl) {
    if (!cl.record) return true;
    world.System<rl::FrameClock>();
    std::string replay = "replay: ridgeline --headless --script " + *cl.record;
    if (cl.seed) replay += " --seed " + std::to_string(*cl.seed);
    if (cl.device) replay += " --device " + *cl.device;
    if (const auto mission = Mission(cl)) replay += " --mission \"" + *mission + "\"";
    const std::string e = world.System<rl::InputRecorder>().Start(
        *cl.record,
        {"ridgeline recording", replay, "on a copy of the data folder as it was before this game"});
    if (e.empty()) return true;
    std::fprintf(stderr, "ridgeline: --record: %s\n", e.c_str());
    return false;
}

// `--script FILE`: the script is the game's only input; it starts the game itself. Gives the exit code.
int RunScript(rl::World& world, const rl::CommandLine& cl, const std::shared_ptr<const rl::GameData>& data,
              std::function<void(float)> stepFrame,
              std::function<bool(const std::string&, std::string&)> screenshot) {
    world.System<rl::FrameClock>();
    rl::ScriptRunnerHooks hooks;
    hooks.stepFrame = std::move(stepFrame);
    hooks.startGame = [&] { StartGame(world, cl, data); };
    hooks.screenshot = std::move(screenshot);
    hooks.commands = rl::GameScriptCommands();
    hooks.protectedStore = rl::GameProtectedStore();
    rl::ScriptRunner runner(world, std::move(hooks), std::cout, std::cerr);
    return runner.RunFile(*cl.script);
}

}  // namespace

int main(int argc, char** argv) {
    rl::AppInfo::Set(GameInfo());
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const rl::CommandLine cl = rl::CommandLine::Parse(args, error, kGameOptions);
    if (!error.empty()) {
        std::fprintf(stderr, "ridgeline: %s\n\n%s", error.c_str(),
                     rl::CommandLine::Usage(kGameOptions).c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(rl::CommandLine::Usage(kGameOptions).c_str(), stdout);
        return 0;
    }
    rl::Log::SetForcedOn(cl.log);
    if (cl.dataDir) rl::DataFolder::SetOverride(std::filesystem::path(*cl.dataDir));
    if (cl.seed) rl::Random::Seed(*cl.seed);

    std::shared_ptr<const rl::GameData> data;
    if (const auto code = PrepareGame(cl, data)) return *code;
    // Sounds, fonts and the map's meshes are made on worker threads while the window opens.
    rl::StartMakingAhead(data, rl::LevelComesFirst(Mission(cl).has_value()));
    const int code = [&] {
        rl::World world;
        if (cl.headless) {
            rl::HeadlessBackend backend(world);
            if (!StartRecording(world, cl)) return 2;
            if (cl.script)
                return RunScript(world, cl, data,
                                 [&world](float seconds) {
                                     world.inputHook = [] { rl::Input::BeginFrame(); };
                                     world.Step(seconds);
                                 },
                                 {});
            StartGame(world, cl, data);
            backend.Run(cl.frames ? *cl.frames : -1);
            return 0;
        }
        rl::SdlGlBackend window(world);
        if (!window.Open(cl, error)) {
            std::fprintf(stderr, "ridgeline: %s\n", error.c_str());
            return rl::SdlGlBackend::kNoGlExitCode;
        }
        if (!StartRecording(world, cl)) return 2;  // with the window's size
        if (cl.script) {
            const int scriptCode = RunScript(
                world, cl, data, [&window](float seconds) { window.StepFrame(seconds); },
                [&window](const std::string& file, std::string& e) {
                    return window.SaveScreenshot(file, e);
                });
            if (cl.screenshot && !window.SaveScreenshot(*cl.screenshot, error)) {
                std::fprintf(stderr, "ridgeline: screenshot: %s\n", error.c_str());
                return scriptCode == 0 ? 1 : scriptCode;
            }
            return scriptCode;
        }
        StartGame(world, cl, data);
        window.Run(cl.frames ? *cl.frames : -1);
        if (cl.screenshot && !window.SaveScreenshot(*cl.screenshot, error)) {
            std::fprintf(stderr, "ridgeline: screenshot: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }();
    rl::StopMakingAhead();
    rl::LocalGameService::CloseInstance();
    rl::PreferenceStore::Close();
    return code;
}
