#include "content/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <numbers>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"
#include "platform/device/AssetCache.h"

namespace rl {
namespace {

constexpr float kRate = static_cast<float>(SoundBank::kSampleRate);
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A sound being made: samples at kRate, mono.
struct Buffer {
    std::vector<float> s;
    explicit Buffer(float seconds) : s(static_cast<std::size_t>(seconds * kRate), 0.0f) {}
    std::size_t size() const { return s.size(); }
    static float T(std::size_t i) { return static_cast<float>(i) / kRate; }
    std::size_t At(float seconds) const {
        return std::min(s.size(), static_cast<std::size_t>(std::max(0.0f, seconds) * kRate));
    }
};

// Fixed noise so that every run makes the same sounds.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float operator()() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// One-pole filters; `hz` is the corner frequency.
struct LowPass {
    float y = 0, a;
    explicit LowPass(float hz) : a(1.0f - std::exp(-kTau * hz / kRate)) {}
    void Set(float hz) { a = 1.0f - std::exp(-kTau * hz / kRate); }
    float operator()(float x) { return y += a * (x - y); }
};
struct HighPass {
    LowPass lp;
    explicit HighPass(float hz) : lp(hz) {}
    float operator()(float x) { return x - lp(x); }
};
// A resonant band-pass (biquad, constant peak gain).
struct BandPass {
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(float hz, float q) { Tune(hz, q); }
    // New corner and width; what is sounding goes on.
    void Tune(float hz, float q) {
        const float w = kTau * hz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    float operator()(float x) {
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

float Decay(float t, float tau) {
    return t < 0 ? 0.0f : std::exp(-t / tau);
}
// Attack then exponential decay.
float Hit(float t, float attack, float tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

void Normalize(Buffer& b, float peak) {
    float m = 0;
    for (float v : b.s) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    const float k = peak / m;
    for (float& v : b.s) v *= k;
}

// Short fades at both ends so that no clip starts or stops with a click.
void Edges(Buffer& b, float inSeconds = 0.001f, float outSeconds = 0.01f) {
    const std::size_t in = std::min(b.size(), b.At(inSeconds)), out = std::min(b.size(), b.At(outSeconds));
    for (std::size_t i = 0; i < in; ++i) b.s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i)
        b.s[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// A metallic click at `at` seconds: a tick of noise and two ringing partials.
void MetalClick(Buffer& b, float at, float amp, float f1, float f2, std::uint32_t seed) {
    Noise n(seed);
    HighPass hp(1500);
    const std::size_t start = b.At(at), end = b.At(at + 0.08f);
    for (std::size_t i = start; i < end; ++i) {
        const float t = Buffer::T(i - start);
        const float tick = hp(n()) * Decay(t, 0.003f);
        const float ring = (std::sin(kTau * f1 * t) + 0.6f * std::sin(kTau * f2 * t)) * Decay(t, 0.014f);
        b.s[i] += amp * (tick + 0.5f * ring);
    }
}

// The sound of a shot thrown back by a hillside `at` seconds later: the same noise, smeared (a rough
// slope returns it over a while), darker and far softer.
void Echo(Buffer& b, float at, float level, float darkHz, std::uint32_t seed) {
    Noise n(seed);
    LowPass dark(darkHz), darker(darkHz * 0.5f);
    HighPass noRumble(90);
    for (std::size_t i = b.At(at); i < b.size(); ++i) {
        const float t = Buffer::T(i) - at;
        if (t > 1.2f) break;
        const float w = n();
        const float body = darker(dark(w)) * 4.0f;
        b.s[i] += level * noRumble(body) * Hit(t, 0.03f, 0.22f);
    }
}

void Shot(Buffer& b, float amp, float crackAmp, float boomTau, float tailAmp, std::uint32_t seed) {
    Noise n(seed);
    HighPass crackFilter(2500);
    LowPass boomFilter(1200), tailFilter(500);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        if (i % 32 == 0) boomFilter.Set(1400.0f * std::exp(-t / 0.12f) + 160.0f);
        const float w = n();
        const float crack = crackFilter(w) * Decay(t, 0.012f) * crackAmp;
        const float boom = boomFilter(w) * Hit(t, 0.002f, boomTau) * 3.0f;
        const float f = 45.0f + 55.0f * std::exp(-t / 0.05f);
        const float thump = std::sin(kTau * f * t) * Hit(t, 0.002f, 0.11f) * 0.8f;
        // A valley echo: the same noise, darker and later.
        const float tail = tailFilter(w) * (Decay(t - 0.05f, 0.45f) * 1.5f + Decay(t - 0.38f, 0.35f) * 1.2f) *
                           (t > 0.05f ? 1.0f : 0.0f) * tailAmp;
        b.s[i] += amp * (crack + boom + thump + tail);
    }
}

// The rifle, and the hills answering it: the shot dies away within half a second, the near ridge
// throws it back at 0.8 s and the far one at 1.45 s.
Buffer RifleShot() {
    Buffer b(2.6f);
    Shot(b, 1.0f, 1.0f, 0.12f, 0.1f, 11);
    Normalize(b, 0.95f);
    Echo(b, 0.8f, 0.2f, 900, 13);
    Echo(b, 1.45f, 0.11f, 650, 14);
    Edges(b, 0.001f, 0.05f);
    return b;
}

// An enemy's burst as the sniper hears it from across the valley: each round's crack as it passes,
// then, later, the muffled report from the muzzle; three rounds, then a pause (the clip loops while the
// enemy fires).
Buffer EnemyGunfire() {
    Buffer b(1.4f);
    for (int k = 0; k < 3; ++k) {
        const float at = 0.13f * static_cast<float>(k);
        Noise n(static_cast<std::uint32_t>(120 + k));
        HighPass snap(2500);
        LowPass report(700), reportLow(350);
        for (std::size_t i = b.At(at); i < b.size(); ++i) {
            const float t = Buffer::T(i) - at;
            if (t > 0.9f) break;
            const float w = n();
            const float crack = snap(w) * Decay(t, 0.004f) * 1.6f;
            const float tr = t - 0.22f;  // the report, after the crack
            const float thump = reportLow(report(w)) * 9.0f * Hit(tr, 0.004f, 0.09f) +
                                std::sin(kTau * 70.0f * tr) * Hit(tr, 0.003f, 0.06f) * 0.5f;
            b.s[i] += crack + (tr > 0 ? thump : 0.0f);
        }
    }
    Normalize(b, 0.5f);  // a rifle across the valley: never as loud as the sniper's own
    Edges(b, 0.0005f, 0.05f);
    return b;
}

// The wind over the hills, a seamless loop: a broad rush that swells and eases, a low rumble, and a
// faint whistle in the gusts. Its level is the wind's, on the source.
Buffer WindBed() {
    const float loop = 6.0f, fade = 0.5f;
    Buffer raw(loop + fade);
    Noise n(131);
    LowPass rumble(90);
    BandPass rush(420, 0.5f), whistle(1900, 6.0f);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const float t = Buffer::T(i);
        // Gusts: slow swells in whole cycles of the loop.
        const float gust =
            0.55f + 0.25f * std::sin(kTau * t / 6.0f) + 0.2f * std::sin(kTau * t / 2.0f + 1.3f);
        if (i % 64 == 0) rush.Tune(300.0f + 260.0f * gust, 0.5f);
        const float w = n();
        raw.s[i] = rush(w) * 1.6f * gust + rumble(w) * 5.0f * (0.6f + 0.4f * gust) +
                   whistle(w) * 0.5f * std::max(0.0f, gust - 0.6f);
    }
    Buffer b(loop);
    const std::size_t fadeN = raw.At(fade);
    for (std::size_t i = 0; i < b.size(); ++i) b.s[i] = raw.s[i];
    for (std::size_t i = 0; i < fadeN; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fadeN);
        b.s[i] = raw.s[i] * k + raw.s[b.size() + i] * (1 - k);
    }
    Normalize(b, 0.6f);
    return b;
}

// A small bird far off: a run of quick rising chirps and a trill.
Buffer BirdCall() {
    Buffer b(1.3f);
    LowPass far(5500);
    float phase = 0;
    const float chirps[] = {0.0f, 0.14f, 0.28f, 0.40f};
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        float v = 0, f = 0;
        for (float at : chirps) {
            const float c = t - at;
            if (c >= 0 && c < 0.08f) {
                f = 3100.0f + 1600.0f * (c / 0.08f);
                v = std::sin(std::numbers::pi_v<float> * c / 0.08f);
            }
        }
        const float trill = t - 0.6f;
        if (trill >= 0 && trill < 0.45f) {
            f = 3900.0f + 350.0f * std::sin(kTau * 28.0f * trill);
            v = std::sin(std::numbers::pi_v<float> * trill / 0.45f) *
                (0.6f + 0.4f * std::sin(kTau * 14.0f * trill));
        }
        phase += kTau * (f > 0 ? f : 3000.0f) / kRate;
        b.s[i] = far(std::sin(phase) * v);
    }
    Normalize(b, 0.5f);
    Edges(b);
    return b;
}

// Another bird: two long falling whistles.
Buffer BirdCall2() {
    Buffer b(1.4f);
    LowPass far(5000);
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        float v = 0, f = 2000;
        for (float at : {0.0f, 0.6f}) {
            const float c = t - at;
            if (c >= 0 && c < 0.42f) {
                f = 2900.0f - 1000.0f * (c / 0.42f) + 60.0f * std::sin(kTau * 9.0f * c);
                v = std::pow(std::sin(std::numbers::pi_v<float> * c / 0.42f), 0.7f);
            }
        }
        phase += kTau * f / kRate;
        b.s[i] = far(std::sin(phase) * v);
    }
    Normalize(b, 0.45f);
    Edges(b);
    return b;
}

// A dog in the village: two barks, dulled by the distance, the second answered off the houses.
Buffer DogBark() {
    Buffer b(1.4f);
    Noise n(141);
    for (float at : {0.0f, 0.42f}) {
        BandPass chest(700, 2.5f), mouth(1500, 3.0f);
        LowPass far(2400);
        float phase = 0;
        for (std::size_t i = b.At(at); i < b.size(); ++i) {
            const float t = Buffer::T(i) - at;
            if (t > 0.5f) break;
            const float f =
                430.0f * (1.0f + 0.35f * std::exp(-t / 0.03f)) * (1.0f - 0.25f * std::min(t / 0.15f, 1.0f));
            phase += f / kRate;
            const float saw = 2.0f * (phase - std::floor(phase + 0.5f));
            const float voice = chest(saw) * 2.2f + mouth(saw) * 1.5f + 0.25f * n();
            b.s[i] += far(voice) * Hit(t, 0.008f, 0.07f);
        }
    }
    Echo(b, 0.68f, 0.25f, 1200, 142);
    Normalize(b, 0.55f);
    Edges(b);
    return b;
}

Buffer Reload() {
    Buffer b(1.2f);
    Noise n(21);
    BandPass slide(2200, 1.2f);
    auto slideNoise = [&](float from, float to, float amp) {
        for (std::size_t i = b.At(from); i < b.At(to); ++i) {
            const float k = (Buffer::T(i) - from) / (to - from);
            b.s[i] += amp * slide(n()) * std::sin(std::numbers::pi_v<float> * k);
        }
    };
    MetalClick(b, 0.00f, 0.8f, 3100, 5200, 22);
    slideNoise(0.06f, 0.30f, 0.9f);
    MetalClick(b, 0.34f, 1.0f, 2600, 4300, 23);
    MetalClick(b, 0.55f, 0.7f, 3300, 5600, 24);
    slideNoise(0.60f, 0.82f, 0.9f);
    MetalClick(b, 0.86f, 1.0f, 2400, 3900, 25);
    Normalize(b, 0.7f);
    Edges(b);
    return b;
}

Buffer BulletFlight() {
    // Made a little longer, then the end is faded over the start: the loop has no seam.
    const float loop = 2.0f, fade = 0.15f;
    Buffer raw(loop + fade);
    Noise n(31);
    BandPass air(900, 0.8f);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const float t = Buffer::T(i);
        const float flutter = 0.75f + 0.25f * std::sin(kTau * 1.5f * t);  // 1.5 Hz: whole cycles in 2 s
        const float whine = std::sin(kTau * (190.0f * t + 0.8f * std::sin(kTau * 3.0f * t)));
        raw.s[i] = air(n()) * 2.5f * flutter + 0.12f * whine;
    }
    Buffer b(loop);
    const std::size_t fadeN = raw.At(fade);
    for (std::size_t i = 0; i < b.size(); ++i) b.s[i] = raw.s[i];
    for (std::size_t i = 0; i < fadeN; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fadeN);
        b.s[i] = raw.s[i] * k + raw.s[b.size() + i] * (1 - k);
    }
    Normalize(b, 0.5f);
    return b;
}

