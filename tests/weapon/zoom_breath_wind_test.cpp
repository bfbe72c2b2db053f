// [weapon][Zoom][Nadech][Vitr] The scope's aids on the real level: the zoom limit from the weapon's
// magnification and the slider, the breath hold and its gauge, the wandering wind and its panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/GUIFillAmount.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "progress/EncryptedPrefs.h"
#include "support/LevelFixture.h"
#include "weapon/Nadech.h"
#include "weapon/Ovladani.h"
#include "weapon/Vitr.h"
#include "weapon/Zoom.h"
#include "weapon/audio_probe.h"

namespace rltest {
namespace {

// Magnification by field of view in degrees: half the angle gives twice the magnification at the
// four points, with straight lines between them. At 16 degrees that is 4 - 2 / 15 = 3.87.
const rl::AnimationCurve kCurve = rl::AnimationCurve::Linear({{7.5f, 8}, {15, 4}, {30, 2}, {60, 1}});

// The limit is the first whole degree, coming down from 60, at which the curve reaches the stat.
// For 8 that is 7, since 8 degrees gives 8 - 0.5 * 4 / 7.5 = 7.73; 1 is reached at once, at 60.
TEST(ZoomLimit, NarrowestWholeDegreeThatReachesTheMagnification) {
    struct Case {
        float z;
        int expected;
    };
    // 16 degrees gives about 3.87, so a stat of 4 stops at 15; a stat of 9 is never reached: 6 - 1.
    for (const Case c : {Case{4, 15}, Case{9, 5}, Case{1, 60}, Case{2, 30}, Case{8, 7}}) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(rl::Zoom::NejuzsiZornePole(kCurve, 60, 6, c.z), c.expected);
    }
}

class ScopeAids : public LevelFixture {
protected:
    void Open(const std::string& engineJson = R"({"ukolMise": "ZabijVsechny"})") {
        OpenLevel(engineJson, R"({"pocetSpawnu": 2})");
        AudioProbe(*world_);
    }
    rl::Zoom& zoom() const { return *player().GetComponent<rl::Zoom>(); }
    rl::Nadech& nadech() const { return *player().GetComponent<rl::Nadech>(); }
    rl::Vitr& vitr() const { return *player().GetComponent<rl::Vitr>(); }
    rl::Button& button(const char* name) const {
        rl::SceneObject* o = world_->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<rl::Button>();
    }
    bool Played(const rl::SoundClipPtr& clip) const { return rltest::Played(AudioProbe(*world_), clip); }
};

// The stat of 4 gives a narrowest view of 15 degrees, so the slider covers 45: at 1 it asks for
// 15, at 0.5 for 60 - 22.5 = 37.5. Moving the slider sets the target novyZoom and the turning
// sensitivity at once, while the camera closes on the target step by step.
TEST_F(ScopeAids, SliderRunsFromSixtyDegreesToTheWeaponsLimit) {
    rl::EncryptedPrefs::SetFloat(rl::Keys::Zoom, 4);
    Open();
    rl::Zoom& z = zoom();
    rl::Camera* cam = rl::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(z.zoomMaximum, 15);
    EXPECT_FALSE(z._wasPressed) << "setting the slider up is not a press";
    EXPECT_EQ(z.fovText->text, "ZOOM 1");
    EXPECT_FLOAT_EQ(z.scaleIkonek, 0);
    // The reticle is the eyepiece's own: whole at ZOOM 1, and the same at every zoom.
    rl::SceneObject* reticle = world_->Find("Zamerovac");
    ASSERT_NE(reticle, nullptr);
    EXPECT_TRUE(reticle->activeInHierarchy());
    const float reticleScale = reticle->transform().lossyScale().x;
    EXPECT_GT(reticleScale, 0);

    z.sliderZoom->SetValue(1);
    EXPECT_TRUE(z._wasPressed);
    EXPECT_FLOAT_EQ(z.novyZoom, 15);
    auto* ovladani = player().GetComponent<rl::Ovladani>();
    EXPECT_FLOAT_EQ(ovladani->citlivostOtaceni, z.citlivostMaxZoom);
    StepSeconds(1);  // about 1 - (1 - 2/60)^60 = 87 % of the way
    // A step takes off 2/60 of the gap that is left, so after 60 steps 45 degrees have shrunk to
    // about 5.9 and the view is near 20.9.
    EXPECT_NEAR(cam->fieldOfView, 15 + 45 * std::pow(1 - 2.0f / 60, 60), 0.1f);
    StepSeconds(4);
    EXPECT_NEAR(cam->fieldOfView, 15, 0.01f);
    EXPECT_EQ(z.fovText->text, "ZOOM 4") << "settled at the weapon's 4x: not one step short (3.999...)";
    EXPECT_NEAR(z.scaleIkonek, 1, 1e-3f);
    EXPECT_FLOAT_EQ(reticle->transform().lossyScale().x, reticleScale) << "the reticle keeps its size";

    z.sliderZoom->SetValue(0.5f);
    EXPECT_FLOAT_EQ(z.novyZoom, 37.5f);
    EXPECT_FLOAT_EQ(ovladani->citlivostOtaceni,
                    z.citlivostMinZoom + (z.citlivostMaxZoom - z.citlivostMinZoom) * 0.5f);
    StepSeconds(6);
    EXPECT_NEAR(z.scaleIkonek, 22.5f / 45, 1e-3f);
    EXPECT_EQ(z.fovText->text, "ZOOM 1");
}

TEST_F(ScopeAids, BreathLastsTheStoredTimeTimesTheGaugesFill) {
    rl::EncryptedPrefs::SetFloat(rl::Keys::Breath, 5);
    Open();
    rl::Nadech& n = nadech();
    ASSERT_TRUE(n.vyplnNadechu);
    EXPECT_FLOAT_EQ(n.vybijeniNadechu, 5);
    EXPECT_FLOAT_EQ(n.vyplnNadechu->casVyprazdnovani, 5);
    EXPECT_FLOAT_EQ(n.vyplnNadechu->casVyplnovani, n.nabijeniNadechu);

    // Set before the press, since the length of the hold is worked out from the fill: 0.4 of 5 s
    // is 2 s, between the checks at 1.9 and 2.1 s.
    n.vyplnNadechu->SetFill(0.4f);
    ASSERT_TRUE(button("ZadrzDech").Click());
    EXPECT_TRUE(n.dechZadrzen);
    EXPECT_TRUE(Played(n.breathInClip));
    EXPECT_TRUE(n.vyplnNadechu->vyprazdnuj);
    EXPECT_FALSE(n.vyplnNadechu->vyplnuj);
    StepSeconds(1.9f);
    EXPECT_TRUE(n.dechZadrzen);
    StepSeconds(0.2f);
    EXPECT_FALSE(n.dechZadrzen) << "40 % of 5 s";
    EXPECT_TRUE(Played(n.breathOutClip));
    EXPECT_TRUE(n.vyplnNadechu->vyplnuj);
    EXPECT_FALSE(n.vyplnNadechu->vyprazdnuj);
}

TEST_F(ScopeAids, LettingTheBreathOutCancelsThePendingRelease) {
    rl::EncryptedPrefs::SetFloat(rl::Keys::Breath, 5);
    Open();
    rl::Nadech& n = nadech();
    n.ZadrzDech();
    StepSeconds(1);
    n.ZadrzDech();  // as an ordinary shot does
    EXPECT_FALSE(n.dechZadrzen);
    EXPECT_FALSE(n.IsInvoking(&rl::Nadech::DechDoselInvoke));
    n.vyplnNadechu->SetFill(1);
    n.ZadrzDech();
    StepSeconds(4.5f);  // the first hold's release would have come at 5 s
    EXPECT_TRUE(n.dechZadrzen);

    // An empty gauge lets the breath out again at once.
    n.ZadrzDech();
    n.vyplnNadechu->SetFill(0);
    n.ZadrzDech();
    Step(2);
    EXPECT_FALSE(n.dechZadrzen);
}

TEST_F(ScopeAids, WithoutWindThePanelIsHiddenAndTheWindStaysZero) {
    for (const char* mise :
         {R"({"silaVetru": 0, "jakCastoMenitVitr": 6})", R"({"silaVetru": 2, "jakCastoMenitVitr": 0})"}) {
        SCOPED_TRACE(mise);
        Restart();
        Open(mise);
        rl::Vitr& v = vitr();
        EXPECT_FALSE(v.vitrPanel->activeSelf());
        EXPECT_FALSE(v.IsInvoking(&rl::Vitr::NahodnyVitrInvoke));
        // Longer than the 6 s between changes in the first mission, so a change scheduled in spite
        // of the zero strength would have happened by now.
        StepSeconds(7);
        EXPECT_EQ(v.vyslednyVitr, glm::vec3(0));
        EXPECT_EQ(v.novyVitr, glm::vec3(0));
    }
}

TEST_F(ScopeAids, WindTargetStepsAreKeptShortAndNearlyLevel) {
    Open(R"({"silaVetru": 2, "jakCastoMenitVitr": 6})");
    rl::Vitr& v = vitr();
    EXPECT_TRUE(v.vitrPanel->activeSelf());
    EXPECT_TRUE(v.IsInvoking(&rl::Vitr::NahodnyVitrInvoke));
    struct Case {
        glm::vec3 from;
        float a, b;
        glm::vec3 expected;
    };
    // The first number drawn is added to x, a fifth of the second to y; a result 6 or longer is
    // dropped and y is held between -1 and 1. In the fourth case 0.9 + 2 / 5 = 1.3.
    for (const Case c : {
             Case{{1, 0, 0}, 2, 1, {3, 0.2f, 0}},         // a step sideways and a fifth of b up
             Case{{5, 0, 0}, 1, 0, {5, 0, 0}},            // 6 long: dropped
             Case{{5, 0, 0}, 0.9f, 0, {5.9f, 0, 0}},      // shorter than 6: taken
             Case{{0, 0.9f, 0}, 0, 2, {0, 1, 0}},         // 1.3 up is cut to 1
             Case{{-1, -0.95f, 0}, -1, -2, {-2, -1, 0}},  // and -1.35 to -1
         }) {
        SCOPED_TRACE(c.a);
        v.novyVitr = c.from;
        rl::Random::QueueFloat(c.a);
        rl::Random::QueueFloat(c.b);
        v.NahodnyVitrInvoke();
        EXPECT_NEAR(v.novyVitr.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.novyVitr.y, c.expected.y, 1e-5f);
        EXPECT_EQ(v.novyVitr.z, 0);
    }
}

TEST_F(ScopeAids, WindDriftsSlowlyAndShowsTwiceItsLength) {
    Open(R"({"silaVetru": 2, "jakCastoMenitVitr": 100})");
    rl::Vitr& v = vitr();
    v.CancelInvoke();
    // Target and current wind are equal and no change is pending, so the step leaves the wind at
    // 1.26. The text cuts the length to one decimal before doubling: 1.2 * 2 = 2.4, where 2.52
    // would otherwise show.
    v.vyslednyVitr = v.novyVitr = {1.26f, 0, 0};
    Step();
    EXPECT_EQ(v.vitrSipkaText->text, "2.4");
    EXPECT_NEAR(glm::dot(v.vitrSipka->transform().up(), glm::vec3(1, 0, 0)), 1, 1e-4f)
        << "arrow points right";

    v.vyslednyVitr = {0, 0, 0};
    v.novyVitr = {0, 3, 0};
    StepSeconds(1);
    EXPECT_NEAR(v.vyslednyVitr.y, 3 * (1 - std::pow(1 - 0.02f / 60, 60)), 1e-4f) << "about 2 % a second";
    // The wind is just about 0.06 long here, yet the arrow points fully along it: its direction
    // does not depend on the strength.
    EXPECT_NEAR(glm::dot(v.vitrSipka->transform().up(), glm::vec3(0, 1, 0)), 1, 1e-4f);

    for (const auto& [w, text] : {std::pair{0.0f, "0"}, std::pair{0.99f, "1.8"}, std::pair{2.55f, "5"}})
        EXPECT_EQ(rl::Vitr::TextVetru({w, 0, 0}), text) << w;
}

}  // namespace
}  // namespace rltest
