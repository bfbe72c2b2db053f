// [progress][saving] The real menu over the real store: an idle menu writes nothing, and on a disk with
// little room left a long shop session keeps every purchase.
//
// The full disk is SQLite's own file layer with a quota on the data folder (support/QuotaDisk.h): no root and
// no small file system needed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameData.h"
#include "content/Scenes.h"
#include "foundation/AudioMaster.h"
#include "foundation/GUIDialog.h"
#include "mission/IngameUI.h"
#include "mission/MissionManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "progress/EncryptedPrefs.h"
#include "progress/HlaseniUkladani.h"
#include "progress/Keys.h"
#include "progress/Menu.h"
#include "progress/PridavaniPanel.h"
#include "progress/ShopObecny.h"
#include "services/AdsController.h"
#include "support/LevelFixture.h"
#include "support/QuotaDisk.h"

namespace rltest {
namespace {

// Runs the game's scenes against the preference store and checks when the store commits, what
// survives a full disk and what the player is told about it. The fixture clears the static
// registrations, builds a world and steps it in frames of 1/60 s, so a minute is 60 * 60 = 3600
// steps. A test opens its store before OpenShop, which writes a key even before the world exists.
// The two quota tests end by closing the store, reopening the same folder and reading back what
// was kept.
constexpr int kMinute = 60 * 60;  // frames

class Saving : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    // The world goes first, while the registrations and the store are still there for its objects
    // as they are destroyed. Some tests have already reset the world or closed the store
    // themselves, so both steps must bear being repeated.
    void TearDown() override {
        world.reset();
        Reset();
        rl::PreferenceStore::Close();
    }
    // These statics outlive a world, so they are cleared before and after a test; otherwise a
    // registration or a flag such as showAd could leak into the next one.
    static void Reset() {
        rl::MissionManager::ResetRegistrationForTests();
        rl::IngameUI::ResetRegistrationForTests();
        rl::AudioMaster::ResetRegistrationForTests();
        rl::GUIDialog::ResetRegistrationForTests();
        rl::Menu::ResetRegistrationForTests();
        rl::AdsController::ResetStaticsForTests();
        rl::AdsController::ResetRegistrationForTests();
        rl::Menu::jdiDoUpgradu = false;
        rl::Menu::showAd = false;
    }
    // A player past the tutorial, in the menu's shop (the upgrade panel, its items checking every second).
    void OpenShop() {
        // Must be in the store before the scenes load, as they start from what it holds.
        rl::PreferenceStore::SetInt(rl::Keys::TutorialIndex, -1);
        world = std::make_unique<rl::World>();
        world->inputHook = [] { rl::Input::BeginFrame(); };
        rl::RegisterScenes(*world, GameDataForTests());
        world->LoadSceneNow("Init");
        // Init has to move on to Menu by itself within these two frames; the assert below stops
        // OpenShop if it did not.
        Step(2);
        ASSERT_EQ(world->activeSceneName(), "Menu");
        rl::Menu::Instance()->Fight();
        // Two seconds (120 / 60) for the shop to settle before a test takes its baseline.
        Step(120);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world->Step(1.0f / 60.0f);
    }
    // Walks the hierarchy until an object with this name and a ShopObecny turns up; the visitor
    // returns false to end the walk. An object with the right name but no such component leaves
    // found null, so the search goes on. Null means there is none.
    rl::ShopObecny* Item(const std::string& name) const {
        rl::ShopObecny* found = nullptr;
        world->VisitHierarchy(true, [&](rl::SceneObject& o) {
            if (o.name == name) found = o.GetComponent<rl::ShopObecny>();
            return found == nullptr;
        });
        return found;
    }
    // Buys through the item's own panel, with a frame after each action. A failed ASSERT leaves
    // only this helper, not the calling test, so the caller still has to check that gold was
    // spent.
    void BuyWithGold(const std::string& item) {
        rl::ShopObecny* shop = Item(item);
        ASSERT_NE(shop, nullptr) << item;
        shop->ZobrazPridavaniPanelu(true);
        Step(1);
        ASSERT_TRUE(shop->pridavaniPanel) << item;
        shop->pridavaniPanel->KupGold();
        Step(1);
    }

    rl::HlaseniUkladani* Notices() const {
        rl::SceneObject* o = world->Find("HlaseniUkladani");
        return o ? o->GetComponent<rl::HlaseniUkladani>() : nullptr;
    }
    // An empty reference and an object under an inactive parent both count as not shown.
    static bool Shown(const rl::Ref<rl::SceneObject>& o) { return o && o->activeInHierarchy(); }

