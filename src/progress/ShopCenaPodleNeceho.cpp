/*
 * Recomputes a shop item's price from a count in the encrypted store and writes it onto the item
 * beside it. The result depends on the stored count and not on the previous price, so repeating
 * the call without a new purchase or mission changes nothing.
 */
#include "progress/ShopCenaPodleNeceho.h"

#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/ShopObecny.h"

namespace rl {

void ShopCenaPodleNeceho::OnCreate() {
    AktualizujCenu();
}

void ShopCenaPodleNeceho::AktualizujCenu() {
    shopObecny = GetComponent<ShopObecny>();
    if (!shopObecny) return;
    const int pocet = podleCehoZvedat == PodleCehoZvedat::PocetDohrani
                          ? EncryptedPrefs::GetInt(Keys::PocetSplnenychMisi)
                          : EncryptedPrefs::GetInt(Keys::PocetKoupeni(gameObject().name));
    const float surova = ShopObecny::Zaokrouhli(shopObecny->cenaNasobic * static_cast<float>(pocet));
    // Truncated toward zero within the int range, then limited as the bounds say (the lower bound wins
    // when the bounds cross).
    int cena = 0;
    // Converting a float outside the int range is undefined, so both ends are tested first;
    // 2147483648 is exact as a float, the largest int is not. NaN leaves 0, which the default
    // bounds raise to 1.
    if (surova >= 2147483648.0f)
        cena = std::numeric_limits<int>::max();
    else if (surova <= -2147483648.0f)
        cena = std::numeric_limits<int>::min();
    else if (!std::isnan(surova))
        cena = static_cast<int>(surova);
    if (cena > maxCena) cena = maxCena;
    if (cena < minCena) cena = minCena;
    if (nastavNormal) shopObecny->cenaNormalni = cena;
    if (nastavGold) shopObecny->cenaGold = cena;
}

}  // namespace rl
