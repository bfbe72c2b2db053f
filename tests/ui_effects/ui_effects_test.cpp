// The interface tween effects: delays, stored actions, direction, ping-pong, stopping, and each
// effect's values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "support/Recorder.h"
#include "ui_effects/UIAlpha.h"
#include "ui_effects/UIColor.h"
#include "ui_effects/UIRotate.h"
#include "ui_effects/UIScale.h"
#include "ui_effects/UITransform.h"

using rltest::Frames;

namespace {

// The world is declared before the element because the element is created in it.
class UIEffectsTest : public ::testing::Test {
protected:
    rl::World w;
    rl::SceneObject* element = w.CreateObject("element");

    // Runs from 1 to 2, so ScaleX() - 1 reads as the progress of a forward pass.
    rl::UIScale* Scale(float duration, float delay = 0) {
        auto* s = element->AddComponent<rl::UIScale>();
        s->_transform = element;
        s->_from = {1, 1, 1};
        s->_to = {2, 2, 2};
        s->_duration = duration;
        s->_delay = delay;
        return s;
    }
    float ScaleX() const { return element->transform().localScale().x; }
};

}  // namespace

TEST_F(UIEffectsTest, AZeroDelayArgumentMeansTheDefaultDelay) {
    auto* s = Scale(1, 0.5f);
    s->Play(0, true, nullptr, nullptr, false);
    // 0.5 s is 30 frames. Checking at 29 (0.483 s) and 31 (0.517 s) keeps rounding in the summed
    // frame times from deciding the result.
    Frames(w, 29);
    EXPECT_TRUE(s->IsOnStart());
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    Frames(w, 2);
    EXPECT_FALSE(s->IsOnStart());
    EXPECT_GT(ScaleX(), 1);

    s->Play(0.2f, true, nullptr, nullptr, false);  // a given delay replaces the default
    // 0.2 s is 12 frames, checked again one frame to either side.
    Frames(w, 11);
    EXPECT_TRUE(s->IsOnStart());
    Frames(w, 2);
    EXPECT_FALSE(s->IsOnStart());
}

TEST_F(UIEffectsTest, KeepActionKeepsTheStoredActionsWhereNoneIsGiven) {
    auto* s = Scale(0.1f);
    int starts = 0, firstEnds = 0, otherEnds = 0;
    s->Play(
        0, true, [&] { ++starts; }, [&] { ++firstEnds; }, false);
    EXPECT_EQ(starts, 1);  // the start action runs inside Play
    // No frame has run yet, so this restarts the first pass before its end; that is why firstEnds
    // becomes 1 below and not 2.
    s->Play(0, true, nullptr, nullptr, true);
    EXPECT_EQ(starts, 2);
    // The pass takes 6 frames (0.1 s); the seventh leaves room for rounding.
    Frames(w, 7);
    EXPECT_EQ(firstEnds, 1);

    s->Play(
        0, true, nullptr, [&] { ++otherEnds; }, true);  // a given action replaces the stored one
    Frames(w, 7);
    EXPECT_EQ(firstEnds, 1);
    EXPECT_EQ(otherEnds, 1);

    s->Play(0, true, nullptr, nullptr, false);  // without keepAction both are cleared
    // The start action ran in the three plays before this one. Cleared now, it leaves the count at
    // 3.
    EXPECT_EQ(starts, 3);
    Frames(w, 7);
    EXPECT_EQ(otherEnds, 1);
    EXPECT_FALSE(s->_onStartAction);
    EXPECT_FALSE(s->_onEndAction);
}

TEST_F(UIEffectsTest, ALoopingScalePingPongsForEverWithoutItsEndAction) {
    auto* s = Scale(0.5f);
    s->_to = {1.2f, 1.2f, 1.2f};
    s->_loop = true;
    int ends = 0;
    s->Play(
        0, true, nullptr, [&] { ++ends; }, false);
    // Both begin outside the range 1 to 1.2, so the first frame replaces them.
    float lowest = 10, highest = 0;
    int turns = 0;
    bool forward = s->_forward;
    for (int frame = 0; frame < 180; ++frame) {  // 3 s
        Frames(w, 1);
        lowest = std::min(lowest, ScaleX());
        highest = std::max(highest, ScaleX());
        // A turn shows as a flip of _forward; 3 s of 0.5 s passes give 6.
        if (s->_forward != forward) ++turns, forward = s->_forward;
    }
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(s->_isPlaying);
    EXPECT_EQ(turns, 6);  // every 0.5 s
    EXPECT_NEAR(highest, 1.2f, 1e-4f);
    // A frame moves the scale by 0.2 / 30, about 0.0067, so the tolerance lets the lowest value
    // seen miss the turning point by one frame. The next check allows no undershoot beyond
    // rounding.
    EXPECT_NEAR(lowest, 1.0f, 0.01f);
    EXPECT_GE(lowest, 1.0f - 1e-5f);
}

