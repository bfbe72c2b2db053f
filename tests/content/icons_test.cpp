// [content][Icons] The icons drawn in code: whole pictures with soft edges that filter cleanly, greys
// where an Image's colour tints them, one shared picture per icon, and an icon for every shop item.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "content/Icons.h"
#include "support/LevelFixture.h"

namespace rltest {
namespace {

using rl::SpritePtr;
namespace icons = rl::icons;

// Splits a pixel packed with red in the top byte and alpha in the lowest: 0xFF8000C0 gives 255,
// 128, 0, 192.
glm::ivec4 Rgba(const rl::Texture& t, int x, int y) {
    const std::uint32_t p = t.Pixel(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

// One row of the table below. The width defaults to 128 because only the rifles are wider; the
// height is 128 for every icon and so is not a field.
struct IconCase {
    const char* name;
    std::function<SpritePtr()> draw;
    // True when an Image's colour is multiplied in, which needs a grey picture; false leaves the
    // picture free to have colours of its own.
    bool tinted;
    int width = 128;
};

// Functions that take an argument are wrapped in lambdas, as draw takes none. An icon missing from
// this table is not covered by the pixel checks.
const IconCase kIcons[] = {
    {"skull", icons::Skull, true},
    {"dog tag", icons::DogTag, true},
    {"gold coin", icons::GoldCoin, true},
    {"rocket", icons::Rocket, true},
    {"warning", icons::Warning, true},
    {"helmet", icons::Helmet, true},
    {"star", icons::Star, true},
    {"eye", icons::Eye, true},
    {"wind arrow", icons::WindArrow, true},
    {"knob", icons::Knob, true},
    {"pointer left", [] { return icons::Pointer(icons::Pointing::Left); }, true},
    {"pointer down", [] { return icons::Pointer(icons::Pointing::Down); }, true},
    {"pointer right", [] { return icons::Pointer(icons::Pointing::Right); }, true},
    {"rifle 0", [] { return icons::Rifle(0); }, true, 320},
    {"rifle 1", [] { return icons::Rifle(1); }, true, 320},
    {"rifle 2", [] { return icons::Rifle(2); }, true, 320},
    {"rifle 3", [] { return icons::Rifle(3); }, true, 320},
    {"heart", icons::Heart, false},
    {"shield", icons::Shield, false},
    {"lungs", icons::Lungs, false},
    {"thermal eye", icons::ThermalEye, false},
    {"strike rocket", icons::StrikeRocket, false},
    {"crosshair", icons::Crosshair, false},
    {"magnifier", icons::Magnifier, false},
    {"bullet", icons::Bullet, false},
    {"magazine", icons::Magazine, false},
    {"reload", icons::Reload, false},
    {"soldier 0", [] { return icons::Soldier(0); }, false},
    {"soldier 1", [] { return icons::Soldier(1); }, false},
    {"soldier 2", [] { return icons::Soldier(2); }, false},
};

TEST(Icons, AreWholeSoftEdgedPicturesThatFilterCleanly) {
    for (const IconCase& c : kIcons) {
        SCOPED_TRACE(c.name);
        const SpritePtr s = c.draw();
        ASSERT_TRUE(s && s->texture);
        // Compares the pointers and not the pixels, so a second picture that looks the same still
        // fails.
        EXPECT_EQ(c.draw(), s) << "drawn again instead of shared";
        const rl::Texture& t = *s->texture;
        ASSERT_EQ(t.width, c.width);
        ASSERT_EQ(t.height, 128);
        EXPECT_TRUE(t.filterLinear);
        int opaque = 0, clear = 0, soft = 0;
        for (int y = 0; y < t.height; ++y) {
            for (int x = 0; x < t.width; ++x) {
                const glm::ivec4 p = Rgba(t, x, y);
                opaque += p.w == 255;
                clear += p.w == 0;
                soft += p.w > 0 && p.w < 255;
                if (c.tinted && p.w > 0) {
                    // One step between the channels is allowed for rounding: 200, 201, 200 passes
                    // as grey, 200, 202, 200 does not.
                    ASSERT_LE(std::max({p.x, p.y, p.z}) - std::min({p.x, p.y, p.z}), 1)
                        << "a tinted icon in colour at " << x << ", " << y;
                }
                // A clear pixel beside painted ones has their colours, so that filtering and mipmaps
                // pull no fringe of another colour into the edge.
                if (p.w != 0) continue;
                // The range starts inside out, so the first painted neighbour sets both ends;
                // without such a neighbour, beside stays false and the range is never used.
                glm::ivec3 lo(255), hi(0);
                bool beside = false;
                for (const glm::ivec2 d : {glm::ivec2{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + d.x, ny = y + d.y;
                    // A pixel at the border just has fewer neighbours to compare with.
                    if (nx < 0 || ny < 0 || nx >= t.width || ny >= t.height) continue;
                    const glm::ivec4 n = Rgba(t, nx, ny);
                    // Another clear pixel says nothing about the painted colour, so it must not
                    // widen the range.
                    if (n.w == 0) continue;
                    beside = true;
                    lo = glm::min(lo, glm::ivec3(n));
                    hi = glm::max(hi, glm::ivec3(n));
                }
                if (beside) {
                    const glm::ivec3 rgb(p);
                    // Each channel may lie 2 outside its neighbours' range: with reds of 100 and
                    // 120 beside it, a clear pixel may have 98 to 122.
                    ASSERT_TRUE(glm::all(glm::greaterThanEqual(rgb, lo - 2)) &&
                                glm::all(glm::lessThanEqual(rgb, hi + 2)))
                        << "a fringe at " << x << ", " << y;
                }
            }
        }
        // For a 128 by 128 icon an eighth is 2048 pixels, for a 320 wide rifle 5120. The soft
        // pixels must outnumber the rows.
        const int area = t.width * t.height;
        EXPECT_GT(opaque, area / 8) << "hardly anything drawn";
        EXPECT_GT(clear, area / 8) << "no room round the picture";
        EXPECT_GT(soft, t.height) << "hard edges";
    }
}

// Negative numbers wrap too: -1 of three soldiers is soldier 2. The plain C++ remainder would give
// -1 there, so the drawing code has to bring it back into range.
TEST(Icons, EachWeaponHasItsOwnRifleAndVariantsWrap) {
    std::set<const rl::Texture*> rifles;
    for (int i = 0; i < 4; ++i) {
        rifles.insert(icons::Rifle(i)->texture.get());
        EXPECT_EQ(icons::Rifle(i + 4), icons::Rifle(i));
        EXPECT_EQ(icons::Rifle(i - 4), icons::Rifle(i));
    }
    // The set counts distinct textures, not distinct looks, so the next line also compares the
    // pixels of two of them.
    EXPECT_EQ(rifles.size(), 4u);
    EXPECT_NE(icons::Rifle(0)->texture->rgba, icons::Rifle(1)->texture->rgba);
    EXPECT_EQ(icons::Soldier(3), icons::Soldier(0));
    EXPECT_EQ(icons::Soldier(-1), icons::Soldier(2));
}

TEST(Icons, EveryShopItemOfTheDataHasOne) {
    const auto data = GameDataForTests();
    ASSERT_TRUE(data);
    ASSERT_FALSE(data->shop.polozky.empty());
    // The check for an empty list above matters, because this loop would pass over no items
    // without testing anything.
    for (const rl::ShopDataEntry& e : data->shop.polozky) {
        ASSERT_TRUE(e.fields.contains("encryptedPrefs")) << e.name;
        EXPECT_NE(icons::ForShopItem(e.fields["encryptedPrefs"].get<std::string>()), nullptr) << e.name;
    }
    // An unknown name gives null and no substitute picture, which is what lets the loop above
    // notice an item without an icon.
    EXPECT_EQ(icons::ForShopItem("no such item"), nullptr);
}

}  // namespace
}  // namespace rltest
