// [progress][KupZbran][ShopZbran] the weapon shop on the shipped weapons and stat items: browsing,
// buying with gold, selecting an owned weapon, and the current-weapon keys that follow the weapon shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/core/Culture.h"
#include "progress/KupZbran.h"
#include "progress/PrvniSpusteni.h"
#include "progress/ShopData.h"
#include "progress/ShopFixture.h"
#include "progress/ShopZbran.h"
#include "weapon/ZbranParametry.h"

namespace {

using rl::EncryptedPrefs;
using rl::KupZbran;
using rl::ShopObecny;
using rl::ShopZbran;
using rl::ZbranParametry;
using rltest::Frames;

// Loads the data once, on the first call, and keeps it for the whole run, so the returned
// reference stays valid in every test. The check on `load.ok()` stands outside the static, so a
// failed load is reported by each test that asks for the data.
const rl::ShopData& Data() {
    static const rl::ShopDataLoad load =
        rl::LoadShopData(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data");
    EXPECT_TRUE(load.ok()) << load.error;
    return load.data;
}

// Builds a whole shop in one world: weapon components first, then the first launch that fills the
// store, then the display, the stat items and the cards that read it. Weapons, cards and shop
// share one order, so index i means the same weapon in `zbrane`, `karty` and `zbranIndex`. After
// the first launch weapons 0, 2 and 3 are owned and weapon 1 is for sale at 60 gold; the tests
// depend on that mix.
class ShopZbranTest : public rltest::ShopFixture {
protected:
    // The weapons and the five stat items from data, the weapon display, one card per weapon, after the
    // first launch. `predtim` runs on the store before the scene is built.
    void Postav(const std::function<void()>& predtim = {}) {
        // The tests use fixed indices 0 to 3 and expect the arrows to stop at 3, so another number
        // of weapons in the data ends the set-up here.
        ASSERT_EQ(Data().zbrane.size(), 4u);
        ShopFixture::Postav([&](rl::World& world) {
            rl::SceneObject* zbraneRoot = world.CreateObject("zbraneParametry");
            for (const rl::ShopDataEntry& e : Data().zbrane) {
                auto* z = world.CreateObject(e.name, zbraneRoot)->AddComponent<ZbranParametry>();
                rl::ApplyWeaponEntry(e.fields, *z);
                // Each weapon gets a sprite object of its own. The display test compares sprite
                // pointers, which tells weapons apart only while no two share one.
                z->ikonkaZbrane = std::make_shared<rl::Sprite>();
                z->ikonkaZbrane->name = "ikonka " + e.name;
                zbrane.push_back(z);
            }
            // The weapon list has to be complete before `Proved` runs, since the ownership and
            // stats the tests expect are in the store after it. `predtim` comes later, so a value
            // set by a test, such as 60 gold, is what the shop finds.
            auto* prvni = world.CreateObject("PrvniSpusteni")->AddComponent<rl::PrvniSpusteni>();
            for (ZbranParametry* z : zbrane) prvni->zbranParametry.emplace_back(z);
            prvni->Proved();
            if (predtim) predtim();

            // The display sits under the upgrade panel, while the cards get their own panel under
            // the canvas.
            rl::SceneObject* d = world.CreateObject("ShopZbran", upgradePanel);
            shopZbran = d->AddComponent<ShopZbran>();
            for (ZbranParametry* z : zbrane) shopZbran->zbranParametry.emplace_back(z);
            shopZbran->textNazevZbrane = Label(world, "textNazevZbrane", d);
            shopZbran->ikonka = world.CreateObject("ikonka", d)->AddComponent<rl::Image>();
            shopZbran->neniKoupenaIkonka = world.CreateObject("neniKoupenaIkonka", d);
            shopZbran->chooseMissionButton = world.CreateObject("chooseMissionButton", d);
            for (const rl::ShopDataEntry& e : Data().polozky) {
                // The shop items in the data include ones that do not belong to a weapon; only
                // entries with this field are weapon stats.
                if (!e.fields.contains("zbranParametry")) continue;
                ShopObecny* item = Polozka(world, e.name);
                // The entry refers to its weapon by name, and the lookup turns that into the
                // component of the scene object with the same name. A name that matches no weapon
                // gives null.
                rl::ApplyShopItemEntry(e.fields, *item, [&](std::string_view jmeno) -> ZbranParametry* {
                    for (ZbranParametry* z : zbrane)
                        if (z->gameObject().name == jmeno) return z;
                    return nullptr;
                });
                // A second item with the same key base would replace the first here, which is why
                // a test checks that the map holds five.
                staty[item->encryptedPrefs] = item;
                shopZbran->shopPolozkaZbran.emplace_back(item);
            }

            // The tests find these two by their path under the canvas: selecting an owned weapon
            // must remove both, while buying must leave the weapons panel in place.
            rl::SceneObject* panel = world.CreateObject("zbranePanel", canvas);
            world.CreateObject("shopSpodniLista", canvas);
            for (std::size_t i = 0; i < zbrane.size(); ++i) {
                rl::SceneObject* o = world.CreateObject("KupZbran" + std::to_string(i), panel);
                auto* k = o->AddComponent<KupZbran>();
                k->textNazevZbrane = Label(world, "textNazevZbrane", o);
                k->textHandling = Label(world, "textHandling", o);
                k->imageHandling = world.CreateObject("imageHandling", o)->AddComponent<rl::Image>();
                k->textZoom = Label(world, "textZoom", o);
                k->imageZoom = world.CreateObject("imageZoom", o)->AddComponent<rl::Image>();
                k->textFirerate = Label(world, "textFirerate", o);
                k->imageFirerate = world.CreateObject("imageFirerate", o)->AddComponent<rl::Image>();
                k->textClipsize = Label(world, "textClipsize", o);
                k->imageClipsize = world.CreateObject("imageClipsize", o)->AddComponent<rl::Image>();
                k->textReloading = Label(world, "textReloading", o);
                k->imageReloading = world.CreateObject("imageReloading", o)->AddComponent<rl::Image>();
                k->cena = Label(world, "cena", o);
                k->koupeni = world.CreateObject("koupeni", o);
                // The button is a child of `koupeni` and keeps the name "Kup", because the
                // purchase test finds it by that name and clicks it. The listener holds a copy of
                // the pointer, as `k` itself ends with each turn of the loop.
                world.CreateObject("Kup", k->koupeni.Get())
                    ->AddComponent<rl::Button>()
                    ->onClick.AddListener([k] { k->Kup(); });
                if (i == 1) {  // this card shows its gold price on a second control
                    // With a gold label present the price goes there and `cena` stays empty. The
                    // other cards leave both references unset, so both layouts are covered.
                    k->koupeniGold = world.CreateObject("koupeniGold", o);
                    k->cenaGold = Label(world, "cenaGold", k->koupeniGold.Get());
                }
                k->zbranParametry = zbrane[i];
                k->shopZbran = shopZbran;
                karty.push_back(k);
            }
        });
        // The tests read texts, indices and keys right after this call, so one frame runs first to
        // let the new components fill them in.
        Frames(w, 1);
    }

    // The current-weapon keys equal weapon W's stats.
    void OcekavejAktualniZbran(const std::string& w) {
        // For "Zbran2" this compares, for example, the current handling key with
        // "handling_Zbran2". Exact equality is meant: the current value is a copy of the weapon's
        // value, not a new calculation.
        for (std::string_view s : rl::Keys::StatBases)
            EXPECT_EQ(EncryptedPrefs::GetFloat(s), EncryptedPrefs::GetFloat(rl::Keys::StatWeapon(s, w)))
                << s << " " << w;
    }
    // An unset reference counts as not shown.
    bool Zobrazeno(const rl::Ref<rl::SceneObject>& o) const { return o && o->activeSelf(); }

    // These point to components inside the world's objects, in data order; the fixture does not
    // delete them.
    std::vector<ZbranParametry*> zbrane;
    std::map<std::string, ShopObecny*> staty;  // by key base
    std::vector<KupZbran*> karty;
    ShopZbran* shopZbran = nullptr;
};

TEST_F(ShopZbranTest, FirstMenuStartShowsTheFirstWeaponOwned) {
    // The check runs after the first launch and before the shop exists, so it is the shop, and not
    // the first launch, that first stores a weapon in use.
    Postav([] { EXPECT_FALSE(EncryptedPrefs::HasKey(rl::Keys::NastavenaZbran)); });
    EXPECT_EQ(shopZbran->zbranIndex, 0);
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::NastavenaZbran), 0);
    EXPECT_EQ(shopZbran->textNazevZbrane->text, "VLK");
    EXPECT_EQ(shopZbran->ikonka->sprite, zbrane[0]->ikonkaZbrane);
    EXPECT_FALSE(Zobrazeno(shopZbran->neniKoupenaIkonka));
    EXPECT_TRUE(Zobrazeno(shopZbran->chooseMissionButton));
    EXPECT_EQ(staty.size(), 5u);
    for (auto& [klic, item] : staty) {
        EXPECT_EQ(item->zbranIndex, 0) << klic;
        EXPECT_EQ(item->minHodnota, EncryptedPrefs::GetFloat(rl::Keys::StatMin(klic, "Zbran0"))) << klic;
        // The item's repeating state check must still be scheduled after the shop has pointed the
        // item at a weapon.
        EXPECT_TRUE(item->IsInvoking(&ShopObecny::StavCekani)) << klic;
    }
    EXPECT_EQ(staty["firerate"]->hodnota, 1.6f);  // the slowest: the worse end
    EXPECT_EQ(staty["firerate"]->pocetUpgradu, 1);
    OcekavejAktualniZbran("Zbran0");
}

