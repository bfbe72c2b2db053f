// [content][Thermal] The thermal look of the scope's view: glowing enemies hot, the daylit world cool and
// blue, on the heat palette, and any palette of the same order in the same look; the colour-blind
// palette as red-green deficient eyes see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/ThermalLook.h"
#include "platform/core/World.h"

namespace {

using rl::ColorGrading;

TEST(ThermalLook, GlowingEnemiesHotAndTheDaylitWorldCool) {
    rl::World world;
    auto* g = world.CreateObject("cam")->AddComponent<ColorGrading>();
    rl::thermal::SetLook(*g);
    const glm::vec3 hot = g->Apply({1, 0.97f, 0.9f});      // a glowing enemy
    const glm::vec3 cool = g->Apply({0.45f, 0.5f, 0.4f});  // daylit grass
    const glm::vec3 sky = g->Apply({0.55f, 0.7f, 0.95f});
    EXPECT_GT(ColorGrading::Luma(hot), 0.8f);
    EXPECT_LT(ColorGrading::Luma(cool), 0.25f);
    EXPECT_LT(ColorGrading::Luma(sky), 0.25f);
    EXPECT_GT(cool.z, cool.y) << "the cool end of the palette is blue";
    ASSERT_TRUE(g->palette);
    EXPECT_EQ(g->palette->width, 256);
    EXPECT_EQ(g->palette, rl::thermal::HeatPalette()) << "one heat palette for every camera";

    // Another palette of the same order (cold left, hot right) takes the heat palette's place.
    const ColorGrading::PaletteStop stops[] = {{0, {0, 0, 0}}, {1, {1, 1, 1}}};
    rl::thermal::SetLook(*g, ColorGrading::PaletteRamp(stops, "grey"));
    EXPECT_EQ(g->palette->name, "grey");
    EXPECT_GT(ColorGrading::Luma(g->Apply({1, 0.97f, 0.9f})), 0.8f);
    EXPECT_LT(ColorGrading::Luma(g->Apply({0.45f, 0.5f, 0.4f})), 0.25f);
}

// The picture as the common red-green deficiencies see it (Vienot, Brettel and Mollon 1999, in linear
// sRGB; scripts/colour-vision does the same to screenshots).
glm::vec3 Seen(const glm::mat3& deficiency, const glm::vec3& srgb) {
    const auto lin = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    const glm::vec3 l = deficiency * glm::vec3(lin(srgb.x), lin(srgb.y), lin(srgb.z));
    const auto enc = [](float c) {
        c = std::clamp(c, 0.0f, 1.0f);
        return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
    };
    return {enc(l.x), enc(l.y), enc(l.z)};
}

// The colour-blind palette: under either deficiency the glowing soldiers are a bright yellow and every
// part of the daylit world a darker blue or grey, so a soldier is told apart by hue and by lightness.
TEST(ThermalLook, TheColourBlindPaletteKeepsSoldiersApartForRedGreenDeficiencies) {
    // Rows of the matrices as published; glm is column-major, hence the transpose.
    const glm::mat3 protan = glm::transpose(
        glm::mat3(0.11238f, 0.88762f, 0.0f, 0.11238f, 0.88762f, 0.0f, 0.00401f, -0.00401f, 1.0f));
    const glm::mat3 deutan = glm::transpose(
        glm::mat3(0.29275f, 0.70725f, 0.0f, 0.29275f, 0.70725f, 0.0f, -0.02234f, 0.02234f, 1.0f));
    rl::World world;
    auto* g = world.CreateObject("cam")->AddComponent<ColorGrading>();
    rl::thermal::SetLook(*g, rl::thermal::ColourBlindPalette());
    const glm::vec3 soldier{1, 0.97f, 0.9f};
    struct Part {
        const char* what;
        glm::vec3 rgb;
    } scene[] = {{"grass", {0.45f, 0.5f, 0.4f}},        {"sky", {0.55f, 0.7f, 0.95f}},
                 {"sunlit wall", {0.8f, 0.78f, 0.72f}}, {"red roof", {0.7f, 0.25f, 0.2f}},
                 {"shadow", {0.1f, 0.1f, 0.12f}},       {"dark trees", {0.15f, 0.3f, 0.12f}}};
    for (const auto& [name, m] : {std::pair{"protanopia", protan}, std::pair{"deuteranopia", deutan}}) {
        SCOPED_TRACE(name);
        const glm::vec3 hot = Seen(m, g->Apply(soldier));
        EXPECT_GT(ColorGrading::Luma(hot), 0.7f);
        EXPECT_GT(std::min(hot.x, hot.y) - hot.z, 0.3f) << "the soldier is yellow";
        for (const Part& w : scene) {
            const glm::vec3 c = Seen(m, g->Apply(w.rgb));
            EXPECT_LT(ColorGrading::Luma(c), ColorGrading::Luma(hot) - 0.3f) << w.what;
            EXPECT_GE(c.z + 0.02f, std::max(c.x, c.y)) << w.what << " is blue or grey";
        }
    }
}

}  // namespace
