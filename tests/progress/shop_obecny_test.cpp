// [progress][ShopObecny][ShopCenaPodleNeceho] upgrade-shop items: levels, prices and waits, the display,
// opening and closing the purchase panel, and the completion of timed upgrades.
#include <gtest/gtest.h>

#include <climits>

#include "platform/core/Culture.h"
#include "progress/ShopCenaPodleNeceho.h"
#include "progress/ShopFixture.h"
#include "progress/ShopObecny.h"

namespace {

using rl::EncryptedPrefs;
using rl::ShopObecny;
using rltest::Frames;

// Builds a small shop scene through ShopFixture and checks items against preferences that are
// written beforehand and read back afterwards. An item picks up its stored value when its first
// frame runs, so a test stores values, builds the scene, runs a frame and only then asserts. Two
// times are independent here: Frames drives the item's repeating check and delayed removals, while
// rl::Clock::AddShift moves the clock that pending upgrades are measured against. A timed upgrade
// waits in preference records of its own until StavCekani finds it due and moves its value into
// the item's preference.
class ShopObecnyTest : public rltest::ShopFixture {
protected:
    // The sniper-health item: range 0-100, step +20, base prices 50 and 5, wait 10 s, both currencies.
    ShopObecny* Zivoty(rl::World& world) {
        ShopObecny* z = Polozka(world, "Button Zivoty 1p");
        z->encryptedPrefs = rl::Keys::Zivoty1;
        z->popisek = "Sniper health";
        z->prefix = "HP ";
        z->postfix = " %";
        z->minHodnota = 0;
        z->maxHodnota = 100;
        z->oKolikZmenit = 20;
        z->cenaNormalni = 50;
        z->cenaGold = 5;
        // One entry for each level that can be bought from: the values 0, 20, 40, 60 and 80 are
        // levels 1 to 5. At 100 the item stands at level 6, where opening the panel is refused, so
        // no sixth entry is needed.
        z->typMeny.assign(5, ShopObecny::TypMeny::Obe);
        return z;
    }
    // The thermal item: smaller is better, range 0.5-1.2, step -0.1, sold for gold only.
    ShopObecny* Thermal(rl::World& world) {
        ShopObecny* t = Polozka(world, "Button Thermal 2p");
        t->encryptedPrefs = rl::Keys::Thermal;
        t->minHodnota = 0.5f;
        t->maxHodnota = 1.2f;
        // The sign of the step decides which end of the range is the worse one. With -0.1 the item
        // is at level 1 at 1.2 and improves downwards to level 8 at 0.5.
        t->oKolikZmenit = -0.1f;
        t->cenaGold = 3;
        t->textCasZbyvajici.Reset();  // may be left out without a dog-tag price
        return t;
    }
    // An item made with the common objects; its first frame has run.
    ShopObecny* JednaPolozka(float hodnota, bool thermal = false) {
        // The value must be stored before the first frame, because that is when the item reads it
        // and derives its level and display.
        EncryptedPrefs::SetFloat(thermal ? rl::Keys::Thermal : rl::Keys::Zivoty1, hodnota);
        ShopObecny* item = nullptr;
        Postav([&](rl::World& world) { item = thermal ? Thermal(world) : Zivoty(world); });
        Frames(w, 1);
        return item;
    }
    // Leaves the same three records as a dog-tag purchase: completion time, value to be written,
    // and the name of the item's preference. The time is taken as raw text so that a test can
    // store an unreadable one. It may be called before the item exists or between checks, since
    // StavCekani reads the records afresh.
    void ZapisCekani(std::string_view cas, float hodnota) {
        EncryptedPrefs::SetString(rl::Keys::DokonceniNakupuCas(rl::Keys::Zivoty1), cas);
        EncryptedPrefs::SetFloat(rl::Keys::DokonceniNakupuHodnota(rl::Keys::Zivoty1), hodnota);
        EncryptedPrefs::SetString(rl::Keys::DokonceniNakupuPolozka(rl::Keys::Zivoty1), rl::Keys::Zivoty1);
    }
};

// ---------------------------------------------------------------- levels, prices, waits, texts

TEST_F(ShopObecnyTest, LevelCountsWholeStepsFromTheWorseEnd) {
    struct Case {
        float krok, min, max, hodnota;
        int uroven;
    };
    // The worse end is level 1, and every step back towards it adds one: 60 goes to 40, 20 and 0,
    // three steps, hence level 4. From 1.7 with step 0.25 the walk is 1.45, 1.2, 0.95, 0.7, 0.45,
    // 0.2; the sixth step passes 0.25 but still counts, giving level 7.
    const Case cases[] = {
        {20, 0, 100, 60, 4},
        {20, 0, 100, 0, 1},
        {20, 0, 100, 100, 6},
        {-0.1f, 0.5f, 1.2f, 1.2f, 1},
        {-0.1f, 0.5f, 1.2f, 0.9f, 4},
        {-0.1f, 0.5f, 1.2f, 0.5f, 8},
        {0.25f, 0.25f, 1.75f, 1.7f, 7},  // off the grid: the last step passes the worse end
        {0.5f, 2, 6, 1, 1},              // below the worse end
    };
    // No range is set and no frame runs, because VratPocetUpgradu gets the value and both bounds
    // as arguments and takes only the step from the item. The object's name is needed for the log
    // message checked at the end.
    ShopObecny* item = w.CreateObject("Button Zivoty 1p")->AddComponent<ShopObecny>();
    for (const Case& c : cases) {
        item->oKolikZmenit = c.krok;
        EXPECT_EQ(item->VratPocetUpgradu(c.hodnota, c.min, c.max), c.uroven)
            << c.krok << " " << c.min << "-" << c.max << " at " << c.hodnota;
    }

    rl::LogCapture log;
    // With a zero step the walk back would not end, so the count is cut off at 1001 and logged
    // with the object's name. Price code therefore has to cope with level 1001 as well.
    item->oKolikZmenit = 0;  // never reaches the worse end
    EXPECT_EQ(item->VratPocetUpgradu(50, 0, 100), 1001);
    EXPECT_TRUE(log.Contains("Break Button Zivoty 1p"));
}

TEST_F(ShopObecnyTest, PricesAndWaitsGrowByLevel) {
    struct Case {
        int uroven, zaklad;
        float nasobic;
        int cena;
    };
    // A price is the base times the factor raised to the level minus one, so level 1 pays the
    // plain base: 50 at level 4 is 50 * 2^3 = 400, and 5 at level 3 is 5 * 2^2 = 20. A base of 0
    // stays 0 at level 3, so an item without a price does not gain one by growing.
    const Case cases[] = {
        {4, 50, 2, 400},        {4, 10, 2, 80},  {3, 5, 2, 20},
        {1, 7, 2, 7},           {2, 5, 1.5f, 7},  // 7.5 truncated
        {1001, 10, 2, INT_MAX},                   // beyond the int range: the largest price
        {3, 0, 2, 0},
    };
    // Needs no scene object: NovaHodnota depends on pocetUpgradu and its two arguments, so the
    // level is simply set by hand.
    ShopObecny item;
    for (const Case& c : cases) {
        item.pocetUpgradu = c.uroven;
        EXPECT_EQ(item.NovaHodnota(c.zaklad, c.nasobic), c.cena)
            << c.uroven << " " << c.zaklad << " " << c.nasobic;
    }
}

TEST_F(ShopObecnyTest, RoundingAndTimeText) {
    // Results are compared exactly, so the rounded value must be the very float that the literal
    // gives. 0.125 lies midway between 0.12 and 0.13 and goes to the even 2, while 0.375 goes up
    // to the even 8.
    const std::pair<float, float> zaokrouhleni[] = {
        {0.125f, 0.12f},     {0.375f, 0.38f}, {-0.125f, -0.12f},  // exact halves go to even
        {1.005f, 1.0f},      {2.675f, 2.67f},                     // below the half as floats
        {0.9f + 0.1f, 1.0f}, {60, 60},
    };
    for (auto [in, out] : zaokrouhleni) EXPECT_EQ(ShopObecny::Zaokrouhli(in), out) << in;

    // Part seconds are cut off, not rounded, so 59.9 stays at 59. Minutes do not roll over into
    // hours: 3725 s is 62 * 60 + 5. The running countdown of a pending upgrade differs, as it
    // leaves the hours out.
    const std::pair<float, const char*> casy[] = {
        {80, "01:20"}, {0, "00:00"}, {59.9f, "00:59"}, {600, "10:00"}, {3725, "62:05"},  // minutes unlimited
    };
    for (auto [in, out] : casy) EXPECT_EQ(ShopObecny::PreformatujCas(in), out) << in;
}

TEST_F(ShopObecnyTest, ShowsValueAndBarFromTheWorseEnd) {
    ShopObecny* z = JednaPolozka(60);
    EXPECT_EQ(z->hodnota, 60);
    EXPECT_EQ(z->pocetUpgradu, 4);
    EXPECT_EQ(z->textHodnota->text, "HP 60 %");
    EXPECT_FLOAT_EQ(z->imageProgress->fillAmount(), 0.6f);
    EXPECT_TRUE(z->IsInvoking(&ShopObecny::StavCekani));           // a dog-tag price: checked every second
    EXPECT_FALSE(z->textCasZbyvajici->gameObject().activeSelf());  // nothing pending
}

TEST_F(ShopObecnyTest, SmallerIsBetterItemWithoutDogTagPrice) {
    ShopObecny* t = JednaPolozka(0.9f, true);
    EXPECT_FALSE(t->vetsiHodnotaJeLepsi);  // forced by the negative step
    EXPECT_EQ(t->pocetUpgradu, 4);
    // The bar fills from 1.2 downwards: (1.2 - 0.9) / (1.2 - 0.5). The comparison allows a
    // tolerance because these values have no exact float form.
    EXPECT_NEAR(t->imageProgress->fillAmount(), 0.3f / 0.7f, 1e-5);
    EXPECT_FALSE(t->IsInvoking(&ShopObecny::StavCekani));
}

TEST_F(ShopObecnyTest, NoDogTagPriceRunsNoTimerAndHidesTheWait) {
    EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 40);
    ShopObecny* z = nullptr;
    Postav([&](rl::World& world) {
        z = Zivoty(world);
        // Unlike the thermal item, this one keeps its waiting-time text, so the item itself has to
        // hide it when there is no dog-tag price.
        z->cenaNormalni = 0;
    });
    Frames(w, 1);
    EXPECT_FALSE(z->IsInvoking(&ShopObecny::StavCekani));
    EXPECT_FALSE(z->textCasZbyvajici->gameObject().activeSelf());
}

