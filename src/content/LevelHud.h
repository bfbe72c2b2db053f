#pragma once
// The level's panels that IngameUI owns, wired to the player's IngameUI: under the HUD canvas the scope
// view, its panel with the pause button and the damage splash; on a canvas of their own above the HUD
// ("HUD Obrazovky") the pause panel, the mission's end screen, the tutorial's end screen, the
// next-mission panel and the loading panel. Also the end sounds, the end-screen pictures and the mixer.
// Laid out for a phone in landscape.
//
// The objective line (ukolMisePanel, ukolMiseText) is made by the level scene itself and is left as it
// is. Call once the player's controls exist: the steady-aim and thermal buttons get their UI groups here.
#include "platform/core/SceneObject.h"

namespace rl {

void BuildLevelHud(SceneObject& hud, SceneObject& player);

}  // namespace rl
