#pragma once
// No window, no GPU, no sound device: steps the World at a fixed 1/60 s (tests and automation).
#include <cstdint>
#include <functional>

namespace rl {

class World;

class HeadlessBackend {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    explicit HeadlessBackend(World& world) : world_(world) {}
    // Steps one frame: input, then the World's eight steps.
    void StepFrame();
    // Steps until `frames` have run or the game asks to quit; `beforeFrame` (if set) runs first each frame.
    // Returns the frames stepped.
    std::int64_t Run(std::int64_t frames, const std::function<void()>& beforeFrame = {});

private:
    World& world_;
};

}  // namespace rl
