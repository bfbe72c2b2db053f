#pragma once
// The scope's aids on the player object and the HUD: the zoom (curve, slider, "ZOOM n" read-out), the
// breath hold (control and gauge), the wind panel (arrow and number), thermal vision (control, gauge,
// the thermal look on the main camera and the glowing enemy material) and the aiming laser's line.
// Call once the player's components, its main camera, the HUD's zoom, breath and thermal containers and
// the scope panel (BuildLevelHud) exist.
#include "platform/core/SceneObject.h"

namespace rl {

void BuildScopeHud(SceneObject& hud, SceneObject& player);

}  // namespace rl
