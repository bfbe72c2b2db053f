// [weapon][Mireni][Ovladani] Aiming on the real level: the drop and wind bend of the shot, the true
// impact marker, the distance read-out, the sensitivity setting, the look limits, and the aim standing
// still while a controlled bullet flies.
#include <gtest/gtest.h>

#include "foundation/GUINastavText.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "progress/Keys.h"
#include "weapon/WeaponFixture.h"
#include "weapon/Zoom.h"

namespace rltest {
namespace {

using Aiming = WeaponFixture;

// Each case pins down one bent shot from the settled distance to the marker on screen. The bend
// grows with the distance straight ahead, and upward wind works against the drop, so both signs of
// the vertical angle occur.
TEST_F(Aiming, DropAndWindBendTheShotByTheDistanceStraightAhead) {
    struct Case {
        float distance;
        glm::vec2 wind;
        float down, right;  // degrees
    };
    const Case cases[] = {
        {400, {0, 0}, 2.0f, 0.0f},       // 400 x 0.005
        {100, {2, 0.5f}, -0.25f, 3.0f},  // 0.5 - 0.75 down, 2 x 100 x 0.015 right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // A fresh level for each case keeps the wall, the wind and the smoothed distance of the
        // case before out of this one.
        Restart();
        OpenHigh();
        Wall(c.distance);
        // The fixture has switched Vitr off, so the value written here holds through all the steps
        // below.
        player().GetComponent<rl::Vitr>()->vyslednyVitr = {c.wind.x, c.wind.y, 0};
        StepSeconds(6);  // the smoothed distance settles
        EXPECT_NEAR(mireni().animovanaVzdalenostRovneho, c.distance, 0.01f);
        // A positive x is a shot bent downwards. Bend folds angles above 180, so the second case
        // reads -0.25 and not 359.75.
        const glm::vec3 bend = Bend();
        EXPECT_NEAR(bend.x, c.down, 0.01f);
        EXPECT_NEAR(bend.y, c.right, 0.01f);
        EXPECT_NEAR(bend.z, 0, 0.01f);
        EXPECT_EQ(mireni().zamirenyTag, "Untagged");
        EXPECT_EQ(mireni().zamirenyObjekt->name, "TestWall");

        // The marker sits where the bent shot lands: below the centre for drop, right of it for wind.
        const glm::vec3 marker = mireni().ukazatelSkutecnehoVystrelu->transform().position();
        const float w = static_cast<float>(rl::Screen::width()), h = static_cast<float>(rl::Screen::height());
        // Screen y grows upwards, so a drop puts the marker under half the height. The one-pixel
        // margin demands a real shift and not a rounding difference.
        if (c.down > 0) EXPECT_LT(marker.y, h / 2 - 1);
        if (c.down < 0) EXPECT_GT(marker.y, h / 2 + 1);
        if (c.right > 0)
            EXPECT_GT(marker.x, w / 2 + 1);
        else
            EXPECT_NEAR(marker.x, w / 2, 0.5f);
    }
}

// The marker of the true impact is centred on the point the shot will hit, whatever the screen.
TEST_F(Aiming, TheImpactMarkerIsCentredOnTheImpactPoint) {
    // The aspect ratios are 16:9, 20:9 and 4:3, so a marker placed with the wrong scale on either
    // axis shows up.
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(1024, 768)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Restart();
        // The size is set before the level opens, so that the level starts at the size under test.
        rl::Screen::SetSize(size.x, size.y);
        OpenHigh();
        Wall(300);
        // At 300 m this gives 1.5 x 300 x 0.015 = 6.75 degrees to the right and 1.5 - 1.35 = 0.15
        // down, a mostly sideways bend.
        player().GetComponent<rl::Vitr>()->vyslednyVitr = {1.5f, 0.3f, 0};
        StepSeconds(3);
        rl::UiSystem::Get().Layout();
        const glm::vec3 bod = rl::Camera::main()->WorldToScreenPoint(mireni().zamirenyKonec);
        // A point behind the camera has no meaningful screen position to compare with.
        ASSERT_GT(bod.z, 0);
        const rl::UiRect r = rl::RectTransform::Of(*mireni().ukazatelSkutecnehoVystrelu).ScreenRect();
        // An empty rectangle still has a centre and could pass the checks below.
        ASSERT_GT(r.width, 4) << "the marker is seen";
        EXPECT_NEAR(r.x + r.width / 2, bod.x, 1) << "right of the point";
        EXPECT_NEAR(r.y + r.height / 2, bod.y, 1) << "above the point";
        // Without a bend the point would be the screen centre, where a marker that never moves
        // would pass too.
        EXPECT_GT(glm::distance(glm::vec2(bod), glm::vec2(size) / 2.0f), 5) << "the case bends the shot";
    }
    // The screen size is static and outlives the level, so it is put back for the tests that
    // follow.
    rl::Screen::SetSize(1280, 720);
}

TEST_F(Aiming, DistanceReadOut) {
    OpenHigh();
    rl::SceneObject* wall = Wall(123.9f);
    // Two frames are enough because the text follows the raw distance, not the smoothed one. The
    // fraction is cut, not rounded: 123.9 reads 123.
    Step(2);
    EXPECT_EQ(mireni().vzdalenostText->text, "123 YARDS");

    world_->Destroy(wall);
    // The tag decides the text here, not the range: 300 m on an untagged wall would give a number.
    Wall(300, "KonecLevelu");
    Step(2);
    EXPECT_EQ(mireni().vzdalenostText->text, "Infinity");
}

TEST_F(Aiming, NothingUnderTheAimKeepsTheLastAim) {
    OpenHigh();
    rl::SceneObject* wall = Wall(50);
    // The end point is compared exactly later, so the smoothing must have finished before it is
    // recorded.
    StepSeconds(6);
    const glm::vec3 konec = mireni().zamirenyKonec;
    world_->Destroy(wall);
    StepSeconds(1);
    EXPECT_EQ(mireni().zamirenyKonec, konec);
    EXPECT_EQ(mireni().vzdalenostText->text, "50 YARDS");
    EXPECT_FLOAT_EQ(mireni().vzdalenostRovneho, 50);
}

TEST_F(Aiming, NoAimWhileAControlledBulletFlies) {
    OpenHigh();
    rl::SceneObject* wall = Wall(80);
    StepSeconds(1);
    const glm::vec3 konec = mireni().zamirenyKonec;
    const glm::vec3 marker = mireni().ukazatelSkutecnehoVystrelu->transform().position();
    // No bullet is fired; this flag alone stands for the flight and must stop the aim.
    ovladani().muzuOvladatKameru = false;
    world_->Destroy(wall);
    // The nearer wall would change the end point and the text if the aim still ran.
    Wall(20);
    StepSeconds(1);
    EXPECT_EQ(mireni().zamirenyKonec, konec);
    EXPECT_EQ(mireni().ukazatelSkutecnehoVystrelu->transform().position(), marker);
    EXPECT_EQ(mireni().vzdalenostText->text, "80 YARDS");
}

TEST_F(Aiming, SensitivitySetting) {
    struct Case {
        int stored, posun;
        int expected;
        float minZoom, maxZoom;
    };
    // The expected values run linearly over 0 to 100: 4 + 28 x share at the widest zoom and 0.3 +
    // 11.5 x share at the other end, so 55 gives 19.4 and 6.625. The sum is clamped before use: 3
    // - 5 gives 0 and 98 + 5 gives 100.
    const Case cases[] = {
        {50, 0, 50, 18, 6.05f}, {0, 0, 0, 4, 0.3f},      {100, 0, 100, 32, 11.8f},
        {3, -5, 0, 4, 0.3f},    {98, 5, 100, 32, 11.8f}, {50, 5, 55, 19.4f, 6.625f},
    };
    OpenHigh();
    auto* zoom = player().GetComponent<rl::Zoom>();
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::NastaveniCitlivost), 50) << "first launch";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored << " " << c.posun);
        rl::PreferenceStore::SetInt(rl::Keys::NastaveniCitlivost, c.stored);
        // The argument is a change to the stored value, so 0 just applies what is stored.
        ovladani().NastaveniCitlivost(c.posun);
        EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::NastaveniCitlivost), c.expected);
        EXPECT_NEAR(zoom->citlivostMinZoom, c.minZoom, 1e-4f);
        EXPECT_NEAR(zoom->citlivostMaxZoom, c.maxZoom, 1e-4f);
        EXPECT_NEAR(ovladani().citlivostOtaceni, c.minZoom, 1e-4f) << "at the widest zoom";
    }
}

