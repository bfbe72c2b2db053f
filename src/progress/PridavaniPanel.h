#pragma once
// The purchase panel of an upgrade-shop item: made from the item's template (ShopObecny::panelKupovani)
// beside the item, which fills it. It shows one button per currency accepted at the item's next level,
// and carries out a purchase: the price is taken from the balance, and either the new value is written
// at once (gold) or a timed upgrade is recorded that the item completes later (dog tags). Each purchase
// also raises the item's purchase counter ("pocetKoupeni_" + the item's object name), updates a price
// companion and re-checks the achievements that count purchases.
//
// A purchase's writes (price taken, value or pending upgrade, counter) go in one store transaction, so a
// purchase is stored whole or not at all. A panel that is closing (after "OUT") buys nothing more, so a
// second tap during the closing animation neither pays twice nor replaces the pending upgrade.
//
// A purchase charges the price and writes the value the panel shows. When the item has changed under the
// open panel (health grows back while it is open), a tap shows the item's new values, prices and wait
// instead of buying; the next tap buys at what is then shown. An item that can no longer improve closes
// its panel with the "maximum" message.
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace rl {

class ShopObecny;

class PridavaniPanel : public Component {
public:
    Ref<Image> ikonka;                       // set by the item: its icon
    Ref<Animator> animator;                  // plays "IN" (open) and "OUT" (close)
    Ref<RectTransform> rectTr;               // the panel's rectangle, placed by the item
    Ref<TextLabel> textPopisek;              // caption
    Ref<TextLabel> textPuvodni;              // current value
    Ref<TextLabel> textBudouci;              // optional: value after the upgrade
    Ref<TextLabel> textCenaNormalni;         // price in dog tags
    Ref<TextLabel> textCasZbyvajici;         // wait of a dog-tag upgrade, "mm:ss"
    Ref<TextLabel> textCenaGold;             // price in gold
    std::string predanyPrefs;                // set by the item: the key that receives the new value
    bool inkrementalniNakupovani = true;     // true: value + one step (clamped, rounded); false: the value 1
    Ref<SceneObject> buttonNormalniKoupeni;  // buys with dog tags (KupNormalni)
    Ref<SceneObject> buttonGoldKoupeni;      // buys with gold (KupGold)
    Ref<SceneObject> sipkaLeva;
    Ref<SceneObject> sipkaSpodni;
    Ref<SceneObject> sipkaPrava;
    Ref<ShopObecny> shopObecny;       // set by the item: the item that opened the panel
    Ref<SceneObject> zmenaParametru;  // the value-change part, hidden when the item asks so

    // Chooses the currency buttons for the item's next level: a dog-tag price of 0 hides the dog-tag
    // button (also where the level accepts both); `Gold` hides the dog-tag button; `Dogtag` hides the
    // gold button and moves the dog-tag button to its place.
    void OnStart() override;

    // Fills the current and the next value, the two prices and the wait from the item as it is now, and
    // keeps them as the offer shown. The item calls it when it opens the panel.
    void ZobrazNabidku();

    // The price to pay for a base price: grown by the item's level, or as a price companion set it.
    int VratCenu(int cena) const;
    // Pays in dog tags and records the upgrade to complete after the item's wait.
    void KupNormalni();
    // Pays in gold; the upgrade takes effect at once.
    void KupGold();
    // Protected int "pocetKoupeni_" + the item's object name += 1.
    void ZvetsiPocetKoupeni();
    // The item's price companion recomputes its prices, if it has one.
    void AktualizujCenu();

private:
    // What the panel offers: the values and prices it shows.
    struct Nabidka {
        float puvodni = 0;  // the value now
        float budouci = 0;  // the value after the upgrade
        int cenaNormalni = 0;
        int cenaGold = 0;
        int cekani = 0;  // s of a dog-tag upgrade's wait
        bool operator==(const Nabidka&) const = default;
    };
    Nabidka AktualniNabidka() const;
    // The currency buttons for the item's level now (see OnStart).
    void VyberTlacitka();
    // The offer shown still holds. Otherwise the panel shows the new one (or closes, when the item can no
    // longer improve) and nothing is bought by this tap.
    bool NabidkaPlati();
    // An open panel of a ready item: a closing panel, or one whose item is waiting, buys nothing.
    bool MuzeKoupit() const;
    // The value after this purchase.
    float NovaHodnotaNakupu() const;
    // After a purchase: the counter-based price and the purchase achievements.
    void PoNakupu();

    Nabidka zobrazena_;  // the offer shown
    // Where the dog-tag button was before a `Dogtag` level moved it to the gold button's place.
    bool mistoNormalnihoUlozeno_ = false;
    glm::vec2 normalniAnchorMin_{0}, normalniAnchorMax_{0}, normalniPivot_{0}, normalniPozice_{0};
};

}  // namespace rl
