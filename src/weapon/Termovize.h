#pragma once
// Thermal vision, on the player object. The mission engine calls InitTermovize on its first frame and
// hides buttonTermovize when a mission forbids thermal vision.
//
// This class holds what the mission engine uses; the thermal view comes with the weapon's thermal work.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Termovize : public Component {
public:
    bool termovize = false;            // a use is running
    bool muzuTermovizi = true;         // a charge is ready
    Ref<SceneObject> buttonTermovize;  // the thermal control

    // Collects the level's enemy renderers for recolouring. Nothing to collect yet.
    void InitTermovize() {}
};

}  // namespace rl
