#pragma once
// A button that also tells when a touch takes hold of it and when the last touch lets go, for controls
// that act while held. The click works as any button's (a touch that ends over it), so scripts and
// taps see an ordinary button.
#include "platform/ui/Action.h"
#include "platform/ui/Button.h"

namespace rl {

class TlacitkoDrzeni : public Button {
public:
    Action<> onStisk;    // the first touch came down on it while it could be used
    Action<> onPusteni;  // the last touch of a reported press went up (or slid off it)

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    bool drzeno_ = false;  // a press was reported and not yet its release
};

}  // namespace rl
