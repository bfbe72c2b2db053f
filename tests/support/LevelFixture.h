#pragma once
// A fixture that plays one mission on the real level scene, headless: the game's data from data/, the
// stores in memory, the scenes registered as the game does, the start scene built, and the level opened
// with a mission made from JSON settings (or one of the data's missions).
//
//   OpenLevel(R"({"ukolMise": "ZabijVsechny", "vynutPozici": true, "vynucenaPozice": "StartPozice Vez"})",
//             R"({"pocetSpawnu": 4})");
//   engine().pocetZabitych = 4; ...
//
// The stores start as after the first launch, with the tutorial done. Random draws that matter are queued
// before OpenLevel (rltest::QueueSpawns helps with the spawn loop, where every created enemy also draws its
// look). Fields left out of the JSON take the values of DefaultEngine() / DefaultEnemy(): no rewards, no
// behaviour orders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/FirstLaunch.h"
#include "content/GameData.h"
#include "content/Missions.h"
#include "content/Scenes.h"
#include "enemies/Enemy.h"
#include "foundation/AudioMaster.h"
#include "foundation/GUIDialog.h"
#include "mission/EnemySpawn.h"
#include "mission/Engine.h"
#include "mission/EngineEnemy.h"
#include "mission/EngineZabijeniVrade.h"
#include "mission/IngameUI.h"
#include "mission/MissionManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/TextLabel.h"
#include "progress/Keys.h"
#include "progress/Menu.h"
#include "progress/PrvniSpusteni.h"
#include "support/Singletons.h"

namespace rltest {

// The game's data, read once for the whole test program.
inline std::shared_ptr<const rl::GameData> GameDataForTests() {
    static const std::shared_ptr<const rl::GameData> data = [] {
        rl::GameDataLoad load = rl::LoadGameData(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data");
        if (!load.ok()) ADD_FAILURE() << load.error;
        return load.data;
    }();
    return data;
}

// Queues the draws of the random spawn loop: for each index, the spawn point drawn and then the look of
// the enemy created there (look 0).
inline void QueueSpawns(const std::vector<int>& spawnIndexes) {
    for (int i : spawnIndexes) {
        rl::Random::QueueInt(i);
        rl::Random::QueueInt(0);
    }
}

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rl::Random::ClearQueues();
        rl::Random::Seed(12345);
        rl::Input::Reset();
        rl::PreferenceStore::OpenInMemory();
        rl::PreferenceStore::SetInt(rl::Keys::TutorialIndex, -1);  // a player past the tutorial
        world_ = std::make_unique<rl::World>();
        data_ = GameDataForTests();
        ASSERT_TRUE(data_);
        world_->inputHook = [] { rl::Input::BeginFrame(); };
        rl::RegisterScenes(*world_, data_);
        world_->LoadSceneNow("Init");
        rl::MakePrvniSpusteni(*data_)->Proved();  // a player with the first-launch health and weapon
    }
    void TearDown() override {
        world_.reset();
        rl::Random::ClearQueues();
        rl::PreferenceStore::Close();
    }
    // A fresh level for the next case of a table.
    void Restart() {
        TearDown();
        ResetSingletons();
        log_.Clear();
        SetUp();
    }

    static nlohmann::json DefaultEngine() {
        return {{"rewardNormal", 0}, {"rewardGold", 0}, {"rewardVrtulnik", 0}};
    }
    static nlohmann::json DefaultEnemy() { return {{"jakCastoMenimChovani", 0}}; }

    // Opens the level with a mission made from these settings (merged over the defaults) and steps its
    // first frame: set-up, first frame of the mission.
    void OpenLevel(const std::string& engineJson, const std::string& enemyJson = "{}") {
        rl::MissionEntry m;
        m.name = "Test mise";
        m.engine = DefaultEngine();
        m.engine.update(nlohmann::json::parse(engineJson));
        m.engineEnemy = DefaultEnemy();
        m.engineEnemy.update(nlohmann::json::parse(enemyJson));
        m.engineZabijeniVrade = nlohmann::json::object();
        OpenLevel(rl::MissionTemplate(m));
    }
    void OpenLevel(const rl::ObjectTemplate& mission) {
        rl::MissionManager* manager = rl::MissionManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->miseAktualni = mission;
        world_->LoadSceneNow("Level");
        Step();
        ASSERT_NE(enginePtr(), nullptr) << "the mission object was not made";
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world_->Step(1.0f / 60.0f);
    }
    // Steps whole frames for about `seconds` of game time.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    rl::Engine* enginePtr() const {
        rl::SceneObject* o = world_->FindWithTag("Engine");
        return o ? o->GetComponent<rl::Engine>() : nullptr;
    }
    rl::Engine& engine() const { return *enginePtr(); }
    rl::EngineEnemy& engineEnemy() const { return *engine().GetComponent<rl::EngineEnemy>(); }
    rl::EngineZabijeniVrade& vrade() const { return *engine().GetComponent<rl::EngineZabijeniVrade>(); }
    rl::SceneObject& player() const { return *world_->FindWithTag("Player"); }
    std::string objectiveText() const {
        auto* ui = player().GetComponent<rl::IngameUI>();
        return ui && ui->ukolMiseText ? ui->ukolMiseText->text : "<no objective line>";
    }
    rl::SceneObject* startPosition(const std::string& name) const {
        for (rl::SceneObject* o : world_->FindObjectsWithTag("StartPozice"))
            if (o->name == name) return o;
        return nullptr;
    }
    // The spawn points of the start position the player stands at, in hierarchy order.
    std::vector<rl::EnemySpawn*> chosenSpawns() const {
        for (rl::SceneObject* o : world_->FindObjectsWithTag("StartPozice"))
            if (glm::distance(o->transform().position(), player().transform().position()) < 1e-3f)
                return o->GetComponentsInChildren<rl::EnemySpawn>();
        return {};
    }
    std::vector<rl::Enemy*> enemies() const {
        std::vector<rl::Enemy*> out;
        for (const auto& e : engineEnemy().enemy) out.push_back(e.Get());
        return out;
    }

    std::unique_ptr<rl::World> world_;
    std::shared_ptr<const rl::GameData> data_;
    rl::LogCapture log_;
};

}  // namespace rltest
