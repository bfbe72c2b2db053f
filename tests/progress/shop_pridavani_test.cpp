// [progress][PridavaniPanel] the purchase panel: currency buttons per level, purchases with dog tags
// (timed) and with gold (at once), purchase counters and companion prices.
#include <gtest/gtest.h>

#include "platform/core/Culture.h"
#include "progress/ShopCenaPodleNeceho.h"
#include "progress/ShopFixture.h"

namespace {

using rl::EncryptedPrefs;
using rl::PridavaniPanel;
using rl::ShopObecny;
using Meny = ShopObecny::TypMeny;
using rltest::Frames;

// Purchases are counted under the object's name, so the scene object and Koupeno must use this
// same string.
constexpr std::string_view kJmeno = "Button Armor 1p";

// Drives one armour item through its purchase panel and checks what a purchase leaves in the
// preferences. Postav stores the value and builds the scene, Otevri opens the panel, and the tests
// then tap the buttons found by Tlacitko or call KupGold directly. Gold changes the item's value
// at once, whereas dog tags write a pending record that the item's own check completes later. A
// panel that sells closes itself, so another purchase needs another Otevri.
class PridavaniPanelTest : public rltest::ShopFixture {
protected:
    // The sniper-armour item at `hodnota`: range 0-100, step +20, base prices 50 and 5, factor 2, wait
    // 10 s with factor 2. `nastav` changes the item before its scene is built.
    void Postav(float hodnota, const std::function<void(ShopObecny&)>& nastav = {}) {
        EncryptedPrefs::SetFloat(rl::Keys::Armor1, hodnota);
        // Qualified because this class's own Postav hides the one in ShopFixture. The callback
        // runs `nastav` last, so a test's changes win over the defaults above it.
        ShopFixture::Postav([&](rl::World& world) {
            item = Polozka(world, std::string(kJmeno));
            item->encryptedPrefs = rl::Keys::Armor1;
            item->minHodnota = 0;
            item->maxHodnota = 100;
            item->oKolikZmenit = 20;
            item->cenaNormalni = 50;
            item->cenaGold = 5;
            item->typMeny.assign(6, Meny::Obe);
            if (nastav) nastav(*item);
        });
        Frames(w, 1);
    }
    // Opens the item's panel and lets its first frame run.
    PridavaniPanel* Otevri() {
        // The panel belongs to the scene. It outlives its closing by a few seconds, so tests may
        // still tap the returned pointer right after a purchase, but not keep it for long.
        item->ZobrazPridavaniPanelu(true);
        Frames(w, 1);
        return item->pridavaniPanel.Get();
    }
    // The container is what gets shown or hidden, and the button to tap is its child. The child
    // must exist under that name, as the result is dereferenced at once.
    static rl::SceneObject& Tlacitko(const rl::Ref<rl::SceneObject>& kontejner, const char* jmeno) {
        return *kontejner->FindChild(jmeno);
    }
    // Counts purchases in either currency. A timed one is counted when it is paid for, not when it
    // completes.
    int Koupeno() const { return EncryptedPrefs::GetInt(rl::Keys::PocetKoupeni(kJmeno)); }

