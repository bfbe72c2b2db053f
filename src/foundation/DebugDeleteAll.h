#pragma once
// A development helper kept in the scenes; it has no fields and does nothing.
#include "platform/core/Component.h"

namespace rl {

class DebugDeleteAll : public Component {};

}  // namespace rl
