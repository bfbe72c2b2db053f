#pragma once
// A progress image: empties or fills its fill amount (0..1) over a set time while its owner asks.
// Emptying wins when both are asked.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace rl {

class GUIFillAmount : public Component {
public:
    bool vyprazdnuj = false;     // emptying in progress; cleared when the fill reaches 0
    float casVyprazdnovani = 1;  // s to empty from full
    bool vyplnuj = false;        // filling in progress; cleared when the fill reaches 1
    float casVyplnovani = 1;     // s to fill from empty
    Ref<Image> image;            // the image whose fill amount moves

    // Game time: stands still while the game is paused.
    void OnUpdate() override;

    // Sets the fill amount at once (kept within 0..1).
    void SetFill(float fill);
};

}  // namespace rl
