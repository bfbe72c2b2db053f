#pragma once
// A debug label: on its first frame the text label on its object reads "DEBUG | " and the name of the
// mission manager's current mission.
#include "platform/core/Component.h"

namespace rl {

class DebugJmenoMise : public Component {
public:
    void OnStart() override;
};

}  // namespace rl
