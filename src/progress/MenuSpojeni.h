#pragma once
// What the shop asks of the menu scene's controller (Menu, on the main camera's object): the refresh of
// the balances it shows, and its panels.
//
// The menu sets `nastavMenuGUI` to its NastavMenuGUI when it is created and clears it when it is
// destroyed; until then a refresh does nothing. The panels are found by their object names, which are
// the menu's field names ("upgradePanel", "zbranePanel", "shopSpodniLista").
#include <functional>
#include <string_view>

namespace rl {

class SceneObject;

namespace MenuSpojeni {

inline constexpr std::string_view UpgradePanel = "upgradePanel";        // parent of the purchase panels
inline constexpr std::string_view ZbranePanel = "zbranePanel";          // the weapon cards
inline constexpr std::string_view ShopSpodniLista = "shopSpodniLista";  // hidden while upgrading

// Menu::NastavMenuGUI: balances, free gold, music switch, quality label. Empty: no menu yet.
inline std::function<void()> nastavMenuGUI;

// Refreshes the menu's balances when a menu is there.
void NastavMenuGUI();
// The menu's panel of that name, active or not; nullptr when the scene has none.
SceneObject* Panel(std::string_view jmeno);

}  // namespace MenuSpojeni
}  // namespace rl
