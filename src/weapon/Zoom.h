#pragma once
// The scope's zoom, on the player object. The mission engine hides buttonZoom when a mission forbids
// zooming.
//
// This class holds what the mission engine uses; the zoom itself comes with the weapon's zoom work.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Zoom : public Component {
public:
    Ref<SceneObject> buttonZoom;  // the zoom control's container
    bool _wasPressed = false;     // the zoom control has been used at least once
};

}  // namespace rl