    ShopObecny* item = nullptr;
};

TEST_F(PridavaniPanelTest, CurrencyButtonsFollowTheLevel) {
    struct Case {
        const char* name;
        float hodnota;  // 0: level 1, 40: level 3
        int cenaNormalni;
        std::vector<Meny> typMeny;
        bool normalni, gold, presunuto;
        bool varovani = false;
    };
    // The entry used is the one at index level minus one, so level 3 reads the third. A list that
    // is too short logs a warning and allows both currencies, but a dog-tag price of 0 still
    // removes that button. When gold is not offered, the dog-tag button moves from x -80 to 80.
    const Case cases[] = {
        {"both", 0, 50, {Meny::Obe}, true, true, false},
        {"gold only", 0, 50, {Meny::Gold}, false, true, false},
        {"dog tags only", 0, 50, {Meny::Dogtag}, true, false, true},
        {"dog tags only at level 3", 40, 50, {Meny::Obe, Meny::Gold, Meny::Dogtag}, true, false, true},
        {"gold at level 3", 40, 50, {Meny::Dogtag, Meny::Dogtag, Meny::Gold}, false, true, false},
        {"no dog-tag price where both are allowed", 0, 0, {Meny::Obe}, false, true, false},
        {"too few entries keep both", 40, 50, {Meny::Obe, Meny::Obe}, true, true, false, true},
        {"too few entries, no dog-tag price", 40, 0, {}, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rl::PreferenceStore::DeleteAll();  // the scene is built afresh below
        // Starts before the scene is built, so the warning is caught whether it appears during
        // setup or on opening.
        rl::LogCapture log;
        Postav(c.hodnota, [&](ShopObecny& s) {
            s.cenaNormalni = c.cenaNormalni;
            s.typMeny = c.typMeny;
        });
        PridavaniPanel* p = Otevri();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->buttonNormalniKoupeni->activeSelf(), c.normalni);
        EXPECT_EQ(p->buttonGoldKoupeni->activeSelf(), c.gold);
        const glm::vec2 misto = rl::RectTransform::Of(*p->buttonNormalniKoupeni).anchoredPosition();
        EXPECT_EQ(misto, c.presunuto ? glm::vec2(80, -60) : glm::vec2(-80, -60));
        EXPECT_EQ(log.Contains("Neni dostatek nastavenych men, nechavam oboji"), c.varovani);
    }
}

TEST_F(PridavaniPanelTest, BalanceEqualToThePriceBuys) {
    Postav(60);  // level 4: 400 dog tags or 40 gold
    EncryptedPrefs::SetInt(rl::Keys::MenaNormalni, 400);
    Klikni(Tlacitko(Otevri()->buttonNormalniKoupeni, "KupNormalni"));
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::MenaNormalni), 0);
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::DokonceniNakupuHodnota(rl::Keys::Armor1)), 80);

    // The wait at level 4 is 10 * 2^3 = 80 s, so 200 s is well past completion. Without this step
    // the item would still be waiting and could not be opened for the gold purchase.
    rl::Clock::AddShift(200);  // the timed upgrade completes
    item->StavCekani();
    EXPECT_EQ(item->hodnota, 80);
    // The completed upgrade raised the item to 80, which is level 5, so gold now costs 5 * 2^4 =
    // 80, again exactly the balance.
    EncryptedPrefs::SetInt(rl::Keys::MenaGold, 80);  // level 5: 80 gold
    Klikni(Tlacitko(Otevri()->buttonGoldKoupeni, "KupGold"));
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::MenaGold), 0);
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Armor1), 100);
    EXPECT_EQ(Koupeno(), 2);
}

TEST_F(PridavaniPanelTest, NotEnoughCurrencyTakesAndWritesNothing) {
    struct Case {
        // A pointer to member, so one loop can serve both buttons; it is applied to the panel that
        // each round opens.
        rl::Ref<rl::SceneObject> PridavaniPanel::*kontejner;
        const char* tlacitko;
        std::string_view mena;
        int zustatek;  // one short of the price at level 4
        const char* dialog;
        const char* log;
    };
    const Case cases[] = {
        {&PridavaniPanel::buttonNormalniKoupeni, "KupNormalni", rl::Keys::MenaNormalni, 399,
         "YOU DON`T HAVE ENOUGH MONEY", "Nemas penize"},
        {&PridavaniPanel::buttonGoldKoupeni, "KupGold", rl::Keys::MenaGold, 39, "YOU DON`T HAVE ENOUGH GOLD",
         "Nemas gold"},
    };
    Postav(60);
    for (const Case& c : cases) {
        EncryptedPrefs::SetInt(c.mena, c.zustatek);
        // Opening again replaces the panel left open by the previous round, so the count of open
        // panels stays at one.
        PridavaniPanel* p = Otevri();
        rl::LogCapture log;
        Klikni(Tlacitko(p->*c.kontejner, c.tlacitko));
        EXPECT_EQ(dialogText->text, c.dialog);
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_EQ(EncryptedPrefs::GetInt(c.mena), c.zustatek);
        EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Armor1), 60);
        EXPECT_FALSE(EncryptedPrefs::HasKey(rl::Keys::DokonceniNakupuCas(rl::Keys::Armor1)));
        EXPECT_EQ(Koupeno(), 0);
        EXPECT_EQ(OtevrenePanely().size(), 1u);  // the panel stays open
        EXPECT_TRUE(item->muzuKoupit);
    }
    // A refused purchase does not refresh the menu, whereas a successful one does so once.
    EXPECT_EQ(obnoveniMenu, 0);
}

