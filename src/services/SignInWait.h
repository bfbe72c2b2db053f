#pragma once
// Waiting for the platform's game service to sign the player in, shared by the two platform helpers and
// the achievement store. The sign-in is an outside service: the wait runs on real time, also while the
// game is paused.
#include <functional>

#include "platform/core/Routine.h"

namespace rl {

inline constexpr float kCekaniNaPrihlaseni = 0.5f;  // real seconds between two looks at the sign-in
inline constexpr int kPocetPokusu = 40;             // looks before giving up

// Ends at once when `prihlasen`() holds, else once it holds at a look; `prihlasenVcas` tells which
// way it ended. After kPocetPokusu looks it gives up, logs "Nemohl jsem se dlouho prihlasit, prerusuji
// ..." and leaves `prihlasenVcas` false.
Routine CekejNaPrihlaseni(std::function<bool()> prihlasen, bool& prihlasenVcas);

}  // namespace rl
