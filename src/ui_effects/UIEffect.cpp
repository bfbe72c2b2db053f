#include "ui_effects/UIEffect.h"

#include <utility>

#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"

namespace rl {

void UIEffect::Play(float delay, bool forward, EffectAction onStartAction, EffectAction onEndAction,
                    bool keepAction) {
    gameObject().SetActive(true);
    _forward = forward;
    _isPlaying = true;
    _timer = 0;
    _delayTimer = delay != 0 ? delay : _delay;
    if (onStartAction)
        _onStartAction = std::move(onStartAction);
    else if (!keepAction)
        _onStartAction = nullptr;
    if (onEndAction || !keepAction) _onEndAction = std::move(onEndAction);
    if (_onStartAction) _onStartAction();
    if (_resetOnStart) {
        if (_forward)
            ResetToStart();
        else
            ResetToEnd();
        _timer = 0;  // a reset to the end state does not make the new pass over before it begins
    }
}

void UIEffect::Stop() {
    _isPlaying = false;
}

void UIEffect::TestPlay() {
    Play(0, true, nullptr, nullptr, false);
}

void UIEffect::PlayOnStart() {
    if (_playOnStart) Play(0, true, nullptr, nullptr, false);
}

void UIEffect::OnUpdate() {
    if (!_isPlaying) return;
    const float dt = GameTime::DeltaTime();
    _delayTimer -= dt;
    if (_delayTimer > 0) return;
    // A zero duration finishes the pass in its first moving frame.
    _timer += _duration != 0 ? dt / _duration : (dt > 0 ? 1.0f : 0.0f);
    if (HoldsBeforeApplying()) return;
    Apply();
    if (_timer < 1) return;
    if (PingPongs()) {
        _timer = 0;
        _forward = !_forward;
        return;
    }
    _isPlaying = false;
    if (_onEndAction) {
        const EffectAction endAction = _onEndAction;  // the action may start a new pass
        endAction();
    }
}

}  // namespace rl
