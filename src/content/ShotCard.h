#pragma once
// The shot's story on the level's HUD (KartaVystrelu on the player): the card of a kill and the note of
// a miss in the lower left corner of the screen, over the scope's dark surround, clear of the
// cross-hair and of the controls on the right (and of the store's notice at the foot of the screen);
// and the line of the mission's longest shot on the mission's end screen. Both panels hang on the HUD
// itself, not on the scope, so that they also show over the bullet's camera.
//
// Call once the level's HUD exists (BuildLevelHud, for the end screen's window).
#include "platform/core/SceneObject.h"

namespace rl {

void BuildShotCard(SceneObject& hud, SceneObject& player);

}  // namespace rl
