// [content][Scenes] The start scene, the menu and the way into the level.
#include <gtest/gtest.h>

#include "progress/EncryptedPrefs.h"
#include "support/LevelFixture.h"

namespace rltest {
namespace {

TEST(Scenes, StartSceneKeepsTheMissionManagerAndTheMenuSendsANewPlayerIntoTheTutorial) {
    rl::PreferenceStore::OpenInMemory();
    {
        rl::World world;
        const auto data = GameDataForTests();
        rl::RegisterScenes(world, data);
        world.LoadSceneNow("Init");
        rl::SceneObject* managerObject = world.FindWithTag("MissionManager");
        ASSERT_NE(managerObject, nullptr);
        auto* manager = managerObject->GetComponent<rl::MissionManager>();
        ASSERT_EQ(manager, rl::MissionManager::Instance());
        ASSERT_EQ(manager->mise.size(), data->missions.mise.size());
        ASSERT_EQ(manager->miseTutorialy.size(), data->missions.miseTutorialy.size());
        EXPECT_EQ(manager->mise[3].name, data->missions.mise[3].name);
        EXPECT_FALSE(manager->miseAktualni);

        world.Step(1.0f / 60);  // "Init" goes on to the menu
        EXPECT_EQ(world.activeSceneName(), "Menu");
        EXPECT_EQ(world.FindWithTag("MissionManager"), managerObject) << "kept across the scene change";
        EXPECT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Zivoty1), 100) << "the menu ran the first launch";

        // A new player: the menu's first frame goes straight into the first tutorial mission.
        ASSERT_NE(world.Find("Fight"), nullptr);
        world.Step(1.0f / 60);
        EXPECT_EQ(world.activeSceneName(), "Level");
        world.Step(1.0f / 60);
        rl::SceneObject* mission = world.FindWithTag("Engine");
        ASSERT_NE(mission, nullptr);
        EXPECT_EQ(mission->name, data->missions.miseTutorialy[0].name);
        EXPECT_EQ(manager->miseAktualni.name, mission->name);
    }
    rl::PreferenceStore::Close();
    rl::Log::SetEnabled(true);  // the menu switches the log off
}

}  // namespace
}  // namespace rltest
