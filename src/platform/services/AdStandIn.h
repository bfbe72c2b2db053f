#pragma once
// The local ad client's full-screen stand-in for a video advert: a countdown over real time, then the
// end of the video. The close control is there from the start when `closableFromStart`, otherwise it
// appears when the countdown ends. The back key (given by the ServicePump at the input step) closes at
// any time.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rl {

class Button;
class TextLabel;

class AdStandIn : public Component {
public:
    std::string headline;            // the first lines of the body
    float duration = 15;             // real seconds until the video has run to its end
    bool closableFromStart = false;  // the close control shows from the start
    bool rewarded = false;           // the countdown speaks of a reward
    bool paused = false;             // the application is in the background: the countdown stands
    Ref<TextLabel> body;
    Ref<Button> close;
    std::function<void()> onFinished;  // once, when the countdown reaches its end
    std::function<void()> onClosed;    // once, when the stand-in closes

    float remaining() const { return remaining_; }
    bool finished() const { return finished_; }
    bool closed() const { return closed_; }
    // Starts the countdown from `duration`; call once the fields are set.
    void Begin();
    // Removes the stand-in at the end of this frame; a second call does nothing.
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Refresh();

    float remaining_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool closed_ = false;
};

}  // namespace rl
