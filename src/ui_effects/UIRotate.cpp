/*
 * Adds the step to the angles read back, so turns made elsewhere are kept.
 */
#include "ui_effects/UIRotate.h"

namespace rl {

void UIRotate::OnUpdate() {
    if (!_rectTransform) return;
    Transform& t = _rectTransform->transform();
    t.SetLocalEulerAngles(t.localEulerAngles() + _rotationVector);
}

}  // namespace rl
