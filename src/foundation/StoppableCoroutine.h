#pragma once
// A routine run by a component that can be stopped from outside, waited for by another routine, and
// asked whether it has finished.
//
//   StoppableCoroutine flight = Functions::StartCoroutineEx(*this, Let());
//   flight.OnStopCallback = [this] { ... };
//   ...
//   co_await flight.WaitFor();   // inside another routine
//   flight.Stop();
//
// The wrapped routine keeps its own timing (its waits are the wrapper's waits). It counts as terminated
// once it has finished, was stopped by Stop, or was stopped with its component (deactivation,
// destruction, StopAllRoutines). Moving the handle keeps the routine; dropping it does not stop it.
// Main thread only.
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace rl {

class StoppableCoroutine {
public:
    // No routine: terminated, Stop does nothing but the callback.
    StoppableCoroutine() = default;
    // Starts the wrapper routine on `runner` (kept as `mb`) at once (the routine's first step runs here).
    StoppableCoroutine(Component& runner, Routine aCoroutine);

    StoppableCoroutine(StoppableCoroutine&&) noexcept = default;
    StoppableCoroutine& operator=(StoppableCoroutine&&) noexcept = default;
    StoppableCoroutine(const StoppableCoroutine&) = delete;
    StoppableCoroutine& operator=(const StoppableCoroutine&) = delete;

    RoutineHandle nested;  // the wrapper routine on `mb`; empty once it ended in its first step
    Ref<Component> mb;     // the component that runs it
    std::function<void()> OnStopCallback;  // called once, by the first Stop

    // The wrapped routine has finished or was stopped.
    bool terminated() const { return !terminated_ || *terminated_; }

    // A routine that checks `terminated` once per frame, starting at once, and ends when it is set.
    // co_await it from another routine.
    Routine WaitFor() const;

    // Marks the routine terminated, stops it, then calls OnStopCallback if set and clears it (a second
    // Stop calls nothing).
    void Stop();

private:
    std::shared_ptr<bool> terminated_;  // shared with the wrapper routine, which sets it when it ends
};

}  // namespace rl
