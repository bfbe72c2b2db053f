#pragma once
// The breath hold, on the player object. The mission engine hides buttonNadech when a mission forbids
// holding the breath; the objective test reads dechZadrzen.
//
// This class holds what the mission engine uses; the gauge and the breath toggle come with the weapon's
// breath work.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Nadech : public Component {
public:
    bool dechZadrzen = false;       // the breath is held
    Ref<SceneObject> buttonNadech;  // the breath control
};

}  // namespace rl
