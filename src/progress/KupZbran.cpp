/*
 * Fills a weapon's shop panel from the protected store and handles buying and choosing that
 * weapon. Ownership is the value 1 stored under the weapon's object name, and it decides both
 * which controls are hidden and what a press of the buy control does. A purchase takes the gold
 * and records ownership, then selects the weapon; a press on an owned weapon opens the upgrade
 * panel instead. Both paths hand the shop the index taken from the object name.
 */
#include "progress/KupZbran.h"

#include <algorithm>
#include <string>

#include "platform/core/Culture.h"
#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/MenuSpojeni.h"
#include "progress/ShopSpolecne.h"
#include "progress/ShopZbran.h"
#include "weapon/ZbranParametry.h"

namespace rl {
namespace {

// A missing value or one that fails its check reads as 0, so the weapon counts as not owned.
bool Vlastni(const ZbranParametry& zbran) {
    return EncryptedPrefs::GetInt(zbran.gameObject().name) == 1;
}

// The bar of a value from the worse to the better end of its range, within 0..1.
void NastavPruh(const Ref<Image>& image, float v, float horsi, float lepsi) {
    if (!image) return;
    // Works in either direction: with 5 as the worse end and 1 as the better, a value of 3 gives
    // (3 - 5) / (1 - 5) = 0.5. Equal ends give an empty bar instead of a division by zero.
    const float podil = horsi == lepsi ? 0.0f : (v - horsi) / (lepsi - horsi);
    image->SetFillAmount(std::clamp(podil, 0.0f, 1.0f));
}

}  // namespace

// Removes the word wherever it occurs and parses the rest, so Zbran12 gives 12. A rest that is no
// number, or a negative one, gives -1, which callers must test before using it as an index.
int KupZbran::IndexZbrane(const ZbranParametry& zbran) {
    std::string jmeno = zbran.gameObject().name;
    constexpr std::string_view kZbran = "Zbran";
    for (auto at = jmeno.find(kZbran); at != std::string::npos; at = jmeno.find(kZbran))
        jmeno.erase(at, kZbran.size());
    const std::optional<int> index = Culture::ParseInt(jmeno);
    return index && *index >= 0 ? *index : -1;
}

void KupZbran::OnEnable() {
    NastavHodnoty();
}

void KupZbran::NastavHodnoty() {
    const ZbranParametry* zbran = zbranParametry.Get();
    if (!zbran) return;
    shop::NastavText(textNazevZbrane, zbran->jmenoZbrane);
    const std::string& w = zbran->gameObject().name;
    struct Radek {
        const Ref<TextLabel>& text;
        const Ref<Image>& image;
        const char* jednotka;
    };
    // Rows are matched to Staty() by position, so both must keep the same order and Staty() must
    // not return more than these five.
    const Radek radky[] = {
        {textHandling, imageHandling, ""},     {textZoom, imageZoom, "x"},
        {textFirerate, imageFirerate, " s"},   {textClipsize, imageClipsize, ""},
        {textReloading, imageReloading, " s"},
    };
    const auto staty = zbran->Staty();
    for (std::size_t i = 0; i < staty.size(); ++i) {
        const ZbranParametry::Stat& s = staty[i];
        const float v = EncryptedPrefs::GetFloat(Keys::StatWeapon(s.encryptedPrefs, w));
        shop::NastavText(radky[i].text, Culture::FormatNumber(v) + radky[i].jednotka);
        if (s.vetsiHodnotaJeLepsi)
            NastavPruh(radky[i].image, v, s.minHodnota, s.maxHodnota);
        else
            NastavPruh(radky[i].image, v, s.maxHodnota, s.minHodnota);
    }
    // The price over the buy control; a weapon without a gold price that is not owned is taken for 0.
    if (zbran->cenaGold > 0 || (zbran->cenaGold == 0 && !Vlastni(*zbran)))
        shop::NastavText(cenaGold ? cenaGold : cena, std::to_string(zbran->cenaGold));
    SchovejKoupeni();
}

void KupZbran::SchovejKoupeni() {
    if (!zbranParametry || !Vlastni(*zbranParametry)) return;
    shop::Zobraz(koupeni, false);
    shop::Zobraz(koupeniGold, false);
    shop::Zobraz(cena, false);  // an owned weapon has no price; the gold label goes with its control
}

// With a negative gold price an unowned weapon cannot be bought and the press changes nothing.
// After a purchase this method leaves the panels as they are; the next press finds the weapon
// owned and switches them.
void KupZbran::Kup() {
    ZbranParametry* zbran = zbranParametry.Get();
    if (!zbran) return;
    if (Vlastni(*zbran)) {
        shop::ZvukVyberuZbrane();
        NastavZbran();
    } else if (zbran->cenaGold >= 0) {  // a weapon with gold price 0 is taken for nothing
        const int zustatek = EncryptedPrefs::GetInt(Keys::MenaGold);
        // A balance equal to the price is enough: 5 gold pays for a price of 5 and leaves 0.
        if (zustatek < zbran->cenaGold) {
            shop::Dialog(shop::kMaloGoldu);
        } else {
            {
                // Groups the payment with the ownership record, so that neither is stored alone.
                // The inner braces end the batch before the menu is refreshed.
                PreferenceStore::Batch nakup;
                EncryptedPrefs::SetInt(Keys::MenaGold, zustatek - zbran->cenaGold);
                EncryptedPrefs::SetInt(zbran->gameObject().name, 1);  // W: the ownership key
            }
            zbran->AktualizujKoupeniZbrane();
            MenuSpojeni::NastavMenuGUI();
            if (const int index = IndexZbrane(*zbran); index >= 0 && shopZbran)
                shopZbran->ZmenZbranNastav(index);
        }
    }
    // Ownership is read afresh here, so the buy controls stay after a refused purchase and go
    // after a successful one.
    SchovejKoupeni();
}

void KupZbran::NastavZbran() {
    ZbranParametry* zbran = zbranParametry.Get();
    if (!zbran) return;
    zbran->AktualizujKoupeniZbrane();
    // An unowned weapon passes only at a price of exactly 0; at 20 or -1 the panels stay as they
    // are.
    if (!zbran->koupena && zbran->cenaGold != 0) return;
    if (SceneObject* panel = MenuSpojeni::Panel(MenuSpojeni::ZbranePanel)) panel->SetActive(false);
    if (SceneObject* lista = MenuSpojeni::Panel(MenuSpojeni::ShopSpodniLista)) lista->SetActive(false);
    if (SceneObject* upgrade = MenuSpojeni::Panel(MenuSpojeni::UpgradePanel)) upgrade->SetActive(true);
    // Comes after the panel switch, so the upgrade panel is already activated when the shop
    // changes weapon.
    if (const int index = IndexZbrane(*zbran); index >= 0 && shopZbran) shopZbran->ZmenZbranNastav(index);
}

}  // namespace rl