Buffer ImpactFlesh(std::uint32_t seed, float pitch) {
    Buffer b(0.32f);
    Noise n(seed);
    LowPass wet(900 * pitch);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        const float f = (60.0f + 80.0f * std::exp(-t / 0.03f)) * pitch;
        b.s[i] = std::sin(kTau * f * t) * Hit(t, 0.002f, 0.05f) + wet(n()) * 3.0f * Hit(t, 0.001f, 0.045f);
    }
    Normalize(b, 0.8f);
    Edges(b);
    return b;
}

Buffer ImpactGround(std::uint32_t seed, float pitch) {
    Buffer b(0.45f);
    Noise n(seed), debris(seed + 100);
    BandPass dirt(1400 * pitch, 0.9f);
    LowPass low(300);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        const float w = n();
        float v = dirt(w) * 2.5f * Hit(t, 0.001f, 0.03f) + low(w) * 2.0f * Hit(t, 0.002f, 0.06f);
        // Falling grit: sparse ticks thinning out.
        if (debris() > 1.0f - 0.02f * Decay(t, 0.12f)) v += 0.3f * debris();
        b.s[i] = v;
    }
    Normalize(b, 0.75f);
    Edges(b);
    return b;
}

Buffer Breath(bool in) {
    Buffer b(in ? 0.9f : 1.1f);
    Noise n(in ? 41 : 42);
    BandPass throat(in ? 1300.0f : 750.0f, 0.7f);
    LowPass soft(in ? 3000.0f : 1600.0f);
    const float len = Buffer::T(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float k = Buffer::T(i) / len;
        const float env = in ? std::pow(std::sin(std::numbers::pi_v<float> * k), 2.0f) * (0.4f + 0.6f * k)
                             : std::pow(std::sin(std::numbers::pi_v<float> * k), 1.5f) * (1.0f - 0.6f * k);
        b.s[i] = soft(throat(n())) * env;
    }
    Normalize(b, 0.45f);
    Edges(b);
    return b;
}

