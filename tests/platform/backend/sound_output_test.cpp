// [Backend][OpenAL] What the sound model plays reaches the device: captured through OpenAL Soft's wave
// writer in a child process (its driver settings must be in the environment before OpenAL starts).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSource.h"
#include "platform/backend/openal/OpenAlOutput.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/ChildRun.h"

namespace rl {
namespace {

constexpr const char* kChildVar = "RIDGELINE_SOUND_CHILD";
constexpr float kToneSeconds = 0.5f;
constexpr float kToneAmplitude = 0.5f;

// A WAV file as float frames (PCM 16 or float 32, plain or extensible header).
struct Wav {
    int channels = 0, rate = 0;
    std::vector<float> samples;  // interleaved
    bool Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto u16 = [&](std::size_t o) {
            return static_cast<unsigned>(static_cast<unsigned char>(b[o]) |
                                         (static_cast<unsigned char>(b[o + 1]) << 8));
        };
        auto u32 = [&](std::size_t o) { return u16(o) | (u16(o + 2) << 16); };
        if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
            std::memcmp(b.data() + 8, "WAVE", 4) != 0)
            return false;
        unsigned format = 0, bits = 0;
        for (std::size_t o = 12; o + 8 <= b.size();) {
            const unsigned len = u32(o + 4);
            if (std::memcmp(b.data() + o, "fmt ", 4) == 0) {
                format = u16(o + 8);
                channels = static_cast<int>(u16(o + 10));
                rate = static_cast<int>(u32(o + 12));
                bits = u16(o + 22);
                if (format == 0xFFFE) format = u16(o + 32);  // extensible: the sub-format's first word
            } else if (std::memcmp(b.data() + o, "data", 4) == 0) {
                // The writer may not have patched the length of a stream that ran on: take what is there.
                const std::size_t end = std::min<std::size_t>(b.size(), o + 8 + (len ? len : b.size()));
                for (std::size_t p = o + 8; p + bits / 8 <= end; p += bits / 8) {
                    if (format == 3 && bits == 32) {
                        const std::uint32_t v = u32(p);
                        float f;
                        std::memcpy(&f, &v, 4);
                        samples.push_back(f);
                    } else if (format == 1 && bits == 16) {
                        samples.push_back(static_cast<float>(static_cast<std::int16_t>(u16(p))) / 32768.0f);
                    } else {
                        return false;
                    }
                }
                return channels > 0;
            }
            o += 8 + len + (len & 1);
        }
        return false;
    }
};

// Stretches of sound (either channel above a threshold) with their length and RMS level per side.
struct Burst {
    double start, seconds, rms, rmsRight;
};
std::vector<Burst> Bursts(const Wav& w, float threshold = 0.02f) {
    std::vector<Burst> out;
    const std::size_t frames = w.samples.size() / static_cast<std::size_t>(w.channels);
    const std::size_t gap = static_cast<std::size_t>(w.rate) / 20;  // 50 ms of quiet ends a burst
    std::size_t i = 0;
    while (i < frames) {
        auto level = [&](std::size_t f) {
            return std::max(std::abs(w.samples[f * w.channels]),
                            std::abs(w.samples[f * w.channels + w.channels - 1]));
        };
        while (i < frames && level(i) < threshold) ++i;
        if (i >= frames) break;
        const std::size_t begin = i;
        std::size_t last = i, quiet = 0;
        double sum = 0, sumRight = 0;
        for (; i < frames && quiet < gap; ++i) {
            if (level(i) >= threshold) {
                last = i;
                quiet = 0;
            } else {
                ++quiet;
            }
        }
        for (std::size_t k = begin; k <= last; ++k) {
            const double l = w.samples[k * w.channels], r = w.samples[k * w.channels + w.channels - 1];
            sum += l * l;
            sumRight += r * r;
        }
        const std::size_t n = last - begin + 1;
        out.push_back({double(begin) / w.rate, double(n) / w.rate, std::sqrt(sum / double(n)),
                       std::sqrt(sumRight / double(n))});
    }
    return out;
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("ridgeline-" + std::to_string(getpid()) + "-" + name))
        .string();
}

// ---- the child's side: disabled, so that only the tests below run it (in a child process)

void StepRealTime(World& world, OpenAlOutput& out, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto last = Clock::now();
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = Clock::now();
        world.Step(std::chrono::duration<float>(now - last).count());
        last = now;
        out.Update(world);
    }
}

