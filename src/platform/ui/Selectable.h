#pragma once
// Base of the controls (buttons, sliders): the interactable flag and the tint of the target graphic
// (normal, pressed while a touch holds it, disabled while it cannot be used).
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace rl {

class Graphic;

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted; empty: the Graphic on this object
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // The control can be used: `interactable`, enabled, its object active, and every UiGroup above it
    // (up to one that ignores its parents) interactable.
    bool IsInteractable() const;
    // A touch holds this control.
    bool isPressed() const { return pressCount_ > 0; }

    // The target graphic, or the Graphic on this object.
    Graphic* graphic() const;
    // Sets the target graphic's tint from the state (the interface system calls it every layout, with
    // whether the UiGroups above allow interaction).
    void UpdateTint();
    void ApplyTint(bool groupsInteractable);

    // Called by the interface system in every layout, before the children are placed.
    virtual void OnLayout() {}

    bool WantsPress() const override { return true; }
    // The pressed tint comes and goes with the touch, before the next layout.
    void OnPointerDown(const PointerEvent&) override {
        ++pressCount_;
        UpdateTint();
    }
    void OnPointerUp(const PointerEvent&) override {
        if (pressCount_ > 0) --pressCount_;
        UpdateTint();
    }
    void OnDisable() override;

private:
    int pressCount_ = 0;
};

}  // namespace rl
