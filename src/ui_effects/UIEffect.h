#pragma once
// Base of the timed interface effects (UIAlpha, UIColor, UIScale, UITransform): a pass runs once
// forwards (start state to end state) or backwards over `_duration` seconds of game time, after a
// delay, with optional actions when it starts and when it ends.
//
// States: idle (`_isPlaying` false) -> delaying (after Play, while `_delayTimer` > 0) -> running -> idle
// at the end of the pass. Stop returns to idle at once, without the end action; a new Play restarts
// from the beginning of its direction, also in the middle of a pass. Effects stand still while the
// game is paused.
#include <functional>

#include "platform/core/Component.h"

namespace rl {

class UIEffect : public Component {
public:
    using EffectAction = std::function<void()>;

    float _duration = 0;          // s for one pass from start to end
    float _delay = 0;             // s of default delay before a pass begins
    bool _playOnStart = false;    // play forwards on the first frame (where the effect has a first frame)
    bool _resetOnStart = true;    // a new pass first snaps the element to the pass's starting state
    bool _forward = true;         // direction of the current pass
    bool _isPlaying = false;      // a pass is running (or delaying)
    float _timer = 0;             // progress of the pass: 0 at its start, 1 (or slightly more) at its end
    float _delayTimer = 0;        // s of delay still to wait
    EffectAction _onStartAction;  // called when a pass is started
    EffectAction _onEndAction;    // called when a pass ends

    // Starts a pass: activates the element's object; waits `delay` s, or `_delay` when `delay` is 0.
    // The given actions replace the stored ones; with `keepAction`, a stored action stays where none
    // is given. The start action (if any) runs at once, then the element is snapped to the pass's
    // starting state when `_resetOnStart`.
    virtual void Play(float delay, bool forward, EffectAction onStartAction, EffectAction onEndAction,
                      bool keepAction);
    // Ends the pass where it is, without the end action.
    virtual void Stop();
    // Place the element in its start or end state. Nothing in the base.
    virtual void ResetToStart() {}
    virtual void ResetToEnd() {}
    // Play(0, true / false, none, none, false) in the effects; nothing in the base.
    virtual void PlayForward() {}
    virtual void PlayBackwards() {}

    bool IsOnEnd() const { return _timer >= 1; }
    bool IsOnStart() const { return _timer == 0; }
    // Play(0, true, none, none, false).
    void TestPlay();

    // Advances the pass by the frame's game time.
    void OnUpdate() override;

protected:
    // Writes the effect's value for `_timer` and `_forward`.
    virtual void Apply() {}
    // Whether the pass stops here, after the timer moved and before the value is written.
    virtual bool HoldsBeforeApplying() const { return false; }
    // Whether a pass that reached its end starts again the other way instead of ending.
    virtual bool PingPongs() const { return false; }
    // Play(0, true, none, none, false) when `_playOnStart`; the effects with a first-frame step call it.
    void PlayOnStart();
};

}  // namespace rl
