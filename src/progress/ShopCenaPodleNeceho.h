#pragma once
// The optional price companion of an upgrade-shop item, on the item's object: replaces the item's
// dog-tag price, its gold price or both by a price that grows with how often the item was bought
// ("pocetKoupeni_" + the object's name) or with how many missions were completed ("pocetSplnenychMisi"):
// clamp(truncate(Zaokrouhli(item's cenaNasobic * count)), minCena, maxCena). With the defaults (factor 2,
// bounds 1 and 10): 1 when never bought, then 2, 4, 6, 8, and 10 from the fifth purchase on.
#include <cstdint>

#include "foundation/EnumInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rl {

class ShopObecny;

class ShopCenaPodleNeceho : public Component {
public:
    enum class PodleCehoZvedat : std::int32_t {
        PocetKoupeni = 0,  // by how often this item was bought
        PocetDohrani = 1,  // by how many missions were completed
    };

    PodleCehoZvedat podleCehoZvedat = PodleCehoZvedat::PocetKoupeni;
    bool nastavNormal = false;  // replace the item's dog-tag price
    bool nastavGold = false;    // replace the item's gold price
    int minCena = 1;
    int maxCena = 10;
    Ref<ShopObecny> shopObecny;  // runtime: the item on the same object

    // AktualizujCenu.
    void OnCreate() override;
    // Sets the item's prices from the count; nothing without an item on the object. The purchase panel
    // calls it after every purchase of the item.
    void AktualizujCenu();
};

template <>
struct EnumInfo<ShopCenaPodleNeceho::PodleCehoZvedat> {
    using E = ShopCenaPodleNeceho::PodleCehoZvedat;
    static constexpr std::array<EnumEntry<E>, 2> entries = {{
        {E::PocetKoupeni, "PocetKoupeni"},
        {E::PocetDohrani, "PocetDohrani"},
    }};
};

}  // namespace rl
