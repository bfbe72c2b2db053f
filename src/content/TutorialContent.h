#pragma once
// The tutorial's pieces of the level HUD: the TutorialManager with its hint objects ("tutorial0", ...)
// under the HUD canvas, the pulses on the zoom and fire buttons (IngameUI's _zoomScale and
// _fireNormalScale), the homing-shot button's UI group for the dimming, and the tutorial's continue
// button (DalsiTutorial) on its end screen. Call once the level HUD, the weapon HUD and the scope HUD
// exist.
#include "platform/core/SceneObject.h"

namespace rl {

void BuildTutorialContent(SceneObject& hud, SceneObject& player);

}  // namespace rl
