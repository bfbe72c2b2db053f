// [Content][Sound] The synthesised clips: each one there, audible, clean at its edges, and the same
// every run.
#include <gtest/gtest.h>

#include <cmath>

#include "content/SoundBank.h"
#include "platform/core/Log.h"

namespace rl {
namespace {

TEST(SoundBank, EveryClipIsAudibleAndClean) {
    const std::vector<std::string> loops{"bulletFlight", "musicLoop"};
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
        EXPECT_GT(std::sqrt(sum / c->samples.size()), 0.01) << name << " is too quiet to hear";
        const bool loops_ = std::find(loops.begin(), loops.end(), name) != loops.end();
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

TEST(SoundBank, SameEveryTimeAndKept) {
    const SoundClipPtr a = SoundBank::Make("rifleShot"), b = SoundBank::Make("rifleShot");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(SoundBank::Make("impactFlesh")->samples, SoundBank::Make("impactFlesh2")->samples);
    EXPECT_EQ(SoundBank::Get("click"), SoundBank::Get("click"));
    LogCapture log;
    EXPECT_FALSE(SoundBank::Get("kazoo"));
    EXPECT_TRUE(log.Contains("kazoo"));
}

}  // namespace
}  // namespace rl
