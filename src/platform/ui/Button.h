#pragma once
// A button: a touch that begins on it and ends over it clicks it, when it is interactable then.
#include "platform/ui/Action.h"
#include "platform/ui/Selectable.h"

namespace rl {

class Button : public Selectable {
public:
    Action<> onClick;

    // Clicks as a touch would (scripts, tests): runs onClick if the button is interactable and its
    // object active. Returns whether it clicked.
    bool Click();
    bool Press() { return Click(); }

    void OnPointerClick(const PointerEvent&) override { Click(); }
};

}  // namespace rl