TEST_F(Aiming, SensitivityButtonsOnThePausePanel) {
    OpenHigh();
    rl::PreferenceStore::SetInt(rl::Keys::NastaveniCitlivost, 3);
    player().GetComponent<rl::IngameUI>()->pauzaPanel->SetActive(true);
    Step();
    rl::TextLabel* text = ovladani().textCitlivosti->nastavenyText.Get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "3");
    // Find returns only objects that are shown, so the panel has to be active by now.
    rl::SceneObject* minus = world_->Find("NastaveniCitlivostMinus");
    rl::SceneObject* plus = world_->Find("NastaveniCitlivostPlus");
    ASSERT_NE(minus, nullptr);
    ASSERT_NE(plus, nullptr);
    // A press moves the setting by 5. From 3 it stops at 0, and the plus then leads to 5, not back
    // to 3.
    minus->GetComponent<rl::Button>()->onClick.Invoke();
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::NastaveniCitlivost), 0);
    EXPECT_EQ(text->text, "0");
    plus->GetComponent<rl::Button>()->onClick.Invoke();
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::NastaveniCitlivost), 5);
    EXPECT_EQ(text->text, "5");
    EXPECT_NEAR(ovladani().citlivostOtaceni, 4 + 28 * 0.05f, 1e-4f);
}

