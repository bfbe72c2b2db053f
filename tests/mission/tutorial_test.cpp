// [mission][tutorial] The tutorial mission on the real level: the zoom and fire prompts of the
// tutorial routine, the thermal hint, the hints, the dimmed buttons and the end screen's button.
#include <gtest/gtest.h>

#include "mission/EndScreenFixture.h"
#include "mission/MissionManager.h"
#include "mission/TutorialManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiGroup.h"
#include "ui_effects/UIScale.h"
#include "weapon/Strileni.h"
#include "weapon/Termovize.h"
#include "weapon/Zoom.h"

namespace {

using rl::Keys::TutorialIndex;

// Plays the tutorial by frame count: StepTo moves to a time since the level opened, and Zoom and
// Fire act between frames through the real slider and button. Checks sit a fraction of a second
// either side of each expected moment, so they don't depend on the exact frame.
class Tutorial : public rltest::EndScreenFixture {
protected:
    // Opens the first tutorial mission of the game's data as a new player would.
    void OpenTutorial() {
        rl::PreferenceStore::SetInt(TutorialIndex, 0);
        rl::MissionManager* manager = rl::MissionManager::Instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_FALSE(manager->miseTutorialy.empty()) << "the data has no tutorial mission";
        OpenLevel(manager->miseTutorialy[0]);
        // Opening the level counts as the first frame, so StepTo(3) makes 179 steps to reach frame
        // 180.
        frames_ = 1;
    }
    // Steps on to `seconds` of game time since the level opened; true when `pulse` was playing on any
    // frame on the way.
    bool StepTo(float seconds, const rl::Ref<rl::UIScale>& pulse = {}) {
        bool played = false;
        // The target is absolute and rounded to the nearest frame: 9.8 s is frame 588, and
        // StepTo(15) after StepTo(3) runs 12 s more. A time already reached steps nothing and
        // returns false.
        while (frames_ < static_cast<int>(seconds * 60.0f + 0.5f)) {
            Step();
            ++frames_;
            // Looked at after each frame, so a pulse that starts and stops again on the way is
            // still reported.
            if (pulse && pulse->_isPlaying) played = true;
        }
        return played;
    }
    void Zoom() {
        // Moving the slider must set _wasPressed within this call, as no frame is stepped before
        // the check.
        zoom().sliderZoom->SetValue(0.5f);
        ASSERT_TRUE(zoom()._wasPressed);
    }
    void Fire() {
        Click("VystrelNormalni");
        ASSERT_TRUE(strileni().wasShotNormal) << "the fire button did not fire";
    }
    void Click(std::string_view name) {
        rl::SceneObject* o = world_->Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<rl::Button>()->Click();
    }
    // The hint counts as running for as long as the delayed call that switches it off is pending.
    bool ThermalHintRunning() const { return termovize().IsInvoking(&rl::Termovize::VypniTutorial); }
    // Reads the scale of the rectangle the pulse works on; a scale of 1 means the control is at
    // rest.
    static glm::vec3 ScaleOf(const rl::Ref<rl::UIScale>& pulse) {
        return pulse->_rectTransform->transform().localScale();
    }

    rl::Zoom& zoom() const { return *player().GetComponent<rl::Zoom>(); }
    rl::Strileni& strileni() const { return *player().GetComponent<rl::Strileni>(); }
    rl::Termovize& termovize() const { return *player().GetComponent<rl::Termovize>(); }

