#pragma once
// The local ad client's full-screen stand-in for a video advert: a countdown over real time, then the
// end of the video. The close control is there from the start when `closableFromStart`, otherwise it
// appears when the countdown ends. Like every local service view, the back key closes it at any time.
#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/services/LocalServiceView.h"

namespace rl {

class Button;
class TextLabel;

class AdStandIn : public LocalServiceView {
public:
    std::string headline;            // the first lines of the body
    float duration = 15;             // real seconds until the video has run to its end
    bool closableFromStart = false;  // the close control shows from the start
    bool rewarded = false;           // the countdown speaks of a reward
    bool paused = false;             // the application is in the background: the countdown stands
    Ref<TextLabel> body;
    Ref<Button> close;
    std::function<void()> onFinished;  // once, when the countdown reaches its end

    float remaining() const { return remaining_; }
    bool finished() const { return finished_; }
    // Starts the countdown from `duration`; call once the fields are set.
    void Begin();

    void OnUpdate() override;

private:
    void Refresh();

    float remaining_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace rl