// ---------------------------------------------------------------- the purchase panel

TEST_F(ShopObecnyTest, OpeningFillsAndPlacesThePanel) {
    EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 60);
    ShopObecny* z = nullptr;
    Postav([&](rl::World& world) {
        z = Zivoty(world);
        z->smerSipky = ShopObecny::SmerSipky::Prava;
        z->offsetPozicePopupu = {10, 5};
    });
    Frames(w, 1);
    Klikni(z->gameObject());

    ASSERT_EQ(OtevrenePanely().size(), 1u);
    rl::PridavaniPanel* p = OtevrenePanely()[0];
    EXPECT_EQ(z->pridavaniPanel.Get(), p);
    EXPECT_EQ(p->shopObecny.Get(), z);
    EXPECT_EQ(p->gameObject().transform().parent(), &upgradePanel->transform());
    EXPECT_EQ(p->textPopisek->text, "SNIPER HEALTH");
    EXPECT_EQ(p->textPuvodni->text, "60");
    EXPECT_EQ(p->textBudouci->text, "80");
    EXPECT_EQ(p->textCenaNormalni->text, "400");  // 50 at level 4, factor 2
    EXPECT_EQ(p->textCenaGold->text, "40");
    EXPECT_EQ(p->textCasZbyvajici->text, "01:20");  // 10 s at level 4, factor 2
    EXPECT_EQ(p->predanyPrefs, "zivoty1");
    EXPECT_EQ(p->ikonka->sprite, z->ikonka->sprite);
    EXPECT_TRUE(p->animator->IsTriggerSet("IN"));
    EXPECT_FALSE(p->sipkaLeva->activeSelf());
    EXPECT_FALSE(p->sipkaSpodni->activeSelf());
    EXPECT_TRUE(p->sipkaPrava->activeSelf());
    EXPECT_TRUE(p->zmenaParametru->activeSelf());
    EXPECT_EQ(p->rectTr->anchorMin(), glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(p->rectTr->anchorMax(), glm::vec2(0.25f, 0.5f));
    // A right-hand arrow subtracts 400 and 20 from the base point (100, 50), and the item's own
    // offset is added last, giving (-290, 35). An anchored position is relative to the anchors,
    // which is why those are compared as well.
    EXPECT_EQ(p->rectTr->anchoredPosition(), glm::vec2(100 - 400 + 10, 50 - 20 + 5));
    EXPECT_EQ(Zvuky(), std::vector<std::string>{"click"});
}

