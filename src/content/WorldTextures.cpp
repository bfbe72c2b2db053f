/*
 * Draws tiling surface textures, a cloud layer and muzzle flashes from formulas, with no image
 * files. Each maker hands Draw a function from u, v to a colour, and Draw runs it once per pixel
 * and stores the result as 8-bit RGBA. The patterns rest on Hash, which Noise blends into smooth
 * values and Fbm sums over several scales; the lattice wraps, so opposite edges of a tile meet.
 * Results are kept after the first request, under a lock or in a function's static, because
 * requests may come from more than one thread.
 */
#include "content/WorldTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include <glm/glm.hpp>

namespace rl::world {
namespace {

constexpr float kPi = 3.14159265358979f;

// ---- seamless noise: value noise on a lattice that wraps every `period` cells

float Hash(int x, int y, int seed) {
    // Unsigned arithmetic, so overflow wraps by definition and negative inputs are fine. The same
    // x, y and seed give the same value on each run, which Noise needs for neighbouring cells to
    // agree on their shared corners.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits over 2^24: from 0 up to but not including 1, and exact in a float.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

int Wrap(int i, int period) {
    // The remainder keeps the sign of i, so -1 with period 4 gives -1 here and 3 after the
    // correction. The period must be positive.
    const int m = i % period;
    return m < 0 ? m + period : m;
}

// u, v in tile units (0..1 is one tile): `period` cells across the tile.
float Noise(float u, float v, int period, int seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    // Smoothed weights with zero slope at both ends of a cell; plain fx and fy would leave visible
    // creases along the lattice.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    // The corner past the last cell wraps to the first one, which makes the right edge run on into
    // the left.
    auto at = [&](int dx, int dy) { return Hash(Wrap(xi + dx, period), Wrap(yi + dy, period), seed); };
    const float a = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    const float b = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return a + (b - a) * sy;
}

// Octaves from `period` cells up, each half as strong; 0..1 around 0.5.
float Fbm(float u, float v, int period, int octaves, int seed) {
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the cell count, still a whole number, so it wraps at the tile's edge
        // too; its own seed keeps the octaves from repeating one pattern.
        sum += amp * Noise(u, v, period << o, seed + o * 17);
        weight += amp;
        amp *= 0.5f;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75, and dividing by that holds the sum in 0..1. At
    // least one octave is needed, or this is 0 / 0.
    return sum / weight;
}

using Shader = std::function<glm::vec4(float u, float v)>;

TexturePtr Draw(std::string name, int size, bool repeat, const Shader& shade) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = t->height = size;
    t->repeat = repeat;
    t->filterLinear = true;
    t->nearestMipLevel = repeat;  // tiling detail: the nearest level is enough
    t->rgba.resize(static_cast<std::size_t>(size * size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at pixel centres: taking both 0 and 1 would draw the same column twice where
            // the tile repeats.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            // Shades may overshoot, as a bright roof tile can reach about 1.09; unclamped, the
            // value would not fit its byte.
            const glm::vec4 c = glm::clamp(shade(u, v), glm::vec4(0), glm::vec4(1));
            std::uint8_t* p = &t->rgba[static_cast<std::size_t>(y * size + x) * 4];
            for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255));
        }
    return t;
}

glm::vec4 Grey(float g) {
    return {g, g, g, 1};
}

// Distance (in tile units) to the nearest line of a grid of `n` lines across, offset by `shift`.
float ToLine(float x, int n, float shift = 0) {
    const float f = x * static_cast<float>(n) + shift;
    const float d = f - std::floor(f);
    // For x = 0.30 and n = 4, f is 1.2 and d is 0.2, so the line at 0.25 is 0.2 / 4 = 0.05 away.
    // The smaller of d and 1 - d picks the nearer side.
    return std::min(d, 1 - d) / static_cast<float>(n);
}

TexturePtr MakePlaster() {
    return Draw("Omitka", 128, true, [](float u, float v) {
        const float blotch = Fbm(u, v, 3, 3, 11);
        const float grain = Noise(u, v, 64, 12);
        // The grain is taken about its middle, so it roughens the grey without lifting it. The
        // result runs from 0.775 to 0.965 before the cracks.
        float g = 0.80f + 0.14f * blotch + 0.05f * (grain - 0.5f);
        // Hairline cracks: where a ridged noise crosses its middle.
        const float crack = std::abs(Fbm(u, v, 4, 3, 13) - 0.5f);
        // The coarse second noise, two cells across the tile, lets cracks show only in patches
        // instead of as closed loops everywhere.
        if (crack < 0.008f && Noise(u, v, 2, 14) > 0.55f) g -= 0.12f;
        return Grey(g);
    });
}

TexturePtr MakeBrick() {
    return Draw("Cihly", 128, true, [](float u, float v) {
        constexpr int kCourses = 8, kBricks = 4;
        const int course = static_cast<int>(std::floor(v * kCourses));
        // Odd courses move by half a brick. The number of courses must stay even, or two courses
        // with the same shift would meet at the tile's edge.
        const float shift = (course % 2) ? 0.5f : 0.0f;
        const int brick = static_cast<int>(std::floor(u * kBricks + shift));
        const float mortarH = ToLine(v, kCourses), mortarV = ToLine(u, kBricks, shift);
        const float m = std::min(mortarH * kCourses * 0.5f, mortarV * kBricks * 0.25f);
        // In a shifted course u = 0.95 falls in brick 4, which wraps to 0, so the brick cut by the
        // tile's edge has one tone in both halves.
        const float tone = Hash(Wrap(brick, kBricks), Wrap(course, kCourses), 21);
        const float grain = Noise(u, v, 64, 22);
        const glm::vec3 brickColour =
            glm::mix(glm::vec3(0.62f, 0.30f, 0.22f), glm::vec3(0.78f, 0.46f, 0.32f), tone) *
            (0.9f + 0.2f * grain);
        const glm::vec3 mortar = glm::vec3(0.80f, 0.77f, 0.70f) * (0.92f + 0.1f * grain);
        // Mortar up to 0.045, brick from 0.075 on, and a soft slope between: m = 0.06 gives an
        // even mix.
        const float edge = std::clamp((m - 0.045f) / 0.03f, 0.0f, 1.0f);
        return glm::vec4(glm::mix(mortar, brickColour, edge), 1);
    });
}

TexturePtr MakeRoofTiles() {
    return Draw("Tasky", 128, true, [](float u, float v) {
        // v runs up the slope; a row's tiles overlap the row below: dark under the lower edge.
        constexpr int kRows = 4, kColumns = 4;
        const float rv = v * kRows;
        const int row = static_cast<int>(std::floor(rv));
        const float inRow = rv - static_cast<float>(row);  // 0 at the lower edge
        const float shift = (row % 2) ? 0.5f : 0.0f;
        const float cu = u * kColumns + shift;
        const int column = static_cast<int>(std::floor(cu));
        const float across = cu - static_cast<float>(column);
        // The curve of a pantile: lit crown, dark troughs.
        const float crown = std::sin(across * kPi);
        float g = 0.62f + 0.3f * crown;
        g *= 0.78f + 0.28f * std::sqrt(std::clamp(inRow, 0.0f, 1.0f));  // shaded under the tile above
        if (inRow < 0.06f) g *= 0.55f;                                  // the overlap's shadow line
        // One brightness for a whole roof tile, from 0.9 to 1.08, with the column wrapped for the
        // one that the edge cuts in two.
        g *= 0.9f + 0.18f * Hash(Wrap(column, kColumns), Wrap(row, kRows), 31);
        g *= 0.94f + 0.1f * Noise(u, v, 32, 32);
        return Grey(g);
    });
}

TexturePtr MakeConcrete() {
    return Draw("Beton", 64, true, [](float u, float v) {
        float g = 0.82f + 0.1f * Fbm(u, v, 4, 3, 41) + 0.06f * (Noise(u, v, 32, 42) - 0.5f);
        if (ToLine(u, 2) < 0.006f || ToLine(v, 2) < 0.006f) g -= 0.1f;  // slab seams every metre
        return Grey(g);
    });
}

TexturePtr MakeGround() {
    return Draw("Zeme", 128, true, [](float u, float v) {
        const float clumps = Fbm(u, v, 4, 3, 51);
        const float blades = Noise(u, v, 64, 52) * 0.6f + Noise(u * 1.0f, v * 1.0f, 32, 53) * 0.4f;
        float g = 0.74f + 0.2f * clumps + 0.14f * (blades - 0.5f);
        // Bare soil between the clumps is warmer and darker.
        const float soil = std::clamp((0.42f - clumps) / 0.1f, 0.0f, 1.0f);
        const glm::vec3 c = glm::mix(glm::vec3(g), glm::vec3(g * 1.08f, g * 0.92f, g * 0.78f), soil * 0.6f);
        return glm::vec4(c, 1);
    });
}

TexturePtr MakeWood() {
    return Draw("Drevo", 64, true, [](float u, float v) {
        constexpr int kPlanks = 5;
        const int plank = static_cast<int>(std::floor(v * kPlanks));
        // The first noise takes its seed from the plank, so the grain breaks at each joint. The
        // second has 64 cells along v against 8 along u, which draws it out into streaks along the
        // plank.
        const float grain = Noise(u, v, 4, 61 + plank) * 0.5f + Noise(u, v * 8, 8, 62) * 0.5f;
        float g = 0.70f + 0.18f * grain + 0.12f * Hash(0, Wrap(plank, kPlanks), 63);
        if (ToLine(v, kPlanks) < 0.012f) g *= 0.45f;  // joints
        return Grey(g);
    });
}

TexturePtr MakeBurlap() {
    return Draw("Pytlovina", 64, true, [](float u, float v) {
        constexpr int kThreads = 16;
        // A whole number of waves, so the weave meets at the edges. At 64 pixels a wave is four
        // pixels wide and the samples are 0.71 or -0.71, so the product shifts the grey by 0.035
        // either way.
        const float wu = std::sin(u * kThreads * 2 * kPi), wv = std::sin(v * kThreads * 2 * kPi);
        const float g = 0.80f + 0.07f * wu * wv + 0.1f * (Noise(u, v, 8, 71) - 0.5f);
        return Grey(g);
    });
}

TexturePtr MakeMetal() {
    return Draw("Kov", 64, true, [](float u, float v) {
        const float streaks = Noise(u * 1.0f, v, 16, 81);
        // A nearly flat grey, between 0.815 and 0.945.
        return Grey(0.84f + 0.08f * Fbm(u, v, 2, 2, 82) + 0.05f * (streaks - 0.5f));
    });
}

TexturePtr MakeFlash(int variant) {
    const int rays = 5 + variant;
    const float twist = static_cast<float>(variant) * 0.7f;
    // The last variant is the faint one, so raising kMuzzleFlashVariants moves that role to
    // another shape.
    const bool dim = variant == kMuzzleFlashVariants - 1;
    return Draw("Zablesk" + std::to_string(variant), 64, false, [=](float u, float v) {
        const glm::vec2 p(u * 2 - 1, v * 2 - 1);
        const float r = glm::length(p);
        const float a = std::atan2(p.y, p.x) + twist;
        // Rays of uneven length round a hot core.
        const float ray = std::pow(std::max(0.0f, std::cos(a * static_cast<float>(rays) * 0.5f)), 6.0f);
        // From 0.45 between rays to just under 0.95 at the tip of the longest. Staying below 1
        // keeps the flash from being cut off at the sides of the square, and staying above 0 makes
        // the division below valid.
        const float reach =
            0.45f + 0.5f * ray *
                        (0.6f + 0.4f * Hash(variant,
                                            static_cast<int>(
                                                std::floor((a + kPi) / (2 * kPi) * static_cast<float>(rays))),
                                            91));
        const float body = std::clamp(1 - r / reach, 0.0f, 1.0f);
        const float core = std::clamp(1 - r / 0.28f, 0.0f, 1.0f);
        float alpha = std::clamp(body * body * 1.6f + core, 0.0f, 1.0f);
        if (dim) alpha *= 0.35f;
        const glm::vec3 hot(1, 0.97f, 0.85f), flame(1, 0.62f, 0.18f);
        return glm::vec4(glm::mix(flame, hot, std::clamp(core * 1.5f + body * 0.3f, 0.0f, 1.0f)), alpha);
    });
}

}  // namespace

