/*
 * Puts the new text in the label before firing the trigger, so the animation starts on it.
 */
#include "foundation/GUIDialog.h"

namespace rl {

void GUIDialog::ZobrazDialog(std::string_view text) {
    if (_myAudio) _myAudio->Play();
    if (dialogText) dialogText->text = std::string(text);
    if (animator) animator->SetTrigger("Zobraz");
}

}  // namespace rl
