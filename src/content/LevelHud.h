#pragma once
// The level's panels that IngameUI owns, wired to the player's IngameUI: under the HUD canvas the scope
// view (the eyepiece and its reticle, ScopeView) under everything else, its panel with the pause button
// (which takes in the zoom, breath and thermal containers the level made) and the damage splash; on a canvas
// of their own above the HUD
// ("HUD Obrazovky") the pause panel, the mission's end screen, the tutorial's end screen, the
// next-mission panel and the loading panel. Also the end sounds, the end-screen pictures and the mixer.
// Laid out for a phone in landscape.
//
// The objective line (ukolMisePanel, ukolMiseText) is made by the level scene itself and is left as it
// is. Call once the player's controls exist: the steady-aim and thermal buttons get their UI groups here.
#include "platform/core/SceneObject.h"

namespace rl {

void BuildLevelHud(SceneObject& hud, SceneObject& player);

// Where the HUD's other builders put things, once BuildLevelHud has run (the HUD itself before):
// what belongs to the sight (the reticle's read-outs, the impact marker) on the scope image; the
// controls and the aids on the scope panel. Both go with the view: the bullet's camera, the end of the
// mission and (the panel) the pause hide them.
SceneObject& ScopeImageOf(SceneObject& hud, SceneObject& player);
SceneObject& ScopePanelOf(SceneObject& hud, SceneObject& player);
// The eyepiece's square on the scope image, centred and as tall as the view: what is placed by the
// reticle is placed relative to it.
SceneObject& ScopeEyepieceOf(SceneObject& hud, SceneObject& player);

}  // namespace rl
