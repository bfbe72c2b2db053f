#pragma once
// The automation's aim-at command: turns the player's view so that the shot lands on one hit zone
// ("head", "body", "arm" or "leg") of the running mission's enemy with this creation index, within the
// look limits. The shot is bent as the aim bends it (Mireni::Ohyb, Mireni::OhnutySmer) and turned by
// this frame's sway (Shake::Kyv). Returns false with a one-line `error` when there is no mission, no such
// enemy or zone, or the zone is out of the view's reach.
#include <string>
#include <string_view>

namespace rl {

bool AimAtEnemyZone(int enemyIndex, std::string_view zone, std::string& error);

}  // namespace rl
