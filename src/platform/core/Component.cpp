/*
 * Passes a component's requests for updates, activation, timers and routines on to the World of
 * its object. Each timer is shared between timers_ and the World, so cancelling works through a
 * flag on the timer itself.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/World.h"

namespace rl {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}

void Component::OnUpdate() {
    // Reached only for a class that has no OnUpdate of its own: it needs no more calls.
    if (object_) object_->world().SkipUpdates(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && created_ && !destroyed_ && object_->activeInHierarchy();
}

// The flag changes before the World is told, so the World finds the new state.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_) object_->world().ActivationChanged(*object_);
}

void Component::AddTimer(const TimerKey& key, std::function<void()> fn, float delay, float period) {
    if (destroyed_ || !object_) return;
    auto t = std::make_shared<Timer>();
    t->owner = this;
    t->key = key;
    t->fn = std::move(fn);
    World& w = object_->world();
    // A negative delay counts as 0, which makes the timer due at the current game time.
    t->due = w.time() + static_cast<double>(delay < 0 ? 0 : delay);
    t->period = period;
    timers_.push_back(t);
    w.AddTimer(std::move(t));
}

// A null key cancels all. Kept timers move forward in place and stay in order; the cancelled flag
// is what tells the World, which was handed its own pointer to the timer.
void Component::CancelTimers(const TimerKey* key) {
    auto keep = timers_.begin();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (!key || (*it)->key == *key) {
            (*it)->cancelled = true;
        } else {
            *keep++ = std::move(*it);
        }
    }
    timers_.erase(keep, timers_.end());
}

bool Component::HasTimer(const TimerKey* key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->cancelled && (!key || t->key == *key); });
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Without an object the routine is dropped and a default handle returned.
    if (!object_) return {};
    return object_->world().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    if (object_) object_->world().StopRoutine(*this, handle);
}
void Component::StopAllRoutines() {
    if (object_) object_->world().StopAllRoutines(*this);
}

}  // namespace rl
