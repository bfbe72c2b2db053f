// [content][PrvniSpusteni][--mission] The first launch with the shipped shop and weapon data, and the
// designers' one-mission start, in the world and through the executable.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "content/FirstLaunch.h"
#include "platform/core/Culture.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/PrvniSpusteni.h"
#include "support/LevelFixture.h"

namespace rltest {
namespace {

using rl::EncryptedPrefs;
using rl::PreferenceStore;
namespace Keys = rl::Keys;

// Both tests of this fixture read back through the preference store what the start wrote, so the
// store is opened in memory anew for each test and outlives the world.
class FirstLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::OpenInMemory();
        world_ = std::make_unique<rl::World>();
        // The hook only begins an input frame and feeds in no events, so the steps below run
        // without a touch or key.
        world_->inputHook = [] { rl::Input::BeginFrame(); };
    }
    void TearDown() override {
        // The world goes first: anything in it that touches the preferences while being destroyed
        // still finds the store open.
        world_.reset();
        PreferenceStore::Close();
    }
    std::unique_ptr<rl::World> world_;
    rl::LogCapture log_;
};

// Calls Proved directly, without loading a scene, then reads both the plain and the encrypted
// values. The second call at the end must find that the first has already been made and leave
// everything alone.
TEST_F(FirstLaunch, WritesTheStartingValuesOnce) {
    const auto data = GameDataForTests();
    rl::MakePrvniSpusteni(*data)->Proved();

    EXPECT_EQ(PreferenceStore::GetInt(Keys::PrvniSpusteni), 1);
    EXPECT_EQ(PreferenceStore::GetInt(Keys::Kvalita), 2);
    EXPECT_EQ(PreferenceStore::GetInt(Keys::Music), 1);
    EXPECT_EQ(PreferenceStore::GetInt(Keys::NastaveniCitlivost), 50);
    // Asks for the key rather than a value, so even a stored zero would fail here.
    EXPECT_FALSE(PreferenceStore::HasKey(Keys::TutorialIndex));
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaNormalni), 100);
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaGold), 5);
    EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::Zivoty1), 100);  // the top of the health item
    EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::Zivoty2), 100);
    EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::Breath), 3);    // the bottom of the breath item
    EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::Thermal), 40);  // the top of the thermal item
    // The time is stored as text, so it has to survive parsing before it can be compared. The 2 s
    // leave room for the time that passes between the write and this check, and for rounding to
    // whole seconds.
    const auto when = rl::Culture::ParseDateTime(EncryptedPrefs::GetString(Keys::KdyPridatDalsiZivoty));
    ASSERT_TRUE(when.has_value());
    EXPECT_LE(std::abs(when->LocalToUnix() - rl::Clock::UnixNow()), 2);
    for (int w : {0, 2, 3}) EXPECT_EQ(EncryptedPrefs::GetInt(Keys::Zbran(w)), 1) << w;
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::Zbran(1)), 0);
    // Every weapon at the worse end of its ranges, and the weapon in use is the first one.
    for (const rl::ShopDataEntry& w : data->shop.zbrane) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::StatWeapon(Keys::Handling, w.name)),
                  w.fields["minHodnotaHandling"].get<float>());
        EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::StatWeapon(Keys::Zoom, w.name)),
                  w.fields["minHodnotaZoom"].get<float>());
        // For firerate and reloading the larger number is the worse one, so the maximum is
        // expected here, and the minimum for handling, zoom and clip size.
        EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::StatWeapon(Keys::Firerate, w.name)),
                  w.fields["maxHodnotaFirerate"].get<float>());
        EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::StatWeapon(Keys::Clipsize, w.name)),
                  w.fields["minHodnotaClipSize"].get<float>());
        EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::StatWeapon(Keys::Reloading, w.name)),
                  w.fields["maxHodnotaReloading"].get<float>());
    }
    // A stat key without a weapon name holds the value of the weapon in use. Going through
    // StatBases means a stat added there is checked here too.
    for (std::string_view stat : Keys::StatBases)
        EXPECT_EQ(EncryptedPrefs::GetFloat(stat), EncryptedPrefs::GetFloat(Keys::StatWeapon(stat, "Zbran0")))
            << stat;

    // A second start rewrites nothing, even after the player spent currency.
    EncryptedPrefs::SetInt(Keys::MenaNormalni, 40);
    // Music goes from its starting 1 to 0, so a plain and an encrypted value both differ from the
    // start and a rewrite of either would show.
    PreferenceStore::SetInt(Keys::Music, 0);
    rl::MakePrvniSpusteni(*data)->Proved();
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaNormalni), 40);
    EXPECT_EQ(PreferenceStore::GetInt(Keys::Music), 0);
}

