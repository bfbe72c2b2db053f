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
SpritePtr Knob();       // a round handle: a disc with a raised rim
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

// ---- the scope, drawn for the screen's pixels
// The eyepiece: clear in the middle, darkening softly towards its round edge and wholly dark outside it
// (the corners), white with the darkness in the alpha: its Image's colour is the surround's.
SpritePtr ScopeEyepiece();
// One line of the reticle across an eyepiece `pixels` across, to be shown at exactly that many screen
// pixels: a fine line with range marks (a long mark every tenth of the radius, a short one between) and
// an open centre, and from half the radius out a heavy post with a pointed inner end; along the
// horizontal both ways, along the vertical only downwards, the line going on thin to the top. Black with
// a faint light edge, so that it reads on sky and on shadow. The picture is `pixels` long and
// ReticleThickness(pixels) across.
enum class ReticleAxis { Horizontal, Vertical };
SpritePtr ReticleLine(int pixels, ReticleAxis axis);
int ReticleThickness(int pixels);
// The lit dot in the reticle's open centre, ReticleDotSize(pixels) square.
SpritePtr ReticleDot(int pixels);
int ReticleDotSize(int pixels);

// Makes every icon now.
void DrawAll();

// The icon of a shop item by the item's stored key ("zivoty1", "armor2", "breath", "handling", …);
// nullptr for a key without one.
SpritePtr ForShopItem(std::string_view key);

}  // namespace rl::icons
