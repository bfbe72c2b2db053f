#pragma once
// While a script runs or a game is recorded, the wall clock follows the frames instead of the
// system: now = a start instant + the unscaled time of the frames stepped since + every shift. A run
// then sees the same clock at the same frame however fast it goes, so scripts and replays are
// deterministic. It works through Clock's shift, set again at the start of each frame (input step).
//
// Make it before any other system of the World (before the first Canvas), so that everything the
// frame does sees the frame's clock.
#include <cstdint>

#include "platform/core/World.h"

namespace rl {

class FrameClock : public WorldSystem {
public:
    explicit FrameClock(World& world) : world_(world) {}
    ~FrameClock() override;

    // Starts following the frames with the clock reading `unixSeconds` now.
    void Start(double unixSeconds);
    // Starts from the system clock, cut to whole seconds. Returns that instant.
    std::int64_t StartFromSystem();
    bool running() const { return running_; }
    // Sets the clock to `unixSeconds` now (clock at), or moves it by `seconds` (clock +S / -S).
    void SetNow(double unixSeconds);
    void Shift(double seconds);
    // Gives the clock back to the system (with the shift it had before Start).
    void Stop();

    void OnInput() override { Apply(); }
    // Sets Clock's shift for the current frame.
    void Apply();

private:
    World& world_;
    bool running_ = false;
    double base_ = 0;  // Unix seconds at unscaled world time 0
    double previousShift_ = 0;
};

}  // namespace rl