TEST_F(ShopZbranTest, ArrowsStopAtBothEnds) {
    struct Krok {
        bool offset;
        int index;
        int zobrazeno;
    };
    // Traced from weapon 0: -1 stays at 0, three steps of +1 reach 3, and a fourth would be 4 but
    // stays at 3. Without the offset flag the number is the index itself, so 99 becomes 3 and -5
    // becomes 0.
    const Krok kroky[] = {
        {true, -1, 0}, {true, +1, 1},  {true, +1, 2},  {true, +1, 3},
        {true, +1, 3}, {false, 99, 3}, {false, -5, 0},
    };
    Postav();
    for (const Krok& k : kroky) {
        // The table lists the flag first but the call takes the index first. Swapped arguments
        // would still compile, since bool and int convert to each other.
        shopZbran->ZmenZbran(k.index, k.offset);
        EXPECT_EQ(shopZbran->zbranIndex, k.zobrazeno) << k.index;
        for (auto& [klic, item] : staty) EXPECT_EQ(item->zbranIndex, k.zobrazeno) << klic;
    }
}

TEST_F(ShopZbranTest, StoredWeaponOutsideTheListIsClamped) {
    // With four weapons the last index is 3, so a stored 7 is shown as 3 and the corrected index
    // is written back.
    Postav([] { EncryptedPrefs::SetInt(rl::Keys::NastavenaZbran, 7); });
    EXPECT_EQ(shopZbran->zbranIndex, 3);
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::NastavenaZbran), 3);
    OcekavejAktualniZbran("Zbran3");
}

