#pragma once
// The sound of the level's place on the player object (ZvukyKrajiny): the wind's bed, the far calls of
// birds and a dog, and the sources for impacts heard from afar. Call once the player's components exist.
#include "platform/core/SceneObject.h"

namespace rl {

void BuildLevelSound(SceneObject& player);

}  // namespace rl
