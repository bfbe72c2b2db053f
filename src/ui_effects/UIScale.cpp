/*
 * Gives UIEffect a straight blend of two scales, written to whichever targets are set.
 */
#include "ui_effects/UIScale.h"

#include <algorithm>

namespace rl {

void UIScale::OnStart() {
    PlayOnStart();
}

void UIScale::ResetToStart() {
    SetScale(_from);
}
void UIScale::ResetToEnd() {
    SetScale(_to);
}
void UIScale::PlayForward() {
    Play(0, true, nullptr, nullptr, false);
}
void UIScale::PlayBackwards() {
    Play(0, false, nullptr, nullptr, false);
}

void UIScale::Apply() {
    // The last frame can carry _timer past 1, say to 1.04; the cap keeps the scale from
    // overshooting its end.
    const float t = std::min(_timer, 1.0f);
    SetScale(_forward ? _from + (_to - _from) * t : _to + (_from - _to) * t);
}

void UIScale::SetScale(const glm::vec3& scale) {
    if (_rectTransform) _rectTransform->transform().SetLocalScale(scale);
    if (_transform) _transform->transform().SetLocalScale(scale);
}

}  // namespace rl
