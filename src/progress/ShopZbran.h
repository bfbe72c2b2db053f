#pragma once
// The weapon display of the menu's upgrade panel: switches the five weapon-stat items to the weapon
// shown, shows its name and icon and whether it is owned, and remembers the last owned weapon shown in
// "nastavenaZbran": the weapon in use. Showing an owned weapon also makes each stat item write that
// weapon's values to the current-weapon keys the level reads. The arrows stop at the first and the last
// weapon.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace rl {

class ShopObecny;
class ZbranParametry;

class ShopZbran : public Component {
public:
    std::vector<Ref<ShopObecny>> shopPolozkaZbran;    // the five weapon-stat items
    std::vector<Ref<ZbranParametry>> zbranParametry;  // every weapon, in index order
    Ref<TextLabel> textNazevZbrane;                   // name of the weapon shown
    Ref<Image> ikonka;                                // icon of the weapon shown
    int zbranIndex = 0;                               // runtime: index of the weapon shown
    Ref<SceneObject> neniKoupenaIkonka;               // shown while the weapon shown is not owned
    Ref<SceneObject> chooseMissionButton;             // on to mission selection; only for an owned weapon

    // Shows the weapon in use ("nastavenaZbran", limited to the list).
    void OnStart() override;

    // Shows weapon `index`, or moves by `index` from the weapon shown when `offset`; limited to the list.
    void ZmenZbran(int index, bool offset);
    // The previous and next arrows (-1, +1).
    void ZmenZbranOffset(int index) { ZmenZbran(index, true); }
    void ZmenZbranNastav(int index) { ZmenZbran(index, false); }
};

}  // namespace rl
