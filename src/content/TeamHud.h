#pragma once
// The team's part of the level: health and armour labels of the sniper and the spotter with their
// damage flash, the damage overlay at the screen edges, the support-strike button with its charge counter
// (protected float "support"), the launch point and the rocket with its smoke, explosion and sounds; the
// warning icon, the detection icon and the hit marker; and, on every enemy template of the player's
// EnemyZasobnik, the icon anchor over the head, detection, tracers, muzzle flash, gunfire and death
// sounds and the air-strike zone. Call once, after the player's components and the HUD exist.
#include "platform/core/SceneObject.h"

namespace rl {

void BuildTeamHud(SceneObject& hud, SceneObject& player);

}  // namespace rl