    int frames_ = 0;  // frames stepped since the level opened
};

TEST_F(Tutorial, ZoomWithinTheFirstTenSecondsNeverPulsesAndStartsTheFirePromptAtTenSeconds) {
    OpenTutorial();
    ASSERT_TRUE(ui()._zoomScale && ui()._fireNormalScale);
    EXPECT_FALSE(StepTo(3, ui()._zoomScale));
    Zoom();
    // Runs well past the 10 s mark, where the pulse would have begun without the zoom at 3 s.
    EXPECT_FALSE(StepTo(15, ui()._zoomScale)) << "the zoom was used in time";
    EXPECT_EQ(ScaleOf(ui()._zoomScale), glm::vec3(1));
    // The fire prompt's 10 s run from the 10 s mark, not from the zoom at 3 s.
    EXPECT_FALSE(StepTo(19.8f, ui()._fireNormalScale));
    StepTo(20.3f);
    EXPECT_TRUE(ui()._fireNormalScale->_isPlaying);
    EXPECT_TRUE(ui()._fireNormalScale->_loop);
}

TEST_F(Tutorial, ZoomPulsesAfterTenSecondsUntilTheZoomIsUsed) {
    OpenTutorial();
    EXPECT_FALSE(StepTo(9.8f, ui()._zoomScale));
    StepTo(10.3f);
    EXPECT_TRUE(ui()._zoomScale->_isPlaying);
    StepTo(11);
    EXPECT_NE(ScaleOf(ui()._zoomScale), glm::vec3(1)) << "the zoom button does not pulse";
    EXPECT_EQ(ui()._zoomScale->_rectTransform.Get(), &rl::RectTransform::Of(zoom().sliderZoom->gameObject()))
        << "the pulse is on the slider, the control to use";
    StepTo(14);
    EXPECT_TRUE(ui()._zoomScale->_isPlaying) << "the pulse loops";

    Zoom();
    StepTo(14.1f);
    EXPECT_FALSE(ui()._zoomScale->_isPlaying);
    EXPECT_EQ(ScaleOf(ui()._zoomScale), glm::vec3(1)) << "back to its start";
    // The zoom came at 14 s, after the 10 s mark, so this time the fire prompt's wait runs from
    // the zoom: 14 + 10 = 24 s, checked just before and just after.
    EXPECT_FALSE(StepTo(23.8f, ui()._fireNormalScale));
    StepTo(24.3f);
    EXPECT_TRUE(ui()._fireNormalScale->_isPlaying) << "10 s after the zoom was seen";
}

TEST_F(Tutorial, ShotBeforeTheZoomDoesNotCountAndTheThermalHintRepeats) {
    OpenTutorial();
    EXPECT_TRUE(termovize().termovize) << "the first hint starts at once";
    EXPECT_TRUE(ThermalHintRunning());
    StepTo(1);
    // The zoom has not been used yet, so this shot sets the flag too early to answer the fire
    // prompt.
    Fire();
    StepTo(6);
    EXPECT_FALSE(ThermalHintRunning()) << "the hint lasts 5 s";
    StepTo(11);
    Zoom();
    StepTo(11.1f);
    EXPECT_FALSE(strileni().wasShotNormal) << "cleared when the zoom is first seen";

    // The zoom at 11 s starts the 10 s wait, which puts the fire prompt at 21 s.
    EXPECT_FALSE(StepTo(20.9f, ui()._fireNormalScale));
    EXPECT_FALSE(ThermalHintRunning());
    StepTo(21.3f);
    EXPECT_TRUE(ui()._fireNormalScale->_isPlaying) << "the early shot did not count";
    EXPECT_TRUE(ThermalHintRunning()) << "the thermal hint repeats with the fire prompt";
    StepTo(22);
    EXPECT_NE(ScaleOf(ui()._fireNormalScale), glm::vec3(1));

    StepTo(23);
    Fire();
    // Six frames are enough for the routine to notice the shot, stop the pulse and put the scale
    // back.
    StepTo(23.1f);
    EXPECT_FALSE(ui()._fireNormalScale->_isPlaying);
    EXPECT_EQ(ScaleOf(ui()._fireNormalScale), glm::vec3(1));
    // The routine has ended: a later shot flag changes nothing.
    strileni().wasShotNormal = false;
    EXPECT_FALSE(StepTo(40, ui()._fireNormalScale));
    EXPECT_FALSE(strileni().wasShotNormal);
}

TEST_F(Tutorial, ShotDuringTheFirePromptEndsTheRoutineWithoutPulseOrSecondHint) {
    OpenTutorial();
    StepTo(2);
    Zoom();
    // The zoom at 2 s lets the fire prompt's wait run from 10 s to 20 s, so a shot at 12 s falls
    // inside it and counts.
    StepTo(12);
    Fire();
    EXPECT_FALSE(StepTo(40, ui()._fireNormalScale));
    EXPECT_FALSE(StepTo(40, ui()._zoomScale));
    EXPECT_FALSE(ThermalHintRunning());
}

TEST_F(Tutorial, PausedGameHoldsThePrompt) {
    OpenTutorial();
    StepTo(5);
    // StepTo counts frames, which go on while the scale is 0: the next 15 s of frames add no game
    // time.
    rl::GameTime::SetScale(0);
    StepTo(20);
    rl::GameTime::SetScale(1);
    EXPECT_FALSE(ui()._zoomScale->_isPlaying) << "only 5 s of game time have passed";
    // With 5 s of game time played before the pause, the other 5 s end at frame time 25 s, so the
    // pulse is on by 25.3 s.
    StepTo(25.3f);
    EXPECT_TRUE(ui()._zoomScale->_isPlaying);
}

TEST_F(Tutorial, HintAndDimmedButtonsFollowTheTutorialIndex) {
    // 0 selects the first tutorial; -1 is the index that winning it leaves behind, as the winning
    // test below checks.
    for (const int index : {0, -1}) {
        SCOPED_TRACE(index);
        // Each round needs a level of its own, with the index stored before Open so that the level
        // starts with it.
        Restart();
        rl::PreferenceStore::SetInt(TutorialIndex, index);
        Open();
        auto* manager = world_->FindObjectOfType<rl::TutorialManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_FALSE(manager->tutorial.empty());
        rl::SceneObject* hint = manager->tutorial[0].Get();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->name, "tutorial0");
        EXPECT_EQ(hint->activeSelf(), index == 0);
        EXPECT_TRUE(log_.Contains("Nastavuji spravny tutorial popisek"));
        // During the tutorial these three groups are dimmed and have blocksRaycasts off; with
        // index -1 they are at full alpha with it on.
        for (const auto* group : {&ui()._steadyButton, &ui()._termoButton, &ui()._homingButton}) {
            ASSERT_TRUE(*group);
            EXPECT_EQ((*group)->alpha, index == 0 ? rl::IngameUI::kTutorialAlpha : 1.0f);
            EXPECT_EQ((*group)->blocksRaycasts, index != 0);
        }
        if (index == -1) EXPECT_FALSE(ThermalHintRunning()) << "no tutorial routine";
    }
}

