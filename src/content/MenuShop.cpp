/*
 * Builds the shop side of the menu: the upgrade panel with its items and weapon display, and the
 * panel of weapon cards with its bottom bar. Each shop entry becomes a ShopObecny that opens a
 * purchase panel from a template; items that belong to a weapon are also gathered for the
 * ShopZbran display. The weapon cards then refer to that display, so BuildUpgradePanel has to run
 * before BuildWeaponsPanel. The widgets are created mostly empty and stored in the progress
 * components, which fill them in and handle the clicks.
 */
#include "content/MenuShop.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "content/MenuBuild.h"
#include "mission/Zivoty.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/Keys.h"
#include "progress/KupZbran.h"
#include "progress/Menu.h"
#include "progress/PridavaniPanel.h"
#include "progress/PrvniSpusteni.h"
#include "progress/ShopData.h"
#include "progress/ShopObecny.h"
#include "progress/ShopZbran.h"
#include "weapon/ZbranParametry.h"

namespace rl {

using namespace menu_ui;

namespace {

std::shared_ptr<AnimationClip> Meritko(const char* name, float from, float to) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->Add("", AnimProperty::LocalScaleX, AnimationCurve::Linear(0, from, 0.2f, to));
    clip->Add("", AnimProperty::LocalScaleY, AnimationCurve::Linear(0, from, 0.2f, to));
    return clip;
}

// The purchase panel: it grows in ("IN") and shrinks away ("OUT").
ObjectTemplate PanelKupovani() {
    // Returns a name and a function that fills in a given root. The function captures nothing, so
    // it does not depend on the item it was made for and can run after this call has returned.
    return {
        "panelKupovani", [](SceneObject& root) {
            RectTransform& rect = RectTransform::Of(root);
            rect.SetSizeDelta({520, 340});
            ui::AddImage(root, ui::kWindow, true);
            auto controller = std::make_shared<AnimatorController>();
            controller->AddState("Zavreno", Meritko("Zavreno", 0, 0));
            controller->AddState("IN", Meritko("IN", 0, 1));
            controller->AddState("OUT", Meritko("OUT", 1, 0));
            // At rest the scale is 0, so a newly made panel cannot be seen until the trigger "IN"
            // is set.
            controller->defaultState = "Zavreno";
            controller->AddTransition("", "IN", "IN");
            controller->AddTransition("", "OUT", "OUT");
            auto* animator = root.AddComponent<Animator>();
            animator->controller = controller;
            auto* p = root.AddComponent<PridavaniPanel>();
            p->animator = animator;
            // The address of the root's own RectTransform, which lives as long as the panel's
            // object does.
            p->rectTr = &rect;
            // A thin light frame, so that the panel stands out from the items under it.
            for (const auto& [anchor, size] : {std::pair{glm::vec2{0.5f, 1}, glm::vec2{520, 3}},
                                               {glm::vec2{0.5f, 0}, glm::vec2{520, 3}},
                                               {glm::vec2{0, 0.5f}, glm::vec2{3, 340}},
                                               {glm::vec2{1, 0.5f}, glm::vec2{3, 340}}})
                Prvek("Okraj", &root, anchor, {0, 0}, size, ui::kFrame);
            p->ikonka = ui::AddIcon(&root, "ikonka", {0, 1}, {20, -20}, 80, nullptr);
            p->textPopisek =
                Text("textPopisek", &root, {0, 1}, {115, -20}, {385, 80}, "", 32, TextAnchor::MiddleLeft);
            // The value now, an arrow and the value after the upgrade.
            p->textPuvodni = Text("textPuvodni", &root, {0, 1}, {20, -112}, {160, 60}, "", 38);
            SceneObject* zmena = ui::MakeElement("zmenaParametru", &root, {0, 1}, {190, -112}, {310, 60});
            // The arrow and the future value share this parent, so both can be hidden at once,
            // leaving the present value on its own.
            p->zmenaParametru = zmena;
            Text("Sipka", zmena, {0, 0.5f}, {0, 0}, {60, 60}, ">", 38);
            p->textBudouci = Text("textBudouci", zmena, {0, 0.5f}, {70, 0}, {240, 60}, "", 38,
                                  TextAnchor::MiddleCenter, kPruh);
            p->textCasZbyvajici = Text("textCasZbyvajici", &root, {0.5f, 1}, {0, -178}, {300, 44}, "", 30);
            // The two prices, each with its currency's icon, on the buttons that pay them.
            auto tlacitko = [&](const char* jmeno, const char* handler, glm::vec2 misto, glm::vec4 barva,
                                const SpritePtr& ikona, glm::vec4 barvaIkony, void (PridavaniPanel::*fn)()) {
                // Returns the outer element, not the button inside it. Button, currency icon and
                // the price label added later are all under it, so hiding this one object removes
                // the whole way to pay.
                SceneObject* o = ui::MakeElement(jmeno, &root, {0.5f, 0}, misto, {230, 90});
                // Copies p and fn, since the locals of the builder are gone by the time of a
                // click. p is a component of the root under which this button hangs.
                Tlacitko(
                    handler, o, {0.5f, 0.5f}, {0, 0}, {230, 90}, "", [p, fn] { (p->*fn)(); }, barva);
                ui::AddIcon(o, "ikona", {0, 0.5f}, {18, 0}, 56, ikona, barvaIkony);
                return o;
            };
            // The buttons are centred at -125 and 125 and are 230 wide, so they stand 20 apart and
            // end 20 short of the edges of the 520 wide panel.
            p->buttonNormalniKoupeni =
                tlacitko("buttonNormalniKoupeni", "KupNormalni", {-125, 20}, {0.32f, 0.36f, 0.38f, 1},
                         icons::DogTag(), kDogtag, &PridavaniPanel::KupNormalni);
            // Uses the element just stored as its parent, so the button has to be created first;
            // the same goes for the gold price.
            p->textCenaNormalni = Text("textCenaNormalni", p->buttonNormalniKoupeni.Get(), {1, 0.5f},
                                       {-12, 0}, {140, 90}, "", 40, TextAnchor::MiddleCenter, kDogtag);
            p->buttonGoldKoupeni = tlacitko("buttonGoldKoupeni", "KupGold", {125, 20}, ui::kGoldButton,
                                            icons::GoldCoin(), kZlato, &PridavaniPanel::KupGold);
            p->textCenaGold = Text("textCenaGold", p->buttonGoldKoupeni.Get(), {1, 0.5f}, {-12, 0}, {140, 90},
                                   "", 40, TextAnchor::MiddleCenter, kZlato);
            // The pointer towards the item, on the side the item asks for.
            auto sipka = [&](const char* jmeno, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                             icons::Pointing smer) {
                SceneObject* o = Prvek(jmeno, &root, anchor, pos, size, ui::kFrame);
                o->GetComponent<Image>()->sprite = icons::Pointer(smer);
                return o;
            };
            // All three pointers are created and lie outside the frame, 30 beyond their edge.
            // Which of them applies follows from the item's smerSipky.
            p->sipkaLeva = sipka("sipkaLeva", {0, 0.5f}, {-30, 0}, {30, 60}, icons::Pointing::Left);
            p->sipkaSpodni = sipka("sipkaSpodni", {0.5f, 0}, {0, -30}, {60, 30}, icons::Pointing::Down);
            p->sipkaPrava = sipka("sipkaPrava", {1, 0.5f}, {30, 0}, {30, 60}, icons::Pointing::Right);
        }};
}

// One upgrade-shop item, centred at `stred` of the panel: its icon at the top left, the caption beside it
// (two lines where it needs them), the value and the time left under it, the bar along the bottom, and
// its purchase panel.
ShopObecny* Polozka(SceneObject* upgrade, const ShopDataEntry& e, bool stat, glm::vec2 kotva, glm::vec2 stred,
                    glm::vec2 velikost, ShopObecny::SmerSipky smer,
                    const std::function<ZbranParametry*(std::string_view)>& zbranPodleJmena) {
    // Centred pivots: the purchase panel is placed from the item's centre.
    SceneObject* o = ui::MakeElement(e.name, upgrade, kotva, stred, velikost);
    RectTransform::Of(*o).SetPivot({0.5f, 0.5f});
    // Set again after the pivot has changed: `stred` means the centre of the item, while
    // MakeElement placed it by the pivot it had then.
    RectTransform::Of(*o).SetAnchoredPosition(stred);
    ui::AddImage(*o, kPanel, true);
    auto* item = o->AddComponent<ShopObecny>();
    // Must come before the widgets below, which read encryptedPrefs for the icon and popisek for
    // the caption. The callback turns a weapon's name from the data into the weapon's component.
    ApplyShopItemEntry(e.fields, *item, zbranPodleJmena);
    item->smerSipky = smer;
    auto* button = o->AddComponent<Button>();
    button->onClick.AddListener([ref = Ref<ShopObecny>(item)] {
        if (ref) ref->ZobrazPridavaniPanelu(true);
    });
    ui::ShowPress(*button);
    const float ikona = stat ? 60 : 76;
    // Left edge of the texts, just past the icon. A weapon statistic has x = 28 + 60 = 88 and a
    // text width of 400 - 88 - 15 = 297; a general item has 104 and 370 - 104 - 15 = 251.
    const float x = 28 + ikona;
    const float sirka = velikost.x - x - 15;
    item->ikonka =
        ui::AddIcon(o, "ikonka", {0, 1}, {15, -12}, ikona, icons::ForShopItem(item->encryptedPrefs));
    // Where no icon is found, an empty sprite bearing the item's name stands in, tinted so that it
    // shows as a plain square. It is newly made for this item, so naming it changes no shared
    // sprite.
    if (!item->ikonka->sprite) {
        item->ikonka->sprite = std::make_shared<Sprite>();
        item->ikonka->sprite->name = e.name;
        item->ikonka->color = kPruh;
    }
    const float vyskaPopisku = stat ? 36 : 64;
    Text("textPopisek", o, {0, 1}, {x, -8}, {sirka, vyskaPopisku}, item->popisek, stat ? 28 : 27,
         TextAnchor::MiddleLeft);
    // The value row starts below the caption: at -46 for a statistic and at -74 for a general
    // item, whose caption may take two lines.
    const float y = -10 - vyskaPopisku;
    // The 130 taken off the width keeps this label clear of the 120 wide time label at the right
    // of the same row.
    item->textHodnota =
        Text("textHodnota", o, {0, 1}, {x, y}, {sirka - 130, 42}, "", 32, TextAnchor::MiddleLeft, kPruh);
    item->textCasZbyvajici =
        Text("textCasZbyvajici", o, {1, 1}, {-15, y}, {120, 42}, "", 30, TextAnchor::MiddleRight);
    item->imageProgress = Pruh("imageProgress", o, {0.5f, 0}, {0, 12}, {velikost.x - 30, 16});
    item->panelKupovani = PanelKupovani();
    return item;
}

// The weapon display, between the columns: the name, the rifle, the arrows to the previous and the next
// weapon, the sign of a weapon not owned, and the way to the missions.
ShopZbran* DisplejZbrane(SceneObject* upgrade, const Ref<Menu>& m, const std::vector<ZbranParametry*>& zbrane,
                         const std::vector<Ref<ShopObecny>>& statyZbrane, float horniOkraj) {
    // The shift of 190 puts the display between the columns, which are not symmetrical. At a width
    // of 1920 it spans 870 to 1430, while the left columns end at 830 and the right one starts at
    // 1480.
    SceneObject* displej = Prvek("ShopZbran", upgrade, {0.5f, 1}, {190, horniOkraj}, {560, 560}, kPanel);
    auto* shopZbran = displej->AddComponent<ShopZbran>();
    // The items whose values depend on the chosen weapon. The list is copied as it stands, so it
    // must be complete before this function is called.
    shopZbran->shopPolozkaZbran = statyZbrane;
    // Keeps the order of `zbrane`, so an index means the same weapon here as in the rest of the
    // menu.
    for (ZbranParametry* z : zbrane) shopZbran->zbranParametry.emplace_back(z);
    shopZbran->textNazevZbrane = Text("textNazevZbrane", displej, {0.5f, 1}, {0, -20}, {400, 90}, "", 60);
    shopZbran->ikonka = ui::AddIcon(displej, "ikonka", {0.5f, 0.5f}, {0, 30}, 340, nullptr, kZbran);
    // AddIcon takes one size for both sides; this makes the field wide and low to suit a rifle.
    RectTransform::Of(shopZbran->ikonka->gameObject()).SetSizeDelta({340, 136});
    const Ref<ShopZbran> sz = shopZbran;
    for (const auto& [kotva, x, popisek, posun] :
         {std::tuple{glm::vec2{0, 0.5f}, 15.0f, "<", -1}, {glm::vec2{1, 0.5f}, -15.0f, ">", 1}}) {
        // A plain copy for the handler, because a structured binding cannot be captured by a
        // lambda before C++20.
        const int smer = posun;
        SceneObject* sipka =
            Tlacitko("ZmenZbranOffset", displej, kotva, {x, 30}, {90, 150}, popisek, [sz, smer] {
                if (sz) sz->ZmenZbranOffset(smer);
            });
        // The arrow's handler goes to ShopZbran and not to Menu, so the menu's click handling is
        // added here.
        ZvukKliknuti(*sipka->GetComponent<Button>(), m);
    }
    SceneObject* neniKoupena =
        Prvek("neniKoupenaIkonka", displej, {0.5f, 0.5f}, {0, -80}, {380, 60}, {0.55f, 0.10f, 0.08f, 1});
    ui::AddLabel(*ui::MakeFill("Popisek", neniKoupena), "NOT OWNED", 40, kText, TextAnchor::MiddleCenter,
                 true);
    shopZbran->neniKoupenaIkonka = neniKoupena;
    shopZbran->chooseMissionButton = Tlacitko(
        "chooseMissionButton", displej, {0.5f, 0}, {0, 20}, {460, 110}, "MISSIONS",
        [m] {
            // Leaves early without a menu, then tests each panel on its own: misePanel is built
            // after this one and is looked up at the time of the click.
            if (!m) return;
            m->OnUIClicked();
            if (m->upgradePanel) m->upgradePanel->SetActive(false);
            if (m->misePanel) m->misePanel->SetActive(true);
        },
        kTlacitkoHlavni, 54);
    return shopZbran;
}

// The card of weapon i of `pocetZbrani`, in a row between the bars: the name, the rifle, five
// statistics, the price and the buttons.
void KartaZbrane(SceneObject* zbranePanel, int i, int pocetZbrani, ZbranParametry* zbran,
                 ShopZbran& shopZbran) {
    // Centres the row for any number of weapons: three give -450, 0 and 450, four give -675, -225,
    // 225 and 675. At 420 wide the cards stand 30 apart.
    const float x = (static_cast<float>(i) - (pocetZbrani - 1) / 2.0f) * 450;
    SceneObject* karta =
        Prvek("KartaZbrane" + std::to_string(i), zbranePanel, {0.5f, 0.5f}, {x, 10}, {420, 800}, kPanel);
    auto* kup = karta->AddComponent<KupZbran>();
    kup->zbranParametry = zbran;
    // The address is kept, so the display must live as long as the cards; both belong to the same
    // canvas.
    kup->shopZbran = &shopZbran;
    kup->textNazevZbrane = Text("textNazevZbrane", karta, {0.5f, 1}, {0, -12}, {400, 70}, "", 50);
    SceneObject* puska =
        &ui::AddIcon(karta, "ikonka", {0.5f, 1}, {0, -88}, 110, zbran->ikonkaZbrane, kZbran)->gameObject();
    RectTransform::Of(*puska).SetSizeDelta({300, 110});
    // Ties a caption to the object names and to the two KupZbran fields that receive its label and
    // bar. Pointers to members let one loop fill ten different fields.
    struct Stat {
        const char* nazev;
        const char* text;
        const char* image;
        Ref<TextLabel> KupZbran::*t;
        Ref<Image> KupZbran::*b;
    };
    const Stat staty[] = {
        {"HANDLING", "textHandling", "imageHandling", &KupZbran::textHandling, &KupZbran::imageHandling},
        {"ZOOM", "textZoom", "imageZoom", &KupZbran::textZoom, &KupZbran::imageZoom},
        {"FIRE RATE", "textFirerate", "imageFirerate", &KupZbran::textFirerate, &KupZbran::imageFirerate},
        {"CLIP SIZE", "textClipsize", "imageClipsize", &KupZbran::textClipsize, &KupZbran::imageClipsize},
        {"RELOADING", "textReloading", "imageReloading", &KupZbran::textReloading,
         &KupZbran::imageReloading}};
    for (int s = 0; s < 5; ++s) {
        // Rows step down by 68 from -210, so the fifth is at -482; its bar, 44 lower, is at -526,
        // still above the price and the buttons at the card's bottom.
        const float y = -210 - s * 68.0f;
        Text(std::string("Nazev") + std::to_string(s), karta, {0, 1}, {20, y}, {250, 40}, staty[s].nazev, 28,
             TextAnchor::MiddleLeft);
        kup->*staty[s].t =
            Text(staty[s].text, karta, {1, 1}, {-20, y}, {140, 40}, "", 28, TextAnchor::MiddleRight, kPruh);
        kup->*staty[s].b = Pruh(staty[s].image, karta, {0.5f, 1}, {0, y - 44}, {380, 14});
    }
    // The gold price beside a coin, over the buy control (the coin goes with the control).
    kup->cena = Text("cena", karta, {0.5f, 0}, {140, 138}, {300, 60}, "", 44, TextAnchor::MiddleLeft, kZlato);
    const Ref<KupZbran> k = kup;
    // An owned weapon's card selects it (with the weapon-select sound) and opens the upgrade panel
    // for it; the buy control covers it until then.
    Tlacitko("NastavZbran", karta, {0.5f, 0}, {0, 20}, {380, 110}, "UPGRADE", [k] {
        // Calls the same Kup as the BUY button, so the choice between buying and selecting is made
        // in KupZbran and not by the button pressed.
        if (k) k->Kup();
    });
    // Has the same anchor, offset and size as the UPGRADE button and is created after it, so while
    // active it lies exactly over it. Creating it earlier would put UPGRADE on top.
    SceneObject* koupeni = ui::MakeElement("koupeni", karta, {0.5f, 0}, {0, 20}, {380, 110});
    Tlacitko(
        "Kup", koupeni, {0.5f, 0.5f}, {0, 0}, {380, 110}, "BUY",
        [k] {
            if (k) k->Kup();
        },
        ui::kGoldButton, 54);
    ui::AddIcon(koupeni, "ikona", {0.5f, 1}, {-44, 64}, 52, icons::GoldCoin(), kZlato);
    kup->koupeni = koupeni;
}

}  // namespace