TEST_F(Aiming, DragsTurnTheViewWithinTheLimits) {
    OpenHigh();
    const float w = static_cast<float>(rl::Screen::width());
    glm::vec2 at{w * 0.1f, 300};
    rl::Input::FeedTouchDown(1, at);
    Step();
    // Right and up, far beyond the limits.
    for (int i = 0; i < 20; ++i) {
        // Twenty moves make 800 pixels. At a sensitivity of 18, or 18 / 60 = 0.3 degrees a pixel,
        // that asks for well over 200 degrees, enough to cross the whole range from one limit to
        // the other.
        at += glm::vec2(40, 40);
        rl::Input::FeedTouchMove(1, at);
        Step();
    }
    EXPECT_FLOAT_EQ(ovladani().otaceniX, 90);
    EXPECT_FLOAT_EQ(ovladani().otaceniY, 45);
    // The first finger is lifted and a frame passes, so that the second drag is the only touch.
    rl::Input::FeedTouchUp(1, at);
    Step();

    // Down and left to the other limits.
    at = {w * 0.7f, 900};
    rl::Input::FeedTouchDown(2, at);
    Step();
    for (int i = 0; i < 20; ++i) {
        at += glm::vec2(-40, -40);
        rl::Input::FeedTouchMove(2, at);
        Step();
    }
    EXPECT_FLOAT_EQ(ovladani().otaceniX, -90);
    EXPECT_FLOAT_EQ(ovladani().otaceniY, -45);
}

TEST_F(Aiming, DragOnTheButtonsDoesNotTurnAndAFingerAtRestStartsDamped) {
    OpenHigh();
    const float w = static_cast<float>(rl::Screen::width());
    glm::vec2 at{w * 0.9f, 400};
    rl::Input::FeedTouchDown(1, at);
    Step();
    // The finger drifts only 30 pixels to the left and so stays at the right edge, where the drag
    // began.
    for (int i = 0; i < 10; ++i) {
        at += glm::vec2(-3, 10);
        rl::Input::FeedTouchMove(1, at);
        Step();
    }
    EXPECT_EQ(ovladani().otaceniX, 0);
    EXPECT_EQ(ovladani().otaceniY, 0);
    rl::Input::FeedTouchUp(1, at);
    Step(2);

    // A finger at rest moves: the first frame counts a tenth, the next in full.
    ovladani().lastDeltaX = 0;
    at = {w * 0.3f, 400};
    rl::Input::FeedTouchDown(3, at);
    Step();
    // Degrees turned per pixel of drag in one frame of 1/60 s.
    const float k = ovladani().citlivostOtaceni / 60.0f;
    rl::Input::FeedTouchMove(3, at + glm::vec2(10, 0));
    Step();
    EXPECT_NEAR(ovladani().otaceniX, 0.1f * 10 * k, 1e-4f);
    // The offset counts from the touch-down point, so this is again a move of 10 pixels. With k at
    // 0.3 the view stands at 0.3 degrees after the damped frame and at 3.3 after this one.
    rl::Input::FeedTouchMove(3, at + glm::vec2(20, 0));
    Step();
    EXPECT_NEAR(ovladani().otaceniX, 1.1f * 10 * k, 1e-4f);
}

}  // namespace
}  // namespace rltest
