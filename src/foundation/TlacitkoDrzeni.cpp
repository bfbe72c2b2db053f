/*
 * Compares the base button's pressed state before and after each event, so overlapping touches
 * give one onStisk and one onPusteni.
 */
#include "foundation/TlacitkoDrzeni.h"

namespace rl {

void TlacitkoDrzeni::OnPointerDown(const PointerEvent& e) {
    const bool prvni = !isPressed();
    Button::OnPointerDown(e);
    if (!prvni || drzeno_ || !IsInteractable()) return;
    drzeno_ = true;
    onStisk.Invoke();
}

void TlacitkoDrzeni::OnPointerUp(const PointerEvent& e) {
    Button::OnPointerUp(e);
    if (isPressed() || !drzeno_) return;
    drzeno_ = false;
    onPusteni.Invoke();
}

}  // namespace rl
