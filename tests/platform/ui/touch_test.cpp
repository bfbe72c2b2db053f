// Touch routing: the topmost widget that takes touches gets the press; buttons click on release over
// themselves; groups and the interactable flag; drags for scroll views and sliders.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"

using rltest::DrawnUiFixture;
using rltest::UiFixture;

// At 1920 x 1080 a canvas unit is a pixel and the canvas centre is (960, 540).
constexpr glm::vec2 kCentre{960, 540};

TEST_F(UiFixture, UiTouchGoesToTheTopmostWidget) {
    int below = 0, above = 0, other = 0;
    MakeButton("Below", {0, 0}, {200, 200}, &below);
    MakeButton("Above", {50, 0}, {200, 200}, &above);  // later sibling: drawn on top
    Step();
    Tap(kCentre + glm::vec2(60, 0));   // both overlap here
    Tap(kCentre + glm::vec2(-80, 0));  // only the lower one
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);

    // A second canvas with a lower sort order is drawn first, so it loses where they overlap even though
    // it was made later; raising its order makes it win.
    rl::SceneObject* second = world.CreateObject("Canvas2");
    auto* c2 = second->AddComponent<rl::Canvas>();
    c2->sortingOrder = -1;
    MakeButton("Other", {50, 0}, {200, 200}, &other, second);
    Step();
    Tap(kCentre + glm::vec2(60, 0));
    EXPECT_EQ(above, 2);
    EXPECT_EQ(other, 0);
    c2->sortingOrder = 1;
    Tap(kCentre + glm::vec2(60, 0));
    EXPECT_EQ(other, 1);
    EXPECT_EQ(above, 2);
}

TEST_F(UiFixture, UiTouchPassesThroughAGroupThatTakesNoTouches) {
    int below = 0, above = 0;
    MakeButton("Below", {0, 0}, {200, 200}, &below);
    rl::RectTransform* panel = Element("Panel", {0, 0}, {400, 400});
    auto* group = panel->gameObject().AddComponent<rl::UiGroup>();
    rl::Button* top = MakeButton("Above", {0, 0}, {200, 200}, &above, &panel->gameObject());
    // A label over everything that takes no touches itself.
    rl::RectTransform* label = Element("Label", {0, 0}, {400, 400});
    label->gameObject().AddComponent<rl::TextLabel>()->raycastTarget = false;
    Step();

    Tap(kCentre);
    EXPECT_EQ(above, 1);
    group->blocksRaycasts = false;
    Tap(kCentre);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
    // The button under the group can still be clicked by a script: the group only lets touches through.
    EXPECT_TRUE(top->Click());
    EXPECT_EQ(above, 2);

    // Aiming code asks whether a touch began on the interface.
    rl::Input::FeedTouchDown(3, kCentre);
    rl::Input::FeedTouchDown(4, {20, 20});
    Step();
    EXPECT_TRUE(ui().IsPointerOverUi(3));
    EXPECT_FALSE(ui().IsPointerOverUi(4));
    EXPECT_FALSE(ui().IsTouchOverUi({20, 20}));
    rl::Input::FeedTouchUp(3, kCentre);
    rl::Input::FeedTouchUp(4, {20, 20});
    Step();
    EXPECT_TRUE(ui().IsPointerOverUi(3)) << "still true in the frame the touch ends";
    Step();
    EXPECT_FALSE(ui().IsPointerOverUi(3));
}

TEST_F(UiFixture, UiTouchDisabledButtonDoesNotClickAndStillCoversWhatIsBelow) {
    int below = 0, clicks = 0;
    MakeButton("Below", {0, 0}, {200, 200}, &below);
    rl::RectTransform* panel = Element("Panel", {0, 0}, {400, 400});
    auto* group = panel->gameObject().AddComponent<rl::UiGroup>();
    rl::Button* b = MakeButton("Button", {0, 0}, {200, 200}, &clicks, &panel->gameObject());
    Step();

    b->interactable = false;
    Tap(kCentre);
    EXPECT_FALSE(b->Click());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(b->graphic()->tint(), b->disabledColor);

    b->interactable = true;
    group->interactable = false;  // a group above disables it too
    Tap(kCentre);
    EXPECT_FALSE(b->Click());
    EXPECT_EQ(clicks, 0);

    group->interactable = true;
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->graphic()->tint(), b->normalColor);

    // Inactive or disabled buttons take no touches at all: the one below gets them.
    b->gameObject().SetActive(false);
    Tap(kCentre);
    EXPECT_FALSE(b->Click());
    EXPECT_EQ(below, 1);
}

