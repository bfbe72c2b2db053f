// [mission][Engine][TestujMisi] The objective test on the real level: success, failure and foreseen
// ends of every objective, the objective line, the time limit and the sniper's death.
#include <gtest/gtest.h>

#include <set>

#include "enemies/EnemyTarget.h"
#include "mission/Zivoty.h"
#include "support/LevelFixture.h"
#include "weapon/Mireni.h"
#include "weapon/Nadech.h"

namespace rltest {
namespace {

using rl::Engine;
using T = rl::Enemy::TypEnemy;
using Part = rl::EnemyTarget::CastTela;

// Fixture for checking the objective test without firing a shot. Open starts a mission, Kill and
// Aim write the state that a real hit or a real aim would leave behind, and the test then calls
// TestujMisi itself or lets the timer do it. The outcome is read from the engine's flag and from
// the captured log. A test that opens a second mission calls Restart first.
class Objective : public LevelFixture {
protected:
    // Opens a mission with `n` enemies from the tower.
    void Open(const std::string& engineJson, int n) {
        // The forced start position is added here so that the test cases need to name only their
        // objective. It also fixes which spawn points the enemies come from.
        auto e = nlohmann::json::parse(engineJson);
        e["vynutPozici"] = true;
        e["vynucenaPozice"] = "StartPozice Vez";
        OpenLevel(e.dump(), nlohmann::json{{"pocetSpawnu", n}}.dump());
        // Indexes passed to Kill and Aim rely on this count. A fatal assertion leaves only this
        // helper, not the test that called it.
        ASSERT_EQ(enemies().size(), static_cast<std::size_t>(n));
    }
    // Kills as the kill procedure does: the counters and the kind of the last kill.
    void Kill(int index, Part part = Part::Telo) {
        rl::Enemy* e = enemies()[static_cast<std::size_t>(index)];
        // Marks the enemy as already counted. The foreseen-end check reads this, so aiming at the
        // same enemy again does not promise another kill.
        e->zapocitan = true;
        Engine& g = engine();
        // Only the numbers change: the enemy stays in the list, so the indexes of the others
        // remain valid, and TestujMisi is not called. Hand and leg share one counter, and the
        // counters for controlled fire and held breath are left to the tests that need them.
        ++g.pocetZabitych;
        g.jakyVojakZabit = e->typEnemy;
        if (part == Part::Hlava) ++g.pocetZabitychHeadshotem;
        if (part == Part::Ruka || part == Part::Noha) ++g.pocetZabitychLimb;
        if (part == Part::Telo) ++g.pocetZabitychBody;
    }
    // Puts the crosshair on a hit zone of enemy `index`.
    void Aim(int index, Part part) {
        // The object and its tag are written together, as one aim. Tests ask TestujMisi right
        // afterwards, with no frame in between.
        auto* mireni = player().GetComponent<rl::Mireni>();
        for (rl::EnemyTarget* zone :
             enemies()[static_cast<std::size_t>(index)]->GetComponentsInChildren<rl::EnemyTarget>())
            if (zone->castTela == part) {
                // The first zone of the wanted part is enough. Returning here means that the
                // failure below is reached only when the enemy has no such zone.
                mireni->zamirenyObjekt = &zone->gameObject();
                mireni->zamirenyTag = zone->gameObject().tag;
                return;
            }
        FAIL() << "no zone of that part";
    }
    void AimAtGround() {
        auto* mireni = player().GetComponent<rl::Mireni>();
        mireni->zamirenyObjekt = world_->Find("Teren");
        mireni->zamirenyTag = "Untagged";
    }
    bool Ended() const { return engine().konecHryVolan; }
    // The prefix matters: "splnena" alone would also be found inside "nesplnena". Tables that
    // expect a failure after an earlier success rely on Restart leaving no old line in the log.
    bool Succeeded() const { return log_.Contains("Konec mise: splnena"); }
    bool Failed() const { return log_.Contains("Konec mise: nesplnena"); }
};

TEST_F(Objective, ObjectiveLinesOfEveryObjective) {
    struct Case {
        const char* engine;
        int n;
        std::vector<Part> kills;  // made before the line is read
        const char* line;
    };
    // The numbers in the lines are what is left to do and who is left alive. With 3 wanted of 6
    // and one dead, the line asks for 2 out of 5. A body kill lowers only the second number of a
    // headshot objective, so 2 of 5 becomes 2 with 4 remaining. A wanted count of 0 or -1 selects
    // the "ALL" wording, which counts up instead. The 600.5 seconds leave room for the first
    // frame, after which a plain 600 would already read 09:59.
    const Case cases[] = {
        {R"({"ukolMise": "ZabijKonkretnihoEnemyho", "typEnemyho": "Officer"})", 3, {}, "KILL ENEMY OFFICER"},
        {R"({"ukolMise": "ZabijKonkretnihoEnemyho", "typEnemyho": "Officer", "zabitiNespravnehoUkonciMisi": true})",
         3,
         {},
         "KILL ONLY ENEMY OFFICER"},
        {R"({"ukolMise": "NajdiKonkretnihoEnemyho", "typEnemyho": "B"})", 3, {}, "DETECT ENEMY B"},
        {R"({"ukolMise": "ZabijVsechny"})", 4, {Part::Telo}, "KILL ALL ENEMIES 1/4"},
        {R"({"ukolMise": "ZabijPoporade", "typEnemyhoPoradi": ["A", "Officer", "B"]})",
         3,
         {},
         "KILL ENEMIES IN ORDER A OFFICER B "},
        {R"({"ukolMise": "ZabijCast", "pocetPotrebnychZabiti": 3, "miseOmezenaCasem": true, "casNaMisi": 75.9})",
         6,
         {Part::Telo},
         "01:15 KILL 2 ENEMIES OUT OF 5"},
        {R"({"ukolMise": "ZabijCast", "pocetPotrebnychZabiti": 3})",
         6,
         {Part::Telo, Part::Telo},
         "KILL 1 ENEMY OUT OF 4"},
        {R"({"ukolMise": "ZabijMirenou", "pocetPotrebnychZabiti": 2})",
         5,
         {},
         "KILL 2 ENEMIES WITH CONTROLED FIRE  | REMAINING: 5"},
        {R"({"ukolMise": "ZabijMirenou", "pocetPotrebnychZabiti": 0})",
         5,
         {},
         "KILL ALL ENEMIES WITH CONTROLED FIRE 0/5"},
        {R"({"ukolMise": "ZabijsNadechem", "pocetPotrebnychZabiti": 1})",
         5,
         {},
         "SHOOT 1 ENEMY WITH HELD BREATH  | REMAINING: 5"},
        {R"({"ukolMise": "ZabijsNadechem", "pocetPotrebnychZabiti": -1})",
         5,
         {},
         "KILL ALL ENEMIES WITH HELD BREATH 0/5"},
        {R"({"ukolMise": "ZabijHeadshotem", "pocetPotrebnychZabiti": 2})",
         5,
         {Part::Telo},
         "HEADSHOT 2 ENEMIES | REMAINING: 4"},
        {R"({"ukolMise": "ZabijHeadshotem", "pocetPotrebnychZabiti": 0})",
         5,
         {Part::Hlava},
         "SHOOT ALL ENEMIES WITH HEADSHOT 1/5"},
        {R"({"ukolMise": "ZabijLimb", "pocetPotrebnychZabiti": 3})",
         5,
         {Part::Ruka},
         "SHOOT 2 ENEMIES TO LIMB  | REMAINING: 4"},
        {R"({"ukolMise": "ZabijLimb", "pocetPotrebnychZabiti": 0})",
         5,
         {Part::Noha},
         "SHOOT ALL ENEMIES TO LIMB 1/5"},
        {R"({"ukolMise": "ZabijBody", "pocetPotrebnychZabiti": 2})",
         5,
         {Part::Telo},
         "SHOOT 1 ENEMY TO BODY  | REMAINING: 4"},
        {R"({"ukolMise": "ZabijBody", "pocetPotrebnychZabiti": 0, "miseOmezenaCasem": true, "casNaMisi": 600.5})",
         5,
         {},
         "10:00 SHOOT ALL ENEMIES TO BODY 0/5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        Restart();
        Open(c.engine, c.n);
        // Kills enemy 0, then 1 and so on, one for each listed part.
        for (std::size_t i = 0; i < c.kills.size(); ++i) Kill(static_cast<int>(i), c.kills[i]);
        engine().muzuPocitatCas = false;  // keep the clock where the line expects it
        if (c.kills.empty()) {
            // The first frame wrote the line already.
            EXPECT_EQ(objectiveText(), c.line);
        } else {
            // The kills came after the first frame had written its line, so the test is run by
            // hand to have it rewritten.
            EXPECT_FALSE(engine().TestujMisi(false));
            EXPECT_EQ(objectiveText(), c.line);
        }
        EXPECT_FALSE(Ended());
    }
}

TEST_F(Objective, KillTheTarget) {
    struct Case {
        bool onlyTarget;
        // Given as kinds rather than enemies: this objective looks at the kind of the last kill,
        // so the loop below sets that directly.
        std::vector<T> killed;  // in order
        bool ended, success;
    };
    const Case cases[] = {
        {false, {T::A}, false, false},  // another kill changes nothing
        {false, {T::A, T::Officer}, true, true},
        {true, {T::A}, true, false},  // the first other kill fails
        {true, {T::Officer}, true, true},
    };
    for (const Case& c : cases) {
        Restart();
        Open(nlohmann::json{{"ukolMise", "ZabijKonkretnihoEnemyho"},
                            {"typEnemyho", "Officer"},
                            {"zabitiNespravnehoUkonciMisi", c.onlyTarget}}
                 .dump(),
             3);
        // TestujMisi runs after each kill because the engine remembers only the last kind. Setting
        // A and then Officer before a single call would hide the A.
        for (T kind : c.killed) {
            engine().jakyVojakZabit = kind;
            ++engine().pocetZabitych;
            engine().TestujMisi(false);
        }
        EXPECT_EQ(Ended(), c.ended);
        // A regular end sets this flag too, while running out of time does not.
        EXPECT_EQ(engine().budeKonecHry, c.ended);
        if (c.ended) EXPECT_EQ(Succeeded(), c.success);
    }
}

TEST_F(Objective, DetectTheTarget) {
    struct Case {
        bool onlyTarget;
        // BezTypu means that nothing has been detected or killed so far.
        T detected, killed;
        bool ended, success;
    };
    const Case cases[] = {
        {false, T::B, T::BezTypu, true, true},    // detected
        {false, T::A, T::BezTypu, false, false},  // another one detected
        {false, T::BezTypu, T::B, true, false},   // the target killed before it was detected
        {false, T::BezTypu, T::A, false, false},  // another kill
        {true, T::BezTypu, T::A, true, false},    // with the flag any kill fails
        {true, T::B, T::A, true, true},           // detection is checked first
    };
    for (const Case& c : cases) {
        Restart();
        Open(nlohmann::json{{"ukolMise", "NajdiKonkretnihoEnemyho"},
                            {"typEnemyho", "B"},
                            {"zabitiNespravnehoUkonciMisi", c.onlyTarget}}
                 .dump(),
             3);
        engine().jakyVojakDetekovan = c.detected;
        engine().jakyVojakZabit = c.killed;
        // The same checks run when a shot asks first.
        EXPECT_EQ(engine().TestujMisi(true), c.ended);
        // The argument true normally only foresees an end. Here the outcome is already settled by
        // what has been detected or killed, so the mission really ends.
        EXPECT_EQ(Ended(), c.ended);
        if (c.ended) EXPECT_EQ(Succeeded(), c.success);
    }
}

TEST_F(Objective, KillAllAndKillSome) {
    Open(R"({"ukolMise": "ZabijVsechny"})", 3);
    Kill(0);
    Kill(1);
    EXPECT_FALSE(engine().TestujMisi(false));
    Kill(2);
    EXPECT_TRUE(engine().TestujMisi(false));
    EXPECT_TRUE(Succeeded());
    EXPECT_EQ(objectiveText(), "KILL ALL ENEMIES 2/3") << "the line is not rewritten at the end";

    Restart();
    // Two of four are enough, so the mission succeeds with two enemies still alive.
    Open(R"({"ukolMise": "ZabijCast", "pocetPotrebnychZabiti": 2})", 4);
    Kill(0);
    EXPECT_FALSE(engine().TestujMisi(false));
    Kill(1);
    EXPECT_TRUE(engine().TestujMisi(false));
    EXPECT_TRUE(Succeeded());
}

TEST_F(Objective, KillInOrder) {
    struct Case {
        std::vector<T> order, killed;
        bool ended, success;
    };
    // The engine keeps the index of the kind that is due. In the last row A and Officer move it to
    // 2, where B is due, so C fails the mission. In the third row the second A equals the last
    // kill and is passed over.
    const Case cases[] = {
        {{T::A, T::B}, {T::B}, true, false},
        {{T::A, T::B}, {T::A}, false, false},
        {{T::A, T::B}, {T::A, T::A, T::B}, true, true},  // the same kind again is not a new kill
        {{T::A, T::Officer, T::B}, {T::A, T::Officer, T::C}, true, false},
    };
    for (const Case& c : cases) {
        Restart();
        nlohmann::json order = nlohmann::json::array();
        for (T t : c.order) order.push_back(std::string(rl::EnumName(t)));
        // This objective creates one enemy for each kind in the order, whatever count is asked
        // for, so the size of the order is the number Open has to expect.
        Open(nlohmann::json{{"ukolMise", "ZabijPoporade"}, {"typEnemyhoPoradi", order}}.dump(),
             static_cast<int>(c.order.size()));
        for (T kind : c.killed) {
            engine().jakyVojakZabit = kind;
            engine().TestujMisi(false);
        }
        EXPECT_EQ(Ended(), c.ended);
        if (c.ended) EXPECT_EQ(Succeeded(), c.success);
        // A completed order puts the index back to 0. For A, B it goes from 0 to 1 with A, and
        // returns to 0 when B completes the list.
        if (c.success) EXPECT_EQ(engine().poradiTypEnemy, 0);
    }
}

TEST_F(Objective, KillsInAManner) {
    struct Kills {
        int manner, other;  // kills in the objective's manner, and other kills
    };
    struct Case {
        // N is the number of kills wanted in the manner, with 0 standing for all of them, and n is
        // the number of enemies. The mission fails as soon as fewer enemies are alive than are
        // still wanted: after 4 other kills of 5, one enemy is left for 2 headshots. After 1
        // headshot and 3 others, one is left for one, which is still possible.
        int N, n;
        Kills kills;
        bool ended, success;
    };
    // Headshots: N = 2 of 5.
    const Case cases[] = {
        {2, 5, {0, 1}, false, false},  // "HEADSHOT 2 ENEMIES | REMAINING: 4"
        {2, 5, {0, 3}, false, false},  // 2 left for 2: still possible
        {2, 5, {0, 4}, true, false},   // 1 left for 2
        {2, 5, {1, 3}, false, false}, {2, 5, {2, 1}, true, true},
        {2, 3, {1, 2}, true, false},   // every enemy is dead
        {0, 5, {2, 0}, false, false},  // all by headshot: so far so good
        {0, 5, {1, 1}, true, false},   // the first kill another way fails
        {0, 5, {5, 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "N " << c.N << " n " << c.n << " kills " << c.kills.manner << "+" << c.kills.other);
        Restart();
        Open(nlohmann::json{{"ukolMise", "ZabijHeadshotem"}, {"pocetPotrebnychZabiti", c.N}}.dump(), c.n);
        // One index runs through both loops, so no enemy is killed twice. The kills of a row must
        // therefore not add up to more than n.
        int i = 0;
        for (int k = 0; k < c.kills.other; ++k) Kill(i++, Part::Telo);
        for (int k = 0; k < c.kills.manner; ++k) Kill(i++, Part::Hlava);
        EXPECT_EQ(engine().TestujMisi(false), c.ended);
        EXPECT_EQ(Ended(), c.ended);
        if (c.ended) EXPECT_EQ(Succeeded(), c.success);
    }
    // The other manners count their own counters.
    struct Manner {
        const char* ukol;
        Part part;
    };
    // Hand and leg are both tried because they feed the same limb counter.
    for (const Manner m : {Manner{"ZabijLimb", Part::Noha}, Manner{"ZabijBody", Part::Telo},
                           Manner{"ZabijLimb", Part::Ruka}}) {
        SCOPED_TRACE(m.ukol);
        Restart();
        Open(nlohmann::json{{"ukolMise", m.ukol}, {"pocetPotrebnychZabiti", 1}}.dump(), 3);
        Kill(0, m.part);
        EXPECT_TRUE(engine().TestujMisi(false));
        EXPECT_TRUE(Succeeded());
    }
    for (const char* ukol : {"ZabijMirenou", "ZabijsNadechem"}) {
        SCOPED_TRACE(ukol);
        Restart();
        Open(nlohmann::json{{"ukolMise", ukol}, {"pocetPotrebnychZabiti", 1}}.dump(), 3);
        // Raises the total and the body counter only, so neither of these two objectives moves
        // forward.
        Kill(0);
        EXPECT_FALSE(engine().TestujMisi(false)) << "a kill of no manner";
        // Kill does not know these two manners, so the matching counter is raised by hand for the
        // enemy that is already dead.
        if (std::string(ukol) == "ZabijMirenou")
            ++engine().pocetZabitychMirenou;
        else
            ++engine().pocetZabitychSnadechem;
        EXPECT_TRUE(engine().TestujMisi(false));
        EXPECT_TRUE(Succeeded());
    }
}

TEST_F(Objective, ForeseenEnd) {
    struct Case {
        const char* engine;
        int n;
        int killedBefore;  // enemies 0.. killed in the body first
        // Also decides whether `part` is used at all: with -1 the crosshair is on the terrain and
        // the part is ignored.
        int aimAt;         // -1: at the ground
        Part part;
        bool breath;
        bool foreseen;
    };
    // An end is foreseen when one more kill from this aim would complete the objective. With 2
    // wanted and 1 dead, an uncounted enemy under the crosshair makes 2. For the manners the hit
    // zone or the held breath has to match as well, and "all by headshot" with two enemies alive
    // still lacks one. Controlled fire is not foreseen from the aim, even with the breath held.
    const Case cases[] = {
        // Kill all: the last one under the crosshair.
        {R"({"ukolMise": "ZabijVsechny"})", 3, 2, 2, Part::Telo, false, true},
        {R"({"ukolMise": "ZabijVsechny"})", 3, 2, 0, Part::Telo, false, false},  // already counted
        {R"({"ukolMise": "ZabijVsechny"})", 3, 1, 2, Part::Telo, false, false},  // two left
        {R"({"ukolMise": "ZabijVsechny"})", 3, 2, -1, Part::Telo, false, false},
        {R"({"ukolMise": "ZabijCast", "pocetPotrebnychZabiti": 2})", 4, 1, 3, Part::Hlava, false, true},
        {R"({"ukolMise": "ZabijHeadshotem", "pocetPotrebnychZabiti": 1})", 4, 0, 1, Part::Hlava, false, true},
        {R"({"ukolMise": "ZabijHeadshotem", "pocetPotrebnychZabiti": 1})", 4, 0, 1, Part::Telo, false, false},
        {R"({"ukolMise": "ZabijHeadshotem", "pocetPotrebnychZabiti": 0})", 2, 0, 1, Part::Hlava, false,
         false},
        {R"({"ukolMise": "ZabijLimb", "pocetPotrebnychZabiti": 1})", 3, 0, 0, Part::Noha, false, true},
        {R"({"ukolMise": "ZabijLimb", "pocetPotrebnychZabiti": 1})", 3, 0, 0, Part::Ruka, false, true},
        {R"({"ukolMise": "ZabijBody", "pocetPotrebnychZabiti": 1})", 3, 0, 0, Part::Telo, false, true},
        {R"({"ukolMise": "ZabijsNadechem", "pocetPotrebnychZabiti": 1})", 3, 0, 0, Part::Telo, true, true},
        {R"({"ukolMise": "ZabijsNadechem", "pocetPotrebnychZabiti": 1})", 3, 0, 0, Part::Telo, false, false},
        {R"({"ukolMise": "ZabijMirenou", "pocetPotrebnychZabiti": 1})", 3, 0, 0, Part::Telo, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.engine << " aim " << c.aimAt);
        Restart();
        Open(c.engine, c.n);
        for (int i = 0; i < c.killedBefore; ++i) Kill(i, Part::Telo);
        // Kill leaves the kind of its victim behind. It is cleared so that the answer comes from
        // the counters and the aim, not from a last kill.
        engine().jakyVojakZabit = T::BezTypu;
        if (c.aimAt >= 0)
            Aim(c.aimAt, c.part);
        else
            AimAtGround();
        // Set in every row, since only the held-breath objective should react to it: the same body
        // aim is foreseen with it and not without it.
        player().GetComponent<rl::Nadech>()->dechZadrzen = c.breath;
        // Drops the lines written while the level was opened, so that "Bude konec" can come only
        // from the call below.
        log_.Clear();
        EXPECT_EQ(engine().TestujMisi(true), c.foreseen);
        EXPECT_EQ(engine().budeKonecHry, c.foreseen);
        EXPECT_EQ(log_.Contains("Bude konec"), c.foreseen);
        EXPECT_FALSE(Ended()) << "a foreseen end does not end the mission";
    }
}

TEST_F(Objective, ForeseenEndOfTheTargetAndOfTheOrder) {
    // The target under the crosshair.
    rl::Random::QueueInt(1);  // the target on spawn point 1
    Open(R"({"ukolMise": "ZabijKonkretnihoEnemyho", "typEnemyho": "Officer"})", 3);
    // The target's enemy is created first, so it has index 0 although it stands on spawn point 1.
    ASSERT_EQ(enemies()[0]->typEnemy, T::Officer);
    // Enemy 1 is surely of another kind, because the target's kind is given to a single spawn
    // point.
    Aim(1, Part::Telo);
    EXPECT_FALSE(engine().TestujMisi(true));
    // The part does not matter for this objective; a hit on the hand would do.
    Aim(0, Part::Ruka);
    EXPECT_TRUE(engine().TestujMisi(true));
    EXPECT_FALSE(Ended());

    // The last due kind of an order, counted or not.
    Restart();
    Open(R"({"ukolMise": "ZabijPoporade", "typEnemyhoPoradi": ["A", "B"]})", 2);
    // Enemies are created in the order of the spawn points and the kinds are placed at random, so
    // A may be either of the two.
    const int a = enemies()[0]->typEnemy == T::A ? 0 : 1;
    Aim(1 - a, Part::Telo);
    EXPECT_FALSE(engine().TestujMisi(true)) << "B is not due yet";
    // Plays the kill of A by hand. The crosshair stays on B from the Aim above, so the last answer
    // changes only because B has become due.
    engine().jakyVojakZabit = T::A;
    enemies()[static_cast<std::size_t>(a)]->zapocitan = true;
    EXPECT_FALSE(engine().TestujMisi(false));
    EXPECT_EQ(engine().poradiTypEnemy, 1);
    EXPECT_TRUE(engine().TestujMisi(true));
}

TEST_F(Objective, TheTestRunsEveryHalfSecondAndEndsTheMissionOnce) {
    Open(R"({"ukolMise": "ZabijVsechny"})", 2);
    EXPECT_EQ(objectiveText(), "KILL ALL ENEMIES 0/2");
    Kill(0);
    // Together the two waits make 0.55 seconds and so pass the half-second mark between them. The
    // first alone must leave the old line standing.
    StepSeconds(0.4f);
    EXPECT_EQ(objectiveText(), "KILL ALL ENEMIES 0/2") << "not tested yet";
    StepSeconds(0.15f);
    EXPECT_EQ(objectiveText(), "KILL ALL ENEMIES 1/2");
    Kill(1);
    StepSeconds(0.5f);
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(engine().budeKonecHry);
    // The repeating test is cancelled by the end, so it cannot report the same result again half a
    // second later.
    EXPECT_FALSE(engine().IsInvoking(&Engine::TestujMisiInvoke));
    EXPECT_EQ(log_.Count("Konec mise:"), 1);
    // Another end asked for later does nothing.
    engine().KonecHry(false);
    EXPECT_EQ(log_.Count("Konec mise:"), 1);
    EXPECT_TRUE(Succeeded());
}

TEST_F(Objective, TimeLimitStandsWhileTheClockIsStoppedAndFailsAtOnceAtZero) {
    Open(R"({"ukolMise": "ZabijVsechny", "miseOmezenaCasem": true, "casNaMisi": 3})", 2);
    // Read after the first frame, which has already taken 1/60 of a second from the 3. That is why
    // the line shows 00:02 and not 00:03.
    const float start = engine().casNaMisi;
    EXPECT_NEAR(start, 3 - 1.0f / 60, 1e-4f);
    engine().muzuPocitatCas = false;  // a controlled bullet in flight
    StepSeconds(2);
    EXPECT_EQ(engine().casNaMisi, start);
    EXPECT_EQ(objectiveText(), "00:02 KILL ALL ENEMIES 0/2");
    engine().muzuPocitatCas = true;
    StepSeconds(1.5f);
    // About 2.98 less 1.5 leaves 1.48, and the display drops the fraction, giving 00:01.
    EXPECT_NEAR(engine().casNaMisi, start - 1.5f, 1e-3f);
    EXPECT_EQ(objectiveText(), "00:01 KILL ALL ENEMIES 0/2");
    EXPECT_FALSE(Ended());
    // Takes the clock just past zero, as 1.48 less 1.5 is about -0.02.
    StepSeconds(1.5f);
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(log_.Contains("Konec mise: nesplnena okamzite"));
    EXPECT_FALSE(engine().budeKonecHry) << "the time-out leaves it as it was";
    const float stopped = engine().casNaMisi;
    EXPECT_LE(stopped, 0);
    EXPECT_GT(stopped, -1.0f / 60 - 1e-4f) << "the mission ended in the frame the clock reached 0";
    // The clock must not run on after the end, so another second leaves the value untouched.
    StepSeconds(1);
    EXPECT_EQ(engine().casNaMisi, stopped);
}

TEST_F(Objective, TheSnipersDeathFailsAtOnce) {
    Open(R"({"ukolMise": "ZabijVsechny"})", 2);
    EXPECT_FALSE(Ended()) << "the first launch values give the sniper health";
    // Health is taken away directly, without a hit. The engine is not told, so the frames below
    // have to carry the death to it.
    player().GetComponent<rl::Zivoty>()->zivotyHlavniho = 0;
    Step(3);
    EXPECT_TRUE(Ended());
    // Health stays at zero for several frames, yet the end is reported a single time.
    EXPECT_EQ(log_.Count("Konec mise: nesplnena okamzite"), 1);
}

TEST_F(Objective, PauseByTheBackKeyUnlessTheEndIsForeseen) {
    Open(R"({"ukolMise": "ZabijVsechny"})", 2);
    // A press lasts one frame and is released before the next, so that the second one counts as a
    // new press and not as a key still held. The first pauses, and the second resumes although the
    // time scale is 0.
    rl::Input::FeedKeyDown(rl::Key::Escape);
    Step();
    rl::Input::FeedKeyUp(rl::Key::Escape);
    EXPECT_EQ(world_->timeScale(), 0);
    rl::Input::FeedKeyDown(rl::Key::Escape);
    Step();
    rl::Input::FeedKeyUp(rl::Key::Escape);
    EXPECT_EQ(world_->timeScale(), 1);
    // Set by hand, without a shot. With the flag on, the same key press must leave the time
    // running.
    engine().budeKonecHry = true;
    rl::Input::FeedKeyDown(rl::Key::Escape);
    Step();
    EXPECT_EQ(world_->timeScale(), 1);
}

TEST(ObjectiveHelpers, PreformatujCasAndVratSpravnyEnemyies) {
    // Seconds are cut, not rounded, so 59.99 stays at 00:59. Minutes do not turn into hours:
    // 6005.5 seconds are 100 minutes and 5 seconds.
    const std::pair<float, const char*> times[] = {{75.9f, "01:15"}, {600, "10:00"},  {59.99f, "00:59"},
                                                   {0, "00:00"},     {3600, "60:00"}, {6005.5f, "100:05"}};
    for (const auto& [cas, text] : times) EXPECT_EQ(Engine::PreformatujCas(cas), text) << cas;
    // Zero takes the singular as well; the plural starts at 2.
    EXPECT_EQ(Engine::VratSpravnyEnemyies(0), "ENEMY");
    EXPECT_EQ(Engine::VratSpravnyEnemyies(1), "ENEMY");
    EXPECT_EQ(Engine::VratSpravnyEnemyies(2), "ENEMIES");
}

TEST(ObjectiveHelpers, VratNahodnyEnumDrawsEveryDeclaredValue) {
    // Queued numbers are served before generated ones, so leftovers would distort the sample. The
    // fixed seed makes the 500 draws the same on each run.
    rl::Random::ClearQueues();
    rl::Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(static_cast<int>(Engine::VratNahodnyEnum<T>()));
    // BezTypu, value 0, is among the results, so a caller that needs a real kind has to draw
    // again.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    // The drawn number is used as the enum value itself, so 6 gives Officer.
    rl::Random::QueueInt(6);
    EXPECT_EQ(Engine::VratNahodnyEnum<T>(), T::Officer);
}

}  // namespace
}  // namespace rltest