TEST_F(ShopObecnyTest, PanelPlacementAndNextValueByArrowSide) {
    struct Case {
        ShopObecny::SmerSipky smer;
        glm::vec2 misto;
        const char* sipka;
    };
    // All three start from (100, 50): a left arrow adds 400 to x and takes 20 from y, a bottom
    // arrow keeps x and adds 200 to y, and a right arrow takes 400 from x and 20 from y.
    const Case cases[] = {
        {ShopObecny::SmerSipky::Leva, {500, 30}, "sipkaLeva"},
        {ShopObecny::SmerSipky::Spodni, {100, 250}, "sipkaSpodni"},
        {ShopObecny::SmerSipky::Prava, {-300, 30}, "sipkaPrava"},
    };
    EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 90);  // the next value is clamped to the range
    ShopObecny* z = nullptr;
    Postav([&](rl::World& world) { z = Zivoty(world); });
    Frames(w, 1);
    for (const Case& c : cases) {
        z->smerSipky = c.smer;
        z->zobrazZmenuParametru = c.smer != ShopObecny::SmerSipky::Spodni;
        // Opening again replaces the panel of the previous round, so the pointer has to be fetched
        // anew after this call. The arrow side and the visibility flag take effect at opening.
        z->ZobrazPridavaniPanelu(true);
        rl::PridavaniPanel* p = z->pridavaniPanel.Get();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->rectTr->anchoredPosition(), c.misto) << c.sipka;
        for (const char* s : {"sipkaLeva", "sipkaSpodni", "sipkaPrava"})
            EXPECT_EQ(p->gameObject().FindChild(s)->activeSelf(), std::string(s) == c.sipka)
                << c.sipka << " " << s;
        EXPECT_EQ(p->textBudouci->text, "100");
        EXPECT_EQ(p->zmenaParametru->activeSelf(), z->zobrazZmenuParametru);
    }
}

