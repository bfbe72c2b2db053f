#pragma once
// One upgrade-shop item, on the item's button in the menu's upgrade panel: one upgradeable number in the
// protected store (a health, an armour, the breath hold, the thermal recharge, the support stock, or one
// of the five statistics of the weapon shown). It shows the value and a bar, works out the level of the
// next upgrade with its prices and wait, opens the purchase panel (PridavaniPanel) beside itself, and
// completes upgrades bought with dog tags once their wait has passed.
//
// Store keys, with I = encryptedPrefs: a general item keeps its value under I and a pending upgrade under
// I + "_dokonceniNakupuCas" (string: local completion time), I + "_dokonceniNakupuHodnota" (float: the
// value to write) and I + "_dokonceniNakupuPolozka" (string: the key to write it to). A weapon-stat item
// shown for weapon W keeps all of these per weapon (I + "_" + W, I + "_dokonceniNakupuCas_" + W, ...) and
// reads its range and prices from what ZbranParametry published.
//
// States, re-derived from the store on every refresh: ready (muzuKoupit, value not at the better end),
// waiting (a completion time is stored; the remaining time counts down once a second) and maxed.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/EnumInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace rl {

class PridavaniPanel;
class ShopCenaPodleNeceho;
class ZbranParametry;

class ShopObecny : public Component {
public:
    // The side of the item on which the purchase panel's arrow points.
    enum class SmerSipky : std::int32_t {
        Leva = 0,    // arrow on the left: the panel opens to the right of the item
        Spodni = 1,  // arrow at the bottom: the panel opens above
        Prava = 2,   // arrow on the right: the panel opens to the left
    };
    // The currencies an upgrade level can be bought with.
    enum class TypMeny : std::int32_t {
        Obe = 0,     // both
        Dogtag = 1,  // the normal currency only
        Gold = 2,    // gold only
    };

    SmerSipky smerSipky = SmerSipky::Leva;
    std::string popisek;   // caption, shown in upper case on the purchase panel
    std::string prefix;    // before the value on the item's label
    float hodnota = 0;     // runtime: current value, rounded to two decimals
    std::string postfix;   // after the value on the item's label
    float minHodnota = 0;  // range of the value; for a weapon stat read from the store
    float maxHodnota = 0;
    float oKolikZmenit = 0;  // step of one upgrade; negative when a smaller value is better
    std::vector<Ref<ZbranParametry>> zbranParametry;  // empty: a general item; else the weapons in shop order
    int cenaNormalni = 0;                             // base price in dog tags; 0 = not sold for dog tags
    int cenaGold = 0;                                 // base price in gold; 0 = not sold for gold
    float cenaNasobic = 2;                            // price factor per level
    int pocetUpgradu = 1;             // runtime: level of the next upgrade (1 = none bought yet)
    int jakDlouhoCekam = 10;          // s: base wait of an upgrade bought with dog tags
    float jakDlouhoCekamNasobic = 2;  // wait factor per level
    ObjectTemplate panelKupovani;     // the purchase panel (a PridavaniPanel in its tree)
    glm::vec2 offsetPozicePopupu{0};  // canvas units added to the panel's computed place
    bool muzuKoupit = true;           // runtime: no upgrade of this item is pending
    int zbranIndex = 0;               // runtime: index of the weapon shown (weapon-stat items); from
                                      // "nastavenaZbran" when created
    std::string dokonceniNakupuCas;   // runtime: the three keys of this item's pending upgrade
    std::string dokonceniNakupuHodnota;
    std::string dokonceniNakupuPolozka;
    bool vetsiHodnotaJeLepsi = true;   // forced false when oKolikZmenit < 0
    std::string encryptedPrefs;        // the item's key base I
    Ref<Image> ikonka;                 // icon; its sprite is copied to the purchase panel
    Ref<TextLabel> textCasZbyvajici;   // remaining wait; may be left out only without a dog-tag price
    Ref<TextLabel> textHodnota;        // optional: prefix, value, postfix
    Ref<Image> imageProgress;          // optional: fill = the value's place from the worse to the better end
    bool zobrazZmenuParametru = true;  // the purchase panel shows its value-change part
    Ref<ShopCenaPodleNeceho> shopCenaPodleNeceho;  // optional price companion on the same object
    Ref<PridavaniPanel> pridavaniPanel;            // runtime: the purchase panel opened last by this item
    DateTime kdyBudeHotovo;                        // runtime: completion time of the pending upgrade
    std::vector<TypMeny> typMeny;                  // accepted currencies per level: entry n - 1 for level n

    void OnCreate() override;
    // NastavHodnoty; then, with a dog-tag price, StavCekani at once and every second after; else the
    // remaining-time label is hidden.
    void OnStart() override;

    // Reloads value, range and prices from the store and refreshes the label and the bar. For a weapon
    // stat of the weapon in use (owned, and its index stored in "nastavenaZbran") it also writes the
    // value to the current-weapon key I that the level reads.
    void NastavHodnoty();
    // Completes the pending upgrade once its time has passed (strictly), else shows the time left as
    // "mm:ss" (minutes 0-59; whole hours are not shown). A completion time that no longer reads as a
    // date-time completes at once: the upgrade has been paid for.
    void StavCekani();
    // Closes every open purchase panel; with true (the item's button) also opens this item's panel, or
    // tells in a dialog why it cannot.
    void ZobrazPridavaniPanelu(bool novyPanel);
    // Creates the purchase panel under the menu's upgrade panel, places it beside the item and fills it.
    void InstacujPanel();

    // The level of the next upgrade: one more than the whole steps from the worse end to `hodnota`
    // (values compared after Zaokrouhli). Gives up at 1000 steps (log "Break " + name): 1001.
    int VratPocetUpgradu(float hodnota, float minHodnota, float maxHodnota) const;
    // hodnota * nasobic^(pocetUpgradu - 1), in single precision, truncated toward zero (limited to the
    // int range).
    int NovaHodnota(int hodnota, float nasobic) const;
    // Rounded to two decimals, ties to even, computed in double precision.
    static float Zaokrouhli(float hodnota);
    // Seconds as "mm:ss": whole minutes (not limited to 59) and whole seconds.
    static std::string PreformatujCas(float cas);

    // The weapon shown by a weapon-stat item; nullptr for a general item.
    ZbranParametry* ZobrazenaZbran() const;
    // The key that receives a new value: I, or I + "_" + W for a weapon stat.
    std::string KlicHodnoty() const;
};

template <>
struct EnumInfo<ShopObecny::SmerSipky> {
    using E = ShopObecny::SmerSipky;
    static constexpr std::array<EnumEntry<E>, 3> entries = {{
        {E::Leva, "Leva"},
        {E::Spodni, "Spodni"},
        {E::Prava, "Prava"},
    }};
};

template <>
struct EnumInfo<ShopObecny::TypMeny> {
    using E = ShopObecny::TypMeny;
    static constexpr std::array<EnumEntry<E>, 3> entries = {{
        {E::Obe, "Obe"},
        {E::Dogtag, "Dogtag"},
        {E::Gold, "Gold"},
    }};
};

}  // namespace rl
