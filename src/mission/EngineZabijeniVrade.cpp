/*
 * Derives zabijimVrade from the countdown once a frame, so a restarted countdown reaches the flag
 * at the next update.
 */
#include "mission/EngineZabijeniVrade.h"

#include "platform/core/GameTime.h"

namespace rl {

void EngineZabijeniVrade::OnUpdate() {
    odpocetCasuZabitiPosledniho -= GameTime::DeltaTime();
    if (odpocetCasuZabitiPosledniho <= 0) {
        kolikatyVrade = 0;
        zabijimVrade = false;
    } else {
        zabijimVrade = true;
    }
}

}  // namespace rl
