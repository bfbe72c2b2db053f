// Opening the menu as a returning player does: the start scene goes on to "Menu", which is built from
// data (every panel, the twelve upgrade items, the weapons and their cards), runs the first launch on a
// new store, and on its first frame refreshes every item, the weapon display and the balances.
//
// Goal: under 30 ms from the start scene to the end of the menu's first frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/GameData.h"
#include "content/Scenes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/ContentFolder.h"
#include "platform/store/PreferenceStore.h"
#include "progress/Keys.h"
#include "progress/Menu.h"
#include "support/Singletons.h"

namespace {

void BM_MenuOpen(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data";
    rl::ContentFolder::SetOverride(folder);
    const rl::GameDataLoad load = rl::LoadGameData(folder);
    if (!load.ok()) {
        state.SkipWithError(load.error.c_str());
        return;
    }
    bool inMenu = true;
    for (auto _ : state) {
        state.PauseTiming();
        rltest::ResetSingletons();
        rl::PreferenceStore::OpenInMemory();
        rl::PreferenceStore::SetInt(rl::Keys::TutorialIndex, -1);
        state.ResumeTiming();
        {
            rl::World world;
            rl::RegisterScenes(world, load.data);
            world.LoadSceneNow("Init");
            world.Step(1.0f / 60);  // "Init" goes on to "Menu": the scene is built, the first launch runs
            world.Step(1.0f / 60);  // the menu's first frame
            inMenu = inMenu && world.activeSceneName() == "Menu" && rl::Menu::Instance() != nullptr;
            state.PauseTiming();
        }
        rl::PreferenceStore::Close();
        rl::Log::SetEnabled(false);
        state.ResumeTiming();
    }
    rltest::ResetSingletons();
    if (!inMenu) state.SkipWithError("the menu did not open");
}

BENCHMARK(BM_MenuOpen)->Unit(benchmark::kMillisecond);

}  // namespace