TEST_F(Tutorial, WinningLeadsToTheMenuWhichThenRunsNormally) {
    OpenTutorial();
    EndNormally(true);
    ASSERT_EQ(Text(ui().textTutorialTlacitko), "CONTINUE");
    ASSERT_EQ(rl::PreferenceStore::GetInt(TutorialIndex), -1);

    Click("DalsiTutorial");
    // Both panels change within the click itself; the scene is checked after the steps that
    // follow.
    EXPECT_FALSE(Shown(ui().tutorialPanel));
    EXPECT_TRUE(Shown(ui().loadingPanel));
    Step(5);
    EXPECT_EQ(world_->activeSceneName(), "Menu");
    EXPECT_EQ(world_->FindWithTag("Player"), nullptr);
}

TEST_F(Tutorial, LosingReloadsTheLevelWithTheSameTutorialMission) {
    OpenTutorial();
    rl::MissionManager* manager = rl::MissionManager::Instance();
    // Copied as a string before the reload, so the later comparison is with the mission that was
    // lost and not with whatever the manager holds by then.
    const std::string mission = manager->miseAktualni.name;
    EndNormally(false);
    ASSERT_EQ(Text(ui().textTutorialTlacitko), "TRY AGAIN");

    Click("DalsiTutorial");
    EXPECT_TRUE(Shown(ui().loadingPanel));
    Step();
    EXPECT_EQ(world_->activeSceneName(), "Level");
    Step();
    ASSERT_NE(enginePtr(), nullptr);
    EXPECT_EQ(manager->miseAktualni.name, mission);
    EXPECT_EQ(mission, manager->miseTutorialy[0].name);
    // Losing leaves the index at 0, where winning sets it to -1, so the same tutorial comes up
    // again.
    EXPECT_EQ(rl::PreferenceStore::GetInt(TutorialIndex), 0);
    EXPECT_FALSE(Shown(ui().tutorialPanel));
    EXPECT_TRUE(ThermalHintRunning()) << "the tutorial routine runs again";
}

}  // namespace
