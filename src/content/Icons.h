#pragma once
// The game's icons, drawn in code: 128 x 128 pixels (the rifles 320 x 128) with soft, anti-aliased
// edges and mipmaps, so that one picture stays clean from a 30-unit marker to a 400-unit display. Each
// icon is made once, on its first use, and shared from then on: drawn by the first run of a build and
// kept in the asset cache (platform/device/AssetCache.h), from where later runs read it.
//
// Tinted icons are white and greys: the Image's colour gives them their colour (a gold coin is gold
// because its Image is), so one picture serves every screen. Coloured icons are for a white Image.
#include <string_view>

#include <glm/glm.hpp>

#include "platform/ui/Sprite.h"

namespace rl::icons {

// The colours of the two currencies and of the support strike, the same on every screen.
inline constexpr glm::vec4 kDogtagColor{0.76f, 0.79f, 0.82f, 1};
inline constexpr glm::vec4 kGoldColor{0.96f, 0.78f, 0.20f, 1};
inline constexpr glm::vec4 kSupportColor{0.62f, 0.82f, 0.60f, 1};

// ---- tinted
SpritePtr Skull();      // a kill
SpritePtr DogTag();     // the normal currency
SpritePtr GoldCoin();   // gold
SpritePtr Rocket();     // a support strike
SpritePtr Warning();    // a rounded triangle with an exclamation mark
SpritePtr Helmet();     // an enemy soldier
SpritePtr Star();       // an officer
SpritePtr Eye();        // identifying an enemy
SpritePtr WindArrow();  // an arrow pointing up, turned to show the wind
// A rifle side-on, muzzle to the right, 2.5 times as wide as high. The variant follows the weapon's
// index (0 … 3; others wrap): each weapon has its own outline.
SpritePtr Rifle(int variant);
// A plain triangle that points left, down or right from the middle of its base: a pop-up's pointer.
enum class Pointing { Left, Down, Right };
SpritePtr Pointer(Pointing towards);

// ---- coloured
SpritePtr Heart();         // health
SpritePtr Shield();        // armour
SpritePtr Lungs();         // held breath
SpritePtr ThermalEye();    // thermal vision
SpritePtr StrikeRocket();  // support strikes in the shop
SpritePtr Crosshair();     // handling
SpritePtr Magnifier();     // zoom
SpritePtr Bullet();        // fire rate
SpritePtr Magazine();      // clip size
SpritePtr Reload();        // reloading
// A mission's picture: a soldier in a helmet of shade 0 (green), 1 (sand) or 2 (grey); others wrap.
SpritePtr Soldier(int shade);

// Makes every icon now.
void DrawAll();

// The icon of a shop item by the item's stored key ("zivoty1", "armor2", "breath", "handling", …);
// nullptr for a key without one.
SpritePtr ForShopItem(std::string_view key);

}  // namespace rl::icons
