#pragma once
// The root of an interface tree, drawn over the 3D scene in screen space (overlay). Its rectangle is
// the whole screen in canvas units: the scaler maps a reference resolution of 1920 x 1080 onto the
// screen, matching width and height half and half by default (the log-average of the width and
// height ratios). Several canvases draw in ascending sortingOrder (equal orders: in the order they
// were enabled); the one drawn last gets touches first.
//
// Put the Canvas and a RectTransform on the same object; a Canvas below another Canvas is drawn as
// part of it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace rl {

class RectTransform;

class Canvas : public Component {
public:
    enum class ScaleMode {
        ConstantPixelSize,  // one canvas unit is `constantScaleFactor` pixels
        ScaleWithScreenSize,
        Expand,  // the reference fits inside the screen: the smaller of the width and height ratios,
                 // so the canvas is at least the reference size both ways
    };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // 0: follow the width ratio, 1: the height ratio
    float constantScaleFactor = 1;
    int sortingOrder = 0;

    // Pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // The canvas size in canvas units (screen size / scaleFactor).
    glm::vec2 size() const;
    // Screen pixels per reference pixel for a screen and reference size: exp(lerp(ln(sw/rw), ln(sh/rh),
    // match)).
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);

    // Whether this is a root canvas (no Canvas above it).
    bool isRootCanvas() const;
    RectTransform& rectTransform() const;

    // Places the canvas's object on the screen: its pivot at the screen centre, scaled by scaleFactor.
    void FitToScreen();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rl