TEST_F(ShopObecnyTest, OpeningAnotherPanelClosesTheOpenOne) {
    EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 60);
    ShopObecny* z = nullptr;
    ShopObecny* t = nullptr;
    Postav([&](rl::World& world) {
        z = Zivoty(world);
        t = Thermal(world);
    });
    // 1.2 is the worse end for this item, so it still has upgrades to sell and its panel is
    // allowed to open.
    EncryptedPrefs::SetFloat(rl::Keys::Thermal, 1.2f);
    Frames(w, 1);
    z->ZobrazPridavaniPanelu(true);
    // Held as a Ref because it turns false once the panel is removed; a raw pointer could not be
    // tested for that.
    rl::Ref<rl::PridavaniPanel> prvni = z->pridavaniPanel;
    t->ZobrazPridavaniPanelu(true);

    ASSERT_TRUE(prvni);
    EXPECT_TRUE(prvni->animator->IsTriggerSet("OUT"));
    EXPECT_TRUE(prvni->gameObject().destroyPending());
    // The closing panel still exists at this point but no longer counts as open.
    ASSERT_EQ(OtevrenePanely().size(), 1u);
    EXPECT_EQ(OtevrenePanely()[0]->shopObecny.Get(), t);

    // At 60 frames a second, 230 frames stop just short of the 4 s and the 12 that follow go just
    // past them.
    Frames(w, 60 * 4 - 10);
    EXPECT_TRUE(prvni);  // removed 4 s after "OUT"
    Frames(w, 12);
    EXPECT_FALSE(prvni);

    t->ZobrazPridavaniPanelu(false);  // closes without opening
    EXPECT_TRUE(OtevrenePanely().empty());
}

