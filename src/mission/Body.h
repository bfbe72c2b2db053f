#pragma once
// Points per hit zone, on the player object: shown on the hit marker and paid in the normal currency at
// the end of a mission. Values come from the level's data.
#include "platform/core/Component.h"

namespace rl {

class Body : public Component {
public:
    int bodyHead = 0;  // points for a kill by a head hit
    int bodyLimb = 0;  // points for a kill by an arm or leg hit
    int bodyBody = 0;  // points for a kill by a body hit
};

}  // namespace rl
