// [progress][Menu] The real menu scene from data, headless: first launch and a second start, the way a
// new player goes straight into the tutorial, the settings at their ends, the free gold gift and the
// video rewards, the back key on every panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/GameData.h"
#include "content/Scenes.h"
#include "foundation/AudioMaster.h"
#include "foundation/GUIDialog.h"
#include "mission/IngameUI.h"
#include "mission/MissionManager.h"
#include "mission/MissionPlay.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSource.h"
#include "platform/automation/ObjectPath.h"
#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/LocalGameService.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/Menu.h"
#include "services/AdsController.h"
#include "services/ServiceFakes.h"
#include "services/ServicesSetup.h"
#include "support/LevelFixture.h"
#include "support/Recorder.h"
#include "weapon/ZbranParametry.h"

namespace rltest {
namespace {

// Runs the real menu headless, frame by frame, and checks what a player would see and what ends up
// in the store. Start() loads "Init" and steps into "Menu"; tests then tap buttons by object path,
// step the world and compare labels, active panels and stored values. The store, clock shift,
// input, mixer and quality level are shared by the whole process, so they are reset around each
// test. The store must be open before the menu is created, because creating it on an empty store
// writes the starting values.
class MenuScene : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        rl::PreferenceStore::OpenInMemory();
        world = std::make_unique<rl::World>();
        // The world gets the start of an input frame as its hook, so tests feed keys and step
        // without beginning input frames themselves.
        world->inputHook = [] { rl::Input::BeginFrame(); };
        rl::RegisterScenes(*world, GameDataForTests());
    }
    void TearDown() override {
        // The world goes before the store is closed, so anything its objects do while being
        // destroyed still finds the store open.
        world.reset();
        Reset();
        rl::PreferenceStore::Close();
    }
    // Runs both before and after a test: before, so that leftovers of other suites do not matter;
    // after, so that a shifted clock, a held key or LOW quality does not reach the next one.
    static void Reset() {
        rl::Random::ClearQueues();
        rl::Clock::SetShift(0);
        rl::Input::Reset();
        rl::Log::SetEnabled(true);
        rl::AudioMixer::Main()->Reset();
        rl::QualitySettings::SetQualityLevel(2);  // the default
    }

    // From the start scene into the menu, for a player past the tutorial unless told otherwise.
    void Start(bool pastTutorial = true) {
        // Must be written before "Init" loads, since the menu chooses between the tutorial and the
        // main panel as it comes up. The store is otherwise empty, so the first launch still runs
        // and leaves 100 dog tags and 5 gold; a test that needs other values writes them after
        // Start().
        if (pastTutorial) rl::PreferenceStore::SetInt(rl::Keys::TutorialIndex, -1);
        world->LoadSceneNow("Init");
        Step();  // "Init" goes on to "Menu"
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // the same test may just follow from this one.
        ASSERT_EQ(world->activeSceneName(), "Menu");
        Step();  // the menu's first frame
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(1.0f / 60.0f);
    }
    rl::Menu& menu() const { return *rl::Menu::Instance(); }
    // The first object of that name, active or not.
    rl::SceneObject* Any(const std::string& name) const {
        rl::SceneObject* found = nullptr;
        // Passing true takes in inactive objects as well; the visitor returns false once it has a
        // match, which ends the search.
        world->VisitHierarchy(true, [&](rl::SceneObject& o) {
            if (o.name == name) found = &o;
            return found == nullptr;
        });
        return found;
    }
    static rl::ObjectPath P(const std::string& text) {
        std::string error;
        auto p = rl::ObjectPath::Parse(text, error);
        // A malformed path is recorded as a failure, and an empty path is returned so that the
        // caller can go on.
        EXPECT_TRUE(p) << text << ": " << error;
        return p ? *p : rl::ObjectPath{};
    }
    // Paths as the automation scripts write them: the end of an object's path, "Name[1]" a sibling.
    rl::SceneObject* Active(const std::string& path) const { return rl::FindActive(*world, P(path)); }
    // Looks among active objects, so a button on a hidden panel fails the test instead of being
    // pressed. The click handler runs inside Click(), which is why many tests read labels and
    // stored values straight after a tap, without a step.
    void Tap(const std::string& path) {
        rl::SceneObject* o = Active(path);
        ASSERT_NE(o, nullptr) << path;
        auto* b = o->GetComponent<rl::Button>();
        ASSERT_NE(b, nullptr) << path;
        EXPECT_TRUE(b->Click()) << path;
    }
    std::string Text(const std::string& path) const {
        rl::SceneObject* o = rl::FindAny(*world, P(path));
        auto* t = o ? o->GetComponent<rl::TextLabel>() : nullptr;
        return t ? t->text : "<none>";
    }
    // Press and release each get their own frame, so the key is up again afterwards and the next
    // Back() counts as a new press.
    void Back() {
        rl::Input::FeedKeyDown(rl::Key::Escape);
        Step();
        rl::Input::FeedKeyUp(rl::Key::Escape);
        Step();
    }
    std::string DialogText() const { return Text("dialogText"); }

