// Canvas scaling and rectangle layout: anchors, pivots, offsets, and the Transform's part.
#include <gtest/gtest.h>

#include "UiFixture.h"

using rltest::UiFixture;

namespace {

void ExpectRect(const rl::UiRect& r, float x, float y, float w, float h, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(r.x, x, 1e-2f);
    EXPECT_NEAR(r.y, y, 1e-2f);
    EXPECT_NEAR(r.width, w, 1e-2f);
    EXPECT_NEAR(r.height, h, 1e-2f);
}

}  // namespace

TEST(UiCanvas, ScaleMatchesWidthAndHeightHalfAndHalf) {
    const glm::vec2 ref{1920, 1080};
    struct Case {
        glm::vec2 screen;
        float match, scale;
    } cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},
        {{1280, 720}, 0.5f, 2.0f / 3.0f},
        {{2560, 1080}, 0.5f, std::sqrt(2560.0f / 1920.0f)},  // wider: the log-average of 4/3 and 1
        {{2560, 1080}, 0.0f, 2560.0f / 1920.0f},
        {{2560, 1080}, 1.0f, 1.0f},
        {{1080, 1920}, 0.5f, std::sqrt((1080.0f / 1920.0f) * (1920.0f / 1080.0f))},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(rl::Canvas::ScaleFor(c.screen, ref, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(UiCanvas, ExpandKeepsTheWholeReferenceOnScreen) {
    struct Case {
        int w, h;
        glm::vec2 size;  // canvas units
    } cases[] = {
        {1920, 1080, {1920, 1080}},
        {2400, 1080, {2400, 1080}},  // wider: the height matches, the width grows
        {1024, 768, {1920, 1440}},   // narrower: the width matches, the height grows
        {1280, 720, {1920, 1080}},
    };
    rl::World world;
    auto* o = world.CreateObject("Canvas");
    rl::RectTransform::Of(*o);
    auto* canvas = o->AddComponent<rl::Canvas>();
    canvas->scaleMode = rl::Canvas::ScaleMode::Expand;
    for (const Case& c : cases) {
        rl::Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas->size().x, c.size.x, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas->size().y, c.size.y, 0.5f) << c.w << "x" << c.h;
    }
    rl::Screen::SetSize(1280, 720);
}

// The same tree at two screen sizes: a corner element, a stretched panel with offsets and a child
// centred in it, all in pixels from the bottom-left.
TEST_F(UiFixture, UiLayoutAnchorsAndScalingAtTwoScreenSizes) {
    rl::RectTransform* corner = Element("Corner", {-20, -30}, {200, 100});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-20, -30});

    rl::RectTransform* panel = Element("Panel", {0, 0}, {0, 0});
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsetMin({10, 20});
    panel->SetOffsetMax({-30, -40});
    rl::RectTransform* child = Element("Child", {50, 0}, {100, 60}, &panel->gameObject());

    struct Case {
        int w, h;
    } screens[] = {{1920, 1080}, {1280, 720}, {2560, 1080}};
    for (const auto& sc : screens) {
        SCOPED_TRACE(testing::Message() << sc.w << "x" << sc.h);
        rl::Screen::SetSize(sc.w, sc.h);
        Step();
        const float s = canvas->scaleFactor();
        const float W = static_cast<float>(sc.w), H = static_cast<float>(sc.h);
        ExpectRect(canvas->rectTransform().ScreenRect(), 0, 0, W, H, "canvas covers the screen");
        ExpectRect(corner->ScreenRect(), W - 20 * s - 200 * s, H - 30 * s - 100 * s, 200 * s, 100 * s,
                   "corner");
        ExpectRect(panel->ScreenRect(), 10 * s, 20 * s, W - 40 * s, H - 60 * s, "panel");
        const glm::vec2 panelCentre = panel->ScreenRect().center();
        ExpectRect(child->ScreenRect(), panelCentre.x + (50 - 50) * s, panelCentre.y - 30 * s, 100 * s,
                   60 * s, "child");
        // The layout keeps the designer's values through the resize.
        EXPECT_NEAR(corner->anchoredPosition().x, -20, 1e-3f);
        EXPECT_NEAR(panel->offsetMin().y, 20, 1e-3f);
        EXPECT_NEAR(panel->offsetMax().x, -30, 1e-3f);
        EXPECT_NEAR(child->anchoredPosition().x, 50, 1e-3f);
    }
}