TEST_F(UiFixture, UiTouchClicksOnlyWhenTheTouchEndsOverTheButton) {
    int clicks = 0;
    rl::Button* b = MakeButton("Button", {0, 0}, {200, 200}, &clicks);
    Step();
    // Pressed: the pressed tint while the touch holds it.
    rl::Input::FeedTouchDown(0, kCentre);
    Step();
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->graphic()->tint(), b->pressedColor);
    rl::Input::FeedTouchMove(0, kCentre + glm::vec2(300, 0));
    Step();
    rl::Input::FeedTouchUp(0, kCentre + glm::vec2(300, 0));
    Step();
    EXPECT_EQ(clicks, 0) << "released outside";
    EXPECT_FALSE(b->isPressed());

    Drag({kCentre, kCentre + glm::vec2(300, 0), kCentre + glm::vec2(10, 0)});
    EXPECT_EQ(clicks, 1) << "dragged off and back, released over it";
    Drag({kCentre + glm::vec2(300, 0), kCentre});
    EXPECT_EQ(clicks, 1) << "began elsewhere";

    // A click handler that hides the button: the next tap at the same place hits nothing.
    b->onClick.AddListener([b] { b->gameObject().SetActive(false); });
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, UiTouchScrollViewDragsItsContentAndCancelsTheClick) {
    // A 400 x 300 viewport with a clipping mask; content 1200 wide, starting at its left end.
    rl::RectTransform* view = Element("Scroll", {0, 0}, {400, 300});
    view->gameObject().AddComponent<rl::Image>();
    view->gameObject().AddComponent<rl::RectMask>();
    auto* scroll = view->gameObject().AddComponent<rl::ScrollView>();
    scroll->vertical = false;
    rl::RectTransform* content = Element("Content", {0, 0}, {1200, 300}, &view->gameObject());
    content->SetAnchors({0, 0.5f}, {0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    int clicks = 0, far = 0;
    // Cards centred in the content: its centre is 600 from its left end.
    rl::Button* card = MakeButton("Card0", {-500, 0}, {150, 150}, &clicks, &content->gameObject());
    rl::Button* farCard = MakeButton("Card5", {400, 0}, {150, 150}, &far, &content->gameObject());
    Step();
    EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-4f);
    const glm::vec2 card0 = card->GetComponent<rl::RectTransform>()->ScreenCenter();
    EXPECT_NEAR(card0.x, kCentre.x - 100, 1e-3f);

    // Clipped away: the far card does not take touches outside the viewport.
    Tap(farCard->GetComponent<rl::RectTransform>()->ScreenCenter());
    EXPECT_EQ(far, 0);
    // Drag from a card to the left by 200 px: the content follows and the card does not click.
    Drag({card0, card0 - glm::vec2(50, 0), card0 - glm::vec2(200, 0)});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition().x, -200, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.25f, 1e-4f);
    // Dragging past the end stops at it.
    Drag({kCentre, kCentre - glm::vec2(50, 0), kCentre - glm::vec2(1500, 0)});
    EXPECT_NEAR(scroll->normalizedPosition().x, 1, 1e-4f);
    EXPECT_NEAR(content->anchoredPosition().x, -800, 1e-3f);
    // A short wobble below the drag threshold still clicks.
    scroll->SetNormalizedPosition({0, 0});
    Drag({card0, card0 + glm::vec2(4, 3)});
    EXPECT_EQ(clicks, 1);
    scroll->SetNormalizedPosition({0.5f, 0});
    EXPECT_NEAR(content->anchoredPosition().x, -400, 1e-3f);
}

