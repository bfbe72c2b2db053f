// [Audio] The sound model the game sees headless: voices, one-shots, pause and position, the mixer.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace rl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

SoundClipPtr Silence(float seconds, int rate = 1000) {
    return SoundClip::Create("silence", 1, rate,
                             std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f));
}

struct AudioFixture : ::testing::Test {
    World world;
    SoundSource* source = nullptr;
    void SetUp() override {
        auto* o = world.CreateObject("speaker");
        source = o->AddComponent<SoundSource>();
        source->playOnAwake = false;
    }
    // Steps until the source is silent; returns the frames stepped (capped).
    int FramesUntilSilent(int cap = 10000) {
        int n = 0;
        while (source->isPlaying() && n < cap) {
            world.Step(kFrame);
            ++n;
        }
        return n;
    }
};

TEST_F(AudioFixture, OneShotsOverlapAndEndAfterTheirLength) {
    const auto a = Silence(0.5f), b = Silence(1.0f);
    source->PlayOneShot(a);
    world.Step(kFrame);
    source->PlayOneShot(a);  // a second click right after the first: both play in full
    source->PlayOneShot(b, 0.5f);
    EXPECT_EQ(source->oneShots().size(), 3u);
    EXPECT_FLOAT_EQ(source->oneShots()[2].volumeScale, 0.5f);
    // The first ends 30 frames after it started, the second one frame later, the long one after 60.
    for (int i = 0; i < 28; ++i) world.Step(kFrame);
    EXPECT_EQ(source->oneShots().size(), 3u);
    world.Step(kFrame);
    EXPECT_EQ(source->oneShots().size(), 2u);
    world.Step(kFrame);
    EXPECT_EQ(source->oneShots().size(), 1u);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(FramesUntilSilent(), 30);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, PausedSoundResumesWhereItWas) {
    source->clip = Silence(10.0f);
    source->Play();
    for (int i = 0; i < 210; ++i) world.Step(kFrame);  // 3.5 s
    EXPECT_NEAR(source->time(), 3.5f, 1e-3f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    for (int i = 0; i < 120; ++i) world.Step(kFrame);
    EXPECT_NEAR(source->time(), 3.5f, 1e-3f);
    // The pause screen's way back: play, then set the remembered position.
    source->Play();
    source->SetTime(3.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 3.5f, 1e-3f);
    world.Step(kFrame);
    EXPECT_NEAR(source->time(), 3.5f + kFrame, 1e-3f);
    // UnPause goes on from the held position too.
    source->Pause();
    source->UnPause();
    world.Step(kFrame);
    EXPECT_NEAR(source->time(), 3.5f + 2 * kFrame, 1e-3f);
}

TEST_F(AudioFixture, PlayStopTimeAndLoop) {
    source->clip = Silence(1.0f);
    source->SetTime(0.25f);  // stopped: where the next Play starts
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_NEAR(source->time(), 0.25f, 1e-6f);
    for (int i = 0; i < 30; ++i) world.Step(kFrame);
    EXPECT_NEAR(source->time(), 0.75f, 1e-3f);
    source->Play();  // already playing: from the start
    EXPECT_EQ(source->time(), 0.0f);
    source->SetTime(5.0f);  // clamped to the clip
    EXPECT_FLOAT_EQ(source->time(), 1.0f);
    world.Step(kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);

    source->loop = true;
    source->Play();
    for (int i = 0; i < 75; ++i) world.Step(kFrame);  // 1.25 s: wrapped once
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(source->mainVoice(), nullptr);
}

TEST_F(AudioFixture, RealTimeDrivesPlaybackNotGameTime) {
    source->clip = Silence(1.0f);
    source->SetPitch(2.0f);  // twice as fast: done in half the time
    world.SetTimeScale(0);   // the game is paused; sounds go on
    source->Play();
    EXPECT_EQ(FramesUntilSilent(), 30);
    source->SetPitch(1.0f);
    AudioListener::pause = true;  // everything held
    source->Play();
    for (int i = 0; i < 90; ++i) world.Step(kFrame);
    AudioListener::pause = false;
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioFixture, EnableDisableAndPlayOnAwake) {
    source->clip = Silence(1.0f);
    source->Play();
    source->SetEnabled(false);  // a disabled source stops and ignores Play
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_FALSE(source->isPlaying());
    source->playOnAwake = true;
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    auto& sys = world.System<AudioSystem>();
    EXPECT_EQ(sys.sources().size(), 1u);
    source->gameObject().SetActive(false);
    EXPECT_TRUE(sys.sources().empty());
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // nor on an inactive object
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, SettingsAreClamped) {
    struct Case {
        float in, volume, pitch, blend;
    };
    for (const Case& c : {Case{-1, 0, 0, 0}, Case{0.5f, 0.5f, 0.5f, 0.5f}, Case{1.5f, 1, 1.5f, 1},
                          Case{9, 1, 3, 1}, Case{NAN, 0, 1, 0}}) {
        source->SetVolume(c.in);
        source->SetPitch(c.in);
        source->SetSpatialBlend(c.in);
        EXPECT_EQ(source->volume(), c.volume) << c.in;
        EXPECT_EQ(source->pitch(), c.pitch) << c.in;
        EXPECT_EQ(source->spatialBlend(), c.blend) << c.in;
    }
}

TEST(AudioMixer, VolumeInDecibels) {
    AudioMixer m;
    struct Case {
        float db, stored, gain;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{-80, -80, 0}, Case{-200, -80, 0},
                          Case{-6.0206f, -6.0206f, 0.5f}, Case{-20, -20, 0.1f}, Case{40, 20, 10}}) {
        EXPECT_TRUE(m.SetFloat("volume", c.db));
        float v = 1234;
        EXPECT_TRUE(m.GetFloat("volume", v));
        EXPECT_FLOAT_EQ(v, c.stored);
        EXPECT_NEAR(m.masterGain(), c.gain, 1e-4f) << c.db;
    }
    LogCapture log;
    float v = 7;
    EXPECT_FALSE(m.SetFloat("Volume", -10));
    EXPECT_FALSE(m.GetFloat("music", v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(log.Contains("Volume"));
    EXPECT_EQ(AudioMixer::Main(), AudioMixer::Main());
}

TEST(SoundClip, LengthAndShape) {
    auto c = SoundClip::Create("s", 2, 22050, std::vector<float>(44101, 0.0f));
    EXPECT_EQ(c->channels, 2);
    EXPECT_EQ(c->frames(), 22050);  // the odd sample of a partial frame is dropped
    EXPECT_FLOAT_EQ(c->length(), 1.0f);
    auto d = SoundClip::Create("d", 5, 0, std::vector<float>(100, 0.0f));
    EXPECT_EQ(d->channels, 1);
    EXPECT_EQ(d->frequency, 44100);
}

}  // namespace
}  // namespace rl