TEST_F(UiFixture, UiLayoutOffsetsKeepTheOppositeCornerAndAnchorsKeepThePosition) {
    rl::RectTransform* r = Element("R", {0, 0}, {100, 100});
    r->SetPivot({0.25f, 0.75f});
    r->SetAnchoredPosition({40, 60});
    const glm::vec2 max = r->offsetMax();
    r->SetOffsetMin({-10, -20});
    EXPECT_NEAR(r->offsetMin().x, -10, 1e-4f);
    EXPECT_NEAR(r->offsetMin().y, -20, 1e-4f);
    EXPECT_NEAR(r->offsetMax().x, max.x, 1e-4f);
    EXPECT_NEAR(r->offsetMax().y, max.y, 1e-4f);
    const glm::vec2 min = r->offsetMin();
    r->SetOffsetMax({300, 200});
    EXPECT_NEAR(r->offsetMin().x, min.x, 1e-4f);
    EXPECT_NEAR(r->sizeDelta().x, 310, 1e-4f);
    EXPECT_NEAR(r->sizeDelta().y, 220, 1e-4f);
    // Moving the anchors moves the element with them.
    const glm::vec2 a = r->anchoredPosition();
    const float x0 = r->ScreenRect().x;
    r->SetAnchors({0, 0.5f}, {0, 0.5f});
    EXPECT_NEAR(r->anchoredPosition().x, a.x, 1e-4f);
    EXPECT_NEAR(r->ScreenRect().x, x0 - 960, 1e-2f);
    // A size along an axis with stretched anchors.
    r->SetAnchors({0, 0}, {0.5f, 1});
    r->SetSizeWithCurrentAnchors(rl::RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(r->rect().width, 100, 1e-3f);
    EXPECT_NEAR(r->sizeDelta().x, 100 - 960, 1e-3f);
}

// Game code places markers by moving their Transform to a screen point; scale and rotation come from
// the Transform too.
TEST_F(UiFixture, UiLayoutTransformPlacesScalesAndTurnsTheElement) {
    rl::Screen::SetSize(1280, 720);
    rl::RectTransform* panel = Element("Panel", {100, 0}, {400, 300});
    rl::RectTransform* icon = Element("Icon", {0, 0}, {40, 40}, &panel->gameObject());
    Step();
    icon->transform().SetPosition({300, 200, 0});
    EXPECT_NEAR(icon->ScreenCenter().x, 300, 1e-3f);
    EXPECT_NEAR(icon->ScreenCenter().y, 200, 1e-3f);
    const float s = canvas->scaleFactor();
    // Its anchored position is the offset from the panel's centre, in canvas units.
    const glm::vec2 panelCentre = panel->ScreenCenter();
    EXPECT_NEAR(icon->anchoredPosition().x, (300 - panelCentre.x) / s, 1e-3f);
    EXPECT_NEAR(icon->anchoredPosition().y, (200 - panelCentre.y) / s, 1e-3f);

    icon->SetAnchoredPosition({0, 0});
    icon->transform().SetLocalScale({2, 2, 1});
    EXPECT_NEAR(icon->ScreenRect().width, 80 * s, 1e-3f);
    // A tall thin bar turned by 90 degrees lies flat.
    icon->transform().SetLocalScale({1, 1, 1});
    icon->SetSizeDelta({10, 200});
    icon->transform().SetLocalEulerAngles({0, 0, 90});
    const glm::vec2 c = icon->ScreenCenter();
    EXPECT_TRUE(icon->ContainsScreenPoint(c + glm::vec2(90 * s, 0)));
    EXPECT_FALSE(icon->ContainsScreenPoint(c + glm::vec2(0, 90 * s)));
    EXPECT_NEAR(icon->ScreenRect().width, 200 * s, 1e-2f);
}

TEST_F(UiFixture, UiLayoutReparentedElementKeepsItsPlaceOnScreen) {
    rl::RectTransform* a = Element("A", {-300, 0}, {200, 200});
    rl::RectTransform* b = Element("B", {300, 100}, {200, 200});
    rl::RectTransform* item = Element("Item", {10, 10}, {20, 20}, &a->gameObject());
    Step();
    const glm::vec2 before = item->ScreenCenter();
    item->transform().SetParent(&b->transform());
    EXPECT_NEAR(item->ScreenCenter().x, before.x, 1e-3f);
    EXPECT_NEAR(item->ScreenCenter().y, before.y, 1e-3f);
    EXPECT_NEAR(item->anchoredPosition().x, -590, 1e-3f);
    EXPECT_NEAR(item->anchoredPosition().y, -90, 1e-3f);
    Step();
    EXPECT_NEAR(item->ScreenCenter().x, before.x, 1e-3f);
}

// Panels are often built hidden: a widget added to an inactive object gets its rectangle when shown.
TEST_F(UiFixture, UiLayoutWidgetBuiltHiddenWorksWhenShown) {
    rl::SceneObject* panel = world.CreateObject("Hidden", canvasObject);
    panel->SetActive(false);
    panel->AddComponent<rl::Image>();
    auto* button = panel->AddComponent<rl::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();
    Tap({960, 540});
    EXPECT_EQ(clicks, 0);
    panel->SetActive(true);
    ASSERT_NE(rl::RectTransform::Find(*panel), nullptr);
    Step();
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
}