TEST_F(FirstLaunch, DesignerShortcutPlaysTheNamedMissionWithFirstLaunchValues) {
    // The scenes have to be registered before one can be loaded by name; the option carries the
    // mission to open.
    rl::RegisterScenes(*world_, GameDataForTests(), rl::SceneOptions{"Mise 09"});
    world_->LoadSceneNow("Init");
    world_->Step(1.0f / 60);  // the shortcut: first launch, the mission made current, "Level" asked for
    EXPECT_EQ(world_->activeSceneName(), "Level");
    world_->Step(1.0f / 60);  // the level's first frame
    rl::SceneObject* mission = world_->FindWithTag("Engine");
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->name, "Mise 09");
    EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::Zivoty1), 100);
    auto* line = world_->FindWithTag("Player")->GetComponent<rl::IngameUI>()->ukolMiseText.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "00:59 KILL 2 ENEMIES OUT OF 4");  // a 60 s mission one frame old
    // 180 more frames make 181 in all, about 3.02 s, which leaves 56.98 s of the 60; the line
    // shows whole seconds, cut off and not rounded, hence 00:56.
    for (int i = 0; i < 60 * 3; ++i) world_->Step(1.0f / 60);
    EXPECT_EQ(line->text, "00:56 KILL 2 ENEMIES OUT OF 4");
    EXPECT_FALSE(mission->GetComponent<rl::Engine>()->konecHryVolan);
}

// Runs the executable through the shell, so an argument with spaces needs its own quotes, as "Mise
// 09" has below. Standard output is dropped, and standard error goes to a file that each run
// overwrites. Returns the exit code, or -1 when the process did not end by exiting, for instance
// on a signal.
int RunGame(const std::string& args, std::string* err = nullptr) {
    const auto errFile = std::filesystem::temp_directory_path() / "ridgeline_first_launch_test.err";
    const std::string cmd = std::string(RIDGELINE_BINARY) + " " + args + " >/dev/null 2>" + errFile.string();
    const int st = std::system(cmd.c_str());
    if (err) {
        std::ifstream in(errFile);
        std::ostringstream s;
        s << in.rdbuf();
        *err = s.str();
    }
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(DesignerShortcut, TheExecutableOpensAKnownMissionAndListsTheMissionsForAnUnknownOne) {
    const auto dir = std::filesystem::temp_directory_path() / "ridgeline_shortcut_test";
    // Cleared beforehand as well as afterwards, since a run that was broken off could have left
    // its data here.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(RunGame("--headless --frames 30 --mission \"Mise 09\" --data-dir " + dir.string()), 0);
    std::string err;
    EXPECT_EQ(RunGame("--headless --frames 30 --mission Mise99 --data-dir " + dir.string(), &err), 2);
    EXPECT_NE(err.find("no mission is named \"Mise99\""), std::string::npos) << err;
    // The two spaces and the line end tie the match to a whole entry of the list, so a longer name
    // that merely begins the same would not do.
    EXPECT_NE(err.find("  Mise 01\n"), std::string::npos) << err;
    EXPECT_NE(err.find("  Tutorial 01\n"), std::string::npos) << err;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rltest
