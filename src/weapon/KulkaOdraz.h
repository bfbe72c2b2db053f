#pragma once
// The impact mark of an ordinary shot that misses: faces the view and goes 3 s after its first frame.
#include "platform/core/Component.h"

namespace rl {

class KulkaOdraz : public Component {
public:
    void OnStart() override;
};

}  // namespace rl