// The length that one repeat covers, so a 6 m plaster wall takes three repeats. There is no
// default case, which lets a compiler warn when a new Surface is left out.
float TileMetres(Surface s) {
    switch (s) {
        case Surface::Plaster:
        case Surface::Concrete:
        case Surface::Metal:
            return 2;
        case Surface::Brick:
        case Surface::RoofTiles:
        case Surface::Wood:
            return 1;
        case Surface::Ground:
            return 4;
        case Surface::Burlap:
            return 0.5f;
    }
    return 1;
}

TexturePtr SurfaceTexture(Surface s) {
    // Indexed by the enum's value: a new Surface needs a longer array and a case below, without
    // which the null entry would be returned.
    static std::array<TexturePtr, 8> made;
    static std::mutex making;  // a start draws them ahead on a worker thread (MadeAhead)
    const std::lock_guard lock(making);
    // A reference into the array, so the assignments below also store the texture for later calls.
    // The lock is held while drawing, and a second caller waits for the finished texture.
    TexturePtr& t = made[static_cast<std::size_t>(s)];
    if (t) return t;
    switch (s) {
        case Surface::Plaster:
            t = MakePlaster();
            break;
        case Surface::Brick:
            t = MakeBrick();
            break;
        case Surface::RoofTiles:
            t = MakeRoofTiles();
            break;
        case Surface::Concrete:
            t = MakeConcrete();
            break;
        case Surface::Ground:
            t = MakeGround();
            break;
        case Surface::Wood:
            t = MakeWood();
            break;
        case Surface::Burlap:
            t = MakeBurlap();
            break;
        case Surface::Metal:
            t = MakeMetal();
            break;
    }
    return t;
}