TEST_F(PridavaniPanelTest, GoldPurchaseAtLevelThreeTakesEffectAtOnce) {
    Postav(40);  // level 3: 5 * 2^2 = 20 gold
    EncryptedPrefs::SetInt(rl::Keys::MenaGold, 100);
    PridavaniPanel* p = Otevri();
    EXPECT_EQ(p->textCenaGold->text, "20");
    EXPECT_EQ(p->VratCenu(item->cenaGold), 20);
    rl::LogCapture log;
    Klikni(Tlacitko(p->buttonGoldKoupeni, "KupGold"));

    // 100 - 20 = 80 gold remain, and the value goes from 40 to 60 without the clock being moved,
    // as a gold purchase leaves nothing pending.
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::MenaGold), 80);
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Armor1), 60);
    EXPECT_EQ(item->hodnota, 60);
    EXPECT_EQ(item->pocetUpgradu, 4);
    EXPECT_EQ(item->textHodnota->text, "60");
    EXPECT_TRUE(item->muzuKoupit);
    EXPECT_EQ(Koupeno(), 1);
    EXPECT_EQ(obnoveniMenu, 1);
    EXPECT_EQ(Zvuky(), (std::vector<std::string>{"click", "purchase"}));
    EXPECT_TRUE(log.Contains("Kupuji goldem"));
    EXPECT_TRUE(p->animator->IsTriggerSet("OUT"));
    EXPECT_TRUE(OtevrenePanely().empty());

    // A second tap while the panel closes buys nothing.
    Klikni(Tlacitko(p->buttonGoldKoupeni, "KupGold"));
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::MenaGold), 80);
    EXPECT_EQ(Koupeno(), 1);

    EXPECT_EQ(Otevri()->textCenaGold->text, "40");  // the next level
}

