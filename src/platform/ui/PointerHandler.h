#pragma once
// What an interface component does with touches, called by the UiSystem. A touch that begins on a
// graphic that takes touches goes to the nearest component at or above that graphic that wants
// presses; a drag (once the touch has moved past the drag threshold, or at once for handlers that
// drag without one) goes to the nearest that wants drags. When the drag goes elsewhere than the press,
// the press is released without a click.
#include <glm/glm.hpp>

namespace rl {

struct PointerEvent {
    int touchId = 0;
    glm::vec2 position{0};       // screen pixels
    glm::vec2 delta{0};          // screen pixels since the last event of this touch
    glm::vec2 pressPosition{0};  // where the touch began
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool WantsPress() const { return false; }
    virtual bool WantsDrag() const { return false; }
    virtual bool DragsWithoutThreshold() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace rl