TEST_F(UiFixture, UiTouchSliderFollowsTheTouchAlongItsArea) {
    // A 400-wide slider; its fill and handle live in areas that span the slider.
    rl::RectTransform* root = Element("Slider", {0, 0}, {400, 40});
    root->gameObject().AddComponent<rl::Image>();
    auto* slider = root->gameObject().AddComponent<rl::Slider>();
    rl::RectTransform* fillArea = Element("Fill Area", {0, 0}, {0, 0}, &root->gameObject());
    fillArea->Stretch();
    rl::RectTransform* fill = Element("Fill", {0, 0}, {0, 0}, &fillArea->gameObject());
    fill->gameObject().AddComponent<rl::Image>();
    rl::RectTransform* handleArea = Element("Handle Area", {0, 0}, {0, 0}, &root->gameObject());
    handleArea->Stretch();
    rl::RectTransform* handle = Element("Handle", {0, 0}, {20, 40}, &handleArea->gameObject());
    handle->gameObject().AddComponent<rl::Image>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    Step();

    const float left = kCentre.x - 200;
    Tap({left + 100, kCentre.y});  // a touch on the track jumps there
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_NEAR(fill->anchorMax().x, 0.25f, 1e-4f);
    EXPECT_NEAR(handle->ScreenCenter().x, left + 100, 1e-3f);
    // Grabbing the handle off-centre keeps the offset; dragging past the end clamps.
    Drag({{left + 105, kCentre.y}, {left + 205, kCentre.y}, {left + 905, kCentre.y}});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 0.25f, 1e-4f);
    EXPECT_NEAR(seen[1], 0.5f, 1e-4f) << "the grab offset of 5 px is kept: 205 - 5 = 200 of 400";
    EXPECT_NEAR(seen[2], 1, 1e-4f);

    slider->SetValueWithoutNotify(0.1f);
    EXPECT_EQ(seen.size(), 3u);
    slider->SetMaxValue(10);
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->value(), 3);
    EXPECT_NEAR(slider->normalizedValue(), 0.3f, 1e-4f);
    slider->interactable = false;
    Tap({left + 380, kCentre.y});
    EXPECT_EQ(slider->value(), 3);
}

TEST_F(DrawnUiFixture, UiTouchInAWindowFindsWhatIsThereWhenTheHierarchyChangedSinceTheFrameWasDrawn) {
    int a = 0, b = 0, c = 0;
    rl::Button* buttonA = MakeButton("A", {-300, 0}, {200, 200}, &a);
    rl::Button* buttonB = MakeButton("B", {0, 0}, {200, 200}, &b);
    MakeButton("C", {300, 0}, {200, 200}, &c);
    Step();
    EXPECT_FALSE(ui().drawList().indices.empty());
    Tap(kCentre + glm::vec2(-300, 0));
    EXPECT_EQ(a, 1);

    // Deactivated after the frame was drawn: the next touch does not find it.
    buttonA->gameObject().SetActive(false);
    Tap(kCentre + glm::vec2(-300, 0));
    EXPECT_EQ(a, 1);

    // Destroyed at the end of a frame, after it was drawn: the next touches look again.
    world.Destroy(&buttonB->gameObject());
    Step();
    Tap(kCentre);
    Tap(kCentre + glm::vec2(300, 0));
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);

    // Made between two frames: touched as soon as it is there.
    int d = 0;
    MakeButton("D", {0, 300}, {200, 200}, &d);
    Tap(kCentre + glm::vec2(0, 300));
    EXPECT_EQ(d, 1);
}

TEST_F(UiFixture, UiDrawListIsNotBuiltWhereNothingDrawsTheInterface) {
    int clicks = 0;
    MakeButton("Button", {0, 0}, {200, 200}, &clicks);
    Step();
    EXPECT_TRUE(ui().drawList().indices.empty());
    Tap(kCentre);
    EXPECT_EQ(clicks, 1) << "touches are routed all the same";
}