TEST_F(PridavaniPanelTest, TimedPurchaseCountsDownAndCompletes) {
    // A wait factor of 1 keeps the wait at 40 s whatever the level; with a factor of 2 it would
    // already be 80 s at level 2.
    Postav(20, [](ShopObecny& s) {
        s.jakDlouhoCekam = 40;
        s.jakDlouhoCekamNasobic = 1;
    });
    EncryptedPrefs::SetInt(rl::Keys::MenaNormalni, 500);
    PridavaniPanel* p = Otevri();
    EXPECT_EQ(p->textCasZbyvajici->text, "00:40");

    // Pinned just before the purchase, so that the completion time and the countdown are computed
    // from a known fraction of a second.
    PripniZlomekSekundy(0.5);
    const rl::DateTime koupeno = rl::Clock::Now();
    rl::LogCapture log;
    Klikni(Tlacitko(p->buttonNormalniKoupeni, "KupNormalni"));

    const std::string cas = rl::Keys::DokonceniNakupuCas(rl::Keys::Armor1);
    EXPECT_EQ(EncryptedPrefs::GetString(cas), rl::Culture::FormatDateTime(koupeno.AddSecondsLocal(40)));
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::DokonceniNakupuHodnota(rl::Keys::Armor1)), 40);
    EXPECT_EQ(EncryptedPrefs::GetString(rl::Keys::DokonceniNakupuPolozka(rl::Keys::Armor1)), "armor1");
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::MenaNormalni), 400);  // 50 at level 2
    // The item keeps its old value during the wait; the new one exists only in the pending record.
    // The price, the counter and the menu refresh, in contrast, are settled at the moment of
    // purchase.
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Armor1), 20);       // not yet
    EXPECT_EQ(Koupeno(), 1);
    EXPECT_EQ(obnoveniMenu, 1);
    EXPECT_TRUE(log.Contains("Kupuji Normalne"));
    EXPECT_EQ(item->textCasZbyvajici->text, "00:39");  // part of the current second is gone
    EXPECT_TRUE(item->textCasZbyvajici->gameObject().activeSelf());
    EXPECT_FALSE(item->muzuKoupit);
    EXPECT_TRUE(OtevrenePanely().empty());

    // A tap on the closing panel neither pays again nor replaces the pending upgrade.
    Klikni(Tlacitko(p->buttonNormalniKoupeni, "KupNormalni"));
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::MenaNormalni), 400);
    EXPECT_EQ(Koupeno(), 1);

    Klikni(item->gameObject());
    EXPECT_EQ(dialogText->text, "PREVIOUS UPGRADE IS NOT READY ELSE");
    EXPECT_TRUE(OtevrenePanely().empty());

    // 39.5 s were left, so 10 s later 29.5 s remain, shown as 00:29. Moving the clock alone
    // changes nothing on screen; the 61 frames let the once-a-second check run.
    rl::Clock::AddShift(10);
    Frames(w, 61);
    EXPECT_EQ(item->textCasZbyvajici->text, "00:29");
    rl::Clock::AddShift(30);  // the completion time itself: not yet
    Frames(w, 61);
    EXPECT_FALSE(item->muzuKoupit);
    // 41 s after the purchase, one second beyond the stored time, the check writes the value and
    // removes the record.
    rl::Clock::AddShift(1);
    Frames(w, 61);
    EXPECT_TRUE(item->muzuKoupit);
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Armor1), 40);
    EXPECT_FALSE(EncryptedPrefs::HasKey(cas));
    EXPECT_FALSE(item->textCasZbyvajici->gameObject().activeSelf());
    EXPECT_EQ(Otevri()->textCenaNormalni->text, "200");  // level 3
}

TEST_F(PridavaniPanelTest, AnOfferThatChangedUnderTheOpenPanelIsShownBeforeItIsCharged) {
    // Opened at 20 (level 2: 100 dog tags or 10 gold, 20 s, to 40); the value then moves to 40 under the
    // open panel, as health grows back (level 3: 200 or 20, 40 s, to 60).
    const struct {
        const char* name;
        rl::Ref<rl::SceneObject> PridavaniPanel::*kontejner;
        const char* tlacitko;
        std::string_view mena;
        int zustatek, zbyva;
    } cases[] = {
        {"dog tags", &PridavaniPanel::buttonNormalniKoupeni, "KupNormalni", rl::Keys::MenaNormalni, 250, 50},
        {"gold", &PridavaniPanel::buttonGoldKoupeni, "KupGold", rl::Keys::MenaGold, 25, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rl::PreferenceStore::DeleteAll();
        Postav(20);
        EncryptedPrefs::SetInt(c.mena, c.zustatek);
        PridavaniPanel* p = Otevri();
        ASSERT_EQ(p->textBudouci->text, "40");
        EncryptedPrefs::SetFloat(rl::Keys::Armor1, 40);
        // Makes the item read the new value while the open panel still shows the old offer. The
        // panel notices the difference only when it is tapped, and that tap refreshes its texts
        // instead of buying.
        item->NastavHodnoty();

        Klikni(Tlacitko(p->*c.kontejner, c.tlacitko));
        EXPECT_EQ(EncryptedPrefs::GetInt(c.mena), c.zustatek) << "nothing charged at a price not shown";
        EXPECT_EQ(Koupeno(), 0);
        EXPECT_EQ(dialogText->text, "");
        EXPECT_EQ(OtevrenePanely().size(), 1u);
        EXPECT_EQ(p->textPuvodni->text, "40");
        EXPECT_EQ(p->textBudouci->text, "60");
        EXPECT_EQ(p->textCenaNormalni->text, "200");
        EXPECT_EQ(p->textCenaGold->text, "20");
        EXPECT_EQ(p->textCasZbyvajici->text, "00:40");

        // The next tap buys what is now shown.
        Klikni(Tlacitko(p->*c.kontejner, c.tlacitko));
        EXPECT_EQ(EncryptedPrefs::GetInt(c.mena), c.zbyva);
        EXPECT_EQ(Koupeno(), 1);
        // Gold writes the item's value directly, while dog tags put it into the pending record, so
        // the result is looked up in a different place for each currency.
        const float zapsano =
            c.mena == rl::Keys::MenaGold
                ? EncryptedPrefs::GetFloat(rl::Keys::Armor1)
                : EncryptedPrefs::GetFloat(rl::Keys::DokonceniNakupuHodnota(rl::Keys::Armor1));
        EXPECT_EQ(zapsano, 60);
    }

    // An item that reached its best value under the open panel sells nothing more.
    rl::PreferenceStore::DeleteAll();
    Postav(80);
    EncryptedPrefs::SetInt(rl::Keys::MenaGold, 500);
    PridavaniPanel* p = Otevri();
    // The panel was opened for the step from 80 to 100, and 500 gold would cover its price of 80.
    // With the value already at 100, the tap ends in the maximum dialog and closes the panel
    // without charging.
    EncryptedPrefs::SetFloat(rl::Keys::Armor1, 100);
    item->NastavHodnoty();
    Klikni(Tlacitko(p->buttonGoldKoupeni, "KupGold"));
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::MenaGold), 500);
    EXPECT_EQ(dialogText->text, "YOU HAVE MAXIMUM UPGRADE");
    EXPECT_TRUE(OtevrenePanely().empty());
}

