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
    bool nastaveno = false;
    for (const Ref<ShopObecny>& ref : shopPolozkaZbran) {
        ShopObecny* polozka = ref.Get();
        if (!polozka) continue;
        const int novy = Omez(offset ? index + polozka->zbranIndex : index, polozka->zbranParametry.size());
        polozka->zbranIndex = novy;
        zbranIndex = novy;
        nastaveno = true;
        polozka->NastavHodnoty();
        polozka->ZobrazPridavaniPanelu(false);
        polozka->StavCekani();
    }
    if (!nastaveno) zbranIndex = Omez(offset ? index + zbranIndex : index, zbranParametry.size());

    if (zbranIndex < 0 || static_cast<std::size_t>(zbranIndex) >= zbranParametry.size()) return;
    ZbranParametry* zbran = zbranParametry[static_cast<std::size_t>(zbranIndex)].Get();
    if (!zbran) return;
    zbran->AktualizujKoupeniZbrane();
    if (ikonka) ikonka->sprite = zbran->ikonkaZbrane;
    shop::NastavText(textNazevZbrane, zbran->jmenoZbrane);
    if (zbran->koupena) {
        EncryptedPrefs::SetInt(Keys::NastavenaZbran, zbranIndex);
        shop::Zobraz(neniKoupenaIkonka, false);
        shop::Zobraz(chooseMissionButton, true);
    } else {
        shop::Zobraz(neniKoupenaIkonka, true);
        shop::Zobraz(chooseMissionButton, false);
    }
}

}  // namespace rl
