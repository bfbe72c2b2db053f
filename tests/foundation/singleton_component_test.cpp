// SingletonComponent: the registration states (Unregistered, Registered, Closed, Quitting) per class.
#include <gtest/gtest.h>

#include "foundation/SingletonComponent.h"
#include "platform/core/World.h"
#include "support/Recorder.h"

using rltest::Frames;

namespace {

// The class passes itself to its base, so the registration belongs to Solo and is not shared with
// other singleton classes.
struct Solo : rl::SingletonComponent<Solo> {};

// Asks for the instance in its own creation step, before the Solo beside it has run its own.
struct Asker : rl::Component {
    Solo* seen = nullptr;
    void OnCreate() override { seen = Solo::Instance(); }
};

class SingletonComponentTest : public ::testing::Test {
protected:
    // The registration is static and outlives the World of a test. Without the reset, a test would
    // start in whatever state the previous one left, for example Closed.
    void SetUp() override { Solo::ResetRegistrationForTests(); }
    rl::World w;
};

}  // namespace

TEST_F(SingletonComponentTest, FirstObjectRegistersItselfAndASecondIsIgnored) {
    EXPECT_EQ(Solo::Instance(), nullptr);  // nothing in the scene: none, and no object is made
    EXPECT_EQ(w.objectCount(), 0u);
    EXPECT_FALSE(Solo::IsCreated());

    Solo* first = w.CreateObject("first")->AddComponent<Solo>();
    EXPECT_TRUE(Solo::IsCreated());
    EXPECT_EQ(Solo::Instance(), first);

    rl::SceneObject* secondObject = w.CreateObject("second");
    secondObject->AddComponent<Solo>();
    // Running a frame shows that the second object does not take over later either.
    Frames(w, 1);
    EXPECT_EQ(Solo::Instance(), first);
    EXPECT_TRUE(secondObject->IsAlive());  // neither destroyed nor registered
}

TEST_F(SingletonComponentTest, InstanceFindsAnObjectBeforeItsCreationStep) {
    rl::ObjectTemplate tmpl{"Menu", [](rl::SceneObject& root) {
                                // The order matters: Asker is added first, so its creation step
                                // runs before Solo has registered itself. The instance it sees can
                                // then only come from the search.
                                root.AddComponent<Asker>();
                                root.AddComponent<Solo>();
                            }};
    rl::SceneObject* menu = w.Instantiate(tmpl);
    EXPECT_EQ(menu->GetComponent<Asker>()->seen, menu->GetComponent<Solo>());
    EXPECT_EQ(Solo::Instance(), menu->GetComponent<Solo>());
}

TEST_F(SingletonComponentTest, DestructionClosesUntilANewObjectIsCreated) {
    rl::SceneObject* first = w.CreateObject("first");
    first->AddComponent<Solo>();
    // Created while the first is still registered, so it stays unregistered; it is there to be
    // found if a search were made.
    Solo* survivor = w.CreateObject("survivor")->AddComponent<Solo>();

    w.Destroy(first);
    Frames(w, 1);
    EXPECT_FALSE(Solo::IsCreated());
    EXPECT_EQ(Solo::Instance(), nullptr) << "Closed: no search, although another Solo is in the scene";
    // Asking once more shows that the first null answer did not reopen the search.
    EXPECT_EQ(Solo::Instance(), nullptr);
    EXPECT_TRUE(survivor->IsAlive());

    // A creation step leads out of Closed. The check below asks just for some instance, not for
    // which of the two objects it is.
    w.CreateObject("third")->AddComponent<Solo>();
    EXPECT_TRUE(Solo::IsCreated());
    EXPECT_NE(Solo::Instance(), nullptr);
}

TEST_F(SingletonComponentTest, DestroyingTheUnregisteredSecondObjectAlsoCloses) {
    w.CreateObject("first")->AddComponent<Solo>();
    rl::SceneObject* second = w.CreateObject("second");
    second->AddComponent<Solo>();
    // The registered first object is still alive, yet destroying the other one closes the class,
    // so Instance returns null.
    w.Destroy(second);
    Frames(w, 1);
    EXPECT_EQ(Solo::Instance(), nullptr);
}

TEST_F(SingletonComponentTest, SceneBoundInstanceIsReRegisteredByTheReloadedScene) {
    // An address that no object has and that is never dereferenced. The later null check can pass
    // only if the scene's builder has really written its answer.
    Solo* seenWhileBuilding = reinterpret_cast<Solo*>(1);
    w.RegisterScene({"Menu", 1, [&](rl::World& world) {
                         seenWhileBuilding =
                             Solo::Instance();  // the old object is gone, the new one not yet made
                         world.CreateObject("Menu")->AddComponent<Solo>();
                     }});
    w.LoadSceneNow("Menu");
    // A Ref turns false when its object is destroyed, which a raw pointer would not show.
    rl::Ref<Solo> old = Solo::Instance();
    ASSERT_TRUE(old);

    // Unlike LoadSceneNow, the change waits for the next frame, hence the frame before the checks.
    w.LoadScene("Menu");
    Frames(w, 1);
    EXPECT_FALSE(old);
    EXPECT_EQ(seenWhileBuilding, nullptr);
    ASSERT_NE(Solo::Instance(), nullptr);
    EXPECT_EQ(Solo::Instance()->gameObject().name, "Menu");
}

TEST_F(SingletonComponentTest, QuitKeepsTheInstanceButStopsSearching) {
    Solo* solo = w.CreateObject("solo")->AddComponent<Solo>();
    w.Quit();
    EXPECT_EQ(Solo::Instance(), solo);

    // Quitting without an instance: no search.
    Solo::ResetRegistrationForTests();
    // The reset made the class forget solo, which is still in the scene. A search would find it,
    // so null proves that none is made after Quit.
    w.Quit();
    EXPECT_EQ(Solo::Instance(), nullptr);
}

TEST_F(SingletonComponentTest, DontDestroyOnLoadKeepsTheObjectAcrossScenes) {
    // The scene builds nothing, so the instance after the load can only be the one carried over.
    w.RegisterScene({"Menu", 1, [](rl::World&) {}});
    Solo* solo = w.CreateObject("kept")->AddComponent<Solo>();
    solo->DontDestroyOnLoad();
    w.LoadScene("Menu");
    Frames(w, 1);
    EXPECT_EQ(Solo::Instance(), solo);
}