TEST_F(PridavaniPanelTest, NonIncrementalPanelWritesOne) {
    Postav(60);
    EncryptedPrefs::SetInt(rl::Keys::MenaGold, 100);
    PridavaniPanel* p = Otevri();
    // Without incremental buying, the purchase stores 1 instead of adding the step, which would
    // have given 80. The flag is read at purchase time, so setting it after opening is enough.
    p->inkrementalniNakupovani = false;
    p->KupGold();
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Armor1), 1);
}

TEST_F(PridavaniPanelTest, CompanionPriceByPurchaseCount) {
    Postav(0, [](ShopObecny& s) {
        s.cenaNormalni = 0;
        auto* cena = s.gameObject().AddComponent<rl::ShopCenaPodleNeceho>();
        cena->nastavGold = true;
        // With this reference set, the item takes its gold price from the companion, which
        // replaces the base of 5 given in Postav.
        s.shopCenaPodleNeceho = cena;
    });
    EncryptedPrefs::SetInt(rl::Keys::MenaGold, 10);
    EXPECT_EQ(item->cenaGold, 1);  // never bought

    PridavaniPanel* p = Otevri();
    EXPECT_EQ(p->textCenaGold->text, "1");  // as the companion set it, not grown by level
    EXPECT_FALSE(p->buttonNormalniKoupeni->activeSelf());
    p->KupGold();
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::MenaGold), 9);
    EXPECT_EQ(Koupeno(), 1);
    // The purchase raised the counter first and the companion then derived the next price from it:
    // 1 * 2 = 2, and after the second purchase 2 * 2 = 4.
    EXPECT_EQ(item->cenaGold, 2);

    // The first purchase closed its panel, so a new one is needed. The item is now at level 2,
    // where growth by level would have turned 2 into 4; the panel shows the plain 2.
    p = Otevri();
    EXPECT_EQ(p->textCenaGold->text, "2");
    p->KupGold();
    EXPECT_EQ(EncryptedPrefs::GetInt(rl::Keys::MenaGold), 7);
    EXPECT_EQ(Koupeno(), 2);
    EXPECT_EQ(item->cenaGold, 4);
    // Two purchases of one step each: 0 to 20 to 40. The companion changes only the price, not how
    // far the value moves.
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Armor1), 40);
}

}  // namespace
