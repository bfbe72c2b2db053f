// Functions' interface and rendering helpers: colours, emission, rectangle offsets, scroll positions and
// the camera's view bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Functions.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLabel.h"
#include "support/Recorder.h"

using rl::Functions;

namespace {

// The screen size is shared static state, so each test sets it anew. CenterOnItem's expected
// numbers depend on it: half of 1280 x 720 is the 640 x 360 in its formula.
class FunctionsInterface : public ::testing::Test {
protected:
    void SetUp() override { rl::Screen::SetSize(1280, 720); }
    rl::World w;

    // A canvas with a 400 x 100 scroll view whose content is `contentSize` with `items` children.
    rl::ScrollView* MakeScrollView(glm::vec2 contentSize, int items) {
        rl::SceneObject* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<rl::Canvas>();
        rl::SceneObject* view = w.CreateObject("scroll", canvas);
        rl::RectTransform::Of(*view).SetSizeDelta({400, 100});
        auto* scroll = view->AddComponent<rl::ScrollView>();
        rl::SceneObject* content = w.CreateObject("content", view);
        auto& rect = rl::RectTransform::Of(*content);
        rect.SetSizeDelta(contentSize);
        // Each child is given its rectangle here; the number of children is what ScrollTo divides
        // by.
        for (int i = 0; i < items; ++i) rl::RectTransform::Of(*w.CreateObject("item", content));
        scroll->content = &rect;
        // Starts away from 0, 0.5 and 1, so a call that leaves the position untouched cannot pass
        // for one that set it.
        scroll->SetNormalizedPosition({0.3f, 0.3f});
        return scroll;
    }
};

}  // namespace

TEST_F(FunctionsInterface, ColourSettersKeepTheOtherChannels) {
    rl::SceneObject* o = w.CreateObject("o");
    auto* image = o->AddComponent<rl::Image>();
    image->color = {0.1f, 0.2f, 0.3f, 0.4f};
    // The two setters complement each other: this one must keep the alpha of 0.4, the next one the
    // three colour values.
    Functions::SetColorRGB(*image, 1, 0.5f, 0);
    EXPECT_EQ(image->color, (glm::vec4{1, 0.5f, 0, 0.4f}));
    auto* label = w.CreateObject("label")->AddComponent<rl::TextLabel>();
    label->color = {0.1f, 0.2f, 0.3f, 0.4f};
    Functions::SetColorAlpha(*label, 0.9f);
    EXPECT_EQ(label->color, (glm::vec4{0.1f, 0.2f, 0.3f, 0.9f}));

    // A renderer's alpha goes to its own material's "_Color"; the shared material is left alone.
    auto shared = rl::Material::Create(rl::ShaderKind::Transparent, {0.5f, 0.6f, 0.7f, 1});
    auto* renderer = w.CreateObject("mesh")->AddComponent<rl::MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    Functions::SetColorAlpha(*renderer, 0.25f);
    EXPECT_EQ(renderer->material().GetColor("_Color"), (glm::vec4{0.5f, 0.6f, 0.7f, 0.25f}));
    EXPECT_FLOAT_EQ(shared->GetColor("_Color").w, 1);

    auto* particles = w.CreateObject("smoke")->AddComponent<rl::ParticleEmitter>();
    // Switched off first and then on through the other function, so both directions are seen and
    // neither result is just the starting state.
    Functions::EnableEmission(*particles, false);
    EXPECT_FALSE(particles->emission());
    Functions::SetEmision(*particles, true);
    EXPECT_TRUE(particles->emission());
}

TEST_F(FunctionsInterface, SetRectWritesTheOffsetsFromTheEdges) {
    rl::SceneObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<rl::Canvas>();
    auto& rect = rl::RectTransform::Of(*w.CreateObject("panel", canvas));
    // Stretched over the parent, the rectangle has offsets that are distances from the parent's
    // edges.
    rect.Stretch();
    // The arguments are left, top, right and bottom. The minimum corner takes left and bottom,
    // (10, 40); the maximum corner takes right and top negated, (-30, -20), because moving inwards
    // from there is negative.
    Functions::SetRect(rect, 10, 20, 30, 40);
    EXPECT_EQ(rect.offsetMin(), glm::vec2(10, 40));
    EXPECT_EQ(rect.offsetMax(), glm::vec2(-30, -20));
}

