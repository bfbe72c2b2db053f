#pragma once
// The component on the root of a local service's full-screen view (the game service's views, and the
// advert stand-in, which builds on it): the back key (given by the ServicePump at the input step) or the
// close button removes the view.
#include <functional>

#include "platform/core/Component.h"

namespace rl {

class LocalServiceView : public Component {
public:
    std::function<void()> onClosed;  // called once, when the view closes

    // Removes the view at the end of this frame. Closing twice does nothing more.
    void Close();
    bool closed() const { return closed_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool closed_ = false;
};

}  // namespace rl