TEST_F(ShopZbranTest, CurrentWeaponKeysFollowTheOwnedWeaponShown) {
    Postav();
    // Taken after the set-up, so that only the commit of the next change is counted.
    const std::uint64_t commits = rl::PreferenceStore::CommitCount();
    shopZbran->ZmenZbranNastav(2);
    EXPECT_EQ(rl::PreferenceStore::CommitCount(), commits + 1) << "the weapon and its stats land together";
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::NastavenaZbran), 2);
    OcekavejAktualniZbran("Zbran2");

    // A weapon not owned is shown but changes neither the weapon in use nor its keys.
    shopZbran->ZmenZbranOffset(-1);
    EXPECT_EQ(shopZbran->textNazevZbrane->text, "SOKOL");
    EXPECT_TRUE(Zobrazeno(shopZbran->neniKoupenaIkonka));
    EXPECT_FALSE(Zobrazeno(shopZbran->chooseMissionButton));
    // The step from 2 to 1 moves only the display; weapon 2 stays the one in use.
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::NastavenaZbran), 2);
    OcekavejAktualniZbran("Zbran2");
    EXPECT_EQ(staty["zoom"]->hodnota, 3);  // its values are shown all the same
    // The click on a stat of a weapon not owned must end in the message, with no purchase panel
    // open.
    Klikni(staty["zoom"]->gameObject());
    EXPECT_EQ(dialogText->text, "YOU HAVE TO BUY THIS WEAPON FOR UPGRADE");
    EXPECT_TRUE(OtevrenePanely().empty());

    // A gold upgrade of the weapon in use reaches its key at once; the keys follow the next owned weapon.
    shopZbran->ZmenZbranNastav(2);
    EncryptedPrefs::SetInt(rl::Keys::MenaGold, 100);
    // The item's purchase panel has to be open before `KupGold` can be called on it.
    staty["handling"]->ZobrazPridavaniPanelu(true);
    Frames(w, 1);
    staty["handling"]->pridavaniPanel->KupGold();
    // One purchase writes two keys: the weapon's own value, and the current value because that
    // weapon is in use.
    EXPECT_EQ(EncryptedPrefs::GetFloat("handling_Zbran2"), 0.5f);
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Handling), 0.5f);
    shopZbran->ZmenZbranNastav(3);
    OcekavejAktualniZbran("Zbran3");
    shopZbran->ZmenZbranNastav(1);  // not owned: the keys stay
    OcekavejAktualniZbran("Zbran3");
    // The step counts from the weapon shown, 1, and not from the weapon in use, 3, so it lands on
    // 2. The upgraded 0.5 comes back with it from the weapon's own key.
    shopZbran->ZmenZbranOffset(+1);
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Handling), 0.5f);
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::NastavenaZbran), 2);
}