    std::unique_ptr<rl::World> world;
};

TEST_F(MenuScene, FirstLaunchWritesTheStartingValuesAndGoesStraightIntoTheTutorial) {
    const auto data = GameDataForTests();
    world->LoadSceneNow("Init");
    Step();  // "Init" goes on to "Menu", whose creation runs the first launch
    ASSERT_EQ(world->activeSceneName(), "Menu");
    // What the menu's first frame leaves, seen just after it (the level replaces the menu at its end).
    bool optionsShown = true, freeGoldShown = true, loadingShown = false;
    std::vector<std::string> notes;
    // The recorder is added before the step, so its start callback runs within the menu's first
    // frame. Looking after Step() would be too late, as the level has replaced the menu by then.
    auto* seen = world->CreateObject("Pozorovatel")->AddComponent<Recorder>(&notes, "seen");
    seen->onStart = [&](Recorder&) {
        optionsShown = Any("Options")->activeSelf();
        freeGoldShown = Any("freeGold")->activeSelf();
        loadingShown = Any("loadingPanel")->activeSelf();
    };
    Step();
    // Every starting value of a new installation.
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::PrvniSpusteni), 1);
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::Kvalita), 2);
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::Music), 1);
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::NastaveniCitlivost), 50);
    // The tutorial index is left absent on a new installation, unlike the -1 that Start() writes
    // for a player past the tutorial.
    EXPECT_FALSE(rl::PreferenceStore::HasKey(rl::Keys::TutorialIndex));
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaNormalni), 100);
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaGold), 5);
    // Written with the current time, and cleared by the first health tick, since the team is full.
    EXPECT_TRUE(rl::EncryptedPrefs::HasKey(rl::Keys::KdyPridatDalsiZivoty));
    EXPECT_EQ(rl::EncryptedPrefs::GetString(rl::Keys::KdyPridatDalsiZivoty), "");
    EXPECT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Zivoty1), 100);
    EXPECT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Zivoty2), 100);
    // Weapons 0, 2 and 3 are owned from the start, weapon 1 is not.
    for (int i : {0, 2, 3}) EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::Zbran(i)), 1) << i;
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::Zbran(1)), 0);
    // The expected statistics come from the shop data rather than from literals, so retuning the
    // weapon does not break the test. Handling, zoom and clip size start at their minimum, but
    // fire rate and reloading start at their maximum.
    rl::ZbranParametry zbran0;
    rl::ApplyWeaponEntry(data->shop.zbrane[0].fields, zbran0);
    EXPECT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Handling), zbran0.minHodnotaHandling);
    EXPECT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Zoom), zbran0.minHodnotaZoom);
    EXPECT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Firerate), zbran0.maxHodnotaFirerate);
    EXPECT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Clipsize), zbran0.minHodnotaClipSize);
    EXPECT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Reloading), zbran0.maxHodnotaReloading);
    // The same value must also be under the weapon's own key, not just under the current-weapon
    // key checked above.
    EXPECT_EQ(rl::EncryptedPrefs::GetFloat("zoom_Zbran0"), zbran0.minHodnotaZoom);

    // The tutorial runs: its objects were hidden and the first tutorial mission is on its way.
    EXPECT_FALSE(optionsShown);
    EXPECT_FALSE(freeGoldShown);
    EXPECT_TRUE(loadingShown);
    EXPECT_EQ(rl::MissionManager::Instance()->miseAktualni.name, data->missions.miseTutorialy[0].name);
    EXPECT_EQ(world->activeSceneName(), "Level");
    Step();
    ASSERT_NE(world->FindWithTag("Engine"), nullptr);
    // The object tagged "Engine" bears the name of the mission that was built, so it shows that
    // the level took the mission chosen by the menu.
    EXPECT_EQ(world->FindWithTag("Engine")->name, data->missions.miseTutorialy[0].name);
}