TEST(SoundOutputChild, DISABLED_PlayToneTwice) {
    if (!std::getenv(kChildVar)) GTEST_SKIP() << "run by SoundOutput.WaveWriterCapturesClips";
    OpenAlOutput out;
    ASSERT_TRUE(out.Open());
    World world;
    world.CreateObject("listener")->AddComponent<AudioListener>();
    std::vector<float> tone(static_cast<std::size_t>(kToneSeconds * 22050));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = kToneAmplitude * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / 22050.0f);
    auto* src = world.CreateObject("speaker")->AddComponent<SoundSource>();
    src->playOnAwake = false;
    src->clip = SoundClip::Create("tone", 1, 22050, tone);
    StepRealTime(world, out, 0.2);
    src->Play();  // at full volume
    StepRealTime(world, out, 0.9);
    EXPECT_FALSE(src->isPlaying());
    AudioMixer::Main()->SetFloat("volume", -6.0206f);  // the mixer halves everything
    src->PlayOneShot(src->clip);
    StepRealTime(world, out, 0.9);
    AudioMixer::Main()->SetFloat("volume", -80);  // silence: this one must not be heard
    src->PlayOneShot(src->clip);
    StepRealTime(world, out, 0.8);
    AudioMixer::Main()->SetFloat("volume", 0);
    // Positional, 5 m to the listener's right.
    auto* right = world.CreateObject("right")->AddComponent<SoundSource>();
    right->playOnAwake = false;
    right->SetSpatialBlend(1);
    right->transform().SetPosition({5, 0, 0});
    right->PlayOneShot(src->clip);
    StepRealTime(world, out, 0.8);
    out.Close();
}

TEST(SoundOutputChild, DISABLED_NoDevice) {
    if (!std::getenv(kChildVar)) GTEST_SKIP() << "run by SoundOutput.NoDeviceIsSilentWithOneWarning";
    LogCapture log;
    OpenAlOutput out;
    EXPECT_FALSE(out.Open());
    EXPECT_FALSE(out.Open());
    World world;
    auto* src = world.CreateObject("speaker")->AddComponent<SoundSource>();
    src->clip = SoundClip::Create("tone", 1, 22050, std::vector<float>(2205, 0.5f));
    src->Play();
    world.Step(1 / 60.0f);
    out.Update(world);  // nothing to do, nothing breaks
    EXPECT_TRUE(src->isPlaying()) << "the model plays on without a device";
    EXPECT_EQ(log.Count("no sound device"), 2) << "each failed open says it once";
    EXPECT_EQ(log.Lines().size(), 2u);
}

// ---- the tests

TEST(SoundOutput, WaveWriterCapturesClips) {
    const std::string wav = TempPath("capture.wav"), conf = TempPath("alsoft.conf");
    std::ofstream(conf) << "[general]\nfrequency = 44100\n[wave]\nfile = " << wav << "\n";
    const int rc = rltest::RunThisTestInAChild(
        "SoundOutputChild.DISABLED_PlayToneTwice",
        {std::string(kChildVar) + "=1", "ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + conf});
    ASSERT_EQ(rc, 0) << "the child that plays the sound failed";
    Wav w;
    ASSERT_TRUE(w.Read(wav)) << wav;
    EXPECT_EQ(w.rate, 44100);
    const std::vector<Burst> bursts = Bursts(w);
    ASSERT_EQ(bursts.size(), 3u) << "full volume, half volume, nothing at -80 dB, then positional";
    for (const Burst& b : bursts) EXPECT_NEAR(b.seconds, kToneSeconds, 0.03) << "at " << b.start;
    // Plain sound reaches both sides at the clip's own level; the mixer's -6 dB halves it.
    const double full = bursts[0].rms, sine = kToneAmplitude / std::sqrt(2.0);
    EXPECT_NEAR(full / sine, 1.0, 0.03);
    EXPECT_NEAR(bursts[0].rmsRight / full, 1.0, 0.01);
    EXPECT_NEAR(bursts[1].rms / full, 0.5, 0.03);
    EXPECT_NEAR(bursts[1].start - bursts[0].start, 0.9, 0.25);  // as the child stepped it, give or take load
    // Positional sound to the right: louder on the right, quieter with the distance.
    EXPECT_GT(bursts[2].rmsRight, 2 * bursts[2].rms);
    EXPECT_LT(bursts[2].rmsRight, 0.5 * full);
    std::filesystem::remove(wav);
    std::filesystem::remove(conf);
}

TEST(SoundOutput, NoDeviceIsSilentWithOneWarning) {
    EXPECT_EQ(rltest::RunThisTestInAChild("SoundOutputChild.DISABLED_NoDevice",
                                          {std::string(kChildVar) + "=1", "ALSOFT_DRIVERS=nosuchdriver"}),
              0);
}

}  // namespace
}  // namespace rl