TEST_F(ShopZbranTest, PendingUpgradesAreHeldPerWeapon) {
    Postav();
    EncryptedPrefs::SetInt(rl::Keys::MenaNormalni, 1000);
    ShopObecny* zoom = staty["zoom"];
    zoom->ZobrazPridavaniPanelu(true);
    Frames(w, 1);
    PripniZlomekSekundy(0.5);
    zoom->pridavaniPanel->KupNormalni();  // 30 s
    // The pending purchase is stored under both the stat and the weapon, so the same item can be
    // waiting for one weapon and free for another.
    EXPECT_EQ(EncryptedPrefs::GetString(rl::Keys::DokonceniNakupuPolozka("zoom", "Zbran0")), "zoom_Zbran0");
    EXPECT_FALSE(zoom->muzuKoupit);

    shopZbran->ZmenZbranNastav(2);  // another weapon: ready
    EXPECT_TRUE(zoom->muzuKoupit);
    EXPECT_FALSE(zoom->textCasZbyvajici->gameObject().activeSelf());
    // 40 s is past the 30 s wait, and 61 frames give the item's repeating check time to run while
    // weapon 2 is shown.
    rl::Clock::AddShift(40);
    Frames(w, 61);
    EXPECT_EQ(EncryptedPrefs::GetFloat("zoom_Zbran0"), 2);  // completes only when its weapon is shown

    // Showing weapon 0 again completes the overdue upgrade, 2 to 2.5, and as it is owned it also
    // becomes the weapon in use, so the current zoom key must hold the new value and not the old
    // 2.
    shopZbran->ZmenZbranNastav(0);
    EXPECT_TRUE(zoom->muzuKoupit);
    EXPECT_EQ(EncryptedPrefs::GetFloat("zoom_Zbran0"), 2.5f);
    EXPECT_EQ(zoom->hodnota, 2.5f);
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Zoom), 2.5f);  // the weapon in use
}

TEST_F(ShopZbranTest, CardShowsNamesStatsAndPrice) {
    // Halfway between the ends: (1.6 - 1.2) / (1.6 - 0.8) = 0.5, the fill expected below. A
    // smaller number is the better one here, so the bar grows as the value falls.
    Postav([] { EncryptedPrefs::SetFloat("firerate_Zbran0", 1.2f); });
    const KupZbran& k = *karty[0];
    EXPECT_EQ(k.textNazevZbrane->text, "VLK");
    EXPECT_EQ(k.textHandling->text, "0");
    EXPECT_EQ(k.textZoom->text, "2x");
    EXPECT_EQ(k.textFirerate->text, "1.2 s");
    EXPECT_EQ(k.textClipsize->text, "3");
    EXPECT_EQ(k.textReloading->text, "3.5 s");
    EXPECT_FLOAT_EQ(k.imageHandling->fillAmount(), 0);
    EXPECT_FLOAT_EQ(k.imageFirerate->fillAmount(), 0.5f);  // from the slowest (1.6) to the fastest (0.8)
    EXPECT_FLOAT_EQ(k.imageReloading->fillAmount(), 0);
    EXPECT_FALSE(k.koupeni->activeSelf());  // owned from the first launch

    EXPECT_EQ(karty[1]->cenaGold->text, "60");  // the gold label when the card has one
    EXPECT_EQ(karty[1]->cena->text, "");
    EXPECT_TRUE(karty[1]->koupeni->activeSelf());
    EXPECT_TRUE(karty[1]->koupeniGold->activeSelf());
    // The plain price label stays active though empty; only owning the weapon hides it.
    EXPECT_TRUE(karty[1]->cena->gameObject().activeSelf());
    EXPECT_FALSE(k.cena->gameObject().activeSelf()) << "an owned weapon shows no price";
}

