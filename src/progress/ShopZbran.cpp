#include "progress/ShopZbran.h"

#include <algorithm>

#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/ShopObecny.h"
#include "progress/ShopSpolecne.h"
#include "weapon/ZbranParametry.h"

namespace rl {
namespace {

int Omez(int i, std::size_t pocet) {
    return std::clamp(i, 0, std::max(0, static_cast<int>(pocet) - 1));
}

}  // namespace

void ShopZbran::OnStart() {
    ZmenZbran(EncryptedPrefs::GetInt(Keys::NastavenaZbran), false);
}

void ShopZbran::ZmenZbran(int index, bool offset) {
    // The weapon in use and its five current stats land together.
    const PreferenceStore::Batch batch;
    // The weapon to show; the stat items all show the same one, each moving from its own index.
    const ShopObecny* prvni = nullptr;
    for (const Ref<ShopObecny>& ref : shopPolozkaZbran)
        if ((prvni = ref.Get())) break;
    const int odkud = prvni ? prvni->zbranIndex : zbranIndex;
    zbranIndex =
        Omez(offset ? index + odkud : index, prvni ? prvni->zbranParametry.size() : zbranParametry.size());
    ZbranParametry* zbran = zbranIndex >= 0 && static_cast<std::size_t>(zbranIndex) < zbranParametry.size()
                                ? zbranParametry[static_cast<std::size_t>(zbranIndex)].Get()
                                : nullptr;
    if (zbran) zbran->AktualizujKoupeniZbrane();
    // An owned weapon becomes the weapon in use before the items refresh: each item writes its value to
    // the current-weapon key only for the weapon in use, so the keys always follow "nastavenaZbran".
    if (zbran && zbran->koupena) EncryptedPrefs::SetInt(Keys::NastavenaZbran, zbranIndex);

    for (const Ref<ShopObecny>& ref : shopPolozkaZbran) {
        ShopObecny* polozka = ref.Get();
        if (!polozka) continue;
        polozka->zbranIndex =
            Omez(offset ? index + polozka->zbranIndex : index, polozka->zbranParametry.size());
        polozka->NastavHodnoty();
        polozka->ZobrazPridavaniPanelu(false);
        polozka->StavCekani();
    }

    if (!zbran) return;
    if (ikonka) ikonka->sprite = zbran->ikonkaZbrane;
    shop::NastavText(textNazevZbrane, zbran->jmenoZbrane);
    shop::Zobraz(neniKoupenaIkonka, !zbran->koupena);
    shop::Zobraz(chooseMissionButton, zbran->koupena);
}

}  // namespace rl
