#pragma once
// Slides an interface element's anchored position between `_from` and `_to` over a pass. The target
// of a forward pass is _to * c(t) + _from * (1 - t) (backwards: _from * c(t) + _to * (1 - t)); each
// frame the element moves a quarter of the way to the target, so it lags a little behind. The resets
// place it at once. It has no first-frame step: `_playOnStart` does nothing here.
#include <glm/glm.hpp>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "ui_effects/UIEffect.h"

namespace rl {

class UITransform : public UIEffect {
public:
    Ref<RectTransform> _rectTransform;
    glm::vec2 _from{0, 0};  // anchored position, canvas units
    glm::vec2 _to{0, 0};
    AnimationCurve _curve;  // weight of the far end over the pass

    void ResetToStart() override;  // _timer 0, position _to * c(0) + _from
    void ResetToEnd() override;    // _timer 1, position _to * c(1)
    void PlayForward() override;
    void PlayBackwards() override;

protected:
    void Apply() override;
};

}  // namespace rl
