#pragma once
// The kill-streak window, on the mission object: a kill opens it for casNaZabitiVrade seconds of game
// time; a kill while it is open continues the streak (counted by the hit marker in kolikatyVrade).
#include "platform/core/Component.h"

namespace rl {

class EngineZabijeniVrade : public Component {
public:
    float casNaZabitiVrade = 3;             // s: length of the window
    float odpocetCasuZabitiPosledniho = 0;  // s left in the window
    bool zabijimVrade = false;              // the window is open
    int kolikatyVrade = 0;                  // the streak count; cleared when the window closes

    // Opens the window again for casNaZabitiVrade.
    void ZacniNovyOdpocet() { odpocetCasuZabitiPosledniho = casNaZabitiVrade; }
    // Runs the window down by the frame's game time.
    void OnUpdate() override;
};

}  // namespace rl
