#include "progress/PridavaniPanel.h"

#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/MenuSpojeni.h"
#include "progress/ShopCenaPodleNeceho.h"
#include "progress/ShopObecny.h"
#include "progress/ShopSpolecne.h"
#include "services/KontrolaAchievementu.h"

namespace rl {
namespace {

// v limited to lo..hi; the lower bound wins when the bounds cross.
float Omez(float v, float lo, float hi) {
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

// The achievements' check on the menu camera's object.
void OverAchievementyNakupu() {
    if (SceneObject* kamera = FindWithTag("MainCamera"))
        if (auto* kontrola = kamera->GetComponent<KontrolaAchievementu>()) kontrola->OverovaniPocetKoupeni();
}

}  // namespace

void PridavaniPanel::OnStart() {
    ShopObecny* polozka = shopObecny.Get();
    if (!polozka) return;
    // A price of 0 means "not sold for dog tags": that button stays hidden whatever the level allows.
    const bool prodavaNormalne = polozka->cenaNormalni != 0;
    if (!prodavaNormalne) shop::Zobraz(buttonNormalniKoupeni, false);
    const int n = polozka->pocetUpgradu;
    if (n < 1 || static_cast<std::size_t>(n) > polozka->typMeny.size()) {
        Log::Info("Neni dostatek nastavenych men, nechavam oboji");
        return;
    }
    switch (polozka->typMeny[static_cast<std::size_t>(n - 1)]) {
        case ShopObecny::TypMeny::Gold:
            shop::Zobraz(buttonNormalniKoupeni, false);
            break;
        case ShopObecny::TypMeny::Dogtag:
            shop::Zobraz(buttonGoldKoupeni, false);
            if (buttonNormalniKoupeni && buttonGoldKoupeni) {
                RectTransform* normalni = RectTransform::Find(*buttonNormalniKoupeni);
                const RectTransform* gold = RectTransform::Find(*buttonGoldKoupeni);
                if (normalni && gold) {
                    normalni->SetAnchors(gold->anchorMin(), gold->anchorMax());
                    normalni->SetPivot(gold->pivot());
                    normalni->SetAnchoredPosition(gold->anchoredPosition());
                }
            }
            break;
        case ShopObecny::TypMeny::Obe:
            shop::Zobraz(buttonNormalniKoupeni, prodavaNormalne);
            shop::Zobraz(buttonGoldKoupeni, true);
            break;
    }
}

bool PridavaniPanel::MuzeKoupit() const {
    const ShopObecny* polozka = shopObecny.Get();
    return polozka && polozka->muzuKoupit && !predanyPrefs.empty() && !polozka->dokonceniNakupuCas.empty() &&
           !gameObject().destroyPending();
}

int PridavaniPanel::VratCenu(int cena) const {
    const ShopObecny* polozka = shopObecny.Get();
    if (!polozka) return cena;
    if (polozka->shopCenaPodleNeceho) return cena;
    return polozka->NovaHodnota(cena, polozka->cenaNasobic);
}

float PridavaniPanel::NovaHodnotaNakupu() const {
    if (!inkrementalniNakupovani) return 1;
    const ShopObecny& p = *shopObecny;
    return ShopObecny::Zaokrouhli(Omez(p.hodnota + p.oKolikZmenit, p.minHodnota, p.maxHodnota));
}

void PridavaniPanel::KupNormalni() {
    ShopObecny* polozka = shopObecny.Get();
    if (!MuzeKoupit()) return;
    const int cena = VratCenu(polozka->cenaNormalni);
    const int zustatek = EncryptedPrefs::GetInt(Keys::MenaNormalni);
    if (zustatek < cena) {
        shop::Dialog(shop::kMaloPenez);
        Log::Info("Nemas penize");
        return;
    }
    const int cekani = polozka->NovaHodnota(polozka->jakDlouhoCekam, polozka->jakDlouhoCekamNasobic);
    {
        PreferenceStore::Batch nakup;
        EncryptedPrefs::SetInt(Keys::MenaNormalni, zustatek - cena);
        const DateTime hotovo = Clock::Now().AddSecondsLocal(cekani);
        EncryptedPrefs::SetString(polozka->dokonceniNakupuCas, Culture::FormatDateTime(hotovo));
        EncryptedPrefs::SetFloat(polozka->dokonceniNakupuHodnota, NovaHodnotaNakupu());
        EncryptedPrefs::SetString(polozka->dokonceniNakupuPolozka, predanyPrefs);
        ZvetsiPocetKoupeni();
    }
    shop::ZvukNakupu();
    MenuSpojeni::NastavMenuGUI();
    polozka->ZobrazPridavaniPanelu(false);  // closes this panel
    polozka->StavCekani();                  // the item starts waiting
    PoNakupu();
    Log::Info("Kupuji Normalne");
}

void PridavaniPanel::KupGold() {
    ShopObecny* polozka = shopObecny.Get();
    if (!MuzeKoupit()) return;
    const int cena = VratCenu(polozka->cenaGold);
    const int zustatek = EncryptedPrefs::GetInt(Keys::MenaGold);
    if (zustatek < cena) {
        shop::Dialog(shop::kMaloGoldu);
        Log::Info("Nemas gold");
        return;
    }
    {
        PreferenceStore::Batch nakup;
        EncryptedPrefs::SetInt(Keys::MenaGold, zustatek - cena);
        EncryptedPrefs::SetFloat(predanyPrefs, NovaHodnotaNakupu());
        ZvetsiPocetKoupeni();
        polozka->NastavHodnoty();  // for a weapon stat of an owned weapon: the current-weapon key too
    }
    shop::ZvukNakupu();
    MenuSpojeni::NastavMenuGUI();
    polozka->ZobrazPridavaniPanelu(false);
    PoNakupu();
    Log::Info("Kupuji goldem");
}

void PridavaniPanel::ZvetsiPocetKoupeni() {
    if (!shopObecny) return;
    const std::string klic = Keys::PocetKoupeni(shopObecny->gameObject().name);
    EncryptedPrefs::SetInt(klic, EncryptedPrefs::GetInt(klic) + 1);
}

void PridavaniPanel::AktualizujCenu() {
    if (shopObecny && shopObecny->shopCenaPodleNeceho) shopObecny->shopCenaPodleNeceho->AktualizujCenu();
}

void PridavaniPanel::PoNakupu() {
    AktualizujCenu();
    OverAchievementyNakupu();
}

}  // namespace rl
