#pragma once
// The menu's first screen: the balances along the top (horniLista: textMenaNormalni, textMenaGold with
// their icons) and the main panel (hlavniPanel): the title, Fight, Options, freeGold (textFreeGold),
// RewardVideo, the team's health and the time until full, and the service view buttons (SCORES,
// ACHIEVEMENTS). Wired to the menu and to the team's health; the buttons the tutorial hides are handed
// to Menu::skryjKdyzJeTutorial.
#include "platform/core/SceneObject.h"

namespace rl {

class Menu;
class Zivoty;

SceneObject* BuildMenuBalances(SceneObject& canvas, Menu& menu);
SceneObject* BuildMenuMainPanel(SceneObject& canvas, Menu& menu, Zivoty& zivoty);

}  // namespace rl
