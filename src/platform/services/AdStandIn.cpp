/*
 * Runs a video's countdown and mirrors it on screen. Begin resets the state, then OnUpdate
 * subtracts unscaled frame time and calls onFinished at zero. Both end in Refresh, which rewrites
 * the text and the close control.
 */
#include "platform/services/AdStandIn.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameTime.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace rl {

void AdStandIn::Begin() {
    // A duration of zero or less ends the video on the first update.
    remaining_ = duration > 0 ? duration : 0;
    started_ = false;
    finished_ = false;
    Refresh();
}

void AdStandIn::OnUpdate() {
    if (closed()) return;
    // The first frame only shows the stand-in; the countdown runs from the next.
    if (started_ && !paused && !finished_)
        remaining_ = std::max(0.0f, remaining_ - GameTime::UnscaledDeltaTime());
    started_ = true;
    if (!finished_ && remaining_ <= 0) {
        finished_ = true;
        if (onFinished) {
            // Moved out and cleared before the call, so it cannot run a second time.
            auto fn = std::move(onFinished);
            onFinished = nullptr;
            fn();
        }
    }
    Refresh();
}

void AdStandIn::Refresh() {
    if (close) close->gameObject().SetActive(closableFromStart || finished_);
    if (!body) return;
    // Rounded up: 0.2 s left still reads 1.
    const int seconds = static_cast<int>(std::ceil(remaining_));
    std::string status;
    if (finished_) {
        status = rewarded ? "Reward earned. Close the video to collect it." : "The video has ended.";
    } else {
        status =
            rewarded ? fmt::format("Reward in {} s", seconds) : fmt::format("Video ends in {} s", seconds);
    }
    body->text = headline + "\n\n" + status;
}

}  // namespace rl
