// [app][Journey] The whole game as a new player meets it: the real `ridgeline`, headless, started again
// and again on one data folder, as a player closes and opens it. The tutorial is lost, tried again and
// won; the menu then runs normally: settings (those for either hand and every eye too) kept across a restart,
// the free gold and a rewarded video, upgrades bought with both currencies, a weapon bought and chosen, a
// mission card played, a mission of every objective, one mission lost by death and one by time, health
// growing back with the clock, and the achievements unlocked on the way, seen in the achievements view. Each
// start checks what the player reads and what the store holds.
#include <gtest/gtest.h>

#include <ctime>
#include <initializer_list>
#include <string>

#include "support/ScriptRun.h"

namespace {

class Journey : public rltest::ScriptRunFixture {
protected:
    // One start of the game on the shared data folder; `options` go before the script.
    testing::AssertionResult Play(const std::string& script, const std::string& options = "") {
        const int code = RunScript("--log --seed 3 " + options, script);
        if (code == 0) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "exit " << code << "\n" << err_ << "\n" << out_;
    }
    bool Printed(const std::string& line) const { return out_.find(line + "\n") != std::string::npos; }
    bool Logged(const std::string& line) const { return Printed("log: " + line); }
    // Each of `lines` was printed (log lines with their "log: ").
    void ExpectPrinted(std::initializer_list<std::string> lines) const {
        for (const std::string& line : lines) EXPECT_TRUE(Printed(line)) << line;
    }
};

// From the start of the game to the PLAY of the first mission card.
const std::string kToTheFirstCard =
    "wait-scene Menu 20\n"
    "frames 5\n"
    "tap Fight\n"
    "frames 2\n"
    "tap chooseMissionButton\n"
    "frames 2\n"
    "tap MissionCard0/PustMisi\n";

// One mission of each objective, opened by name, its objective line as the player first reads it, and
// the support strike that ends it (each start is given one strike to spend).
struct ObjectiveMission {
    const char* name;
    const char* objective;
    const char* verdict;
};
constexpr ObjectiveMission kObjectives[] = {
    {"Mise 02", "KILL ENEMY OFFICER", "OFFICER IS DEAD"},
    {"Mise 04", "DETECT ENEMY B", "B WAS DETECTED"},
    {"Mise 06", "KILL ENEMIES IN ORDER A OFFICER ", "ALL ENEMIES WERE KILLED"},
    {"Mise 08", "", "ENEMIES ARE DEAD"},  // its kill count is drawn: checked by its shape below
    {"Mise 11", "KILL ALL ENEMIES WITH CONTROLED FIRE 0/3", "ENEMIES ARE DEAD"},
    {"Mise 13", "KILL ALL ENEMIES WITH HELD BREATH 0/3", "ENEMIES ARE DEAD"},
    {"Mise 16", "SHOOT 2 ENEMIES TO LIMB  | REMAINING: 5", "ENEMIES ARE DEAD"},
    {"Mise 18", "SHOOT 3 ENEMIES TO BODY  | REMAINING: 6", "ENEMIES ARE DEAD"},
};

TEST_F(Journey, ANewPlayerFromTheTutorialThroughEveryPartOfTheGame) {
    // ---- First start: straight into the tutorial, with the first launch's values stored.
    ASSERT_TRUE(
        Play("wait-scene Level 20\n"
             "frames 5\n"
             "pref get tutorialIndex\n"
             "expect-text tutorial0/Popisek \"DRAG TO LOOK AROUND, ZOOM WITH THE SLIDER, PRESS FIRE TO "
             "SHOOT\"\n"
             "expect-text ukolMiseText \"KILL ALL ENEMIES 0/2\"\n"
             "protected get int menaNormalni\n"
             "protected get int menaGold\n"
             "pref get kvalita\n"
             "pref get music\n"
             "pref get nastaveniCitlivost\n"));
    ExpectPrinted({"log: Prvni prihlaseni", "log: Aktivuji misi: Tutorial 01", "pref tutorialIndex: missing",
                   "protected menaNormalni: 100", "protected menaGold: 5", "pref kvalita: int 2",
                   "pref music: int 1", "pref nastaveniCitlivost: int 50"});

    // ---- The tutorial lost, tried again and won. Nothing hurts the player in it and it has no time
    // limit, so the one way to lose it is to come to it without health (and no point due soon).
    ASSERT_TRUE(
        Play("protected set float zivoty1 0\n"
             "protected set string kdyPridatDalsiZivoty 2999-01-01T00:00:00\n"
             "wait-scene Level 20\n"
             "wait-for DalsiTutorial 10\n"
             "expect-text tutorialNeuspesny \"TRAINING FAILED\"\n"
             "expect-text tutorialPopisek \"YOU ARE DEAD\"\n"
             "expect-text textTutorialTlacitko \"TRY AGAIN\"\n"
             "pref get tutorialIndex\n"
             "protected set float zivoty1 100\n"
             "tap DalsiTutorial\n"
             "frames 1\n"
             "wait-for VystrelNormalni 20\n"
             "frames 30\n"
             "expect-text ukolMiseText \"KILL ALL ENEMIES 0/2\"\n"
             "aim-at enemy 0 head\n"
             "tap VystrelNormalni\n"
             "wait 3\n"
             "expect-text ukolMiseText \"KILL ALL ENEMIES 1/2\"\n"
             "aim-at enemy 1 head\n"
             "tap VystrelNormalni\n"
             "expect-log \"Vystrel rizeny\"\n"
             "wait-for DalsiTutorial 20\n"
             "expect-text tutorialUspesny \"TRAINING COMPLETE\"\n"
             "expect-text tutorialPopisek \"ALL ENEMIES ARE DEAD\"\n"
             "expect-text textTutorialTlacitko CONTINUE\n"
             "pref get tutorialIndex\n"
             "tap DalsiTutorial\n"
             "wait-scene Menu 20\n"
             "frames 5\n"
             "expect-active hlavniPanel true\n"
             "expect-text textMenaNormalni 100\n"));
    EXPECT_TRUE(Printed("pref tutorialIndex: missing")) << "a lost tutorial stays where it was";
    EXPECT_TRUE(Printed("pref tutorialIndex: int -1"));
    EXPECT_FALSE(Logged("Kulka netrefila")) << "the last bullet struck";

    // ---- Settings: every one changed, then found as left after a restart.
    ASSERT_TRUE(
        Play("wait-scene Menu 20\n"
             "frames 5\n"
             "tap Options\n"
             "frames 2\n"
             "expect-text textKvality HIGH\n"
             "tap NastavKvalitu[1]\n"
             "frames 2\n"
             "expect-text textKvality HIGH\n"
             "tap NastavKvalitu\n"
             "frames 2\n"
             "expect-text textKvality MEDIUM\n"
             "tap NastaveniCitlivost[1]\n"
             "frames 2\n"
             "tap NastaveniCitlivost[1]\n"
             "frames 2\n"
             "expect-text textCitlivosti 60\n"
             "tap OnMusicClicked\n"
             "frames 2\n"
             "expect-active optionsMusicOff true\n"
             "expect-active optionsMusicOn false\n"
             "expect-text PrepniLevaRuku/Popisek RIGHT\n"
             "tap PrepniLevaRuku\n"
             "tap PrepniDech\n"
             "tap PrepniPaletu\n"
             "tap PrepniVelikostTextu\n"
             "frames 2\n"
             "expect-text PrepniLevaRuku/Popisek LEFT\n"
             "key escape\n"
             "frames 2\n"
             "expect-active hlavniPanel true\n"));
    ASSERT_TRUE(
        Play("wait-scene Menu 20\n"
             "frames 5\n"
             "tap Options\n"
             "frames 2\n"
             "expect-text textKvality MEDIUM\n"
             "expect-text textCitlivosti 60\n"
             "expect-active optionsMusicOff true\n"
             "pref get kvalita\n"
             "pref get music\n"
             "pref get nastaveniCitlivost\n"
             "expect-text PrepniLevaRuku/Popisek LEFT\n"
             "expect-text PrepniDech/Popisek HOLD\n"
             "expect-text PrepniPaletu/Popisek COLOUR-BLIND\n"
             "expect-text PrepniVelikostTextu/Popisek LARGE\n"
             "pref get nastaveniLevaRuka\n"
             "pref get nastaveniDech\n"
             "pref get nastaveniPaleta\n"
             "pref get nastaveniText\n"
             "tap OnMusicClicked\n"
             "frames 2\n"
             "expect-active optionsMusicOn true\n"
             // The rest of the journey is played with the first choices again.
             "tap PrepniLevaRuku\n"
             "tap PrepniDech\n"
             "tap PrepniPaletu\n"
             "tap PrepniVelikostTextu\n"
             "frames 2\n"
             "expect-text PrepniLevaRuku/Popisek RIGHT\n"
             "expect-text PrepniDech/Popisek TAP\n"
             "expect-text PrepniPaletu/Popisek HEAT\n"
             "expect-text PrepniVelikostTextu/Popisek NORMAL\n"
             "tap Zpet\n"
             "frames 2\n"
             "expect-active hlavniPanel true\n"));
    ExpectPrinted({"pref kvalita: int 1", "pref music: int 0", "pref nastaveniCitlivost: int 60",
                   "pref nastaveniLevaRuka: int 1", "pref nastaveniDech: int 1",
                   "pref nastaveniPaleta: int 1", "pref nastaveniText: int 1"});

    // ---- The free gold gift and the rewarded video. The first ask for a video starts loading one.
    const auto before = static_cast<long long>(std::time(nullptr));
    ASSERT_TRUE(
        Play("wait-scene Menu 20\n"
             "frames 5\n"
             "expect-text textFreeGold 5\n"
             "tap freeGold\n"
             "frames 2\n"
             "expect-text dialogText \"NO ADS AVAILABLE\"\n"
             "wait 5\n"
             "tap freeGold\n"
             "wait 2\n"
             "expect-active AdStandIn/Panel true\n"
             "wait 16\n"
             "tap AdStandIn/Panel/Close\n"
             "frames 3\n"
             "expect-text textMenaGold 10\n"
             "expect-text textFreeGold \"23H 59M\"\n"
             "protected get string freeGold\n"
             "tap freeGold\n"
             "frames 2\n"
             "expect-text dialogText \"WAIT FOR NEXT REWARD\"\n"
             "wait 3\n"
             "tap RewardVideo\n"
             "wait 2\n"
             "expect-active AdStandIn/Panel true\n"
             "wait 16\n"
             "tap AdStandIn/Panel/Close\n"
             "frames 3\n"
             "expect-text textMenaNormalni 200\n"
             "clock +86401\n"
             "frames 70\n"
             "expect-text textFreeGold 5\n"
             "protected get int menaGold\n"
             "protected get int menaNormalni\n"));
    ExpectPrinted({"log: Reward ziskan", "protected menaGold: 10", "protected menaNormalni: 200"});
    {
        const std::string key = "protected freeGold: ";
        const auto at = out_.find(key);
        ASSERT_NE(at, std::string::npos);
        const long long next = std::stoll(out_.substr(at + key.size()));
        EXPECT_GE(next, before + 86400);
        EXPECT_LE(next, before + 86400 + 600) << "a day after the video, in Unix seconds";
    }

    // ---- The shop: armour for the sniper with dog tags (a timed upgrade), for the spotter with gold,
    // a support strike with gold, then a weapon bought with gold and chosen. The pair of armours is an
    // achievement. (Gold for the weapon is added here: earning 60 would take a long career.)
    ASSERT_TRUE(
        Play("wait-scene Menu 20\n"
             "frames 5\n"
             "protected set int menaGold 100\n"
             "tap Fight\n"
             "frames 20\n"
             "tap \"Button Armor 1p\"\n"
             "frames 20\n"
             "expect-text panelKupovani/textPopisek \"SNIPER ARMOR\"\n"
             "expect-text textCenaNormalni 100\n"
             "tap KupNormalni\n"
             "frames 5\n"
             "expect-text textMenaNormalni 100\n"
             "expect-text \"Button Armor 1p/textCasZbyvajici\" 00:29\n"
             "expect-text \"Button Armor 1p/textHodnota\" +0\n"
             "clock +31\n"
             "wait 5\n"  // the closed panel leaves
             "expect-text \"Button Armor 1p/textHodnota\" +10\n"
             "tap \"Button Armor 2p\"\n"
             "frames 20\n"
             "tap KupGold\n"
             "frames 5\n"
             "wait 5\n"
             "tap \"Button Support 2p\"\n"
             "frames 20\n"
             "tap KupGold\n"
             "frames 5\n"
             "expect-text \"Button Support 2p/textHodnota\" x1\n"
             "tap upgradePanel/Zbrane\n"
             "frames 2\n"
             "tap KartaZbrane1/koupeni/Kup\n"
             "frames 2\n"
             "tap KartaZbrane1/NastavZbran\n"
             "frames 2\n"
             "expect-text ShopZbran/textNazevZbrane SOKOL\n"
             "protected get float armor1\n"
             "protected get float armor2\n"
             "protected get float support\n"
             "protected get int Zbran1\n"
             "protected get int nastavenaZbran\n"
             "protected get int \"ARMOURED PAIR\"\n"));
    ExpectPrinted({"log: Kupuji Normalne", "log: Kupuji goldem",
                   "log: Ukladam nove splneny achievment ARMOURED PAIR", "protected armor1: 10",
                   "protected armor2: 10", "protected support: 1", "protected Zbran1: 1",
                   "protected nastavenaZbran: 1", "protected ARMOURED PAIR: 1"});

    // ---- A mission card, won with the strike bought above; the end screen leads on to the next
    // mission's card, which is played and left from the pause panel; back in the menu (on its upgrade
    // panel), the first completed mission is an achievement.
    ASSERT_TRUE(Play(kToTheFirstCard + "wait-scene Level 20\n"
                                       "frames 10\n"
                                       "expect-text SpustLeteckyUtok/guiNastavText 1\n"
                                       "tap SpustLeteckyUtok\n"
                                       "wait-for misePanel/Okno/Continue 30\n"
                                       "expect-text misePanel/Okno/miseUspesny \"MISSION COMPLETE\"\n"
                                       "tap misePanel/Okno/Continue\n"
                                       "wait-for miseNovaPanel/Okno/Back 10\n"
                                       "expect-text miseNovaPanel/Okno/Nadpis \"NEXT MISSION\"\n"
                                       "expect-active miseNovaPanel/Okno/MissionCard/PustMisi true\n"
                                       "tap miseNovaPanel/Okno/MissionCard/PustMisi\n"
                                       "frames 3\n"
                                       "wait-for VystrelNormalni 20\n"
                                       "frames 10\n"
                                       "tap scopePanel/Pauza\n"
                                       "frames 2\n"
                                       "expect-text pauzaPanel/Okno/Nadpis PAUSED\n"
                                       "tap pauzaPanel/Okno/Quit\n"
                                       "wait-scene Menu 20\n"
                                       "frames 5\n"
                                       "protected get float support\n"
                                       "protected get int pocetSplnenychMisi\n"
                                       "expect-active upgradePanel true\n"
                                       "protected get int \"FIRST MISSION\"\n"));
    ExpectPrinted(
        {"log: Konec mise: splnena", "protected pocetSplnenychMisi: 1", "protected FIRST MISSION: 1"});

    // ---- Lost by time: the mission's minute runs out while the player waits.
    ASSERT_TRUE(
        Play("wait-scene Level 20\n"
             "frames 2\n"
             "print ukolMiseText\n"
             "wait 62\n"
             "expect-text misePanel/Okno/miseNeuspesny \"MISSION FAILED\"\n"
             "expect-text misePanel/Okno/misePopisek \"TIME'S OUT\"\n",
             "--mission \"Mise 09\""));
    ExpectPrinted(
        {"text ukolMiseText: 00:59 KILL 2 ENEMIES OUT OF 4", "log: Konec mise: nesplnena okamzite"});

    // ---- A mission of every objective. Three of them won the way they ask: head hits (and then left
    // from the end screen for the menu), a guided bullet, a held breath; the rest ended by a strike.
    ASSERT_TRUE(
        Play("pref get tutorialIndex\n"
             "wait-scene Level 20\n"
             "frames 10\n"
             "expect-text ukolMiseText \"HEADSHOT 2 ENEMIES | REMAINING: 5\"\n"
             // Two whose heads stand clear of their cover (the first two show theirs only at its edge).
             "aim-at enemy 2 head\n"
             "tap VystrelNormalni\n"
             "wait 2\n"
             "expect-text ukolMiseText \"HEADSHOT 1 ENEMY | REMAINING: 4\"\n"
             "aim-at enemy 3 head\n"
             "tap VystrelNormalni\n"
             "wait-for misePanel/Okno/Continue 30\n"
             "expect-text misePanel/Okno/miseUspesny \"MISSION COMPLETE\"\n"
             "expect-text misePanel/Okno/misePocty \"2x\\n0x\\n0x\"\n"
             "tap misePanel/Okno/Quit\n"
             "wait-scene Menu 20\n"
             "frames 5\n"
             "expect-active upgradePanel true\n",
             "--mission \"Mise 14\""));
    ASSERT_TRUE(
        Play("wait-scene Level 20\n"
             "frames 10\n"
             "expect-text ukolMiseText \"KILL 2 ENEMIES WITH CONTROLED FIRE  | REMAINING: 4\"\n"
             // Two in plain sight (the others' bodies are behind cover, which would stop the bullet).
             "aim-at enemy 3 body\n"
             "tap VystrelRizeny\n"
             "wait 15\n"
             "expect-text ukolMiseText \"KILL 1 ENEMY WITH CONTROLED FIRE  | REMAINING: 3\"\n"
             "aim-at enemy 0 head\n"
             "tap VystrelRizeny\n"
             "wait-for misePanel/Okno/Continue 30\n"
             "expect-text misePanel/Okno/miseUspesny \"MISSION COMPLETE\"\n",
             "--mission \"Mise 10\""));
    ASSERT_TRUE(
        Play("wait-scene Level 20\n"
             "frames 10\n"
             "expect-text ukolMiseText \"SHOOT 2 ENEMIES WITH HELD BREATH  | REMAINING: 5\"\n"
             "tap ZadrzDech\n"
             "aim-at enemy 3 body\n"
             "tap VystrelNormalni\n"
             "expect-log \"Zabit s nadechem\"\n"
             "wait 15\n"
             "expect-text ukolMiseText \"SHOOT 1 ENEMY WITH HELD BREATH  | REMAINING: 4\"\n"
             "tap ZadrzDech\n"
             "aim-at enemy 4 body\n"
             "tap VystrelNormalni\n"
             "expect-log \"Vystrel rizeny\"\n"
             "wait-for misePanel/Okno/Continue 30\n"
             "expect-log \"Zabit s nadechem\"\n"
             "expect-text misePanel/Okno/miseUspesny \"MISSION COMPLETE\"\n",
             "--mission \"Mise 12\""));
    for (const ObjectiveMission& m : kObjectives) {
        SCOPED_TRACE(m.name);
        const std::string objective = *m.objective
                                          ? std::string("expect-text ukolMiseText \"") + m.objective + "\"\n"
                                          : std::string("print ukolMiseText\n");
        ASSERT_TRUE(
            Play("protected set float support 1\n"
                 "wait-scene Level 20\n"
                 "frames 10\n" +
                     objective +
                     "tap SpustLeteckyUtok\n"
                     "wait-for misePanel/Okno/Continue 30\n"
                     "expect-text misePanel/Okno/miseUspesny \"MISSION COMPLETE\"\n"
                     "expect-text misePanel/Okno/misePopisek \"" +
                     m.verdict + "\"\n" + "protected get int \"" + m.name + "\"\n",
                 std::string("--mission \"") + m.name + "\""));
        EXPECT_TRUE(Printed(std::string("protected ") + m.name + ": 1")) << "the mission is marked completed";
        if (!*m.objective) {
            // "KILL n ENEMIES OUT OF m", with three to five to kill of five to seven.
            const auto at = out_.find("text ukolMiseText: KILL ");
            ASSERT_NE(at, std::string::npos) << out_;
            const std::string line = out_.substr(at + 19, out_.find('\n', at) - at - 19);
            EXPECT_TRUE(line.find(" ENEMIES OUT OF ") != std::string::npos) << line;
        }
    }
    ASSERT_TRUE(
        Play("wait-scene Menu 20\n"
             "frames 5\n"
             "protected get int pocetSplnenychMisi\n"
             "protected get int \"TEN MISSIONS\"\n"));
    EXPECT_TRUE(Printed("protected pocetSplnenychMisi: " + std::to_string(4 + std::size(kObjectives))));
    EXPECT_TRUE(Printed("protected TEN MISSIONS: 1"));

    // ---- Lost by death: a worn-out team standing still in the open is shot down; the end screen
    // leads to the menu's upgrade panel.
    ASSERT_TRUE(
        Play("protected set float zivoty1 10\n"
             "protected set float zivoty2 10\n"
             "protected set float armor1 0\n"
             "protected set float armor2 0\n"
             "wait-scene Level 20\n"
             "wait-for misePanel/Okno/Continue 240\n"
             "expect-text misePanel/Okno/miseNeuspesny \"MISSION FAILED\"\n"
             "expect-text misePanel/Okno/misePopisek \"YOU ARE DEAD\"\n"
             "tap misePanel/Okno/Continue\n"
             "wait-scene Menu 20\n"
             "frames 5\n"
             "expect-active upgradePanel true\n"
             "print \"Button Zivoty 1p/textHodnota\"\n",
             "--mission \"Mise 01\""));
    EXPECT_TRUE(Printed("text Button Zivoty 1p/textHodnota: 0 %")) << out_;

    // ---- Health grows back over real time: a mission needs 20 first; with the clock moved on, the
    // sniper is whole again.
    ASSERT_TRUE(Play(kToTheFirstCard +
                     "frames 2\n"
                     "expect-text dialogText \"YOU NEED AT LEAST <color=red>20</color> LIFE\"\n"
                     "key escape\n"
                     "frames 2\n"
                     "clock +1800\n"
                     "frames 70\n"
                     "print hlavniPanel/Tym/textZivotyHlavniho\n"
                     "clock +6000\n"
                     "frames 70\n"
                     "expect-text hlavniPanel/Tym/textZivotyHlavniho 100\n"
                     "protected get float zivoty1\n"));
    EXPECT_TRUE(Logged("Pridavam zivoty"));
    {
        // One point a minute: half an hour later, about thirty of them.
        const std::string key = "text hlavniPanel/Tym/textZivotyHlavniho: ";
        const auto at = out_.find(key);
        ASSERT_NE(at, std::string::npos) << out_;
        const int health = std::stoi(out_.substr(at + key.size()));
        EXPECT_GE(health, 29);
        EXPECT_LE(health, 31);
    }
    EXPECT_TRUE(Printed("protected zivoty1: 100"));

    // ---- The achievements view lists what was unlocked on the way.
    ASSERT_TRUE(
        Play("wait-scene Menu 20\n"
             "frames 5\n"
             "tap ZobrazGooglePlayAchievmenty\n"
             "wait 2\n"
             "print GameServiceView/Panel/Title\n"
             "print GameServiceView/Panel/Body\n"
             "tap GameServiceView/Panel/Close\n"
             "frames 3\n"
             "tap ZobrazGooglePlaySkoreVsechna\n"
             "wait 2\n"
             "print GameServiceView/Panel/Title\n"
             "print GameServiceView/Panel/Body\n"
             "tap GameServiceView/Panel/Close\n"
             "frames 3\n"
             "expect-active hlavniPanel true\n"));
    EXPECT_NE(out_.find("[x]  Armoured Pair"), std::string::npos) << out_;
    EXPECT_NE(out_.find("[x]  First Mission"), std::string::npos) << out_;
    EXPECT_NE(out_.find("[x]  Ten Missions"), std::string::npos) << out_;
    EXPECT_NE(out_.find("[  ]  Fifty Missions"), std::string::npos) << out_;
    // SCORES lists every leaderboard.
    EXPECT_TRUE(Printed("text GameServiceView/Panel/Title: LEADERBOARDS")) << out_;
    for (const char* board : {"Enemies killed", "Head hits", "Missions completed"})
        EXPECT_NE(out_.find(board), std::string::npos) << board;
}

}  // namespace
