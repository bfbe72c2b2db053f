/*
 * Turns the item's current state into an offer, shows it, and sells only while that offer still
 * matches the item. ZobrazNabidku keeps the offer in zobrazena_, and NabidkaPlati compares it with
 * a fresh one at each tap, so the panel has to be filled before it can sell. Both purchase methods
 * then follow one path: check the balance, write everything in one batch, refresh the menu, close
 * the panel and run PoNakupu. They differ in what they write: a dog-tag purchase records a pending
 * upgrade, a gold one the new value.
 */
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
    // The order of the two tests decides crossed bounds: 5 with lo 10 and hi 3 becomes 3, then 10.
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
    VyberTlacitka();
}

// Can run more than once on the same panel, since NabidkaPlati calls it again when the offer
// changes. Each run therefore starts from the original layout with the buttons shown anew, and
// only then hides or moves them.
void PridavaniPanel::VyberTlacitka() {
    ShopObecny* polozka = shopObecny.Get();
    if (!polozka) return;
    RectTransform* normalni = buttonNormalniKoupeni ? RectTransform::Find(*buttonNormalniKoupeni) : nullptr;
    // The first run saves the button's own place, before any move; later runs put it back, so a
    // move made for an earlier level does not stick.
    if (normalni && !mistoNormalnihoUlozeno_) {
        mistoNormalnihoUlozeno_ = true;
        normalniAnchorMin_ = normalni->anchorMin();
        normalniAnchorMax_ = normalni->anchorMax();
        normalniPivot_ = normalni->pivot();
        normalniPozice_ = normalni->anchoredPosition();
    } else if (normalni) {
        normalni->SetAnchors(normalniAnchorMin_, normalniAnchorMax_);
        normalni->SetPivot(normalniPivot_);
        normalni->SetAnchoredPosition(normalniPozice_);
    }
    // A price of 0 means "not sold for dog tags": that button stays hidden whatever the level allows.
    const bool prodavaNormalne = polozka->cenaNormalni != 0;
    shop::Zobraz(buttonNormalniKoupeni, prodavaNormalne);
    shop::Zobraz(buttonGoldKoupeni, true);
    const int n = polozka->pocetUpgradu;
    // Levels count from 1 and the list from 0, so level 3 reads entry 2. A level outside the list
    // leaves the buttons as just set.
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
            // With the gold button hidden, the dog-tag button takes over its anchors, pivot and
            // position; the pivot and anchors go first because the anchored position is relative
            // to them.
            if (normalni && buttonGoldKoupeni) {
                if (const RectTransform* gold = RectTransform::Find(*buttonGoldKoupeni)) {
                    normalni->SetAnchors(gold->anchorMin(), gold->anchorMax());
                    normalni->SetPivot(gold->pivot());
                    normalni->SetAnchoredPosition(gold->anchoredPosition());
                }
            }
            break;
        case ShopObecny::TypMeny::Obe:
            break;
    }
}

// Only computes and changes nothing, so it can be called both to show an offer and to check it.
// Without an item, all values are zero.
PridavaniPanel::Nabidka PridavaniPanel::AktualniNabidka() const {
    const ShopObecny* p = shopObecny.Get();
    if (!p) return {};
    Nabidka n;
    n.puvodni = p->hodnota;
    // The step is limited before rounding: 95 with a step of 10 and a maximum of 100 offers 100.
    n.budouci = ShopObecny::Zaokrouhli(Omez(p->hodnota + p->oKolikZmenit, p->minHodnota, p->maxHodnota));
    n.cenaNormalni = VratCenu(p->cenaNormalni);
    n.cenaGold = VratCenu(p->cenaGold);
    n.cekani = p->NovaHodnota(p->jakDlouhoCekam, p->jakDlouhoCekamNasobic);
    return n;
}

void PridavaniPanel::ZobrazNabidku() {
    // The texts are made from the stored offer, so what is shown and what NabidkaPlati compares
    // come from the same numbers.
    zobrazena_ = AktualniNabidka();
    shop::NastavText(textPuvodni, Culture::FormatNumber(zobrazena_.puvodni));
    shop::NastavText(textBudouci, Culture::FormatNumber(zobrazena_.budouci));
    shop::NastavText(textCenaNormalni, std::to_string(zobrazena_.cenaNormalni));
    shop::NastavText(textCenaGold, std::to_string(zobrazena_.cenaGold));
    shop::NastavText(textCasZbyvajici, ShopObecny::PreformatujCas(static_cast<float>(zobrazena_.cekani)));
}