Buffer ThermalOn() {
    Buffer b(0.6f);
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        const float f = 300.0f + 1100.0f * std::min(t / 0.35f, 1.0f);
        phase += kTau * f / kRate;
        const float tone = std::sin(phase) + 0.3f * std::sin(2 * phase) + 0.15f * std::sin(3 * phase);
        const float hum = 0.3f * std::sin(kTau * 120.0f * t);
        b.s[i] = (tone * 0.6f + hum) * Hit(t, 0.01f, 0.22f);
    }
    Normalize(b, 0.5f);
    Edges(b);
    return b;
}

Buffer Click() {
    Buffer b(0.05f);
    Noise n(51);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        b.s[i] = std::sin(kTau * 1800.0f * t) * Decay(t, 0.006f) + 0.4f * n() * Decay(t, 0.0015f);
    }
    Normalize(b, 0.5f);
    Edges(b, 0.0005f, 0.005f);
    return b;
}

// Sine tones with a few partials: (start, frequency, length tau, level).
struct Tone {
    float at, hz, tau, level;
};
// A sine made by turning a phasor: one multiply per sample instead of a sine.
struct Phasor {
    double c = 1, s = 0, dc, ds;
    explicit Phasor(double hz) : dc(std::cos(kTau * hz / kRate)), ds(std::sin(kTau * hz / kRate)) {}
    float Next() {
        const double nc = c * dc - s * ds;
        s = c * ds + s * dc;
        c = nc;
        return static_cast<float>(s);
    }
};