TEST_F(ShopObecnyTest, OpeningIsRefusedWithADialog) {
    struct Case {
        const char* name;
        std::string_view klic;
        float hodnota;
        float krok;
        bool cekani;
        const char* dialog;
        const char* log;
    };
    // The step's sign picks the better end: with -20 it is 0, so the third item is already there.
    // The fourth stands at 20 and could still grow, so only its pending record can cause the
    // refusal.
    const Case cases[] = {
        {"at the better end", rl::Keys::Zivoty1, 100, 20, false, "YOU HAVE MAXIMUM UPGRADE",
         "Maximalni upgrade"},
        {"past the better end", rl::Keys::Zivoty2, 120, 20, false, "YOU HAVE MAXIMUM UPGRADE",
         "Maximalni upgrade"},
        {"smaller is better, at the minimum", rl::Keys::Thermal, 0, -20, false, "YOU HAVE MAXIMUM UPGRADE",
         "Maximalni upgrade"},
        {"an upgrade pending", rl::Keys::Armor1, 20, 20, true, "PREVIOUS UPGRADE IS NOT READY ELSE",
         "Predchozi upgrade neni hotov"},
    };
    std::vector<ShopObecny*> items;
    for (const Case& c : cases) {
        EncryptedPrefs::SetFloat(c.klic, c.hodnota);
        if (c.cekani)
            EncryptedPrefs::SetString(rl::Keys::DokonceniNakupuCas(c.klic),
                                      rl::Culture::FormatDateTime(rl::Clock::Now().AddSecondsLocal(100)));
    }
    Postav([&](rl::World& world) {
        for (const Case& c : cases) {
            ShopObecny* item = Zivoty(world);
            item->gameObject().name = c.name;
            // Each item gets a preference of its own, so all of them can share one scene without
            // touching each other's value or pending record.
            item->encryptedPrefs = std::string(c.klic);
            item->oKolikZmenit = c.krok;
            items.push_back(item);
        }
    });
    Frames(w, 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        rl::LogCapture log;
        // Cleared so that the text left by the previous item cannot satisfy this one's check.
        dialogText->text.clear();
        Klikni(items[i]->gameObject());
        EXPECT_EQ(dialogText->text, cases[i].dialog) << cases[i].name;
        EXPECT_TRUE(log.Contains(cases[i].log)) << cases[i].name;
        EXPECT_TRUE(OtevrenePanely().empty()) << cases[i].name;
    }
}

// ---------------------------------------------------------------- completing timed upgrades

TEST_F(ShopObecnyTest, CompletesOneSecondAfterItsTimeNotAtIt) {
    PripniZlomekSekundy(0.2);
    ZapisCekani(rl::Culture::FormatDateTime(rl::Clock::Now()), 80);
    ShopObecny* z = JednaPolozka(60);  // the first check runs in the first frame

    EXPECT_FALSE(z->muzuKoupit);
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Zivoty1), 60);
    EXPECT_TRUE(z->textCasZbyvajici->gameObject().activeSelf());
    EXPECT_EQ(z->textCasZbyvajici->text, "00:00");
    EXPECT_EQ(z->kdyBudeHotovo, rl::Clock::Now());

    rl::LogCapture log;
    // Reaching the completion time only brings the countdown to 00:00. One full second later the
    // same check writes the value, removes the record, hides the countdown and refreshes the level
    // and text.
    rl::Clock::AddShift(1);
    z->StavCekani();
    EXPECT_TRUE(z->muzuKoupit);
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Zivoty1), 80);
    EXPECT_FALSE(EncryptedPrefs::HasKey(z->dokonceniNakupuCas));
    EXPECT_FALSE(z->textCasZbyvajici->gameObject().activeSelf());
    EXPECT_EQ(z->textHodnota->text, "HP 80 %");  // refreshed
    EXPECT_EQ(z->pocetUpgradu, 5);
    EXPECT_TRUE(log.Contains("Hotovo"));

    z->StavCekani();  // nothing pending any more
    EXPECT_EQ(log.Count("Hotovo"), 1);
}

TEST_F(ShopObecnyTest, RemainingTimeShowsMinutesAndSecondsOnly) {
    struct Case {
        int zaSekund;  // completion, whole seconds ahead
        const char* text;
    };
    // Half of the current second is already used up, so 41 s ahead leaves 40.5 s, which is cut to
    // 00:40, and 60 s ahead leaves 59.5 s, shown as 00:59.
    const Case cases[] = {
        {3726, "02:05"},  // 1 h 2 min 5.5 s: the hour is not shown
        {41, "00:40"},
        {60, "00:59"},
        {2, "00:01"},
    };
    ShopObecny* z = JednaPolozka(20);
    for (const Case& c : cases) {
        // The fraction is pinned before the completion time is computed; otherwise the seconds
        // shown would depend on when the test happens to run.
        PripniZlomekSekundy(0.5);
        ZapisCekani(rl::Culture::FormatDateTime(rl::Clock::Now().AddSecondsLocal(c.zaSekund)), 40);
        z->StavCekani();
        EXPECT_EQ(z->textCasZbyvajici->text, c.text) << c.zaSekund;
        EXPECT_FALSE(z->muzuKoupit);
    }
}