TEST_F(MenuScene, ASecondStartRewritesNothing) {
    Start();
    // Each value differs from what the first launch writes. The zeros matter most: a missing int
    // reads as 0 as well, so a start that judged by the value alone would take 0 gold for a new
    // player and put 5 back.
    rl::EncryptedPrefs::SetInt(rl::Keys::MenaNormalni, 7);
    rl::EncryptedPrefs::SetInt(rl::Keys::MenaGold, 0);
    rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 30);
    // The next health point is not due yet (a full team keeps the due time at "now", so without this a
    // point would fall due as soon as the clock ticks over a second).
    const std::string due = rl::Culture::FormatDateTime(rl::Clock::Now().AddSecondsLocal(600));
    rl::EncryptedPrefs::SetString(rl::Keys::KdyPridatDalsiZivoty, due);
    rl::EncryptedPrefs::SetFloat("handling_Zbran0", 0.5f);
    rl::EncryptedPrefs::SetInt(rl::Keys::Zbran(2), 0);
    rl::PreferenceStore::SetInt(rl::Keys::Kvalita, 0);
    rl::PreferenceStore::SetInt(rl::Keys::Music, 0);
    rl::PreferenceStore::SetInt(rl::Keys::NastaveniCitlivost, 3);
    // LoadScene() takes effect during a step, unlike LoadSceneNow(): the first step brings the new
    // menu in, the second is its first frame.
    world->LoadScene("Menu");
    Step(2);
    ASSERT_EQ(world->activeSceneName(), "Menu");
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaNormalni), 7);
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaGold), 0);
    EXPECT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Zivoty1), 30);
    EXPECT_EQ(rl::EncryptedPrefs::GetString(rl::Keys::KdyPridatDalsiZivoty), due);
    EXPECT_EQ(rl::EncryptedPrefs::GetFloat("handling_Zbran0"), 0.5f);
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::Zbran(2)), 0);
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::Kvalita), 0);
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::Music), 0);
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::NastaveniCitlivost), 3);
    // ... and the menu shows what is stored.
    EXPECT_EQ(Text("textMenaNormalni"), "7");
    EXPECT_EQ(Text("textMenaGold"), "0");
    EXPECT_EQ(Text("textKvality"), "LOW");
    EXPECT_FALSE(Any("optionsMusicOn")->activeSelf());
    EXPECT_TRUE(Any("optionsMusicOff")->activeSelf());
}

TEST_F(MenuScene, PlayAfterTheTutorialOpensTheShopAndTheLevelFlagsAreServedOnce) {
    Start();
    EXPECT_TRUE(Active("hlavniPanel"));
    EXPECT_FALSE(Active("upgradePanel"));
    EXPECT_EQ(Text("textMenaNormalni"), "100");
    EXPECT_EQ(Text("textMenaGold"), "5");
    Tap("Fight");
    Step();
    EXPECT_FALSE(Active("hlavniPanel"));
    EXPECT_TRUE(Active("upgradePanel"));
    EXPECT_EQ(world->activeSceneName(), "Menu");

    // The flag is static, so it outlives the scene change; this is how a level asks the next menu
    // to open on the upgrade panel. The menu has to clear it once served, or each later visit
    // would open there too.
    rl::Menu::jdiDoUpgradu = true;
    world->LoadScene("Menu");
    Step(2);
    EXPECT_TRUE(Active("upgradePanel"));
    EXPECT_FALSE(Active("hlavniPanel"));
    EXPECT_FALSE(rl::Menu::jdiDoUpgradu);
}