void Bells(Buffer& b, const std::vector<Tone>& tones, float brightness) {
    for (const Tone& tn : tones) {
        Phasor p1(tn.hz), p2(2 * tn.hz), p3(3.01f * tn.hz);
        // Envelopes as running products: the tone, and the faster fading upper partials.
        const double k1 = std::exp(-1.0 / (tn.tau * kRate)), k2 = std::exp(-1.0 / (tn.tau * 0.5 * kRate)),
                     k3 = std::exp(-1.0 / (tn.tau * 0.3 * kRate));
        const std::size_t attack = std::max<std::size_t>(1, static_cast<std::size_t>(0.004f * kRate));
        double e1 = 1, e2 = 1, e3 = 1;
        std::size_t n = 0;
        for (std::size_t i = b.At(tn.at); i < b.size(); ++i, ++n) {
            const double rise = n < attack ? static_cast<double>(n) / attack : 1.0;
            const float v = p1.Next() + brightness * 0.5f * p2.Next() * static_cast<float>(e2) +
                            brightness * 0.25f * p3.Next() * static_cast<float>(e3);
            b.s[i] += tn.level * v * static_cast<float>(rise * e1);
            if (n >= attack) e1 *= k1;
            e2 *= k2;
            e3 *= k3;
            if (e1 < 1e-5) break;
        }
    }
}

