#pragma once
// A weapon card in the menu's weapons panel: the weapon's name, its five current statistics with bars
// and its gold price. Its buy control (Kup) selects the weapon when owned, else buys it with gold; once
// owned, the card's UPGRADE selects it the same way (Kup), and NastavZbran opens the upgrade panel.
//
// The balances the menu shows are refreshed through MenuSpojeni (the menu's NastavMenuGUI).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace rl {

class ShopZbran;
class ZbranParametry;

class KupZbran : public Component {
public:
    Ref<TextLabel> textNazevZbrane;  // weapon name
    Ref<TextLabel> textHandling;     // handling value
    Ref<Image> imageHandling;        // and its bar
    Ref<TextLabel> textZoom;         // zoom, with "x"
    Ref<Image> imageZoom;
    Ref<TextLabel> textFirerate;  // fire rate, with " s"
    Ref<Image> imageFirerate;
    Ref<TextLabel> textClipsize;  // clip size
    Ref<Image> imageClipsize;
    Ref<TextLabel> textReloading;  // reloading, with " s"
    Ref<Image> imageReloading;
    Ref<TextLabel> cena;           // price label
    Ref<TextLabel> cenaGold;       // optional gold price label; when missing the gold price goes to `cena`
    Ref<SceneObject> koupeni;      // the buy control, hidden once the weapon is owned
    Ref<SceneObject> koupeniGold;  // optional second buy control for gold
    Ref<ZbranParametry> zbranParametry;  // the weapon
    Ref<ShopZbran> shopZbran;            // the upgrade panel's weapon display

    // NastavHodnoty.
    void OnEnable() override;

    // Fills the card from the weapon and the store, then SchovejKoupeni.
    void NastavHodnoty();
    // Hides the buy controls and the price label when the weapon is owned (protected int W equals 1).
    void SchovejKoupeni();
    // The buy control, and the owned card's UPGRADE: selects an owned weapon (the weapon-select sound,
    // NastavZbran), else buys it for its gold price; a weapon with gold price 0 is taken for 0 gold.
    void Kup();
    // Opens the upgrade panel for this weapon: hides the weapons panel and the shop's bottom bar, shows
    // the upgrade panel and shows the weapon there. Nothing for a weapon not owned that has a gold price.
    void NastavZbran();

    // The weapon's index: its object name without "Zbran", read as a decimal integer; -1 when that fails.
    static int IndexZbrane(const ZbranParametry& zbran);
};

}  // namespace rl
