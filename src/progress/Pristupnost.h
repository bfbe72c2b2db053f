#pragma once
// The options panel's settings for either hand and every eye, beside the music, the quality and the
// sensitivity: the hand the HUD is laid out for, how the breath control works, the thermal palette and
// the text size. Each is an int of the plain store under a key of its own (Keys.h), absent reading as
// the first choice; a toggle writes it and the game follows at once: the level's HUD mirrors
// (ZrcadleniHud), the breath control (Nadech) and the thermal view (Termovize) read theirs when used,
// and every label's text grows by kVelkyText where it still fits (TextLabel::SetTextScale, set by
// UplatniVelikostTextu when the game starts and at every change).
//
// The component sits on the options panel and keeps the value shown on each toggle's caption.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/TextLabel.h"

namespace rl {

class Pristupnost : public Component {
public:
    static constexpr float kVelkyText = 1.25f;  // the large text, times the normal size

    Ref<TextLabel> textLevaRuka;  // "RIGHT" or "LEFT"
    Ref<TextLabel> textDech;      // "TAP" or "HOLD"
    Ref<TextLabel> textPaleta;    // "HEAT" or "COLOUR-BLIND"
    Ref<TextLabel> textVelikost;  // "NORMAL" or "LARGE"

    void OnStart() override;

    // The toggles: the click sound, the other choice stored, the captions refreshed.
    void PrepniLevaRuku();
    void PrepniDech();
    void PrepniPaletu();
    void PrepniVelikostTextu();
    // Writes the stored choices into the captions.
    void Nastav();

    // The stored choices.
    static bool LevaRuka();          // the HUD is laid out for the left hand
    static bool DechDrzenim();       // the breath is held while the control is held (else a tap toggles)
    static bool BarvoslepaPaleta();  // the thermal view uses the colour-blind-safe palette
    static bool VelkyText();         // the interface's texts are large
    // Gives every label the stored text size.
    static void UplatniVelikostTextu();
};

}  // namespace rl