TEST_F(ShopObecnyTest, UnreadableCompletionTimeCompletesAtTheNextCheck) {
    ZapisCekani("23.12.2026 08:01:01", 40);  // another culture's form
    rl::LogCapture log;
    ShopObecny* z = JednaPolozka(20);

    EXPECT_TRUE(z->muzuKoupit);
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Zivoty1), 40);  // paid for, so written
    EXPECT_FALSE(EncryptedPrefs::HasKey(z->dokonceniNakupuCas));
    EXPECT_EQ(log.Count("nelze precist"), 1);
    // 130 frames cover two more of the once-a-second checks, enough to show that neither the
    // warning nor the completion is repeated.
    Frames(w, 130);  // the checks that follow find nothing pending
    EXPECT_EQ(log.Count("nelze precist"), 1);
    EXPECT_EQ(log.Count("Hotovo"), 1);
}

TEST_F(ShopObecnyTest, TimerCompletesWhileTheMenuIsOpen) {
    PripniZlomekSekundy(0.2);
    ZapisCekani(rl::Culture::FormatDateTime(rl::Clock::Now().AddSecondsLocal(2)), 40);
    ShopObecny* z = JednaPolozka(20);
    EXPECT_EQ(z->textCasZbyvajici->text, "00:01");
    rl::Clock::AddShift(1);
    // 61 frames are just over a second, so the repeating check runs at least once after the clock
    // has moved.
    Frames(w, 61);
    EXPECT_EQ(z->textCasZbyvajici->text, "00:00");
    EXPECT_FALSE(z->muzuKoupit);
    // The clock is now 3 s past the start, one second beyond the completion time, which is what
    // completion requires.
    rl::Clock::AddShift(2);
    Frames(w, 61);
    EXPECT_TRUE(z->muzuKoupit);
    EXPECT_EQ(z->hodnota, 40);
}

// ---------------------------------------------------------------- ShopCenaPodleNeceho

TEST_F(ShopObecnyTest, CompanionPriceFollowsTheCount) {
    using Podle = rl::ShopCenaPodleNeceho::PodleCehoZvedat;
    struct Case {
        Podle podle;
        int pocet;
        float nasobic;
        int cena;
    };
    // The price is the count times the factor, cut to a whole number: 4 purchases give 4 * 2 = 8.
    // A count of 0 still costs 1, and the price stops at 10, so 9 purchases do not cost 18.
    const Case cases[] = {
        {Podle::PocetKoupeni, 0, 2, 1},    {Podle::PocetKoupeni, 1, 2, 2},  {Podle::PocetKoupeni, 2, 2, 4},
        {Podle::PocetKoupeni, 4, 2, 8},    {Podle::PocetKoupeni, 5, 2, 10}, {Podle::PocetKoupeni, 9, 2, 10},
        {Podle::PocetDohrani, 3, 1.5f, 4},  // 4.5 truncated
    };
    Postav();
    rl::SceneObject* o = w.CreateObject("Button Support 2p");
    auto* item = o->AddComponent<ShopObecny>();
    item->cenaNormalni = 77;
    auto* cena = o->AddComponent<rl::ShopCenaPodleNeceho>();
    cena->nastavGold = true;
    for (const Case& c : cases) {
        item->cenaNasobic = c.nasobic;
        cena->podleCehoZvedat = c.podle;
        // The purchase counter is keyed by the object's name. The count that is not selected is
        // set to 50, so reading the wrong one would spoil the small expected prices.
        EncryptedPrefs::SetInt(rl::Keys::PocetKoupeni("Button Support 2p"),
                               c.podle == Podle::PocetKoupeni ? c.pocet : 50);
        EncryptedPrefs::SetInt(rl::Keys::PocetSplnenychMisi, c.podle == Podle::PocetDohrani ? c.pocet : 50);
        cena->AktualizujCenu();
        EXPECT_EQ(item->cenaGold, c.cena) << c.pocet;
        EXPECT_EQ(item->cenaNormalni, 77);  // not asked to set
        // The test never assigns this reference; the companion finds the item on its own object.
        EXPECT_EQ(cena->shopObecny.Get(), item);
    }
    cena->nastavNormal = true;
    cena->nastavGold = false;
    // Counts and factor are still those of the last case, 3 * 1.5 cut to 4, now directed at the
    // dog-tag price.
    cena->AktualizujCenu();
    EXPECT_EQ(item->cenaNormalni, 4);
}

}  // namespace
