// [services][achievements] AchievmentyZasobnik and KontrolaAchievementu on the real data: unlocking by the
// counters and purchases, the notice and its sounds, names in any case, and the reporting routine's wait
// for the sign-in.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/ContentFolder.h"
#include "platform/device/DeviceProfile.h"
#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "services/AchievmentyZasobnik.h"
#include "services/GameCenterHelper.h"
#include "services/GoogleHelper.h"
#include "services/KontrolaAchievementu.h"
#include "services/ServiceFakes.h"
#include "services/ServicesSetup.h"
#include "support/Recorder.h"

using rltest::Frames;

namespace {

// Passed to `Apply` in place of a loader, so no sound files are needed. The clip has 22050 samples
// at a rate of 22050, which is one second.
rl::SoundClipPtr TestClip(std::string_view name) {
    return rl::SoundClip::Create(std::string(name), 1, 22050, std::vector<float>(22050, 0.1f));
}

// Runs the achievement store and the menu's conditions on the real data, with the preferences in
// memory and a fake in place of the game services. A test sets counters, opens the menu, and reads
// the result in three places: the stored unlocks, the notice with its sounds, and
// `services.progress`, which records what was reported.
class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Opened before any component exists, because the achievement store reads saved unlocks
        // when it is created.
        rl::PreferenceStore::OpenInMemory();
        rl::DeviceProfile::Reset();
        ASSERT_EQ(rl::services::LoadAchievements(rl::ContentFolder::Path() / "achievements.json", data), "");

        // As "Init" builds it: the store's creation step runs once the whole object is made.
        const rl::ObjectTemplate tmpl{"MissionManager", [this](rl::SceneObject& root) {
                                          root.tag = "MissionManager";
                                          root.AddComponent<rl::SoundSource>()->playOnAwake = false;
                                          auto* z = root.AddComponent<rl::AchievmentyZasobnik>();
                                          rl::services::Apply(data, *z, TestClip);
                                          rl::services::BuildAchievementNotice(root, *z);
                                      }};
        manager = w.Instantiate(tmpl);
        zasobnik = manager->GetComponent<rl::AchievmentyZasobnik>();
    }
    // The preferences, the device profile and the time scale are shared by the whole process; a
    // paused game or an iPhone profile would otherwise carry over into the next test.
    void TearDown() override {
        rl::PreferenceStore::Close();
        rl::DeviceProfile::Reset();
        rl::GameTime::SetScale(1);
    }

    // One opening of the menu: its camera object with the conditions runs its first frame.
    rl::KontrolaAchievementu* OpenMenu() {
        if (menu) w.Destroy(menu);
        menu = w.CreateObject("MenuCamera");
        auto* kontrola = menu->AddComponent<rl::KontrolaAchievementu>();
        Frames(w, 1);
        return kontrola;
    }
    const std::string& Name(int index) const {
        return data.achievements[static_cast<std::size_t>(index)].name;
    }
    // Reads the saved key and not the store's memory, so it shows what would survive a restart.
    bool Unlocked(int index) const {
        return rl::EncryptedPrefs::GetInt(rl::Keys::Achievement(Name(index))) == 1;
    }
    // Comparing the whole set also catches an achievement that was unlocked by mistake.
    std::set<int> AllUnlocked() const {
        std::set<int> out;
        for (int i = 0; i < static_cast<int>(data.achievements.size()); ++i)
            if (Unlocked(i)) out.insert(i);
        return out;
    }
    // Counts all the sounds played since the set-up; it does not go back to zero between openings.
    std::size_t Sounds() const { return zasobnik->au->oneShots().size(); }
    // Only raises the purchase counter. It takes no money and checks nothing, so a test has to
    // call `OverovaniPocetKoupeni` afterwards.
    void Buy(std::string_view item, int times = 1) {
        const std::string key = rl::Keys::PocetKoupeni(item);
        rl::EncryptedPrefs::SetInt(key, rl::EncryptedPrefs::GetInt(key) + times);
    }

    rl::World w;
    rltest::FakeGameServices services;
    rl::services::AchievementsData data;
    rl::SceneObject* manager = nullptr;
    rl::SceneObject* menu = nullptr;
    rl::AchievmentyZasobnik* zasobnik = nullptr;
};

}  // namespace