Buffer Purchase() {
    Buffer b(0.55f);
    Bells(b, {{0.0f, Note(19), 0.12f, 0.8f}, {0.08f, Note(26), 0.2f, 1.0f}}, 0.8f);
    Normalize(b, 0.55f);
    Edges(b);
    return b;
}

Buffer WeaponSelect() {
    Buffer b(0.35f);
    MetalClick(b, 0.0f, 1.0f, 1900, 3400, 61);
    MetalClick(b, 0.11f, 0.8f, 2300, 4100, 62);
    Normalize(b, 0.6f);
    Edges(b);
    return b;
}

Buffer Victory() {
    Buffer b(1.9f);
    // C5 E5 G5, then C6 held over the chord.
    Bells(b,
          {{0.00f, Note(3), 0.5f, 0.7f},
           {0.16f, Note(7), 0.5f, 0.7f},
           {0.32f, Note(10), 0.6f, 0.7f},
           {0.48f, Note(15), 0.9f, 0.9f},
           {0.48f, Note(3), 0.9f, 0.4f},
           {0.48f, Note(7), 0.9f, 0.4f}},
          0.6f);
    Normalize(b, 0.7f);
    Edges(b);
    return b;
}

Buffer Defeat() {
    Buffer b(1.9f);
    // A falling minor line on a muffled sawtooth: A4, F4, D4, held.
    const std::vector<std::pair<float, int>> notes{{0.0f, 0}, {0.35f, -4}, {0.7f, -7}};
    LowPass tone(1200);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        float v = 0;
        for (const auto& [at, semis] : notes) {
            if (t < at) continue;
            const float lt = t - at;
            const float f = Note(semis) * 0.5f;
            const float saw = 2.0f * (f * lt - std::floor(f * lt + 0.5f));
            const float tau = semis == -7 ? 0.7f : 0.25f;
            v += saw * Hit(lt, 0.01f, tau);
        }
        b.s[i] = tone(v);
    }
    Normalize(b, 0.65f);
    Edges(b);
    return b;
}

