/*
 * Advances the World by a constant time step without waiting on any clock; a negative frame count
 * runs until quit is requested, which is tested before each frame.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace rl {

void HeadlessBackend::StepFrame() {
    world_.inputHook = [] { Input::BeginFrame(); };
    world_.Step(kFrameSeconds);
}

std::int64_t HeadlessBackend::Run(std::int64_t frames, const std::function<void()>& beforeFrame) {
    std::int64_t n = 0;
    while ((frames < 0 || n < frames) && !world_.quitRequested()) {
        if (beforeFrame) beforeFrame();
        StepFrame();
        ++n;
    }
    return n;
}

}  // namespace rl