TEST_F(AchievementsTest, TwentyKillsUnlockTheFirstOnceWithNoticeAndSound) {
    ASSERT_FALSE(zasobnik->achievmentObjekt->activeSelf()) << "the notice is hidden when the store is made";
    // One kill short of the first threshold, 20.
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetZabitych, 19);
    OpenMenu();
    EXPECT_TRUE(AllUnlocked().empty());
    EXPECT_FALSE(zasobnik->achievmentObjekt->activeSelf());
    EXPECT_EQ(Sounds(), 0u);

    // Starts after the first opening, so the log holds only what the unlocking opening writes.
    rl::LogCapture log;
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetZabitych, 20);
    OpenMenu();
    EXPECT_EQ(AllUnlocked(), std::set<int>{0});
    EXPECT_TRUE(zasobnik->achievmentObjekt->activeSelf());
    EXPECT_EQ(zasobnik->achievmentText->text, Name(0));
    // The animator needs a frame after the notice is activated before it reaches the shown state.
    Frames(w, 1);
    EXPECT_TRUE(zasobnik->achievmentAnimator->IsInState("Zobrazeno"));
    EXPECT_EQ(Sounds(), 1u) << "the common clip; the data gives no clip of its own";
    EXPECT_TRUE(log.Contains("Ukladam nove splneny achievment " + rl::Keys::Achievement(Name(0))));

    // Hidden by hand, since a notice still visible from the first time could not show whether the
    // next opening announces again. The counter stays at 20, so the condition is met once more and
    // only the saved unlock holds the notice back.
    zasobnik->achievmentObjekt->SetActive(false);
    log.Clear();
    OpenMenu();
    EXPECT_FALSE(zasobnik->achievmentObjekt->activeSelf()) << "not announced again";
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_TRUE(log.Contains("Achievment " + Name(0) + " splnen drive"));
    EXPECT_TRUE(log.Contains("Achievment " + Name(0) + " byl jiz splnen drive, neukladam"));
    EXPECT_FALSE(log.Contains("Ukladam nove"));
}

TEST_F(AchievementsTest, AJumpTo250KillsUnlocksTwoInOneOpening) {
    rl::LogCapture log;
    // Passes the thresholds of the first two achievements at once. Both are handled in the same
    // frame, so the text of the second replaces that of the first, while both sounds are played.
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetZabitych, 250);
    OpenMenu();
    EXPECT_EQ(AllUnlocked(), (std::set<int>{0, 1}));
    EXPECT_EQ(log.Count("Ukladam nove splneny achievment"), 2);
    EXPECT_EQ(zasobnik->achievmentText->text, Name(1)) << "the second notice follows the first";
    EXPECT_EQ(Sounds(), 2u);
}

TEST_F(AchievementsTest, EachCounterUnlocksAtItsThresholds) {
    struct Case {
        std::string_view key;
        int value;
        std::set<int> unlocked;
    };
    // Most rows sit on a threshold or just under one, such as 9 and 10 headshots or 49 and 50
    // missions. The sets add up: 500 kills also unlock the two lower kill achievements.
    const Case cases[] = {
        {rl::Keys::PocetZabitych, 199, {0}},
        {rl::Keys::PocetZabitych, 500, {0, 1, 2}},
        {rl::Keys::PocetZabitychHeadshotem, 9, {}},
        {rl::Keys::PocetZabitychHeadshotem, 10, {3}},
        {rl::Keys::PocetZabitychHeadshotem, 30, {3, 4}},
        {rl::Keys::PocetSplnenychMisi, 0, {}},
        {rl::Keys::PocetSplnenychMisi, 1, {9}},
        {rl::Keys::PocetSplnenychMisi, 10, {9, 10}},
        {rl::Keys::PocetSplnenychMisi, 49, {9, 10}},
        {rl::Keys::PocetSplnenychMisi, 50, {9, 10, 11}},
    };
    for (const Case& c : cases) {
        // Wipes the unlocks as well as the counters. The same achievement store serves every row,
        // and achievement 0 has to unlock again in the second row, so its memory of the first row
        // must not count.
        rl::PreferenceStore::DeleteAll();
        rl::EncryptedPrefs::SetInt(c.key, c.value);
        OpenMenu();
        EXPECT_EQ(AllUnlocked(), c.unlocked) << c.key << " = " << c.value;
    }
}

