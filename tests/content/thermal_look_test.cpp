// [content][Thermal] The thermal look of the scope's view: glowing enemies hot, the daylit world cool and
// blue, on the heat palette, and any palette of the same order in the same look.
#include <gtest/gtest.h>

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

}  // namespace
