// AudioMaster's overlapping one-shots and scene survival; AudioController's fade steps.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/AudioController.h"
#include "foundation/AudioMaster.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/World.h"
#include "support/Recorder.h"

using rltest::Frames;

namespace {

// The clip is one channel at 1000 samples per second, so the number of samples fixes its length:
// 0.2 s becomes 200 samples. The tests below compare such lengths with whole frames of 1/60 s.
rl::SoundClipPtr Clip(const char* name, float seconds) {
    return rl::SoundClip::Create(name, 1, 1000,
                                 std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f));
}

// Adds nothing of its own; it is a component on which StartRoutine can be called, since the fades
// are plain routines that need a host.
struct Fader : rl::Component {};

class AudioTest : public ::testing::Test {
protected:
    rl::World w;
};

}  // namespace

// Overlap is checked by age: after 3 + 10 frames the first click is 13/60 = 0.217 s old and gone,
// while the second, at 10/60 = 0.167 s, still sounds.
TEST_F(AudioTest, TwoQuickClicksBothPlayInFull) {
    rl::SceneObject* object = w.CreateObject("AudioMaster");
    auto* source = object->AddComponent<rl::SoundSource>();
    source->playOnAwake = false;
    auto* master = object->AddComponent<rl::AudioMaster>();
    master->_myAudio = source;
    master->_clickClip = Clip("click", 0.2f);
    ASSERT_EQ(rl::AudioMaster::Instance(), master);

    rl::AudioMaster::Instance()->PlayClickSound();
    Frames(w, 3);
    rl::AudioMaster::Instance()->PlayClickSound();
    ASSERT_EQ(source->oneShots().size(), 2u);
    Frames(w, 10);  // 13/60 s: the first click has run its 0.2 s, the second has not
    ASSERT_EQ(source->oneShots().size(), 1u);
    // Now the second click is 13 frames old as well and has passed its 0.2 s.
    Frames(w, 3);
    EXPECT_TRUE(source->oneShots().empty());

    master->PlayClipSound(nullptr);  // no clip: nothing
    master->PlayPurchaseSound();     // _purchaseClip unset: nothing
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, AudioMasterKeepsItsObjectAcrossScenesFromItsFirstFrame) {
    w.RegisterScene({"Menu", 1, [](rl::World&) {}});
    auto* master = w.CreateObject("AudioMaster")->AddComponent<rl::AudioMaster>();
    // This frame has to run before the load, because the object is kept from its first frame on.
    // The frame after LoadScene lets the change of scene take place.
    Frames(w, 1);
    w.LoadScene("Menu");
    Frames(w, 1);
    EXPECT_EQ(rl::AudioMaster::Instance(), master);
}

namespace {

// The members are built in the order they are declared, world first, so the constructor's body can
// already use the source. The clip lasts 10 s, so within these tests a source stops only because a
// fade stopped it.
class FadeTest : public ::testing::Test {
protected:
    FadeTest() {
        source->playOnAwake = false;
        source->clip = Clip("loop", 10);
        Frames(w, 1);  // the frame time is 1/60 s from here on
    }
    rl::World w;
    rl::SceneObject* object = w.CreateObject("bullet");
    rl::SoundSource* source = object->AddComponent<rl::SoundSource>();
    Fader* fader = object->AddComponent<Fader>();
};

}  // namespace

// StartRoutine runs the first step at once, which is why steps starts at 1 and volumes[0] is
// already lowered. At 1/60 s a fade of 0.25 s takes 15 steps of 0.5 / 15 = 0.033 each.
TEST_F(FadeTest, FadeOutLowersByTheStartVolumeShareAndStopsTheStepAfterSilence) {
    source->Play();
    source->SetVolume(0.5f);
    std::vector<float> volumes;
    fader->StartRoutine(rl::AudioController::FadeOut(source, 0.25f));
    int steps = 1;
    volumes.push_back(source->volume());
    // The limit of 40 ends the loop even if the source never stops.
    while (source->isPlaying() && steps < 40) {
        Frames(w, 1);
        ++steps;
        volumes.push_back(source->volume());
    }
    EXPECT_NEAR(volumes[0], 0.5f - 0.5f / 15, 1e-5f);
    EXPECT_NEAR(volumes[1], 0.5f - 2 * 0.5f / 15, 1e-5f);
    // Fifteen steps bring the volume to about zero and the stop comes one step later, so 16;
    // rounding may leave a trace of volume that costs a 17th.
    EXPECT_GE(steps, 16);
    EXPECT_LE(steps, 17);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(FadeTest, FadeOutOfASilentSourceStopsAtOnceAndAZeroTimeJumps) {
    source->Play();
    source->SetVolume(0);
    fader->StartRoutine(rl::AudioController::FadeOut(source, 0.25f));
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    source->SetVolume(0.8f);
    // With no time the first step drops 0.8 straight to 0, but the source plays on until the next
    // step finds it silent.
    fader->StartRoutine(rl::AudioController::FadeOut(source, 0));
    EXPECT_EQ(source->volume(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    Frames(w, 1);
    EXPECT_FALSE(source->isPlaying());
}

// The 0.7 set beforehand must not matter: the fade begins from zero and starts the playback
// itself. Half a second is 30 steps of 1/30, the first of them inside StartRoutine.
TEST_F(FadeTest, FadeInStartsSilentAndReachesFullVolume) {
    source->SetVolume(0.7f);
    fader->StartRoutine(rl::AudioController::FadeIn(source, 0.5f));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->volume(), 1.0f / 30, 1e-5f);
    // 28 frames make 29 steps, or 29/30 of full volume; the next frame brings the 30th.
    Frames(w, 28);
    EXPECT_LT(source->volume(), 1.0f);
    Frames(w, 1);
    EXPECT_EQ(source->volume(), 1.0f);

    source->SetVolume(0.2f);
    fader->StartRoutine(rl::AudioController::FadeIn(source, 0));
    EXPECT_EQ(source->volume(), 1.0f);
}

TEST_F(FadeTest, AFadeEndsWhenItsSourceGoes) {
    source->Play();
    rl::SceneObject* other = w.CreateObject("host");
    auto* host = other->AddComponent<Fader>();
    // The routine is hosted on a second object, so destroying the source's object leaves the host
    // in place and the fade has to notice the loss by itself.
    host->StartRoutine(rl::AudioController::FadeOut(source, 1));
    w.Destroy(object);
    Frames(w, 3);  // the routine runs on with its source gone: no crash
    SUCCEED();
}
