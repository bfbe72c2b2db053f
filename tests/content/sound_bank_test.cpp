// [Content][Sound] The synthesised clips: each one there, audible, clean at its edges, and the same
// every run.
#include <gtest/gtest.h>

#include <cmath>

#include "content/SoundBank.h"
#include "platform/core/Log.h"

namespace rl {
namespace {

TEST(SoundBank, EveryClipIsAudibleAndClean) {
    // A clip named here is checked for a smooth seam instead of quiet edges, so a new clip that
    // loops has to be added to this list.
    const std::vector<std::string> loops{"bulletFlight", "musicLoop", "windBed"};
    // Without a lower bound, an empty list of names would let the loop below pass with nothing
    // checked.
    ASSERT_GE(SoundBank::Names().size(), 19u);
    for (const std::string& name : SoundBank::Names()) {
        const SoundClipPtr c = SoundBank::Get(name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->name, name);
        EXPECT_EQ(c->frequency, SoundBank::kSampleRate);
        EXPECT_EQ(c->channels, 1);
        EXPECT_GT(c->length(), 0.04f) << name;
        EXPECT_LE(c->length(), 8.0f) << name;
        float peak = 0;
        double sum = 0;
        for (float v : c->samples) {
            ASSERT_TRUE(std::isfinite(v)) << name;
            peak = std::max(peak, std::abs(v));
            sum += double(v) * v;
        }
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.3f) << name;
        // The peak alone can't tell loudness: one sample of 0.5 among 10,000 silent ones passes
        // the peak check, yet its RMS is only 0.005 and fails here.
        EXPECT_GT(std::sqrt(sum / c->samples.size()), 0.01) << name << " is too quiet to hear";
        const bool loops_ = std::find(loops.begin(), loops.end(), name) != loops.end();
        // A loop may begin and end away from zero, as long as its last sample lies within 0.25 of
        // its first.
        if (loops_) {
            // The end runs into the start without a jump.
            EXPECT_LT(std::abs(c->samples.back() - c->samples.front()), 0.25f) << name;
        } else {
            EXPECT_LT(std::abs(c->samples.front()), 0.05f) << name << " starts with a click";
            EXPECT_LT(std::abs(c->samples.back()), 0.01f) << name << " stops with a click";
        }
    }
    EXPECT_NEAR(SoundBank::Get("musicLoop")->length(), 8.0f, 1e-3f);
}

// RMS levels of a clip in windows of 20 ms, and the loudest one between two times.
std::vector<float> Envelope(const SoundClip& c) {
    // Samples in one window, a fiftieth of a second. The rate must be at least 50, or the window
    // is empty and the loop below never advances.
    const std::size_t w = static_cast<std::size_t>(c.frequency / 50);
    std::vector<float> out;
    // A last stretch shorter than a window is left out, so every level averages the same number of
    // samples.
    for (std::size_t i = 0; i + w <= c.samples.size(); i += w) {
        double sum = 0;
        for (std::size_t k = i; k < i + w; ++k) sum += double(c.samples[k]) * c.samples[k];
        out.push_back(static_cast<float>(std::sqrt(sum / double(w))));
    }
    return out;
}
// Times are in seconds and turn into window numbers at 50 a second: 0.8 to 1.1 reads windows 40 to
// 54, the end left out. A range past the clip's end gives 0.
float Loudest(const std::vector<float>& env, float from, float to) {
    float m = 0;
    for (std::size_t i = static_cast<std::size_t>(from * 50); i < std::min(env.size(), std::size_t(to * 50));
         ++i)
        m = std::max(m, env[i]);
    return m;
}

// The shot dies away, and then the hills answer it: two echoes, each its own softer sound.
TEST(SoundBank, TheRifleShotsEchoesComeBackAfterIt) {
    const std::vector<float> env = Envelope(*SoundBank::Get("rifleShot"));
    const float shot = Loudest(env, 0, 0.1f);
    const float gap = Loudest(env, 0.62f, 0.74f), echo = Loudest(env, 0.8f, 1.1f);
    const float gap2 = Loudest(env, 1.3f, 1.42f), echo2 = Loudest(env, 1.45f, 1.8f);
    EXPECT_LT(gap, 0.5f * echo) << "the shot runs into its echo";
    // Levels are compared with each other, so the clip's overall volume doesn't matter: a shot at
    // 0.4 needs an echo between 0.032 and 0.2.
    EXPECT_GT(echo, 0.08f * shot);
    EXPECT_LT(echo, 0.5f * shot);
    EXPECT_LT(gap2, 0.7f * echo2);
    EXPECT_LT(echo2, echo) << "the far ridge answers softer";
}

TEST(SoundBank, SameEveryTimeAndKept) {
    const SoundClipPtr a = SoundBank::Make("rifleShot"), b = SoundBank::Make("rifleShot");
    ASSERT_TRUE(a && b);
    // Samples must match exactly, with no tolerance, so any randomness in the synthesis has to
    // repeat from run to run.
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(SoundBank::Make("impactFlesh")->samples, SoundBank::Make("impactFlesh2")->samples);
    // This compares the pointers, not the sound: asking again must give the very same clip.
    EXPECT_EQ(SoundBank::Get("click"), SoundBank::Get("click"));
    // The capture has to exist before the unknown name is asked for, to catch what that call logs.
    LogCapture log;
    EXPECT_FALSE(SoundBank::Get("kazoo"));
    EXPECT_TRUE(log.Contains("kazoo"));
}

}  // namespace
}  // namespace rl