Buffer Explosion() {
    Buffer b(2.5f);
    Noise n(71), crackle(72);
    LowPass body(3000), rumbleFilter(120);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        if (i % 32 == 0) body.Set(2800.0f * std::exp(-t / 0.25f) + 140.0f);
        const float w = n();
        float v = body(w) * 3.0f * Hit(t, 0.004f, 0.55f);
        v += rumbleFilter(w) * 6.0f * Hit(t, 0.02f, 0.9f);
        v += std::sin(kTau * (38.0f + 30.0f * std::exp(-t / 0.1f)) * t) * Hit(t, 0.003f, 0.35f);
        if (crackle() > 1.0f - 0.01f * Decay(t, 0.4f)) v += 0.5f * crackle();
        b.s[i] = v;
    }
    Normalize(b, 0.95f);
    Edges(b);
    return b;
}

Buffer Death(float pitch, std::uint32_t seed) {
    Buffer b(0.65f);
    Noise n(seed);
    BandPass formant1(650 * pitch, 4.0f), formant2(1150 * pitch, 5.0f);
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        const float f = (150.0f - 55.0f * std::min(t / 0.5f, 1.0f)) * pitch * (1 + 0.02f * n());
        phase += f / kRate;
        const float saw = 2.0f * (phase - std::floor(phase + 0.5f));
        const float voice = formant1(saw) * 2.0f + formant2(saw) * 1.2f + 0.15f * n();
        b.s[i] = voice * Hit(t, 0.025f, 0.22f);
    }
    Normalize(b, 0.7f);
    Edges(b);
    return b;
}

Buffer Dialog() {
    Buffer b(0.45f);
    Bells(b, {{0.0f, Note(10), 0.12f, 0.7f}, {0.1f, Note(15), 0.18f, 0.8f}}, 0.3f);
    Normalize(b, 0.45f);
    Edges(b);
    return b;
}

Buffer Achievement() {
    Buffer b(1.0f);
    Bells(b,
          {{0.0f, Note(15), 0.25f, 0.8f},
           {0.12f, Note(19), 0.25f, 0.8f},
           {0.24f, Note(22), 0.45f, 1.0f},
           {0.24f, Note(27), 0.45f, 0.4f}},
          0.9f);
    Normalize(b, 0.6f);
    Edges(b);
    return b;
}

