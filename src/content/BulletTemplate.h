#pragma once
// The controlled bullet: gives the player's Strileni the bullet template (tag "Kulka", a trigger
// collider, the visible bullet, its flight sound playing from creation, the look-ahead point 10 m ahead,
// its camera with the fly-by "Animuj" and its stop "ZastavAnimaci", the pressure-wave rings and the
// impact sounds), and puts the miss detector KulkaNetrefila on the play area's trigger volume
// "HraniceLevelu". Call after the map and the player's components exist.
#include "platform/core/SceneObject.h"

namespace rl {

void BuildBullet(SceneObject& player);

}  // namespace rl
