// [mission][IngameUI] Pause and resume with the level's sounds, the back key, quit, and continue from the
// end screen through the advert controller, on the real level.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/SoundBank.h"
#include "mission/EndScreenFixture.h"
#include "mission/MissionManager.h"
#include "mission/MissionPlay.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiGroup.h"
#include "weapon/Strileni.h"

namespace rltest {
namespace {

using rl::GameTime;
namespace Keys = rl::Keys;

// Drives the in-level interface by direct calls and by fed key presses, then reads its panels, the
// time scale, the sound sources and the static state of the menu and adverts. One call, Pauza,
// both pauses and resumes, so the tests check each direction from the state before it. Leaving the
// level or starting another takes effect only after a step, and pointers into the old level must
// not be used after that. Tests of Continue first bring the mission to its end, because that
// button belongs to the end screen.
class InGameUi : public EndScreenFixture {
protected:
    // A playing looped source of 8 s, at `seconds` into its clip.
    rl::SoundSource* PlayingSource(const std::string& name, float seconds) {
        rl::SceneObject* o = world_->CreateObject(name);
        auto* s = o->AddComponent<rl::SoundSource>();
        // Play below is then the only start, and the loop keeps the source playing however long a
        // test runs. The position is set after Play, so the start cannot put it back to zero.
        s->playOnAwake = false;
        s->loop = true;
        s->clip = rl::SoundBank::Get("musicLoop");
        s->Play();
        s->SetTime(seconds);
        return s;
    }
    // The key is down for one frame and released for the next. The second frame would reveal a
    // repeated toggle, and the release makes the following call count as a new press.
    void PressBack() {
        rl::Input::FeedKeyDown(rl::Key::Escape);
        Step();
        rl::Input::FeedKeyUp(rl::Key::Escape);
        Step();
    }
    // Called after Open, so the controller lives in the opened level; the step lets it start up
    // before a test uses it.
    void MakeAdsController() {
        world_->CreateObject("AdsController")->AddComponent<rl::AdsController>();
        Step();
    }
    // The menu is recognised by the absence of a player object, so this is meaningful only after a
    // level has been open.
    bool InMenu() const { return world_->FindWithTag("Player") == nullptr; }
};

TEST_F(InGameUi, PauseHoldsTheSoundsWhereTheyAreAndResumeGoesOnFromThere) {
    Open();
    EXPECT_TRUE(Shown(ui().scopePanel));
    EXPECT_TRUE(Shown(ui().ublizeniSplash));
    rl::SoundSource* hudba = PlayingSource("Hudba", 3.5f);
    rl::SoundSource* zniceny = PlayingSource("Zniceny", 1.0f);

    ui().Pauza();
    EXPECT_EQ(GameTime::Scale(), 0.0f);
    EXPECT_TRUE(Shown(ui().pauzaPanel));
    EXPECT_FALSE(Shown(ui().scopePanel));
    EXPECT_TRUE(hudba->isPaused());
    // The two lists run in parallel: entry i of the times belongs to source i, and resuming relies
    // on that pairing.
    ASSERT_EQ(ui().audioSources.size(), ui().audioSourcesTimes.size());
    // Only the playing sources: these two and the level's own that play (the wind), in order.
    std::size_t hudbaAt = ui().audioSources.size();
    // The music's index is searched for, because the level's own sources share the list and may
    // come before it. The list size serves as "not found" and is ruled out before the index is
    // used.
    for (std::size_t i = 0; i < ui().audioSources.size(); ++i) {
        ASSERT_TRUE(ui().audioSources[i]);
        EXPECT_TRUE(ui().audioSources[i]->isPaused());
        if (ui().audioSources[i].Get() == hudba) hudbaAt = i;
    }
    EXPECT_EQ(std::count_if(ui().audioSources.begin(), ui().audioSources.end(),
                            [&](const auto& s) { return s.Get() == hudba || s.Get() == zniceny; }),
              2);
    ASSERT_LT(hudbaAt, ui().audioSources.size());
    EXPECT_NEAR(ui().audioSourcesTimes[hudbaAt], 3.5f, 1e-3f);
    float db = 1;
    ASSERT_TRUE(rl::AudioMixer::Main()->GetFloat("volume", db));
    EXPECT_EQ(db, 0.0f) << "the pause does not mute";

    // One held source vanishes during the pause, leaving a dead entry in the list. Resuming has to
    // pass over it and still restart the others. The local pointer is not used after this.
    rl::Destroy(&zniceny->gameObject());
    // Thirty frames at time scale 0 must not move the music on from 3.5 s.
    Step(30);
    EXPECT_NEAR(hudba->time(), 3.5f, 1e-3f);

    ui().Pauza();
    EXPECT_EQ(GameTime::Scale(), 1.0f);
    EXPECT_FALSE(Shown(ui().pauzaPanel));
    EXPECT_TRUE(Shown(ui().scopePanel));
    EXPECT_TRUE(hudba->isPlaying());
    EXPECT_NEAR(hudba->time(), 3.5f, 1e-3f);
    EXPECT_TRUE(ui().audioSources.empty());
    EXPECT_TRUE(ui().audioSourcesTimes.empty());
}

// A pause taken while a controlled bullet's camera gives the view: resuming goes back to that view, not
// to the scope and its pause button over it.
TEST_F(InGameUi, ResumeDuringTheBulletCameraKeepsTheScopeHidden) {
    Open();
    auto* strileni = player().GetComponent<rl::Strileni>();
    strileni->VystrelRizeny(true);
    ASSERT_TRUE(strileni->kulkaInstance);
    // The shot itself has already hidden the scope, so the pause finds it hidden. An ordinary
    // resume shows the scope again, which would cover the bullet's view here.
    ASSERT_FALSE(Shown(ui().scopePanel));
    PressBack();
    ASSERT_TRUE(Shown(ui().pauzaPanel));
    PressBack();
    EXPECT_EQ(GameTime::Scale(), 1.0f);
    EXPECT_FALSE(Shown(ui().pauzaPanel));
    EXPECT_FALSE(Shown(ui().scopePanel)) << "the bullet's view stays clean";
    EXPECT_FALSE(Shown(ui().scopeImage));
    // The camera end still hands the scope back.
    StepSeconds(6);
    EXPECT_FALSE(strileni->kulkaInstance);
    EXPECT_TRUE(Shown(ui().scopePanel));
    EXPECT_TRUE(Shown(ui().scopeImage));
}

TEST_F(InGameUi, MutedPauseIsUnmutedOnResume) {
    Open();
    ui().PauseAudio(true);
    float db = 0;
    rl::AudioMixer::Main()->GetFloat("volume", db);
    EXPECT_EQ(db, -80.0f);
    // Time is stopped by hand, without the pause panel, so that the next Pauza call acts as a
    // resume and has to lift the -80 dB mute.
    GameTime::SetScale(0);
    ui().Pauza();
    rl::AudioMixer::Main()->GetFloat("volume", db);
    EXPECT_EQ(db, 0.0f);
}

TEST_F(InGameUi, OneBackKeyPressTogglesThePauseOnceAndNothingOnTheEndScreen) {
    Open();
    PressBack();
    EXPECT_EQ(GameTime::Scale(), 0.0f);
    EXPECT_TRUE(Shown(ui().pauzaPanel));
    PressBack();
    EXPECT_EQ(GameTime::Scale(), 1.0f);
    EXPECT_FALSE(Shown(ui().pauzaPanel));

    // A time-out: the end has begun without being foreseen.
    engine().miseOmezenaCasem = true;
    // So little time is left that a single step ends the mission, with no 2.2 s wait.
    engine().casNaMisi = 0.01f;
    Step();
    ASSERT_TRUE(engine().konecHryVolan);
    // The end has been called but its screen may not be up yet, so this press tests the key during
    // the change; the next one tests it with the screen in place.
    PressBack();
    EXPECT_TRUE(Shown(ui().misePanel));
    EXPECT_FALSE(Shown(ui().pauzaPanel));
    PressBack();
    EXPECT_FALSE(Shown(ui().pauzaPanel));
    // The level stays frozen: the key must not act as a resume merely because the time scale is 0.
    EXPECT_EQ(GameTime::Scale(), 0.0f);
}

TEST_F(InGameUi, QuitLeavesForTheMenuAskingForTheUpgradePanelOnlyAfterTheTutorial) {
    // 0 is a running tutorial, -1 a finished one. Only the second may ask for the upgrade panel.
    for (const int tutorialIndex : {0, -1}) {
        SCOPED_TRACE(tutorialIndex);
        Restart();
        rl::PreferenceStore::SetInt(Keys::TutorialIndex, tutorialIndex);
        Open(R"({"rewardNormal": 200})");
        const int normal = rl::EncryptedPrefs::GetInt(Keys::MenaNormalni);
        // A headshot is counted so that there are 50 points to lose; without it the unchanged
        // balance would prove nothing.
        engine().pocetZabitychHeadshotem = 1;
        ui().Pauza();
        ui().Quit();
        Step();
        EXPECT_TRUE(InMenu());
        EXPECT_EQ(rl::Menu::jdiDoUpgradu, tutorialIndex == -1);
        EXPECT_TRUE(rl::Menu::showAd) << "no advert was shown in the level";
        EXPECT_EQ(rl::EncryptedPrefs::GetInt(Keys::MenaNormalni), normal) << "a quit pays nothing";
    }
}

TEST_F(InGameUi, DimsTheSpecialButtonsWhileTheTutorialRuns) {
    for (const int tutorialIndex : {0, -1}) {
        SCOPED_TRACE(tutorialIndex);
        Restart();
        rl::PreferenceStore::SetInt(Keys::TutorialIndex, tutorialIndex);
        Open();
        // During the tutorial the buttons are faint, at a quarter of full opacity, and also stop
        // taking touches; dimming alone would leave them usable.
        for (const rl::UiGroup* g : {ui()._steadyButton.Get(), ui()._termoButton.Get()}) {
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->alpha, tutorialIndex == 0 ? 0.25f : 1.0f);
            EXPECT_EQ(g->blocksRaycasts, tutorialIndex != 0);
        }
    }
}

// The counter starts at 1: the first continue makes it 2 and takes the advert path, the second makes it
// 3 and goes on at once. Both reach the next-mission panel, and neither leaves a handler attached.
TEST_F(InGameUi, ContinueAlternatesTheAdvertPathAndReachesTheNextMissionPanel) {
    Open();
    MakeAdsController();
    EndNormally(true);
    ASSERT_TRUE(Shown(ui().misePanel));

    ui().Continue();
    // The counter is static and outlives a level, so the exact 2 and 3 hold only if it is 1 when
    // this test begins.
    EXPECT_EQ(rl::AdsController::AdCounter, 2);
    EXPECT_TRUE(ui().shownAdIngame);
    EXPECT_FALSE(Shown(ui().misePanel));
    // No step is taken after Continue, so the advert path has finished and detached its handlers
    // by the time the call returns.
    EXPECT_TRUE(Shown(ui().miseNovaPanel));
    EXPECT_FALSE(rl::AdsController::OnVideoEnded.Contains(&ui(), &rl::IngameUI::OnAdEnded));
    EXPECT_FALSE(rl::AdsController::OnVideoStarted.Contains(&ui(), &rl::IngameUI::OnAdStarted));

    ui().Back();
    EXPECT_TRUE(Shown(ui().misePanel));
    EXPECT_FALSE(Shown(ui().miseNovaPanel));
    // With the end screen back in front, a handler left over from the first continue would switch
    // to the next-mission panel here.
    rl::AdsController::OnVideoEnded.Invoke();
    EXPECT_TRUE(Shown(ui().misePanel)) << "a later advert does not move the panels";

    // The first continue left this flag true. It is cleared so that a second trip through the
    // advert path would show.
    ui().shownAdIngame = false;
    ui().Continue();
    EXPECT_EQ(rl::AdsController::AdCounter, 3);
    EXPECT_FALSE(ui().shownAdIngame) << "an odd counter goes on without the advert path";
    EXPECT_TRUE(Shown(ui().miseNovaPanel));
    EXPECT_FALSE(rl::AdsController::OnVideoEnded.Contains(&ui(), &rl::IngameUI::OnAdEnded));
    EXPECT_FALSE(InMenu());
}

TEST_F(InGameUi, ContinueAfterTheSniperDiedOpensTheMenuOnItsUpgradePanel) {
    Open();
    MakeAdsController();
    // Set to true beforehand, so the false at the end proves that this way out clears it; quitting
    // from the pause leaves it true.
    rl::Menu::showAd = true;
    zivoty().zivotyHlavniho = 0;
    Step(3);
    ASSERT_TRUE(Shown(ui().misePanel));
    ASSERT_EQ(rl::EncryptedPrefs::GetFloat(Keys::Zivoty1), 0.0f);

    // A dead sniper cannot take another mission, so the next-mission panel is skipped and the
    // level is left for the menu.
    ui().Continue();
    EXPECT_FALSE(Shown(ui().miseNovaPanel));
    Step();
    EXPECT_TRUE(InMenu());
    EXPECT_TRUE(rl::Menu::jdiDoUpgradu);
    EXPECT_FALSE(rl::Menu::showAd);
}

TEST_F(InGameUi, TheNextMissionCardOffersAMissionAndPlayStartsIt) {
    Open();
    MakeAdsController();
    EndNormally(true);
    ui().Continue();
    ASSERT_TRUE(Shown(ui().miseNovaPanel));
    // The card draws its mission in the frames after the panel appears, so it is read only after
    // these steps.
    Step(2);
    rl::SceneObject* card = ui().miseNovaPanel->FindChild("Okno/MissionCard");
    ASSERT_NE(card, nullptr);
    rl::MissionPlay* play = card->GetComponent<rl::MissionPlay>();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->vybranaMise) << "the card drew a mission when the panel showed";
    EXPECT_FALSE(Text(play->textPopis).empty());
    const std::string offered = play->vybranaMise.name;  // the card goes with the level it reloads
    play->PustMisi();
    StepSeconds(0.5f);
    ASSERT_TRUE(world_->FindWithTag("MissionManager"));
    EXPECT_EQ(world_->activeSceneName(), "Level");
    // The manager is looked up again, because the one from the old level went with it. Its mission
    // must match the name copied before the reload.
    EXPECT_EQ(world_->FindWithTag("MissionManager")->GetComponent<rl::MissionManager>()->miseAktualni.name,
              offered);
}

}  // namespace
}  // namespace rltest