TEST_F(ShopZbranTest, BuyingWithExactGold) {
    Postav([] { EncryptedPrefs::SetInt(rl::Keys::MenaGold, 60); });
    KupZbran* k = karty[1];
    // Goes through the real button and its listener, where the other tests call `Kup` directly.
    // The price is 60, so 60 - 60 = 0 shows that an exact amount is enough.
    Klikni(*k->koupeni->FindChild("Kup"));

    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::MenaGold), 0);
    EXPECT_EQ(EncryptedPrefs::GetInt("Zbran1"), 1);
    EXPECT_TRUE(zbrane[1]->koupena);
    EXPECT_FALSE(k->koupeni->activeSelf());
    EXPECT_FALSE(k->koupeniGold->activeSelf());
    EXPECT_FALSE(k->cena->gameObject().activeSelf());
    // Buying also selects: the weapon shown, the stored index and the current stats all move to
    // weapon 1 without a second step.
    EXPECT_EQ(shopZbran->zbranIndex, 1);
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::NastavenaZbran), 1);
    EXPECT_TRUE(Zobrazeno(shopZbran->chooseMissionButton));
    OcekavejAktualniZbran("Zbran1");
    EXPECT_EQ(obnoveniMenu, 1);
    EXPECT_TRUE(w.Find("Canvas/zbranePanel"));  // the card stays in the weapons panel
}

TEST_F(ShopZbranTest, NotEnoughGoldBuysNothing) {
    // One gold below the price of 60. The refusal must leave gold, ownership, card and weapon
    // shown as they were, and must not refresh the menu.
    Postav([] { EncryptedPrefs::SetInt(rl::Keys::MenaGold, 59); });
    karty[1]->Kup();
    EXPECT_EQ(dialogText->text, "YOU DON`T HAVE ENOUGH GOLD");
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::MenaGold), 59);
    EXPECT_EQ(EncryptedPrefs::GetInt("Zbran1"), 0);
    EXPECT_TRUE(karty[1]->koupeni->activeSelf());
    EXPECT_EQ(shopZbran->zbranIndex, 0);
    EXPECT_EQ(obnoveniMenu, 0);
}

TEST_F(ShopZbranTest, SelectingAnOwnedWeaponOpensItsUpgrades) {
    Postav();
    // Closed first, so that finding it active below proves that `Kup` opened it.
    upgradePanel->SetActive(false);  // the weapons panel is open
    // The same call that buys a weapon only selects one already owned: no gold is taken and the 5
    // from the start remain.
    karty[2]->Kup();
    EXPECT_EQ(Zvuky(), std::vector<std::string>{"weaponSelect"});
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::MenaGold), 5);
    EXPECT_FALSE(w.Find("Canvas/zbranePanel"));
    EXPECT_FALSE(w.Find("Canvas/shopSpodniLista"));
    EXPECT_TRUE(upgradePanel->activeSelf());
    EXPECT_EQ(shopZbran->zbranIndex, 2);
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::NastavenaZbran), 2);
    OcekavejAktualniZbran("Zbran2");
}

TEST_F(ShopZbranTest, AWeaponWithoutGoldPriceIsShownAndTakenForNothing) {
    Postav();
    zbrane[1]->cenaGold = 0;  // no gold price, like the weapons owned from the first launch
    // The card was filled during the set-up, so it has to be filled again to pick up the changed
    // price.
    karty[1]->NastavHodnoty();
    EXPECT_EQ(karty[1]->cenaGold->text, "0");
    // Without a price `NastavZbran` shows the weapon even though it is not owned, but does not
    // make it the one in use; the keys stay with weapon 0.
    karty[1]->NastavZbran();
    EXPECT_EQ(shopZbran->zbranIndex, 1);
    EXPECT_TRUE(Zobrazeno(shopZbran->neniKoupenaIkonka));
    EXPECT_FALSE(Zobrazeno(shopZbran->chooseMissionButton));
    OcekavejAktualniZbran("Zbran0");

    // A price of 0 passes the gold check and takes nothing, 5 - 0 = 5, yet the weapon becomes
    // owned and is put to use.
    karty[1]->Kup();
    EXPECT_EQ(EncryptedPrefs::GetInt("Zbran1"), 1);
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::MenaGold), 5);
    EXPECT_FALSE(karty[1]->koupeni->activeSelf());
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::NastavenaZbran), 1);
    EXPECT_TRUE(Zobrazeno(shopZbran->chooseMissionButton));
    OcekavejAktualniZbran("Zbran1");

    zbrane[2]->cenaGold = 60;  // with a price, NastavZbran does nothing for a weapon not owned
    // Weapon 2 is owned from the first launch, so its ownership key is cleared to get a priced
    // weapon that is not owned. The shop must stay on weapon 1.
    EncryptedPrefs::SetInt("Zbran2", 0);
    karty[2]->NastavZbran();
    EXPECT_EQ(shopZbran->zbranIndex, 1);
}

}  // namespace