// Fills the upgrade panel from the shop data and registers its items with the components that need
// them. The result carries the display as well as the panel, because BuildWeaponsPanel needs it.
// `zbrane` must already hold the weapons, or the items cannot find theirs.
UpgradePanel BuildUpgradePanel(SceneObject& canvas, Menu& menu, const ShopData& shop,
                               const std::vector<ZbranParametry*>& zbrane, Zivoty& zivoty,
                               PrvniSpusteni& prvni) {
    const Ref<Menu> m = &menu;
    // Finds a weapon by its object's name and gives nullptr for an unknown one. It refers to the
    // caller's vector, so it is for use during the build and must not be stored.
    auto zbranPodleJmena = [&zbrane](std::string_view jmeno) -> ZbranParametry* {
        for (ZbranParametry* z : zbrane)
            if (z->gameObject().name == jmeno) return z;
        return nullptr;
    };
    SceneObject* upgrade = ui::MakeFill("upgradePanel", &canvas);
    menu.upgradePanel = upgrade;
    Zpet(m, upgrade, {0, 1}, {30, -130}, [](Menu& mn) {
        if (mn.upgradePanel) mn.upgradePanel->SetActive(false);
        if (mn.hlavniPanel) mn.hlavniPanel->SetActive(true);
    });

    // General items in two columns at the left, the weapon display in the middle, the weapon's five
    // statistics in a column at the right; the columns keep to their edges on a wide screen.
    constexpr float kHorniOkraj = -250;  // the top of the columns
    std::vector<Ref<ShopObecny>> statyZbrane;
    // Each kind is counted separately, so general items and statistics may be mixed in the data
    // without leaving gaps in the columns.
    int obecnych = 0, statu = 0;
    for (const ShopDataEntry& e : shop.polozky) {
        // The kind follows from the data: an entry with a "zbranParametry" field is a weapon
        // statistic, whatever its name.
        const bool stat = e.fields.contains("zbranParametry");
        const glm::vec2 velikost = stat ? glm::vec2{400, 125} : glm::vec2{370, 170};
        glm::vec2 kotva, stred;
        ShopObecny::SmerSipky smer;
        if (!stat) {
            // Fills row by row, left then right. The fourth general item (obecnych = 3) gets
            // column 1 and row 1: x = 60 + 400 + 185 = 645, y = -250 - 190 - 85 = -525.
            const int sloupec = obecnych % 2, radek = obecnych / 2;
            kotva = {0, 1};
            stred = {60 + sloupec * 400 + velikost.x / 2, kHorniOkraj - radek * 190 - velikost.y / 2};
            smer = ShopObecny::SmerSipky::Leva;
            ++obecnych;
        } else {
            kotva = {1, 1};
            // Measured from the right edge, so x is negative. The third statistic (statu = 2) lies
            // at x = -40 - 200 = -240 and y = -250 - 280 - 62.5 = -592.5.
            stred = {-40 - velikost.x / 2, kHorniOkraj - statu * 140 - velikost.y / 2};
            smer = ShopObecny::SmerSipky::Prava;
            ++statu;
        }
        ShopObecny* item = Polozka(upgrade, e, stat, kotva, stred, velikost, smer, zbranPodleJmena);
        if (stat) statyZbrane.emplace_back(item);
        // Takes in both kinds of item, while statyZbrane above gets the weapon statistics alone.
        zivoty.shopObecny.emplace_back(item);
        // PrvniSpusteni needs four particular items: two are recognised by object name, two by
        // their saved key. If several entries matched, the last one would remain; with no match
        // the field is left as it was.
        if (e.name == Keys::ButtonZivoty1p) prvni.zivoty1 = item;
        if (e.name == Keys::ButtonZivoty2p) prvni.zivoty2 = item;
        if (item->encryptedPrefs == Keys::Breath) prvni.breath = item;
        if (item->encryptedPrefs == Keys::Thermal) prvni.thermal = item;
    }

    // Comes after the loop, because it copies the statistics gathered there.
    ShopZbran* shopZbran = DisplejZbrane(upgrade, m, zbrane, statyZbrane, kHorniOkraj);
    // The offset of 580 is the display's height of 560 and a gap of 20, so a change to that height
    // must be made here too.
    Tlacitko("Zbrane", upgrade, {0.5f, 1}, {190, kHorniOkraj - 580}, {560, 110}, "WEAPONS", [m] {
        if (!m) return;
        m->OnUIClicked();
        if (m->upgradePanel) m->upgradePanel->SetActive(false);
        // The cards and the bottom bar are separate children of the canvas, so both are switched
        // on here, and the bar's back button switches both off.
        if (m->zbranePanel) m->zbranePanel->SetActive(true);
        if (m->shopSpodniLista) m->shopSpodniLista->SetActive(true);
    });
    return {upgrade, shopZbran};
}