    std::unique_ptr<rl::World> world;
};

TEST_F(Saving, AnIdleMinuteInTheMenuAndItsShopCommitsNothing) {
    rl::PreferenceStore::OpenInMemory();
    OpenShop();
    // Taken after the shop has settled, so writes made while opening it do not count.
    std::uint64_t commits = rl::PreferenceStore::CommitCount();
    Step(kMinute);
    EXPECT_EQ(rl::PreferenceStore::CommitCount(), commits) << "in the shop";

    rl::Menu::Instance()->NastavMenuGUI();
    world->LoadScene("Menu");  // the main panel of a menu opened again
    Step(120);
    // A new baseline, because changing the scene may commit; only the idle minute after it must
    // not.
    commits = rl::PreferenceStore::CommitCount();
    Step(kMinute);
    EXPECT_EQ(rl::PreferenceStore::CommitCount(), commits) << "on the main panel";
}

TEST_F(Saving, WithLittleRoomOnTheDiskALongShopSessionKeepsEveryPurchase) {
    rl::test::TempFolder folder;
    rl::test::QuotaDisk disk(folder.Path());
    ASSERT_TRUE(rl::PreferenceStore::Open(folder.Path()).Ok());
    OpenShop();
    ASSERT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaGold), 5);

    // Captures from before the squeeze until after Close, so a failed write at exit is caught as
    // well.
    rl::LogCapture log;
    disk.LeaveFree(2 * 1024 * 1024);
    // 5 * 3600 = 18000 frames of item checks come before the purchase: if they used up the 2 MiB
    // left, the purchase could no longer be saved.
    Step(5 * kMinute);
    BuyWithGold("Button Armor 1p");
    const int gold = rl::EncryptedPrefs::GetInt(rl::Keys::MenaGold);
    EXPECT_LT(gold, 5) << "the purchase went through";
    EXPECT_FALSE(rl::PreferenceStore::SavesFailing());
    world.reset();
    rl::PreferenceStore::Close();  // the player quits
    EXPECT_FALSE(log.Contains("could not be written")) << "nothing is left unwritten at exit";
    EXPECT_FALSE(log.Contains("cannot write the preference store"));

    // Lifted before reopening, so the values read below depend only on what was written under the
    // quota.
    disk.Unlimited();
    ASSERT_TRUE(rl::PreferenceStore::Open(folder.Path()).Ok());
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaGold), gold);
    EXPECT_GT(rl::EncryptedPrefs::GetFloat(rl::Keys::Armor1), 0);
}

// The player is told, in the menu and in a mission, while progress cannot be saved; the store keeps
// trying on its own, and the notice goes once a save succeeds.
TEST_F(Saving, WhileSavesFailTheNoticeShowsAndTheStoreKeepsTrying) {
    rl::test::TempFolder folder;
    rl::test::QuotaDisk disk(folder.Path());
    ASSERT_TRUE(rl::PreferenceStore::Open(folder.Path()).Ok());
    OpenShop();
    rl::HlaseniUkladani* notices = Notices();
    ASSERT_NE(notices, nullptr);
    EXPECT_FALSE(Shown(notices->nelzeUlozit));
    EXPECT_FALSE(Shown(notices->nelzePrecist));
    EXPECT_EQ(notices->misto->anchorMin(), glm::vec2(0, 1)) << "in the menu's top bar";

    disk.LeaveFree(0);
    {
        // A reward, and more than the room the store can make by emptying its log.
        const rl::PreferenceStore::Batch batch;
        // Both writes belong to the batch, which ends with this block, so the gold is held up
        // together with a string of 1 << 20 = 1048576 bytes.
        rl::EncryptedPrefs::SetInt(rl::Keys::MenaGold, 50);
        rl::PreferenceStore::SetString("large", std::string(1 << 20, 'x'));
    }
    ASSERT_TRUE(rl::PreferenceStore::SavesFailing());
    Step(1);
    EXPECT_TRUE(Shown(notices->nelzeUlozit));
    // The notices pointer is used after this load without a new lookup, so its object has to
    // outlive the change of scene.
    world->LoadScene("Level");
    Step(30);
    ASSERT_EQ(world->activeSceneName(), "Level");
    EXPECT_TRUE(Shown(notices->nelzeUlozit)) << "in a mission too";
    EXPECT_EQ(notices->misto->anchorMin(), glm::vec2(0, 0)) << "at the foot of the screen";

    disk.Unlimited();  // the player frees some space; nothing else changes
    // 70 / 60 is about 1.17 s, which must be enough for the store to retry unasked and for the
    // notice to go.
    Step(70);
    EXPECT_FALSE(rl::PreferenceStore::SavesFailing());
    EXPECT_FALSE(Shown(notices->nelzeUlozit));
    world.reset();
    rl::PreferenceStore::Close();
    ASSERT_TRUE(rl::PreferenceStore::Open(folder.Path()).Ok());
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaGold), 50);
}

TEST_F(Saving, AStoreThatCouldNotBeReadIsToldWithWhereTheOldFileIsUntilThePlayerClosesIt) {
    rl::test::TempFolder folder;
    // 5000 bytes of text are no database. Open must still succeed, with a new store, and report in
    // setAside where the old file went.
    rl::test::WriteAll(folder.Path() / "prefs.sqlite3", std::string(5000, 'x'));
    const auto opened = rl::PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(opened.Ok());
    ASSERT_FALSE(opened.setAside.empty());
    OpenShop();
    rl::HlaseniUkladani* notices = Notices();
    ASSERT_NE(notices, nullptr);
    EXPECT_TRUE(Shown(notices->nelzePrecist));
    const std::string text = notices->textNelzePrecist->text;
    EXPECT_NE(text.find(opened.setAside.filename().string()), std::string::npos) << text;
    EXPECT_EQ(rl::HlaseniUkladani::TextNelzePrecist("/nowhere/prefs.sqlite3.corrupt-1"),
              "The game started afresh. The old file is kept at /nowhere/prefs.sqlite3.corrupt-1");

    // Closed through its button, as the player would, so the click handler is tested too.
    rl::Transform* ok = notices->nelzePrecist->transform().Find("Zavri");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->gameObject().GetComponent<rl::Button>()->Click());
    Step(1);
    EXPECT_FALSE(Shown(notices->nelzePrecist));
    world->LoadScene("Level");
    Step(30);
    EXPECT_FALSE(Shown(notices->nelzePrecist)) << "closed for the rest of the run";
}

}  // namespace
}  // namespace rltest
