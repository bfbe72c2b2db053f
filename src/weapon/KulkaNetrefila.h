#pragma once
// On the trigger volume that encloses the play area: a bullet (tag "Kulka") that leaves it has missed
// everything, so its approach begins (the camera stays behind and ends 1 s later) without an impact. A
// bullet that is being removed (its camera has ended) leaves the volume too: that is no miss.
#include "platform/core/Component.h"

namespace rl {

class KulkaNetrefila : public Component {
public:
    void OnTriggerExit(Collider& other) override;
};

}  // namespace rl
