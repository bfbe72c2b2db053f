#pragma once
// The mission's wind, on the player object. The mission engine sets silaVetru and jakCastoMenitVitr
// when the level is set up, before this component's first frame.
//
// This class holds the settings the mission hands over; the wandering wind and its display come with
// the weapon's wind work.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace rl {

class Vitr : public Component {
public:
    float silaVetru = 0;          // wind strength of the mission; 0 = no wind
    glm::vec3 vyslednyVitr{0};    // the current wind (x sideways, y vertical, z always 0)
    float jakCastoMenitVitr = 6;  // s between two new wind targets
};

}  // namespace rl