TEST_F(FunctionsInterface, ScrollToPlacesTheItemByItsIndex) {
    rl::ScrollView* scroll = MakeScrollView({2000, 500}, 5);
    rl::Transform& content = scroll->content->transform();
    // The third of five children has index 2, so the view goes to 2 / 4 = 0.5 across, and the
    // vertical position goes from 0.3 to 0.
    Functions::ScrollTo(*scroll, content.GetChild(2), &content);  // 2 / (5 - 1)
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.0f, 1e-3f);
    Functions::ScrollTo(*scroll, content.GetChild(3), nullptr);  // the scroll view's own content
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.75f, 1e-3f);
    // Without an item the two numbers are used as given, 1 / 2 = 0.5; nothing is taken off the
    // divisor as it is for a count of children.
    Functions::ScrollTo(*scroll, nullptr, nullptr, 1, 2);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-3f);
}

// One child means index 0 over 1 - 1, that is 0 / 0. Movement is unrestricted so that no limiting
// by the view can hide a bad position.
TEST_F(FunctionsInterface, ScrollToWithASingleChildGoesToTheStart) {
    rl::ScrollView* scroll = MakeScrollView({2000, 500}, 1);
    scroll->movementType = rl::ScrollView::MovementType::Unrestricted;  // takes any position as given
    rl::Transform& content = scroll->content->transform();
    Functions::ScrollTo(*scroll, content.GetChild(0), &content);
    EXPECT_TRUE(std::isfinite(scroll->content->anchoredPosition().x))
        << "the content must not be moved by 0 / 0";
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.0f, 1e-3f);
}

TEST_F(FunctionsInterface, CenterOnItem) {
    rl::ScrollView* scroll = MakeScrollView({3000, 500}, 0);
    auto& item = rl::RectTransform::Of(*w.CreateObject("item", &scroll->content->gameObject()));
    // The place is chosen to give one half on both axes: 1180 / (3000 - 640) = 0.5 and 70 / (500 -
    // 360) = 0.5. The correction then moves x down to about 0.393 and y up to 0.86.
    item.SetAnchoredPosition({1180, -70});
    Functions::CenterOnItem(*scroll, item);
    // h = (640, 360), c = (3000, 500): n = (0.5, 0.5), then (0.5 - 0.5 * 640 / 3000, 0.5 + 0.5 * 0.72).
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f - 0.5f * 640 / 3000, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.86f, 1e-3f);

    // A content as large as half the screen divides by nothing: the content stays at a real place.
    scroll->movementType = rl::ScrollView::MovementType::Unrestricted;
    // Now the content equals half the screen, so both differences, 640 - 640 and 360 - 360, are
    // zero.
    scroll->content->SetSizeDelta({640, 360});
    Functions::CenterOnItem(*scroll, item);
    EXPECT_TRUE(std::isfinite(scroll->content->anchoredPosition().x));
    EXPECT_TRUE(std::isfinite(scroll->content->anchoredPosition().y));
}

TEST_F(FunctionsInterface, GetScreenBoundsAtTheCameraDepth) {
    rl::SceneObject* o = w.CreateObject("MainCamera");
    // The camera stands 10 units from the plane z = 0, and that depth is the distance at which the
    // bounds are measured.
    o->transform().SetPosition({1, 2, 10});
    auto* camera = o->AddComponent<rl::Camera>();
    const rl::UiRect bounds = Functions::GetScreenBounds(*camera);
    // Half the visible height is the distance times the tangent of half the field of view; the
    // aspect ratio turns it into half the width.
    const float halfHeight = 10 * std::tan(glm::radians(camera->fieldOfView / 2));
    const float halfWidth = halfHeight * camera->aspect();
    // The rectangle starts at its top left corner: x is the left edge and y the upper one, so the
    // lower edge lies at y minus the height.
    EXPECT_NEAR(bounds.x, 1 - halfWidth, 1e-3f);
    EXPECT_NEAR(bounds.y, 2 + halfHeight, 1e-3f);
    EXPECT_NEAR(bounds.width, 2 * halfWidth, 1e-3f);
    EXPECT_NEAR(bounds.height, 2 * halfHeight, 1e-3f);
}