TexturePtr Clouds() {
    // The language runs a static's initialiser once even when threads race for it, so no mutex is
    // needed here.
    static const TexturePtr t = Draw("Mraky", 256, true, [](float u, float v) {
        // Heaps: broad low-frequency cover, billowed by finer octaves, with soft edges.
        const float cover = Fbm(u, v, 4, 5, 101);
        const float billow = Fbm(u, v, 16, 3, 102);
        const float d = cover * 0.8f + billow * 0.2f;
        // Clear sky up to 0.52 and full cloud from 0.68. A density of 0.60 gives a = 0.5 and,
        // after the smoothing and the 0.92 cap, an alpha of 0.46.
        const float a = std::clamp((d - 0.52f) / 0.16f, 0.0f, 1.0f);
        // White even where it is clear, so that filtering between pixels brings no dark rim to the
        // clouds.
        return glm::vec4(1, 1, 1, a * a * (3 - 2 * a) * 0.92f);
    });
    return t;
}

TexturePtr MuzzleFlash(int variant) {
    static std::array<TexturePtr, kMuzzleFlashVariants> made;
    static std::mutex making;  // as SurfaceTexture's
    const std::lock_guard lock(making);
    // Clamped before it is used as an index: -1 gives the first flash and too large a number the
    // last, faint one.
    variant = std::clamp(variant, 0, kMuzzleFlashVariants - 1);
    TexturePtr& t = made[static_cast<std::size_t>(variant)];
    if (!t) t = MakeFlash(variant);
    return t;
}

}  // namespace rl::world