Buffer MusicLoop() {
    // Four bars at 120 beats per minute (2 s a bar): A minor, F, C, G; pads, bass, a soft kit.
    const float bar = 2.0f, beat = 0.5f;
    Buffer b(4 * bar);
    const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};  // from A4
    const int roots[4] = {-24, -28, -21, -26};
    // Phase steps per sample, worked out once per bar.
    double padStep[4][3][2];
    double bassStep[4];
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 3; ++k)
            for (int d = 0; d < 2; ++d)
                padStep[c][k][d] = Note(chords[c][k] - 12) * (d == 0 ? 1.0 : 1.004) / kRate;
        bassStep[c] = Note(roots[c]) / kRate;
    }
    Noise n(81);
    LowPass pad(900), hat(8000);
    HighPass hatHigh(5000);
    double phases[3][2] = {};
    double bassPhase = 0;
    const std::size_t perBar = b.At(bar);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Buffer::T(i);
        const int c = std::min(3, static_cast<int>(i / perBar));
        const float inBar = t - static_cast<float>(c) * bar;
        // Pads: two slightly detuned saws per note, swelling within the bar.
        float p = 0;
        for (int k = 0; k < 3; ++k)
            for (int d = 0; d < 2; ++d) {
                double& ph = phases[k][d];
                ph += padStep[c][k][d];
                if (ph >= 1.0) ph -= 1.0;
                p += static_cast<float>(2.0 * ph - 1.0);
            }
        const float swell = 0.6f + 0.4f * std::sin(std::numbers::pi_v<float> * inBar / bar);
        float v = pad(p) * 0.12f * swell;
        // Bass on every beat.
        const float inBeat = std::fmod(t, beat);
        bassPhase += bassStep[c];
        if (bassPhase >= 1.0) bassPhase -= 1.0;
        v += 0.35f * static_cast<float>(std::sin(kTau * bassPhase)) * Hit(inBeat, 0.005f, 0.22f);
        // Kick on beats 1 and 3, hat on the off-beats.
        const float inHalf = std::fmod(t, 2 * beat);
        if (inHalf < 0.6f)
            v += 0.5f * std::sin(kTau * (50.0f + 60.0f * std::exp(-inHalf / 0.03f)) * inHalf) *
                 Hit(inHalf, 0.002f, 0.09f);
        const float offBeat = std::fmod(t + beat * 0.5f, beat);
        const float h = hatHigh(hat(n()));
        if (offBeat < 0.2f) v += 0.08f * h * Hit(offBeat, 0.001f, 0.03f);
        b.s[i] = v;
    }
    Normalize(b, 0.6f);
    // Whole bars and continuous oscillators: the end meets the start without a fade.
    return b;
}

using Maker = std::function<Buffer()>;

const std::map<std::string, Maker, std::less<>>& Makers() {
    static const std::map<std::string, Maker, std::less<>> m{
        {"rifleShot", RifleShot},
        {"reload", Reload},
        {"enemyGunfire", EnemyGunfire},
        {"windBed", WindBed},
        {"birdCall", BirdCall},
        {"birdCall2", BirdCall2},
        {"dogBark", DogBark},
        {"bulletFlight", BulletFlight},
        {"impactFlesh", [] { return ImpactFlesh(91, 1.0f); }},
        {"impactFlesh2", [] { return ImpactFlesh(92, 0.85f); }},
        {"impactGround", [] { return ImpactGround(93, 1.0f); }},
        {"impactGround2", [] { return ImpactGround(94, 1.3f); }},
        {"breathIn", [] { return Breath(true); }},
        {"breathOut", [] { return Breath(false); }},
        {"thermalOn", ThermalOn},
        {"click", Click},
        {"purchase", Purchase},
        {"weaponSelect", WeaponSelect},
        {"victory", Victory},
        {"defeat", Defeat},
        {"explosion", Explosion},
        {"death", [] { return Death(1.0f, 101); }},
        {"death2", [] { return Death(0.85f, 102); }},
        {"death3", [] { return Death(1.15f, 103); }},
        {"dialog", Dialog},
        {"achievement", Achievement},
        {"musicLoop", MusicLoop},
    };
    return m;
}

}  // namespace

SoundClipPtr SoundBank::Make(std::string_view name) {
    const auto& makers = Makers();
    auto it = makers.find(name);
    if (it == makers.end()) return nullptr;
    Buffer b = it->second();
    return SoundClip::Create(std::string(name), 1, kSampleRate, std::move(b.s));
}

