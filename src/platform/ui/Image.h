#pragma once
// A sprite (or a plain colour) in the element's rectangle: stretched (Simple), nine-sliced with the
// sprite's border (Sliced), or partly shown by its fill amount (Filled: horizontal or vertical trim of
// the quad, or a radial wedge).
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace rl {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin per method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    enum Origin : int {
        kOriginLeft = 0,
        kOriginRight = 1,
        kOriginBottom = 0,
        kOriginTop = 1,
        kRadialBottom = 0,
        kRadialRight = 1,
        kRadialTop = 2,
        kRadialLeft = 3,
    };

    SpritePtr sprite;  // empty: plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;    // radial only
    bool fillCenter = true;       // sliced: draw the middle part
    bool preserveAspect = false;  // simple and filled: fit the sprite's aspect, placed by the pivot

    // 0..1; only a Filled image uses it. Values outside are clamped when set.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void Populate(UiMesh& mesh, const UiRect& rect, const glm::vec4& modulate) const override;

private:
    float fillAmount_ = 1;
};

}  // namespace rl
