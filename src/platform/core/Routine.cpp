/*
 * Passes control between nested coroutines and records what their task waits for. Awaiting a
 * routine makes it the task's leaf and starts it at once; when it ends, its parent becomes the
 * leaf again and resumes. A routine without a parent marks the task done instead.
 */
#include "platform/core/Routine.h"

#include "platform/core/World.h"

namespace rl {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.task) p.task->leaf = p.continuation;
        return p.continuation;
    }
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    if (child.task) child.task->leaf = handle_;
    return handle_;
}

namespace detail {
void SetWait(RoutineTask* task, std::coroutine_handle<> leaf, RoutineWait kind, double seconds) {
    if (!task) return;
    World* w = World::CurrentOrNull();
    task->leaf = leaf;
    task->wait = kind;
    task->waitFrame = w ? w->frameCount() : 0;
    if (w) {
        if (kind == RoutineWait::Seconds) task->resumeAt = w->time() + seconds;
        if (kind == RoutineWait::RealSeconds) task->resumeAt = w->unscaledTime() + seconds;
        // Outside the end-of-frame phase the wait is dated one frame back: in frame 10 it stores
        // 9, within the phase 10.
        if (kind == RoutineWait::EndOfFrame && !w->inEndOfFramePhase()) task->waitFrame -= 1;
    }
}
}  // namespace detail

}  // namespace rl
