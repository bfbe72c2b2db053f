// [weapon][Termovize][Laser] Thermal vision on the real level: a use, its recharge, the glowing living
// enemies, switching the look off mid-use, the tutorial's highlight; and the aiming laser's line.
#include <gtest/gtest.h>

#include "content/ThermalLook.h"
#include "enemies/RagdollPrepinac.h"
#include "foundation/GUIFillAmount.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "support/LevelFixture.h"
#include "weapon/Laser.h"
#include "weapon/Termovize.h"
#include "weapon/audio_probe.h"

namespace rltest {
namespace {

// Opens a level with three enemies and tells the state of thermal vision from what can be seen:
// the camera's colour effect for the look, and the material on an enemy's body for the glow. A
// body is compared both with termovizeEnemy and with the material noted when the level opened, so
// a restored enemy can be told from one left with something else.
class Thermal : public LevelFixture {
protected:
    void Open() {
        rl::EncryptedPrefs::SetFloat(rl::Keys::Thermal, 20);
        OpenLevel(R"({"ukolMise": "ZabijVsechny"})", R"({"pocetSpawnu": 3})");
        ASSERT_EQ(enemies().size(), 3u);
        audio_ = &AudioProbe(*world_);
        t_ = player().GetComponent<rl::Termovize>();
        ASSERT_EQ(t_->skinnedMeshEnemy.size(), 3u) << "one body renderer per enemy";
        ASSERT_TRUE(t_->colorCorrection);
        ASSERT_EQ(t_->colorCorrection->gameObject().GetComponent<rl::Camera>(), rl::Camera::main());
        // Noted before thermal vision is first switched on; taken later, the glowing material
        // would pass as the normal one.
        for (rl::Enemy* e : enemies()) normal_.push_back(Body(*e)->sharedMaterial());
    }
    static rl::SkinnedMeshRenderer* Body(const rl::Enemy& e) {
        return e.GetComponent<rl::RagdollPrepinac>()->cilNahrazovani.at(0).Get();
    }
    bool Glows(int i) const {
        return Body(*enemies()[static_cast<std::size_t>(i)])->sharedMaterial() == t_->termovizeEnemy;
    }
    bool Normal(int i) const {
        return Body(*enemies()[static_cast<std::size_t>(i)])->sharedMaterial() ==
               normal_[static_cast<std::size_t>(i)];
    }
    bool LookOn() const { return t_->colorCorrection->enabled(); }
    // Says that the button took the click, not that a use began: presses during a use or the
    // recharge pass here too and are refused further on.
    void Press() { ASSERT_TRUE(world_->Find("ZapniTermovizi")->GetComponent<rl::Button>()->Click()); }

    rl::AudioMaster* audio_ = nullptr;
    rl::Termovize* t_ = nullptr;
    std::vector<rl::MaterialPtr> normal_;
};

// Runs on one clock from the first press: the use lasts 8 s and the stored recharge 20 s after it,
// so the charge is back at 28 s. The steps stop 0.1 s to either side of both moments, at 7.9 and
// 8.1, then 27.9 and 28.1.
TEST_F(Thermal, OneUseThenTheStoredRecharge) {
    Open();
    EXPECT_FALSE(LookOn());
    EXPECT_FLOAT_EQ(t_->nabijeniTermovize, 20);
    EXPECT_FLOAT_EQ(t_->vyplnTermovize->casVyprazdnovani, t_->vybijeniTermovize);
    EXPECT_FLOAT_EQ(t_->vyplnTermovize->casVyplnovani, 20);
    ASSERT_FLOAT_EQ(t_->vybijeniTermovize, 8);

    enemies()[1]->zapocitan = true;  // killed before the switch
    Press();
    EXPECT_TRUE(t_->termovize);
    EXPECT_TRUE(LookOn());
    EXPECT_TRUE(Played(*audio_, t_->termoClip));
    EXPECT_TRUE(Glows(0));
    EXPECT_TRUE(Normal(1));
    EXPECT_TRUE(Glows(2));

    StepSeconds(4);
    Press();  // neither restarts nor ends the use
    EXPECT_TRUE(LookOn());
    EXPECT_TRUE(t_->vyplnTermovize->vyprazdnuj);
    StepSeconds(3.9f);
    EXPECT_TRUE(t_->termovize);
    StepSeconds(0.2f);  // t = 8.1
    EXPECT_FALSE(t_->termovize);
    EXPECT_FALSE(t_->muzuTermovizi);
    EXPECT_FALSE(LookOn());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Normal(i)) << i;