// Makes one card per weapon, in the order of `zbrane`; an empty list gives a panel without cards.
// The bar is not part of the returned panel: a caller that hides the panel has to hide
// menu.shopSpodniLista as well, as BuildMenuScene does.
SceneObject* BuildWeaponsPanel(SceneObject& canvas, Menu& menu, const std::vector<ZbranParametry*>& zbrane,
                               ShopZbran& shopZbran) {
    const Ref<Menu> m = &menu;
    SceneObject* zbranePanel = ui::MakeFill("zbranePanel", &canvas);
    menu.zbranePanel = zbranePanel;
    const int pocetZbrani = static_cast<int>(zbrane.size());
    for (int i = 0; i < pocetZbrani; ++i)
        KartaZbrane(zbranePanel, i, pocetZbrani, zbrane[static_cast<std::size_t>(i)], shopZbran);
    SceneObject* spodni = ui::MakeEdge("shopSpodniLista", &canvas, ui::Side::Bottom, 130);
    ui::AddImage(*spodni, kLista);
    menu.shopSpodniLista = spodni;
    Zpet(m, spodni, {0, 0.5f}, {30, 0}, [](Menu& mn) {
        if (mn.zbranePanel) mn.zbranePanel->SetActive(false);
        if (mn.shopSpodniLista) mn.shopSpodniLista->SetActive(false);
        if (mn.upgradePanel) mn.upgradePanel->SetActive(true);
    });
    return zbranePanel;
}

}  // namespace rl
