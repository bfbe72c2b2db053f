#pragma once
// The designers' shortcut (`ridgeline --mission NAME`), in the start scene instead of the step that
// opens the menu: on its first frame it runs the first launch as the menu would, makes the named
// mission current and opens the level.
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

namespace rl {

class PrvniSpusteni;

class MissionShortcut : public Component {
public:
    ObjectTemplate mise;               // the mission to play
    Ref<PrvniSpusteni> prvniSpusteni;  // the first launch to run first

    void OnStart() override;
};

}  // namespace rl
