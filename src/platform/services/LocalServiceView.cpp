/*
 * Closes a view once and takes the back key only while the component is enabled.
 */
#include "platform/services/LocalServiceView.h"

#include "platform/core/World.h"
#include "platform/services/ServicePump.h"

namespace rl {

void LocalServiceView::Close() {
    if (closed_) return;
    closed_ = true;
    Destroy(&gameObject());
    if (onClosed) {
        // Runs from a local copy, so the callback may change `onClosed` itself.
        auto fn = std::move(onClosed);
        onClosed = nullptr;
        fn();
    }
}

void LocalServiceView::OnEnable() {
    ServicePump::AddBackHandler(this, [this] { Close(); });
}

void LocalServiceView::OnDisable() {
    ServicePump::RemoveBackHandler(this);
}

}  // namespace rl