    StepSeconds(10);
    // At t = 18.1, 10.1 of the 20 s have passed and the gauge stands at 0.505, inside the
    // tolerance of 0.01.
    EXPECT_NEAR(t_->vyplnTermovize->image->fillAmount(), 0.5f, 0.01f) << "the gauge fills with the recharge";
    Press();
    EXPECT_FALSE(t_->termovize) << "no charge yet";
    StepSeconds(9.8f);  // t = 27.9
    // A refused press must not start the recharge again, or the charge would not be back 0.2 s
    // later.
    Press();
    EXPECT_FALSE(t_->termovize);
    StepSeconds(0.2f);  // t = 28.1
    EXPECT_TRUE(t_->muzuTermovizi);
    Press();
    EXPECT_TRUE(t_->termovize);
    EXPECT_TRUE(LookOn());
}

// The player's palette is the look's at every switch on: changed between two, the second shows it.
TEST_F(Thermal, TheLookTakesThePaletteThePlayerChose) {
    rl::PreferenceStore::SetInt(rl::Keys::NastaveniPaleta, 1);
    Open();
    Press();
    ASSERT_TRUE(LookOn());
    EXPECT_EQ(t_->colorCorrection->palette, rl::thermal::ColourBlindPalette());
    // Called directly because a press during a use is refused, so the button could not switch the
    // look on a second time here.
    t_->ZapniTermovizi(false);
    rl::PreferenceStore::SetInt(rl::Keys::NastaveniPaleta, 0);
    t_->ZapniTermovizi(true);
    EXPECT_EQ(t_->colorCorrection->palette, rl::thermal::HeatPalette());
}

// The look and the use are separate: ZapniTermovizi(false) takes away the colours and the glow at
// 3 s, while termovize stays true until the 8 s are over. The recharge still counts from 8 s and
// not from 3 s, so the charge returns at 28 s.
TEST_F(Thermal, SwitchingTheLookOffMidUseStillSpendsTheUse) {
    Open();
    Press();
    StepSeconds(3);
    t_->ZapniTermovizi(false);  // as a controlled shot does
    EXPECT_FALSE(LookOn());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Normal(i)) << i;
    EXPECT_TRUE(t_->termovize);
    Press();
    EXPECT_FALSE(LookOn()) << "the control cannot switch a running use on again";
    StepSeconds(5.1f);  // t = 8.1: the use is spent
    EXPECT_FALSE(t_->termovize);
    EXPECT_FALSE(t_->muzuTermovizi);
    StepSeconds(19.8f);  // t = 27.9
    EXPECT_FALSE(t_->muzuTermovizi);
    StepSeconds(0.2f);
    EXPECT_TRUE(t_->muzuTermovizi);
}

TEST_F(Thermal, TutorialHighlightGlowsWithoutTheLookAndSpendsAUse) {
    Open();
    // Shortened after the level has opened, so the highlight must read the length when it is
    // called: the glow is gone at 3.1 s.
    t_->vybijeniTermovize = 3;
    const std::size_t sounds = audio_->_myAudio->oneShots().size();
    t_->TutorialTermovize();
    EXPECT_TRUE(t_->termovize);
    EXPECT_FALSE(LookOn());
    EXPECT_EQ(audio_->_myAudio->oneShots().size(), sounds) << "no sound";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Glows(i)) << i;
    StepSeconds(3.1f);
    EXPECT_FALSE(t_->termovize);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Normal(i)) << i;
    EXPECT_TRUE(t_->IsInvoking(&rl::Termovize::VypniTutorial));
    StepSeconds(2);
    EXPECT_FALSE(t_->IsInvoking(&rl::Termovize::VypniTutorial));
    EXPECT_FALSE(LookOn());
    EXPECT_FALSE(t_->muzuTermovizi) << "recharging after the highlight";
}

TEST_F(Thermal, LaserIsFixedAtTheMomentOfTheCall) {
    Open();
    auto* laser = player().GetComponent<rl::Laser>();
    ASSERT_TRUE(laser && laser->line && laser->start && laser->end);
    EXPECT_FALSE(laser->line->enabled()) << "hidden from the first frame";
    laser->start->transform().SetPosition({1, 2, 3});
    laser->end->transform().SetPosition({40, 5, 90});
    laser->ZobrazLaser();
    EXPECT_TRUE(laser->line->enabled());
    // Moved after the call: the line must keep the end point it had at ZobrazLaser, even after a
    // step.
    laser->end->transform().SetPosition({-7, 0, 0});
    Step();
    ASSERT_EQ(laser->line->positionCount(), 2);
    EXPECT_LT(glm::distance(laser->line->GetPosition(0), glm::vec3(1, 2, 3)), 1e-4f);
    EXPECT_LT(glm::distance(laser->line->GetPosition(1), glm::vec3(40, 5, 90)), 1e-4f);
    laser->SchovejLaser();
    EXPECT_FALSE(laser->line->enabled());
}

}  // namespace
}  // namespace rltest