TEST_F(MenuScene, QualityAndSensitivityStopAtTheirEnds) {
    Start();
    Tap("Options");
    Step();
    ASSERT_TRUE(Active("optionsPanel"));
    EXPECT_EQ(Text("textKvality"), "HIGH");
    // Index 1 is the button that raises the quality, index 0 the one that lowers it.
    Tap("optionsPanel/NastavKvalitu[1]");  // up at HIGH
    EXPECT_EQ(Text("textKvality"), "HIGH");
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::Kvalita), 2);
    // Three taps down from HIGH go 2, 1, 0 and stay at 0, so the last LOW is the check of the
    // lower end.
    for (const char* expected : {"MEDIUM", "LOW", "LOW"}) {
        Tap("optionsPanel/NastavKvalitu[0]");
        EXPECT_EQ(Text("textKvality"), expected);
    }
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::Kvalita), 0);
    EXPECT_EQ(rl::QualitySettings::GetQualityLevel(), 0);

    // One tap moves the sensitivity by 5 and the result is held within 0 to 100: 98 + 5 = 103
    // becomes 100, 3 - 5 = -2 becomes 0, and 50 - 5 = 45 needs no limit.
    const struct {
        int stored, button, expected;
    } cases[] = {{98, 1, 100}, {100, 1, 100}, {3, 0, 0}, {50, 0, 45}};
    for (const auto& c : cases) {
        // Written behind the open menu's back, which works because the handler starts from the
        // stored value at each tap and not from a copy taken when the panel opened.
        rl::PreferenceStore::SetInt(rl::Keys::NastaveniCitlivost, c.stored);
        Tap("optionsPanel/NastaveniCitlivost[" + std::to_string(c.button) + "]");
        EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::NastaveniCitlivost), c.expected) << c.stored;
        EXPECT_EQ(Text("textCitlivosti"), std::to_string(c.expected));
    }
}

TEST_F(MenuScene, TheMusicSwitchStopsAndStartsTheLoopOnTheMissionManager) {
    Start();
    // The loop plays on the mission manager's own source, so the switch has to reach that object
    // rather than one of the menu's.
    auto* music = rl::MissionManager::Instance()->GetComponent<rl::SoundSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    Tap("Options");
    Step();
    // Both switch objects hold a child button of the same name. Each tap hides the pressed one and
    // shows the other, so the way back leads through optionsMusicOff.
    Tap("optionsMusicOn/OnMusicClicked");
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::Music), 0);
    EXPECT_TRUE(Active("optionsMusicOff"));
    EXPECT_FALSE(Active("optionsMusicOn"));
    Tap("optionsMusicOff/OnMusicClicked");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::Music), 1);
}

TEST_F(MenuScene, FreeGoldCountsDownADayInUnixSecondsAndPaysOnlyWhenAvailable) {
    // Stands in for the ad client from before the menu loads, and has no rewarded video until
    // rewardedReady is set. It records the show request but does not play or finish anything, so
    // the test reports the end of the video by calling RewardZiskan() itself.
    FakeAdClient ads;
    Start();
    EXPECT_EQ(Text("textFreeGold"), "5");

    // No video ready: nothing is paid.
    Tap("freeGold");
    EXPECT_EQ(DialogText(), "NO ADS AVAILABLE");
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaGold), 5);

    // The video is shown, and pays when it ends with success.
    ads.rewardedReady = true;
    Tap("freeGold");
    EXPECT_NE(std::find(ads.calls.begin(), ads.calls.end(), "show rewarded rewardedvideo"), ads.calls.end());
    // An unsuccessful end pays nothing, yet the menu keeps which gift was asked for: the
    // successful call below pays the gold without another tap.
    menu().RewardZiskan(false);
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaGold), 5);
    const std::int64_t t = rl::Clock::UnixNow();
    const std::uint64_t commits = rl::PreferenceStore::CommitCount();
    menu().RewardZiskan(true);
    // A single commit means that no kill can fall between the two writes and leave the gold paid
    // with the gift still available.
    EXPECT_EQ(rl::PreferenceStore::CommitCount(), commits + 1) << "the gold and its next time land together";
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaGold), 10);
    // The due time is stored as text in Unix seconds, one day of 86400 seconds after the payment.
    EXPECT_EQ(rl::EncryptedPrefs::GetString(rl::Keys::FreeGold), std::to_string(t + 86400));
    EXPECT_EQ(Text("textMenaGold"), "10");
    Step();
    // A little under 86400 seconds are left, and the started minute is dropped: 23 hours take
    // 82800 seconds, and the rest, just short of 3600, gives 59 minutes.
    EXPECT_EQ(Text("textFreeGold"), "23H 59M");

    // While it waits the gift cannot be taken again.
    Tap("freeGold");
    EXPECT_EQ(DialogText(), "WAIT FOR NEXT REWARD");
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaGold), 10);

    // The label counts down to the stored second and shows the gift once it has passed.
    rl::Clock::SetShift(static_cast<double>(t + 86400) - rl::Clock::UnixNowPrecise() - 30);
    Step();
    EXPECT_NE(Text("textFreeGold"), "5");
    rl::Clock::AddShift(31);
    Step();
    EXPECT_EQ(Text("textFreeGold"), "5");

    // The other video pays 100 dog tags.
    Tap("RewardVideo");
    menu().RewardZiskan(true);
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaNormalni), 200);
    EXPECT_EQ(Text("textMenaNormalni"), "200");
}