namespace {

// How a clip is stored; change it when that changes.
constexpr std::string_view kKeptAs = "clip f32 1";
constexpr std::uint64_t kLongest = 60ull * SoundBank::kSampleRate * 2;  // samples: a minute in stereo

SoundClipPtr ReadKept(std::string_view name) {
    const std::optional<std::vector<std::uint8_t>> bytes =
        AssetCache::Read("clip-" + std::string(name), kKeptAs);
    if (!bytes) return nullptr;
    CacheReader r(*bytes);
    std::int32_t channels = 0, frequency = 0;
    std::vector<float> samples;
    if (!r.Get(channels) || !r.Get(frequency) || channels < 1 || channels > 2 || frequency <= 0 ||
        !r.GetArray(samples, kLongest) || !r.done())
        return nullptr;
    return SoundClip::Create(std::string(name), channels, frequency, std::move(samples));
}

bool Keep(const SoundClip& clip) {
    if (!AssetCache::folder()) return true;
    CacheWriter w;
    w.Put(static_cast<std::int32_t>(clip.channels));
    w.Put(static_cast<std::int32_t>(clip.frequency));
    w.PutArray(std::span<const float>(clip.samples));
    return AssetCache::Write("clip-" + clip.name, kKeptAs, w.bytes(), AssetCache::Warn::No);
}

// The clip as Get makes it: read back from the cache, else made now and kept there. `kept` tells
// whether a made clip was kept (a worker leaves the warning to the main thread).
SoundClipPtr ReadOrMake(std::string_view name, bool& kept) {
    kept = true;
    if (!Makers().contains(name)) return nullptr;
    if (SoundClipPtr clip = ReadKept(name)) return clip;
    SoundClipPtr clip = SoundBank::Make(name);
    if (clip) kept = Keep(*clip);
    return clip;
}

// The clips being made on the worker thread, each promised to Get.
struct Made {
    SoundClipPtr clip;
    bool kept = true;
};
struct Ahead {
    std::map<std::string, std::future<Made>, std::less<>> coming;
    std::atomic<bool> stop{false};
    std::thread worker;

    ~Ahead() { Join(); }
    void Join() {
        stop = true;
        if (worker.joinable()) worker.join();
    }
};

Ahead& Worker() {
    static Ahead a;
    return a;
}

}  // namespace

void SoundBank::MakeAhead(std::vector<std::string> names) {
    Makers();  // made before the worker reads it, and so kept until after the worker has ended
    Ahead& a = Worker();
    if (a.worker.joinable()) return;
    a.stop = false;
    std::vector<std::pair<std::string, std::promise<Made>>> jobs;
    for (std::string& name : names) {
        if (!Makers().contains(name) || a.coming.contains(name)) continue;
        std::promise<Made> p;
        a.coming.emplace(name, p.get_future());
        jobs.emplace_back(std::move(name), std::move(p));
    }
    auto work = [&a, jobs = std::move(jobs)]() mutable {
        for (auto& [name, promise] : jobs) {
            if (a.stop) {
                promise.set_value({});  // not made: Get makes it
                continue;
            }
            Made m;
            m.clip = ReadOrMake(name, m.kept);
            promise.set_value(std::move(m));
        }
    };
    try {
        a.worker = std::thread(std::move(work));
    } catch (const std::system_error&) {
        a.coming.clear();  // no thread to be had: Get makes every clip itself
    }
}

void SoundBank::StopMakingAhead() {
    Worker().Join();
}

SoundClipPtr SoundBank::Get(std::string_view name) {
    static std::map<std::string, SoundClipPtr, std::less<>> made;
    auto it = made.find(name);
    if (it != made.end()) return it->second;
    SoundClipPtr clip;
    bool kept = true;
    Ahead& ahead = Worker();
    if (auto c = ahead.coming.find(name); c != ahead.coming.end()) {
        Made m = c->second.get();
        ahead.coming.erase(c);
        clip = std::move(m.clip);
        kept = m.kept;
    }
    if (!clip) clip = ReadOrMake(name, kept);
    if (!kept) AssetCache::WarnNotWritten();
    if (!clip) {
        Log::Warning("SoundBank: no clip named \"{}\"", name);
        return nullptr;
    }
    made.emplace(std::string(name), clip);
    return clip;
}

const std::vector<std::string>& SoundBank::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& [k, f] : Makers()) v.push_back(k);
        return v;
    }();
    return names;
}

}  // namespace rl
