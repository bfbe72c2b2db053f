#pragma once
// The menu's shop: the upgrade panel (upgradePanel: the twelve upgrade-shop items named as in
// data/shop.json, in two columns at the left and the weapon's five statistics at the right, each with
// its purchase panel PanelKupovani; the weapon display ShopZbran between them with ZmenZbranOffset[0]
// (previous), ZmenZbranOffset[1] (next), neniKoupenaIkonka and chooseMissionButton; Zbrane, to the
// weapons panel; Zpet) and the weapons panel (zbranePanel: KartaZbrane0 ... with KupZbran and its buy
// control koupeni/Kup) with its bottom bar (shopSpodniLista: Zpet, back to the upgrade panel).
#include <vector>

#include "platform/core/SceneObject.h"

namespace rl {

class Menu;
class PrvniSpusteni;
class ShopZbran;
class ZbranParametry;
class Zivoty;
struct ShopData;

struct UpgradePanel {
    SceneObject* panel = nullptr;
    ShopZbran* shopZbran = nullptr;  // the weapon display
};

// The items also go to the team's health (Zivoty::shopObecny) and the first launch (PrvniSpusteni).
UpgradePanel BuildUpgradePanel(SceneObject& canvas, Menu& menu, const ShopData& shop,
                               const std::vector<ZbranParametry*>& zbrane, Zivoty& zivoty,
                               PrvniSpusteni& prvni);
// The weapons panel; returns it. Its bottom bar is Menu::shopSpodniLista.
SceneObject* BuildWeaponsPanel(SceneObject& canvas, Menu& menu, const std::vector<ZbranParametry*>& zbrane,
                               ShopZbran& shopZbran);

}  // namespace rl
