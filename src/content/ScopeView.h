#pragma once
// The scope as the player sees it, on the level's scope image: a round eyepiece as tall as the screen
// (as wide, on a screen taller than wide), darkening softly at its edge, with the dark surround filling
// the rest of the screen whatever its shape, and the reticle over the view: a fine centre cross with
// range marks, heavy posts from half the radius out, and a lit dot in the open centre. The reticle is a
// fixed picture in the eyepiece, the same size at every zoom.
//
// The reticle's lines are drawn for the screen's own pixels (Icons) and again whenever the eyepiece's
// size in pixels changes, so that a one-pixel line stays one pixel at any resolution.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Image;
class RectTransform;

class ScopeView : public Component {
public:
    Ref<RectTransform> okular;                // the round view: a square, centred
    std::array<Ref<RectTransform>, 4> okoli;  // the surround beside it: left, right, below, above
    Ref<Image> vodorovne, svisle, tecka;      // the reticle's horizontal and vertical lines, the dot

    // Lays the eyepiece out for the screen as it is now.
    void OnStart() override;
    // Again when the screen's size has changed.
    void OnUpdate() override;

    // Builds the eyepiece, its surround and the reticle under `scopeImage`, which fills the screen;
    // returns the eyepiece's square (the reticle's parent), for what is placed relative to it.
    static SceneObject& Build(SceneObject& scopeImage);

private:
    void Rozvrhni();
    glm::ivec2 screen_{0};
};

}  // namespace rl