TEST_F(AchievementsTest, ArmourForBothUnlocksOnTheSecondPurchaseAndReportsAtOnce) {
    rl::GoogleHelper::prihlasen = true;
    rl::KontrolaAchievementu* kontrola = OpenMenu();
    // Drops whatever the opening reported, so that only the purchases below are counted.
    services.progress.clear();

    // Armour for one member is not enough; the achievement needs the counters of both.
    Buy(rl::Keys::ButtonArmor1p);
    kontrola->OverovaniPocetKoupeni();
    EXPECT_TRUE(AllUnlocked().empty());
    EXPECT_TRUE(services.progress.empty()) << "nothing new, nothing reported";

    Buy(rl::Keys::ButtonArmor2p);
    kontrola->OverovaniPocetKoupeni();
    EXPECT_EQ(AllUnlocked(), std::set<int>{8});
    ASSERT_EQ(services.progress.size(), 1u) << "reported in the same call";
    EXPECT_EQ(services.progress[0].id, data.achievements[8].androidID);
    EXPECT_EQ(services.progress[0].value, 100.0);

    // "Fully Equipped" also needs breath, thermal vision and a support strike.
    Buy(rl::Keys::ButtonBreath1p);
    // Breath is bought for the first member, thermal vision and support for the second, so either
    // member's purchase counts. With armour already there, only support is missing at the next
    // check.
    Buy(rl::Keys::ButtonThermal2p);
    kontrola->OverovaniPocetKoupeni();
    EXPECT_FALSE(Unlocked(7));
    Buy(rl::Keys::ButtonSupport2p);
    kontrola->OverovaniPocetKoupeni();
    EXPECT_TRUE(Unlocked(7));
}

TEST_F(AchievementsTest, HealthBoughtForBothMembersCountsTogether) {
    rl::KontrolaAchievementu* kontrola = OpenMenu();
    // 3 + 1 = 4 is not enough, and 3 + 2 = 5 unlocks the first health achievement. The 15 bought
    // later make 20 in all and unlock the second.
    Buy(rl::Keys::ButtonZivoty1p, 3);
    Buy(rl::Keys::ButtonZivoty2p, 1);
    kontrola->OverovaniPocetKoupeni();
    EXPECT_FALSE(Unlocked(5));
    Buy(rl::Keys::ButtonZivoty2p, 1);
    kontrola->OverovaniPocetKoupeni();
    EXPECT_EQ(AllUnlocked(), std::set<int>{5});
    Buy(rl::Keys::ButtonZivoty1p, 15);
    kontrola->OverovaniPocetKoupeni();
    EXPECT_EQ(AllUnlocked(), (std::set<int>{5, 6}));
}

TEST_F(AchievementsTest, NamesCompareInUpperCaseCzechLettersIncluded) {
    // The accented letters take more than one byte in UTF-8, so changing only plain ASCII letters
    // to upper case would not find the saved key.
    zasobnik->achievmentyJmena[0] = "Přesná Muška";
    rl::EncryptedPrefs::SetInt("PŘESNÁ MUŠKA", 1);
    // The states were read when the store was created, before the name and the key were changed
    // here, so they have to be read again.
    zasobnik->NactiStavyAchievmentu();
    EXPECT_TRUE(zasobnik->achievmentyStavy[0])
        << "the stored key in upper case belongs to the mixed-case name";
    // A third spelling finds the same achievement, and false means that nothing new was unlocked.
    // An unknown name, as at the end of this test, gives false too.
    EXPECT_FALSE(zasobnik->AchievmentSplnen("přesná MUŠKA")) << "unlocked before";

    EXPECT_TRUE(zasobnik->AchievmentSplnen("HEADHUNTER"));
    EXPECT_EQ(zasobnik->achievmentText->text, "HEADHUNTER") << "the notice shows the name as passed";
    EXPECT_TRUE(Unlocked(3));
    EXPECT_FALSE(zasobnik->AchievmentSplnen("No Such Achievement"));
}

TEST_F(AchievementsTest, UnlocksMadeOfflineAreReportedOnceSignedIn) {
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetZabitych, 20);
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetSplnenychMisi, 1);
    rl::LogCapture log;
    // The unlocks are saved at once; only the reporting waits for the sign-in.
    OpenMenu();
    Frames(w, 600);  // 10 s without a sign-in
    EXPECT_TRUE(services.progress.empty());

    rl::GoogleHelper::prihlasen = true;
    // The routine looks for the sign-in every half second, and 31 frames at 60 a second are just
    // longer than that. The reports go out in the order of the list, 0 before 9.
    Frames(w, 31);
    ASSERT_EQ(services.progress.size(), 2u);
    EXPECT_EQ(services.progress[0].id, data.achievements[0].androidID);
    EXPECT_EQ(services.progress[1].id, data.achievements[9].androidID);
    EXPECT_TRUE(log.Contains("Posilam achievment na server: " + Name(0)));

    // The fake holds each report open until this call, so the message about a delivered report can
    // appear only now.
    services.CompleteReports();
    EXPECT_TRUE(log.Contains("Achievement " + data.achievements[0].androidID + " Android poslan"));
    EXPECT_FALSE(log.Contains("Nemohl jsem se dlouho prihlasit"));
}

