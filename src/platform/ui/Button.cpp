/*
 * Runs the onClick listeners when the button is interactable, else does nothing.
 */
#include "platform/ui/Button.h"

namespace rl {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace rl
