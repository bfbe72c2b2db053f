/*
 * Turns the pass progress kept by UIEffect into an alpha through the curve; the base calls Apply
 * on running frames and a reset as a pass begins.
 */
#include "ui_effects/UIAlpha.h"

#include "foundation/Functions.h"

namespace rl {

void UIAlpha::OnStart() {
    PlayOnStart();
}

void UIAlpha::ResetToStart() {
    SetAlpha(_lerpCurve.Evaluate(0));
}
void UIAlpha::ResetToEnd() {
    SetAlpha(_lerpCurve.Evaluate(1));
}
void UIAlpha::PlayForward() {
    // A delay of 0 makes Play fall back to _delay, and keepAction false clears both stored
    // actions.
    Play(0, true, nullptr, nullptr, false);
}
void UIAlpha::PlayBackwards() {
    Play(0, false, nullptr, nullptr, false);
}

void UIAlpha::Apply() {
    // Backwards reads the curve mirrored: at _timer 0.25 it evaluates 0.75.
    SetAlpha(_lerpCurve.Evaluate(_forward ? _timer : 1 - _timer));
}

void UIAlpha::SetAlpha(float alpha) {
    if (_canvasGroup) _canvasGroup->alpha = alpha;
    if (_image) Functions::SetColorAlpha(*_image, alpha);
    if (_text) Functions::SetColorAlpha(*_text, alpha);
    if (_meshRenderer) {
        Material& material = _meshRenderer->material();
        glm::vec4 color = material.GetColor(_meshRendererColorPropertyName);
        color.w = alpha;
        material.SetColor(_meshRendererColorPropertyName, color);
    }
}

}  // namespace rl
