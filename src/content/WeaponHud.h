#pragma once
// The player's weapon on the level's HUD canvas and in the view: the fire and controlled-fire buttons
// (VystrelNormalni, VystrelRizeny) in the right fifth of the screen, the rounds left, the reload panel and
// its gauge, the fire-rate and controlled-shot gauges, the hit-marker panel, the true-impact marker, the
// distance read-out, the sensitivity minus and plus buttons on the pause panel; the sway controller
// (Shake) with its helper, the recoil animation, the shot direction object, the impact mark and the
// shot sounds. Call once the player's components and the level HUD exist.
#include "platform/core/SceneObject.h"

namespace rl {

void BuildWeaponHud(SceneObject& hud, SceneObject& player);

}  // namespace rl
