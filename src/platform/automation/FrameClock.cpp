/*
 * Makes Clock follow the World's frames by setting its shift. Start and SetNow fix base_, and
 * Apply recomputes the shift from it each frame; Stop restores the earlier shift.
 */
#include "platform/automation/FrameClock.h"

#include <cmath>

#include "platform/core/Clock.h"

namespace rl {

FrameClock::~FrameClock() {
    Stop();
}

void FrameClock::Start(double unixSeconds) {
    // Starting again while running must not save the clock's own shift, or Stop would restore
    // that.
    if (!running_) previousShift_ = Clock::Shift();
    running_ = true;
    SetNow(unixSeconds);
}

std::int64_t FrameClock::StartFromSystem() {
    const double system = Clock::UnixNowPrecise() - Clock::Shift();
    const auto whole = static_cast<std::int64_t>(std::floor(system));
    Start(static_cast<double>(whole));
    return whole;
}

void FrameClock::SetNow(double unixSeconds) {
    // With unscaled time 12.5, setting 1000 gives base_ 987.5, so at time 13 the clock reads
    // 1000.5.
    base_ = unixSeconds - world_.unscaledTime();
    Apply();
}

void FrameClock::Shift(double seconds) {
    base_ += seconds;
    Apply();
}

void FrameClock::Stop() {
    if (!running_) return;
    running_ = false;
    Clock::SetShift(previousShift_);
}

void FrameClock::Apply() {
    if (!running_) return;
    const double system = Clock::UnixNowPrecise() - Clock::Shift();
    Clock::SetShift(base_ + world_.unscaledTime() - system);
}

}  // namespace rl
