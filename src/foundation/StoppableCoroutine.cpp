#include "foundation/StoppableCoroutine.h"

#include <utility>

namespace rl {
namespace {

// Sets the flag when the wrapper routine's frame goes, whether the payload finished or the routine was
// stopped.
struct MarkTerminatedOnExit {
    std::shared_ptr<bool> flag;
    explicit MarkTerminatedOnExit(std::shared_ptr<bool> f) : flag(std::move(f)) {}
    MarkTerminatedOnExit(const MarkTerminatedOnExit&) = delete;
    MarkTerminatedOnExit& operator=(const MarkTerminatedOnExit&) = delete;
    ~MarkTerminatedOnExit() { *flag = true; }
};

Routine Wrapper(Routine payload, std::shared_ptr<bool> terminated) {
    const MarkTerminatedOnExit mark{std::move(terminated)};
    co_await payload;
}

Routine WaitUntilTerminated(std::shared_ptr<const bool> terminated) {
    while (terminated && !*terminated) co_await NextFrame{};
}

}  // namespace

StoppableCoroutine::StoppableCoroutine(Component& runner, Routine aCoroutine)
    : terminated_(std::make_shared<bool>(false)) {
    nested = runner.StartRoutine(Wrapper(std::move(aCoroutine), terminated_));
    // A routine that could not start (its component is gone) never runs: it is over.
    if (!nested) *terminated_ = true;
    mb = Ref<Component>(runner);
}

Routine StoppableCoroutine::WaitFor() const {
    return WaitUntilTerminated(terminated_);
}

void StoppableCoroutine::Stop() {
    if (terminated_) *terminated_ = true;
    if (Component* owner = mb.Get(); owner && nested) owner->StopRoutine(nested);
    if (OnStopCallback) {
        const std::function<void()> callback = std::move(OnStopCallback);
        OnStopCallback = nullptr;
        callback();
    }
}

}  // namespace rl
