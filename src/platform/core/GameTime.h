#pragma once
// Frame time of the running World. All values in seconds.
#include <cstdint>

namespace rl {

class GameTime {
public:
    static float DeltaTime();          // scaled frame time; 0 while the scale is 0
    static float UnscaledDeltaTime();  // real frame time (headless: 1/60)
    static double Time();              // game time since start, stands still at scale 0
    static double UnscaledTime();      // real time since start
    static std::int64_t FrameCount();  // frames begun since start, the current one included
    static float Scale();              // game-time scale; default 1
    static void SetScale(float scale);  // clamped to >= 0
    static constexpr float kFixedStep = 0.02f;  // physics step
};

}  // namespace rl