TEST_F(MenuScene, AVideoMutesTheGameUntilItEnds) {
    FakeAdClient ads;
    ads.rewardedReady = true;
    Start();
    Tap("RewardVideo");
    // The fake client shows no video, so the test raises the start and end events that a real one
    // would.
    rl::AdsController::OnVideoStarted.Invoke();
    float db = 0;
    ASSERT_TRUE(rl::AudioMixer::Main()->GetFloat("volume", db));
    EXPECT_EQ(db, rl::AudioMixer::kSilenceDb);
    rl::AdsController::OnVideoEnded.Invoke();
    ASSERT_TRUE(rl::AudioMixer::Main()->GetFloat("volume", db));
    // 0 dB is unchanged gain, so the game is back at its full level.
    EXPECT_EQ(db, 0);
}

TEST_F(MenuScene, TheBackKeyReturnsToTheMainPanelFromEveryPanelAndQuitsFromIt) {
    Start();
    const struct {
        const char* open;  // the buttons that lead to the panel
        const char* second;
        const char* panel;
    } cases[] = {{"Options", "", "optionsPanel"},
                 {"Fight", "", "upgradePanel"},
                 {"Fight", "upgradePanel/Zbrane", "zbranePanel"},
                 {"Fight", "chooseMissionButton", "misePanel"}};
    // The world is not restarted between cases: each one relies on the previous Back() having
    // returned to the main panel, where the next first button is found.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        Tap(c.open);
        Step();
        // An empty string means that the first button already leads to the panel.
        if (*c.second) {
            Tap(c.second);
            Step();
        }
        ASSERT_TRUE(Active(c.panel));
        // One press is enough even for the weapon and mission panels, which take two taps to
        // reach; the way back does not stop at the upgrade panel.
        Back();
        EXPECT_TRUE(Active("hlavniPanel"));
        // Nothing else stays up: a bar left over the main panel would have the next back quit from
        // whatever its BACK leads to.
        for (const char* p : {"optionsPanel", "upgradePanel", "zbranePanel", "shopSpodniLista", "misePanel"})
            EXPECT_FALSE(Active(p)) << p;
        EXPECT_FALSE(world->quitRequested());
    }
    Back();
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(MenuScene, TheCurrentWeaponKeysFollowTheWeaponInUseFromTheMenusFirstFrame) {
    Start();
    // OREL in use, its statistics in the current-weapon keys, as the weapon display leaves them.
    rl::EncryptedPrefs::SetInt(rl::Keys::NastavenaZbran, 2);
    // Each statistic is stored twice: under its bare name for the weapon in use, and under a name
    // with the weapon's suffix. Copying one to the other gives the state that the reloaded menu
    // must keep.
    for (std::string_view s : rl::Keys::StatBases)
        rl::EncryptedPrefs::SetFloat(s, rl::EncryptedPrefs::GetFloat(rl::Keys::StatWeapon(s, "Zbran2")));
    world->LoadScene("Menu");
    Step(2);
    ASSERT_EQ(world->activeSceneName(), "Menu");
    EXPECT_TRUE(Active("hlavniPanel"));
    for (std::string_view s : rl::Keys::StatBases)
        EXPECT_EQ(rl::EncryptedPrefs::GetFloat(s),
                  rl::EncryptedPrefs::GetFloat(rl::Keys::StatWeapon(s, "Zbran2")))
            << s;
    // Guards the test itself: if weapons 0 and 2 had the same zoom, the loop above would not
    // notice a menu that puts weapon 0's statistics back.
    EXPECT_NE(rl::EncryptedPrefs::GetFloat(rl::Keys::Zoom), rl::EncryptedPrefs::GetFloat("zoom_Zbran0"));
}

