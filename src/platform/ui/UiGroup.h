#pragma once
// Settings for a whole subtree: alpha multiplies the colour of every graphic below, interactable off
// disables every control below, blocksRaycasts off lets touches pass through every graphic below. A
// group that ignores its parent groups starts afresh.
#include "platform/core/Component.h"

namespace rl {

class UiGroup : public Component {
public:
    float alpha = 1;  // used clamped to 0..1
    bool interactable = true;
    bool blocksRaycasts = true;  // the graphics below take touches
    bool ignoreParentGroups = false;
};

}  // namespace rl
