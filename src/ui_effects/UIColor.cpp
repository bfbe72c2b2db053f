/*
 * Maps UIEffect's pass progress through the curve to a blend of two colours; the resets and Apply
 * share SetShare, so they agree at the ends.
 */
#include "ui_effects/UIColor.h"

#include <algorithm>

namespace rl {

void UIColor::OnStart() {
    PlayOnStart();
}

void UIColor::ResetToStart() {
    SetShare(_lerpCurve.Evaluate(0));
}
void UIColor::ResetToEnd() {
    SetShare(_lerpCurve.Evaluate(1));
}
void UIColor::PlayForward() {
    Play(0, true, nullptr, nullptr, false);
}
void UIColor::PlayBackwards() {
    Play(0, false, nullptr, nullptr, false);
}

void UIColor::Apply() {
    SetShare(_lerpCurve.Evaluate(_forward ? _timer : 1 - _timer));
}

void UIColor::SetShare(float curveValue) {
    // A curve that overshoots to 1.2 is held at 1, which keeps the colour between _from and _to.
    const float k = std::clamp(curveValue, 0.0f, 1.0f);
    const glm::vec4 color = _from + (_to - _from) * k;
    if (_image) _image->color = color;
    if (_text) _text->color = color;
    if (_meshRenderer) _meshRenderer->material().SetColor(_meshRendererColorPropertyName, color);
}

}  // namespace rl
