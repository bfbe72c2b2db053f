// [content][Scenes] The start scene, the menu and the way into the level.
#include <gtest/gtest.h>

#include "content/LevelScene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "progress/EncryptedPrefs.h"
#include "support/LevelFixture.h"

namespace rltest {
namespace {

// Everything happens within three frames: the start scene is loaded at once, the first step
// reaches the menu, the second opens the level, and the third runs the level before its mission
// object is looked for.
TEST(Scenes, StartSceneKeepsTheMissionManagerAndTheMenuSendsANewPlayerIntoTheTutorial) {
    rl::PreferenceStore::OpenInMemory();
    {
        // The inner block destroys the world before Close(), so whatever the scenes do while they
        // are torn down still finds an open store.
        rl::World world;
        const auto data = GameDataForTests();
        rl::RegisterScenes(world, data);
        world.LoadSceneNow("Init");
        // This pointer is compared again after the scene change. The tag alone would also match a
        // second manager made by the menu; the same address shows that the object was carried
        // over.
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

// Adds nothing to LevelFixture; it gives the test below its own suite name.
class LevelPrepInTheMenu : public LevelFixture {};

TEST_F(LevelPrepInTheMenu, WhileThePlayerLooksAtTheMenuTheLevelsCollisionMeshesAreMadeReady) {
    rl::MeshCollider::ForgetPrepared();  // as at the start of a run
    world_->Step(1.0f / 60);
    ASSERT_EQ(world_->activeSceneName(), "Menu");
    auto* prep = world_->FindObjectOfType<rl::LevelPrep>();
    ASSERT_NE(prep, nullptr);
    // 300 steps of 1/60 s are five simulated seconds. The limit makes a preparation that does not
    // finish fail at the next check instead of hanging the run.
    for (int i = 0; i < 300 && !prep->done(); ++i) world_->Step(1.0f / 60);
    ASSERT_TRUE(prep->done());
    EXPECT_EQ(world_->activeSceneName(), "Menu") << "the menu waits for the player";

    // Taken after the preparation and compared after the level's first two frames, so a tree made
    // during those frames changes the count.
    const int made = rl::MeshCollider::treesMade();
    world_->LoadScene("Level");
    world_->Step(1.0f / 60);
    world_->Step(1.0f / 60);
    ASSERT_EQ(world_->activeSceneName(), "Level");
    const auto assets = rl::LevelAssets::For(data_);
    int buildings = 0;
    for (std::size_t i = 0; i < data_->level.buildings.size(); ++i) {
        // The same index is used in both lists, so the assets must keep the order of the level
        // data. Buildings without a collision mesh have nothing to hit.
        if (!assets->buildings[i].collider) continue;
        const rl::LevelBuilding& b = data_->level.buildings[i];
        // The ray starts 300 units up and goes straight down. The building's position is flat: its
        // y is the world's z.
        const auto hit = rl::Physics::Raycast({b.position.x, 300, b.position.y}, {0, -1, 0});
        ASSERT_TRUE(hit) << b.name;
        EXPECT_EQ(hit->collider->gameObject().name, b.name) << "its roof stops the ray";
        ++buildings;
    }
    EXPECT_GT(buildings, 0);
    EXPECT_EQ(rl::MeshCollider::treesMade(), made) << "the level's first frames made no collision tree";
}

}  // namespace
}  // namespace rltest
