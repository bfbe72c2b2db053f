#pragma once
// A shared alpha value, written by its owner (the damage overlay at the screen edges) and followed by
// GUIPruhlednostSetter components.
#include "platform/core/Component.h"

namespace rl {

class GUIPruhlednostGetter : public Component {
public:
    float alpha = 0;  // 0..1
};

}  // namespace rl