TEST_F(UIEffectsTest, StopLeavesTheElementWhereItIs) {
    auto* s = Scale(1, 0.25f);
    s->Play(0, true, nullptr, nullptr, false);
    // 5 frames are 0.083 s, well within the 0.25 s delay.
    Frames(w, 5);
    s->Stop();  // during the delay
    EXPECT_TRUE(s->IsOnStart());
    EXPECT_FALSE(s->IsOnEnd());

    int ends = 0;
    // A delay of 0 would mean the default 0.25 s again, so a tiny one is given.
    s->Play(
        0.01f, true, nullptr, [&] { ++ends; }, false);
    Frames(w, 30);
    s->Stop();  // running
    const float stoppedAt = ScaleX();
    Frames(w, 60);
    EXPECT_FLOAT_EQ(ScaleX(), stoppedAt);
    // About 0.49 s of the 1 s pass have run, so the scale is near 1.49: clearly moved, and at
    // neither end. Stopping must not run the end action either.
    EXPECT_GT(stoppedAt, 1.2f);
    EXPECT_FALSE(s->IsOnStart());
    EXPECT_FALSE(s->IsOnEnd());
    EXPECT_EQ(ends, 0);
}

TEST_F(UIEffectsTest, PassesRunOnGameTimeAndPlayActivatesTheElement) {
    auto* s = Scale(0.5f);
    element->SetActive(false);
    s->PlayBackwards();
    EXPECT_TRUE(element->activeSelf());
    EXPECT_FLOAT_EQ(ScaleX(), 2);  // snapped to the end state: a backward pass starts there
    w.SetTimeScale(0);
    // As many frames as the whole pass takes, yet with game time standing still nothing moves.
    Frames(w, 30);
    EXPECT_FLOAT_EQ(ScaleX(), 2);
    w.SetTimeScale(1);
    Frames(w, 15);
    EXPECT_NEAR(ScaleX(), 1.5f, 1e-4f);
    Frames(w, 15);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    EXPECT_FALSE(s->_isPlaying);
    // Start and end go by the direction of the pass: for a backward one the end is _from, here
    // scale 1.
    EXPECT_TRUE(s->IsOnEnd());
}

TEST_F(UIEffectsTest, AnEndActionCanStartTheNextPass) {
    auto* s = Scale(0.25f);
    int passes = 0;
    std::function<void()> back;
    // Called at the end of each pass. After the first, passes is 1 and the next runs backward;
    // after the second it is 2 and the next runs forward; after the third nothing is started. The
    // lambda refers to back itself, so back must live as long as passes can end.
    back = [&] {
        if (++passes < 3) s->Play(0, passes % 2 == 0, nullptr, back, false);
    };
    s->Play(0, true, nullptr, back, false);
    // Three passes of 15 frames need 45, so 60 would also show an unwanted fourth.
    Frames(w, 60);
    EXPECT_EQ(passes, 3);
    EXPECT_FLOAT_EQ(ScaleX(), 2);  // forward, backward, forward
}

TEST_F(UIEffectsTest, ABackwardAlphaPassSnapsToTheCurveEndThenFades) {
    auto* group = element->AddComponent<rl::UiGroup>();
    auto* image = w.CreateObject("image", element)->AddComponent<rl::Image>();
    image->color = {0.1f, 0.2f, 0.3f, 0.5f};
    auto* label = w.CreateObject("label", element)->AddComponent<rl::TextLabel>();
    auto* renderer = w.CreateObject("mesh", element)->AddComponent<rl::MeshRenderer>();
    renderer->SetMaterial(rl::Material::Create(rl::ShaderKind::Transparent));
    auto* alpha = element->AddComponent<rl::UIAlpha>();
    // One effect drives four kinds of target at once, and each must get the same alpha.
    alpha->_canvasGroup = group;
    alpha->_image = image;
    alpha->_text = label;
    alpha->_meshRenderer = renderer;
    alpha->_lerpCurve = rl::AnimationCurve::Linear(0, 0, 1, 1);
    alpha->_duration = 0.5f;

    alpha->Play(0, false, nullptr, nullptr, false);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // The image began at 0.5, so a 1 here, before any frame, can only come from the snap to the
    // curve's value at its end.
    EXPECT_FLOAT_EQ(image->color.w, 1);
    Frames(w, 15);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    Frames(w, 15);
    EXPECT_NEAR(group->alpha, 0, 1e-5f);
    EXPECT_NEAR(label->color.w, 0, 1e-5f);
    EXPECT_NEAR(renderer->material().GetColor("_MainColor").w, 0, 1e-5f);
    EXPECT_EQ(glm::vec3(image->color), glm::vec3(0.1f, 0.2f, 0.3f));  // red, green and blue kept
    EXPECT_EQ(glm::vec3(renderer->material().GetColor("_MainColor")), glm::vec3(1));
}

