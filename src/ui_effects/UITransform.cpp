/*
 * Gives UIEffect a position that chases a moving target, so each frame's result depends on where
 * the element already stands.
 */
#include "ui_effects/UITransform.h"

namespace rl {

void UITransform::ResetToStart() {
    _timer = 0;
    if (_rectTransform) _rectTransform->SetAnchoredPosition(_to * _curve.Evaluate(0) + _from);
}

void UITransform::ResetToEnd() {
    // Makes IsOnEnd hold after a direct reset; Play zeroes _timer again after its own reset.
    _timer = 1;
    if (_rectTransform) _rectTransform->SetAnchoredPosition(_to * _curve.Evaluate(1));
}

void UITransform::PlayForward() {
    Play(0, true, nullptr, nullptr, false);
}
void UITransform::PlayBackwards() {
    Play(0, false, nullptr, nullptr, false);
}

void UITransform::Apply() {
    RectTransform* rect = _rectTransform.Get();
    if (!rect) return;
    const float c = _curve.Evaluate(_timer);
    const glm::vec2 target = _forward ? _to * c + _from * (1 - _timer) : _from * c + _to * (1 - _timer);
    const glm::vec2 current = rect->anchoredPosition();
    // With a still target, a gap of 100 shrinks to 75, then 56.25.
    rect->SetAnchoredPosition(current + (target - current) * 0.25f);
}

}  // namespace rl
