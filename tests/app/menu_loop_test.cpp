// [app][Menu] The real `ridgeline`, headless, playing the menu loop through scripts: a new player goes
// straight into the tutorial; a returning player upgrades with gold, buys and chooses a weapon, picks a
// mission card, plays it and is paid; the next start of the game shows what was stored and rewrites
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "support/ScriptRun.h"

namespace {

struct Beh {
    int code = -1;
    std::string out;
    std::string err;
};

bool Has(const std::string& out, const std::string& line) {
    return out.find(line + "\n") != std::string::npos;
}

class MenuLoop : public rltest::ScriptRunFixture {
protected:
    // One headless run of the game on `script`, with the data folder shared by the runs of a test.
    Beh Play(const std::string& script) {
        Beh r;
        r.code = RunScript("--seed 3", script);
        r.out = out_;
        r.err = err_;
        return r;
    }
};

TEST_F(MenuLoop, ANewPlayerGoesStraightIntoTheTutorial) {
    const Beh r = Play(
        "wait-scene Menu\n"
        "wait-scene Level 2\n"
        "pref get tutorialIndex\n"
        "protected get int menaNormalni\n"
        "protected get int menaGold\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "pref tutorialIndex: missing")) << r.out;
    EXPECT_TRUE(Has(r.out, "protected menaNormalni: 100")) << r.out;
    EXPECT_TRUE(Has(r.out, "protected menaGold: 5")) << r.out;
}

TEST_F(MenuLoop, UpgradeBuyChooseAWeaponPlayACardGetPaidAndFindItStoredNextTime) {
    const Beh hra = Play(
        "pref set int tutorialIndex -1\n"
        "wait-scene Menu\n"
        "protected set int menaGold 100\n"
        // an upgrade bought with gold takes effect at once
        "tap Fight\n"
        "tap \"Button Armor 1p\"\n"
        "frames 20\n"
        "tap buttonGoldKoupeni/KupGold\n"
        "frames 5\n"
        "protected get float armor1\n"
        // a weapon bought with gold, then chosen
        "tap upgradePanel/Zbrane\n"
        "tap KartaZbrane1/koupeni/Kup\n"
        "frames 2\n"
        "protected get int Zbran1\n"
        "expect-text textMenaGold 38\n"
        "tap KartaZbrane1/NastavZbran\n"
        "frames 2\n"
        "expect-text ShopZbran/textNazevZbrane SOKOL\n"
        "protected get int nastavenaZbran\n"
        // a mission card, played to its end
        "tap chooseMissionButton\n"
        "frames 2\n"
        "tap MissionCard0/PustMisi\n"
        "wait-scene Level\n"
        "frames 10\n"
        "aim-at enemy 0 head\n"
        "tap VystrelNormalni\n"
        "wait 2\n"
        "aim-at enemy 1 head\n"
        "tap VystrelNormalni\n"
        "wait 2\n"
        "aim-at enemy 2 head\n"
        "tap VystrelNormalni\n"
        "wait 10\n"
        "wait-for Continue\n"
        "protected get int menaNormalni\n"
        "protected get int menaGold\n");
    ASSERT_EQ(hra.code, 0) << hra.err << hra.out;
    EXPECT_TRUE(Has(hra.out, "protected armor1: 10")) << hra.out;
    EXPECT_TRUE(Has(hra.out, "protected Zbran1: 1")) << hra.out;
    EXPECT_TRUE(Has(hra.out, "protected nastavenaZbran: 1")) << hra.out;
    // Paid: 100 dog tags + 2 headshots of 50 + the mission's 240; 38 gold + the extra 3.
    EXPECT_TRUE(Has(hra.out, "protected menaNormalni: 440")) << hra.out;
    EXPECT_TRUE(Has(hra.out, "protected menaGold: 41")) << hra.out;

    const Beh znovu = Play(
        "wait-scene Menu\n"
        "frames 2\n"
        "expect-text textMenaNormalni 440\n"
        "expect-text textMenaGold 41\n"
        "tap Fight\n"
        "frames 2\n"
        "expect-text ShopZbran/textNazevZbrane SOKOL\n"
        "expect-text \"Button Armor 1p/textHodnota\" +10\n"
        "pref get kvalita\n"
        "key escape\n"
        "expect-active hlavniPanel true\n"
        "key escape\n");
    ASSERT_EQ(znovu.code, 0) << znovu.err << znovu.out;
    EXPECT_TRUE(Has(znovu.out, "pref kvalita: int 2")) << znovu.out;
}

}  // namespace
