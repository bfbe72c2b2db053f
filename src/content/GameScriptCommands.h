#pragma once
// The game's own commands of the automation scripts, which the app hands the script runner beside the
// engine's (the README's "Automation scripts" lists them all):
//   aim-at enemy N head|body|arm|leg   turns the view until the cross-hair lies on that hit zone of
//                                      enemy N of the running mission (0: the first created)
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/ScriptCommands.h"

namespace rl {

// Turns the view onto a zone of enemy `enemyIndex`; false with a one-line `error` when it cannot
// (AimHook.h).
using AimAtZone = std::function<bool(int enemyIndex, std::string_view zone, std::string& error)>;

// aim-at, turning the view with `aim`. After an aim that worked one frame runs, so the camera has turned
// when the next command runs; an aim that did not fails with code 1.
ScriptCommand AimAtCommand(AimAtZone aim);

// Every command of the game's, aim-at on the running mission's enemies (AimAtEnemyZone).
std::vector<ScriptCommand> GameScriptCommands();

}  // namespace rl