TEST_F(MenuScene, AnOwnedWeaponsUpgradeSelectsItWithTheWeaponSound) {
    Start();
    Tap("Fight");
    Step();
    Tap("upgradePanel/Zbrane");
    Step();
    // Counts the interface sounds by clip name; a voice without a clip is passed over.
    const auto playing = [](const std::string& clip) {
        int n = 0;
        for (const rl::SoundVoice& v : rl::AudioMaster::Instance()->_myAudio->oneShots())
            n += v.clip && v.clip->name == clip ? 1 : 0;
        return n;
    };
    // Taken just before the tap, since the buttons pressed on the way here may have clicked
    // already. An unchanged count afterwards shows that the weapon sound replaces the click
    // instead of joining it.
    const int clicks = playing("click");
    Tap("KartaZbrane2/NastavZbran");
    EXPECT_EQ(playing("weaponSelect"), 1);
    EXPECT_EQ(playing("click"), clicks) << "the weapon sound alone";
    Step();
    // Selecting a weapon also closes the weapon panel with its lower bar and returns to the
    // upgrade panel.
    EXPECT_TRUE(Active("upgradePanel"));
    EXPECT_FALSE(Active("zbranePanel"));
    EXPECT_FALSE(Active("shopSpodniLista"));
    EXPECT_EQ(Text("ShopZbran/textNazevZbrane"), "OREL");
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::NastavenaZbran), 2);
}

TEST_F(MenuScene, ScoresOpensTheViewOfEveryLeaderboard) {
    // The game service is a process-wide instance that Reset() does not touch, so the test signs
    // out before using it and again at its end.
    rl::LocalGameService& local = rl::LocalGameService::Instance();
    local.SignOutForTests();
    local.OpenInMemory();
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetZabitych, 12);
    Start();
    // The button is named after the handler it calls, so the path is taken from the same function
    // instead of a literal.
    Tap(std::string(rl::services::ViewHandlerName(rl::services::ServiceView::SkoreVsechna)));
    // Two seconds of game time, 120 frames of 1/60, for the view to come up.
    Step(120);
    rl::SceneObject* view = local.openView();
    ASSERT_NE(view, nullptr);
    const std::string body = view->FindChild("Panel/Body")->GetComponent<rl::TextLabel>()->text;
    for (const char* title : {"Enemies killed", "Head hits", "Missions completed"})
        EXPECT_NE(body.find(title), std::string::npos) << body;
    local.SignOutForTests();
}

TEST_F(MenuScene, TheMessageBoxPlaysItsSound) {
    Start();
    // A due time one hour ahead sends the tap to the waiting message, so this test needs no ad
    // client.
    rl::EncryptedPrefs::SetString(rl::Keys::FreeGold, std::to_string(rl::Clock::UnixNow() + 3600));
    Step();
    Tap("freeGold");
    EXPECT_EQ(DialogText(), "WAIT FOR NEXT REWARD");
    // The message box plays through a source of its own, so the sound is looked for there and not
    // among the interface sounds of AudioMaster.
    const rl::SoundSource* zvuk = rl::GUIDialog::Instance()->_myAudio.Get();
    ASSERT_NE(zvuk, nullptr);
    ASSERT_TRUE(zvuk->clip);
    EXPECT_EQ(zvuk->clip->name, "dialog");
    EXPECT_TRUE(zvuk->isPlaying());
}

TEST_F(MenuScene, AMissionCardStartsItsMissionInTheLevel) {
    Start();
    Tap("Fight");
    Step();
    Tap("chooseMissionButton");
    Step(2);  // the cards draw on their first frame
    ASSERT_TRUE(Active("misePanel"));
    rl::SceneObject* card = Any("MissionCard1");
    ASSERT_NE(card, nullptr);
    // Copied before the tap, because the card goes away with the menu once the level is loaded.
    const std::string name = card->GetComponent<rl::MissionPlay>()->vybranaMise.name;
    EXPECT_FALSE(name.empty());
    EXPECT_NE(Text("MissionCard1/textPopis"), "");
    Tap("MissionCard1/PustMisi");
    // The panels change within the tap itself; the level follows in the steps below.
    EXPECT_TRUE(Active("loadingPanel"));
    EXPECT_FALSE(Active("misePanel"));
    Step(2);
    ASSERT_EQ(world->activeSceneName(), "Level");
    // One more frame in the level before looking for its engine object, as in the first-launch
    // test.
    Step();
    ASSERT_NE(world->FindWithTag("Engine"), nullptr);
    EXPECT_EQ(world->FindWithTag("Engine")->name, name);
}

}  // namespace
}  // namespace rltest
