// One frame of aiming in the full level with 12 enemies: the straight ray, the bend for drop and wind,
// the shot ray against "Default" and the true-impact marker. Goal: under 15 µs.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/FirstLaunch.h"
#include "content/GameData.h"
#include "content/Missions.h"
#include "content/Scenes.h"
#include "foundation/AudioMaster.h"
#include "mission/IngameUI.h"
#include "mission/MissionManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "progress/PrvniSpusteni.h"
#include "weapon/Mireni.h"
#include "weapon/Ovladani.h"
#include "weapon/Vitr.h"

namespace {

std::shared_ptr<const rl::GameData> Data() {
    static const std::shared_ptr<const rl::GameData> data = [] {
        rl::GameDataLoad load = rl::LoadGameData(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data");
        if (!load.ok()) std::fprintf(stderr, "%s\n", load.error.c_str());
        return load.data;
    }();
    return data;
}

// Aims over the level from the roof position at a look of `otaceniX`, `otaceniY` degrees.
void Aim(benchmark::State& state, float otaceniX, float otaceniY) {
    rl::Log::SetCapture([](const rl::LogLine&) {});
    rl::PreferenceStore::OpenInMemory();
    const auto data = Data();
    rl::MissionManager::ResetRegistrationForTests();
    rl::IngameUI::ResetRegistrationForTests();
    rl::AudioMaster::ResetRegistrationForTests();
    {
        auto world = std::make_unique<rl::World>();
        rl::RegisterScenes(*world, data);
        world->LoadSceneNow("Init");
        rl::MakePrvniSpusteni(*data)->Proved();
        rl::MissionEntry m;
        m.name = "Bench";
        m.engine = {
            {"ukolMise", "ZabijVsechny"}, {"vynutPozici", true}, {"vynucenaPozice", "StartPozice Strecha"},
            {"rewardNormal", 0},          {"rewardGold", 0},     {"rewardVrtulnik", 0}};
        m.engineEnemy = {{"pocetSpawnu", 12}, {"jakCastoMenimChovani", 0}};
        m.engineZabijeniVrade = nlohmann::json::object();
        rl::MissionManager::Instance()->miseAktualni = rl::MissionTemplate(m);
        world->LoadSceneNow("Level");
        rl::SceneObject* player = world->FindWithTag("Player");
        auto* ovladani = player->GetComponent<rl::Ovladani>();
        ovladani->otaceniX = otaceniX;
        ovladani->otaceniY = otaceniY;
        player->GetComponent<rl::Vitr>()->vyslednyVitr = {1.5f, -0.5f, 0};
        for (int i = 0; i < 30; ++i) world->Step(1.0f / 60.0f);
        auto* mireni = player->GetComponent<rl::Mireni>();
        for (auto _ : state) {
            mireni->Zamer(1.0f / 60.0f);
            benchmark::DoNotOptimize(mireni->zamirenyKonec);
        }
        state.counters["distance"] = mireni->vzdalenostRovneho;
        world.reset();
    }
    rl::PreferenceStore::Close();
    rl::Log::ClearCapture();
}

// Straight at the enemies' area.
void BM_AimFrame(benchmark::State& state) {
    Aim(state, 0, 0);
}
// Down at the ground near the position.
void BM_AimFrameDown(benchmark::State& state) {
    Aim(state, -30, -20);
}
// Up into the backdrop.
void BM_AimFrameBackdrop(benchmark::State& state) {
    Aim(state, 40, 10);
}

BENCHMARK(BM_AimFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AimFrameDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AimFrameBackdrop)->Unit(benchmark::kMicrosecond);

}  // namespace
