#pragma once
// Keeps its object (a root) across scene changes from the moment it is created.
#include "platform/core/Component.h"

namespace rl {

class DontDestroy : public Component {
public:
    void OnCreate() override;
};

}  // namespace rl
