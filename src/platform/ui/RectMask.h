#pragma once
// Clips the graphics below this element (not its own) to its screen rectangle, for drawing and for
// touches.
#include "platform/core/Component.h"

namespace rl {

class RectMask : public Component {};

}  // namespace rl