TEST_F(AchievementsTest, ReportingGivesUpAfterFortyWaits) {
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetZabitych, 20);
    rl::LogCapture log;
    OpenMenu();
    // Forty waits of half a second make 20 s. This stops at about 19.5 s, and the 90 frames that
    // follow lead to about 21 s, so the two checks stand on either side of the limit.
    Frames(w, 19 * 60 + 30);
    EXPECT_FALSE(log.Contains("Nemohl jsem se dlouho prihlasit, prerusuji ..."));
    Frames(w, 90);
    EXPECT_EQ(log.Count("Nemohl jsem se dlouho prihlasit, prerusuji ..."), 1);

    rl::GoogleHelper::prihlasen = true;
    Frames(w, 60);
    EXPECT_TRUE(services.progress.empty()) << "the routine has ended; the next opening of the menu reports";
    EXPECT_TRUE(Unlocked(0)) << "the unlock stays stored";
    // A new menu object starts a new routine, which also reports unlocks saved earlier and not
    // only fresh ones.
    OpenMenu();
    EXPECT_EQ(services.progress.size(), 1u);
}

TEST_F(AchievementsTest, TheWaitForTheSignInRunsWhileTheGameIsPaused) {
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetZabitych, 20);
    // Set before the menu opens, so the whole wait runs at scale 0. The 40 frames below are about
    // 0.67 s of real time, enough for one half-second wait.
    rl::GameTime::SetScale(0);
    OpenMenu();
    rl::GoogleHelper::prihlasen = true;
    Frames(w, 40);
    EXPECT_EQ(services.progress.size(), 1u);
}

TEST_F(AchievementsTest, EachPlatformReportsItsOwnIdentifiers) {
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetZabitych, 20);
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetSplnenychMisi, 1);
    rl::LogCapture log;

    // iPhone: the Game Center identifiers, behind Game Center's own signed-in flag; an entry without
    // one is skipped.
    rl::DeviceProfile::SetPlatform(rl::DeviceProfile::Platform::IPhone);
    rl::GoogleHelper::prihlasen = true;
    // Two achievements are unlocked, but only number 0 keeps an Apple identifier, so exactly one
    // report is expected.
    zasobnik->appleID[9].clear();
    OpenMenu();
    Frames(w, 40);
    EXPECT_TRUE(services.progress.empty()) << "signed in on Android only";
    // Set before the sign-in, so that the report sent next ends in an error when it is completed.
    services.reportsSucceed = false;
    // No new opening is needed: the routine started above is still within its 20 s of waiting and
    // notices the flag.
    rl::GameCenterHelper::prihlasen = true;
    Frames(w, 40);
    ASSERT_EQ(services.progress.size(), 1u);
    EXPECT_EQ(services.progress[0].id, data.achievements[0].appleID);
    services.CompleteReports();
    EXPECT_TRUE(log.Contains("Achievment Apple chyba"));

    // Any other platform reports nothing.
    services.progress.clear();
    rl::DeviceProfile::SetPlatform(rl::DeviceProfile::Platform::Desktop);
    // Called directly with both identifiers filled in, so the empty list can come only from the
    // platform and not from a missing identifier or sign-in wait.
    zasobnik->PosliAchievmentNaServer(data.achievements[0].appleID, data.achievements[0].androidID);
    EXPECT_TRUE(services.progress.empty());
}

TEST_F(AchievementsTest, TheNoticePlaysOnRealTime) {
    // At scale 0 an animation on game time would stand still, so reaching the shown state and then
    // the hidden one proves that the notice runs on real time. The 5 * 60 frames are 5 s, long
    // enough for the display and the fade.
    rl::GameTime::SetScale(0);
    EXPECT_TRUE(zasobnik->AchievmentSplnen(Name(9)));
    Frames(w, 2);
    EXPECT_TRUE(zasobnik->achievmentAnimator->IsInState("Zobrazeno"));
    Frames(w, 5 * 60);
    EXPECT_TRUE(zasobnik->achievmentAnimator->IsInState("Skryto")) << "faded out after a few seconds";
}