bool PridavaniPanel::NabidkaPlati() {
    ShopObecny* polozka = shopObecny.Get();
    if (!polozka) return false;
    // The bound that matters depends on the direction. Where smaller is better, a value of 2 with
    // a minimum of 1 can still improve; at 1 it cannot.
    const bool muzeSeZlepsit = polozka->vetsiHodnotaJeLepsi ? polozka->hodnota < polozka->maxHodnota
                                                            : polozka->hodnota > polozka->minHodnota;
    if (!muzeSeZlepsit) {
        polozka->ZobrazPridavaniPanelu(false);  // closes this panel
        shop::Dialog(shop::kMaximum);
        Log::Info("Maximalni upgrade");
        return false;
    }
    // Exact comparison of the floats works here because both offers come from the same
    // calculation, so unchanged inputs give equal results.
    if (AktualniNabidka() == zobrazena_) return true;
    ZobrazNabidku();
    // The item's level may have changed along with its values, and with it the accepted
    // currencies.
    VyberTlacitka();
    Log::Info("Nabidka se zmenila");
    return false;
}

// Both purchase methods call this first, and its null test is what lets them use the item
// afterwards without another check.
bool PridavaniPanel::MuzeKoupit() const {
    const ShopObecny* polozka = shopObecny.Get();
    return polozka && polozka->muzuKoupit && !predanyPrefs.empty() && !polozka->dokonceniNakupuCas.empty() &&
           !gameObject().destroyPending();
}

int PridavaniPanel::VratCenu(int cena) const {
    const ShopObecny* polozka = shopObecny.Get();
    if (!polozka) return cena;
    // With a price companion the base price is already final; growing it by level as well would
    // raise it twice.
    if (polozka->shopCenaPodleNeceho) return cena;
    return polozka->NovaHodnota(cena, polozka->cenaNasobic);
}

float PridavaniPanel::NovaHodnotaNakupu() const {
    if (!inkrementalniNakupovani) return 1;
    // Needs an item, which MuzeKoupit has confirmed by the time a purchase gets here. The formula
    // is the one behind the offer's budouci, so the value written is the value shown.
    const ShopObecny& p = *shopObecny;
    return ShopObecny::Zaokrouhli(Omez(p.hodnota + p.oKolikZmenit, p.minHodnota, p.maxHodnota));
}

void PridavaniPanel::KupNormalni() {
    ShopObecny* polozka = shopObecny.Get();
    if (!MuzeKoupit() || !NabidkaPlati()) return;
    const int cena = VratCenu(polozka->cenaNormalni);
    const int zustatek = EncryptedPrefs::GetInt(Keys::MenaNormalni);
    // A balance equal to the price is enough: 100 against a price of 100 leaves 0.
    if (zustatek < cena) {
        shop::Dialog(shop::kMaloPenez);
        Log::Info("Nemas penize");
        return;
    }
    const int cekani = polozka->NovaHodnota(polozka->jakDlouhoCekam, polozka->jakDlouhoCekamNasobic);
    {
        PreferenceStore::Batch nakup;
        EncryptedPrefs::SetInt(Keys::MenaNormalni, zustatek - cena);
        // The finishing moment is stored, not the seconds left: a wait of 90 s is saved as the
        // current time plus 90 s.
        const DateTime hotovo = Clock::Now().AddSecondsLocal(cekani);
        EncryptedPrefs::SetString(polozka->dokonceniNakupuCas, Culture::FormatDateTime(hotovo));
        EncryptedPrefs::SetFloat(polozka->dokonceniNakupuHodnota, NovaHodnotaNakupu());
        // Records which key the finished upgrade belongs to; that key itself is not written here.
        EncryptedPrefs::SetString(polozka->dokonceniNakupuPolozka, predanyPrefs);
        ZvetsiPocetKoupeni();
    }
    shop::ZvukNakupu();
    MenuSpojeni::NastavMenuGUI();
    // The batch has closed by now, so the pending upgrade is in the store before the panel closes
    // and the item changes state.
    polozka->ZobrazPridavaniPanelu(false);  // closes this panel
    polozka->StavCekani();                  // the item starts waiting
    PoNakupu();
    Log::Info("Kupuji Normalne");
}

void PridavaniPanel::KupGold() {
    ShopObecny* polozka = shopObecny.Get();
    if (!MuzeKoupit() || !NabidkaPlati()) return;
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
        // The value goes straight to the item's key, so there is no finishing time and no call to
        // StavCekani.
        EncryptedPrefs::SetFloat(predanyPrefs, NovaHodnotaNakupu());
        ZvetsiPocetKoupeni();
        // Called inside the batch so that what it writes belongs to the same transaction as the
        // payment.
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
    // The count goes by object name, so items with the same name would share one counter.
    const std::string klic = Keys::PocetKoupeni(shopObecny->gameObject().name);
    EncryptedPrefs::SetInt(klic, EncryptedPrefs::GetInt(klic) + 1);
}

void PridavaniPanel::AktualizujCenu() {
    if (shopObecny && shopObecny->shopCenaPodleNeceho) shopObecny->shopCenaPodleNeceho->AktualizujCenu();
}

// Must come after ZvetsiPocetKoupeni, because both the companion's price and the achievements
// depend on the raised counter.
void PridavaniPanel::PoNakupu() {
    AktualizujCenu();
    OverAchievementyNakupu();
}

}  // namespace rl
