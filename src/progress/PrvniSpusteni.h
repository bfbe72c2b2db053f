#pragma once
// First launch: writes the starting values of a new installation into both stores, once (guarded by the
// plain "prvniSpusteni"). Sits on the menu's controller object; the designers' one-mission start runs
// it the same way before the level opens.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rl {

class ShopObecny;
class ZbranParametry;

class PrvniSpusteni : public Component {
public:
    Ref<ShopObecny> zivoty1;  // the sniper-health item: its maxHodnota is the starting health
    Ref<ShopObecny> zivoty2;  // the spotter-health item: its maxHodnota is the starting health
    Ref<ShopObecny> breath;   // the breath item: its minHodnota is the starting breath hold
    Ref<ShopObecny> thermal;  // the thermal item: its maxHodnota is the starting recharge time
    std::vector<Ref<ZbranParametry>> zbranParametry;  // every weapon, in index order

    // Writes the starting values unless they have been written before. All writes go in one
    // transaction, the guard last, so an interrupted first launch is run again in full next time.
    void Proved();
};

}  // namespace rl
