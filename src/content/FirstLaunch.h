#pragma once
// The first-launch object: PrvniSpusteni with the upgrade-shop items and the weapons whose ranges give
// the starting values, from data (shop.json, weapons.json). The menu carries one; so does the start
// scene when a designer opens a mission directly.
#include "platform/core/SceneObject.h"

namespace rl {

struct GameData;
class PrvniSpusteni;

PrvniSpusteni* MakePrvniSpusteni(const GameData& data, SceneObject* parent = nullptr);

}  // namespace rl