TEST_F(UIEffectsTest, ColourFollowsTheClampedCurveBothWays) {
    auto* image = element->AddComponent<rl::Image>();
    auto* color = element->AddComponent<rl::UIColor>();
    color->_image = image;
    color->_from = {1, 0, 0, 1};
    color->_to = {0, 0, 1, 0};
    // The curve is c(t) = 2t - 0.5. It is 0 or less up to t = 0.25 and 1 or more from t = 0.75, so
    // the colour rests at either end for a quarter of the pass.
    color->_lerpCurve = rl::AnimationCurve::Linear(0, -0.5f, 1, 1.5f);  // clamped to 0..1
    color->_duration = 1;
    color->PlayForward();
    EXPECT_EQ(image->color, color->_from);
    Frames(w, 30);
    // c(0.5) = 0.5, halfway between the two colours, alpha included.
    EXPECT_NEAR(image->color.x, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.w, 0.5f, 1e-4f);
    Frames(w, 30);
    EXPECT_EQ(image->color, color->_to);

    color->PlayBackwards();
    EXPECT_EQ(image->color, color->_to);
    Frames(w, 15);  // t = 0.25: k = c(0.75) = 1
    EXPECT_EQ(image->color, color->_to);
    // With the 15 frames before, this completes the pass of 60.
    Frames(w, 45);
    EXPECT_EQ(image->color, color->_from);
}

TEST_F(UIEffectsTest, ABackwardSlideStartsAtTheFarEndAndEndsNearItsStart) {
    auto& rect = rl::RectTransform::Of(*element);
    auto* slide = element->AddComponent<rl::UITransform>();
    slide->_rectTransform = &rect;
    slide->_from = {0, 0};
    slide->_to = {300, 100};
    slide->_curve = rl::AnimationCurve::Linear(0, 0, 1, 1);
    slide->_duration = 0.5f;

    slide->PlayBackwards();
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(300, 100));
    EXPECT_TRUE(slide->IsOnStart());
    // Half of the 30 frames. A slide exactly on the curve would be at x = 150 now; the upper bound
    // shows that it has left 300 all the same.
    Frames(w, 15);
    EXPECT_TRUE(slide->_isPlaying);
    const glm::vec2 halfway = rect.anchoredPosition();
    EXPECT_GT(halfway.x, 150);  // lags behind its target
    EXPECT_LT(halfway.x, 250);
    Frames(w, 15);
    EXPECT_FALSE(slide->_isPlaying);
    // Because of the lag it need not land on _from exactly. The length of _to is about 316, so it
    // may end up to 47 units away.
    EXPECT_LT(glm::length(rect.anchoredPosition() - slide->_from), 0.15f * glm::length(slide->_to));

    slide->PlayForward();  // the forward pass places it at _from first
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(0, 0));
    // Jumps to the end of the forward pass without a frame being stepped.
    slide->ResetToEnd();
    EXPECT_TRUE(slide->IsOnEnd());
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(300, 100));
}

TEST_F(UIEffectsTest, PlayOnStartRunsOnTheFirstFrameExceptForTheSlide) {
    auto* scale = Scale(1);
    scale->_playOnStart = true;
    auto* slide = element->AddComponent<rl::UITransform>();
    slide->_playOnStart = true;
    slide->_duration = 1;
    // Adding the component starts nothing; the flag takes effect in the first step, so it can
    // still be set after AddComponent.
    EXPECT_FALSE(scale->_isPlaying);
    Frames(w, 1);
    EXPECT_TRUE(scale->_isPlaying);
    EXPECT_FALSE(slide->_isPlaying);
}

TEST_F(UIEffectsTest, RotateTurnsByItsVectorEveryFrame) {
    auto* rotate = element->AddComponent<rl::UIRotate>();
    rotate->_rectTransform = &rl::RectTransform::Of(*element);
    rotate->_rotationVector = {0, 0, -2};
    Frames(w, 1);
    // Angles read back within 0 to 360: one turn of -2 gives 358, five give 350, six give 348.
    EXPECT_NEAR(element->transform().localEulerAngles().z, 358, 1e-3f);
    Frames(w, 4);
    EXPECT_NEAR(element->transform().localEulerAngles().z, 350, 1e-3f);
    w.SetTimeScale(0);  // per frame, not per second of game time
    Frames(w, 1);
    EXPECT_NEAR(element->transform().localEulerAngles().z, 348, 1e-3f);
}
