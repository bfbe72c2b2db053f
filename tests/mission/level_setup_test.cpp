// [mission][Engine][EngineEnemy] Level set-up on the real level scene: the start position, the enemy kinds
// on the spawn points, the number and placement of enemies, the attack chance and behaviour orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "progress/EncryptedPrefs.h"
#include "support/LevelFixture.h"
#include "weapon/Ovladani.h"

namespace rltest {
namespace {

using rl::Engine;
using T = rl::Enemy::TypEnemy;

class LevelSetup : public LevelFixture {};

int CountKind(const std::vector<rl::EnemySpawn*>& spawns, T kind) {
    return static_cast<int>(
        std::count_if(spawns.begin(), spawns.end(), [&](auto* s) { return s->typEnemy == kind; }));
}

// The player stands at the start position and faces its "End Pozice".
void ExpectPlayerAt(const rl::SceneObject& player, const rl::SceneObject& pozice) {
    EXPECT_LT(glm::distance(player.transform().position(), pozice.transform().position()), 1e-3f);
    const glm::vec3 toEnd =
        glm::normalize(pozice.transform().Find("End Pozice")->position() - player.transform().position());
    EXPECT_GT(glm::dot(player.transform().forward(), toEnd), 0.999f);
}

TEST_F(LevelSetup, ForcedPositionIsUsedWhenItExistsAndTheLastOneOtherwise) {
    struct Case {
        const char* forced;
        const char* expected;
    };
    for (const Case c :
         {Case{"StartPozice Kopec", "StartPozice Kopec"}, Case{"StartPozice Strecha", "StartPozice Strecha"},
          Case{"Neexistuje", "StartPozice Vez"}}) {
        SCOPED_TRACE(c.forced);
        Restart();
        OpenLevel(
            nlohmann::json{{"ukolMise", "ZabijVsechny"}, {"vynutPozici", true}, {"vynucenaPozice", c.forced}}
                .dump(),
            R"({"pocetSpawnu": 3})");
        rl::SceneObject* pozice = startPosition(c.expected);
        ASSERT_NE(pozice, nullptr);
        ExpectPlayerAt(player(), *pozice);
        EXPECT_EQ(engine().startPozice.back()->name, c.expected);
        // Every enemy stands on a spawn point of that position.
        const auto spawns = pozice->GetComponentsInChildren<rl::EnemySpawn>();
        ASSERT_EQ(enemies().size(), 3u);
        for (rl::Enemy* e : enemies()) {
            const bool onSpawn = std::any_of(spawns.begin(), spawns.end(), [&](auto* s) {
                return glm::distance(s->transform().position(), e->transform().position()) < 1e-4f;
            });
            EXPECT_TRUE(onSpawn) << e->gameObject().name;
        }
        EXPECT_TRUE(log_.Contains("Aktivuji misi: Test mise"));
    }
}

TEST_F(LevelSetup, WithoutForcingTheDrawnPositionIsUsed) {
    rl::Random::QueueInt(1);  // of Strecha, Kopec, Vez
    OpenLevel(R"({"ukolMise": "ZabijVsechny"})", R"({"pocetSpawnu": 2})");
    ASSERT_EQ(engine().startPozice.size(), 3u);
    ExpectPlayerAt(player(), *startPosition("StartPozice Kopec"));
}

TEST_F(LevelSetup, TargetKindIsOnExactlyOneSpawnPointAndAlwaysGetsAnEnemy) {
    for (const char* ukol : {"ZabijKonkretnihoEnemyho", "NajdiKonkretnihoEnemyho"}) {
        SCOPED_TRACE(ukol);
        Restart();
        // Vez has 10 spawn points; the target goes on the fourth. The others draw kinds; BezTypu (0) and the
        // target's kind (6) are drawn again.
        rl::Random::QueueInt(3);
        for (int k : {0, 6, 2, 3, 6, 6, 1, 4, 5, 2, 0, 3, 1, 4}) rl::Random::QueueInt(k);
        rl::Random::QueueInt(0);  // pocetSpawnu 2: the target's enemy first (its look), then one drawn
        QueueSpawns({7});
        OpenLevel(nlohmann::json{{"ukolMise", ukol},
                                 {"typEnemyho", "Officer"},
                                 {"vynutPozici", true},
                                 {"vynucenaPozice", "StartPozice Vez"}}
                      .dump(),
                  R"({"pocetSpawnu": 2})");
        const auto spawns = chosenSpawns();
        ASSERT_EQ(spawns.size(), 10u);
        EXPECT_EQ(spawns[3]->typEnemy, T::Officer);
        EXPECT_EQ(CountKind(spawns, T::Officer), 1);
        EXPECT_EQ(CountKind(spawns, T::BezTypu), 0);
        const std::vector<T> others = {T::A, T::B, T::Obecny, T::C, T::D, T::A, T::B, T::Obecny, T::C};
        for (std::size_t i = 0, j = 0; i < spawns.size(); ++i)
            if (i != 3) EXPECT_EQ(spawns[i]->typEnemy, others[j++]) << "spawn point " << i;
        // The target's spawn point is used first, then the drawn one.
        ASSERT_EQ(enemies().size(), 2u);
        EXPECT_TRUE(spawns[3]->spawnPouzity);
        EXPECT_EQ(enemies()[0]->typEnemy, T::Officer);
        EXPECT_TRUE(spawns[7]->spawnPouzity);
        EXPECT_EQ(enemies()[1]->typEnemy, spawns[7]->typEnemy);
        EXPECT_EQ(log_.Count("Nechavam"), 1);
    }
}

TEST_F(LevelSetup, KillOrderPutsEachKindOnAFreeSpawnPointAndCreatesOnlyThoseEnemies) {
    // Strecha has 12 spawn points. A: 5; B: 5 again (taken), then 0; C: 9.
    for (int i : {5, 5, 0, 9}) rl::Random::QueueInt(i);
    OpenLevel(R"({"ukolMise": "ZabijPoporade", "typEnemyhoPoradi": ["A", "B", "C"], "vynutPozici": true,
                  "vynucenaPozice": "StartPozice Strecha"})",
              R"({"pocetSpawnu": 1})");
    const auto spawns = chosenSpawns();
    ASSERT_EQ(spawns.size(), 12u);
    EXPECT_EQ(spawns[5]->typEnemy, T::A);
    EXPECT_EQ(spawns[0]->typEnemy, T::B);
    EXPECT_EQ(spawns[9]->typEnemy, T::C);
    EXPECT_EQ(CountKind(spawns, T::BezTypu), 9);
    // Exactly three enemies, in the spawn points' order, whatever pocetSpawnu says.
    ASSERT_EQ(enemies().size(), 3u);
    EXPECT_EQ(enemies()[0]->typEnemy, T::B);
    EXPECT_EQ(enemies()[1]->typEnemy, T::A);
    EXPECT_EQ(enemies()[2]->typEnemy, T::C);
}

TEST_F(LevelSetup, OtherObjectivesLeaveEveryKindEmpty) {
    OpenLevel(R"({"ukolMise": "ZabijCast", "vynutPozici": true, "vynucenaPozice": "StartPozice Kopec"})",
              R"({"pocetSpawnu": 4})");
    EXPECT_EQ(CountKind(chosenSpawns(), T::BezTypu), 10);
}

TEST_F(LevelSetup, NumberOfEnemies) {
    struct Case {
        int pocetSpawnu, extraSpawny;
        std::vector<int> queued;  // the extra draw, if any, then the spawn loop
        std::size_t enemies;
        int extraAfter;
    };
    // Kopec has 10 spawn points.
    const Case cases[] = {
        {0, 0, {}, 10, 0},   // one on every spawn point
        {15, 0, {}, 10, 0},  // more than the spawn points: cut
        {4, 2, {2}, 6, 2},   // 4 + 2 drawn
        {4, 2, {0}, 4, 0},   // 4 + 0 drawn
        {9, 3, {3}, 10, 3},  // 9 + 3 cut to 10
        {-1, 0, {}, 0, 0},   // nothing asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pocetSpawnu << " + " << c.extraSpawny);
        Restart();
        for (int q : c.queued) rl::Random::QueueInt(q);
        OpenLevel(
            R"({"ukolMise": "ZabijVsechny", "vynutPozici": true, "vynucenaPozice": "StartPozice Kopec"})",
            nlohmann::json{{"pocetSpawnu", c.pocetSpawnu}, {"extraSpawny", c.extraSpawny}}.dump());
        EXPECT_EQ(enemies().size(), c.enemies);
        EXPECT_EQ(engineEnemy().extraSpawny, c.extraAfter);
        const auto spawns = chosenSpawns();
        EXPECT_EQ(static_cast<std::size_t>(
                      std::count_if(spawns.begin(), spawns.end(), [](auto* s) { return s->spawnPouzity; })),
                  c.enemies);
        if (c.extraSpawny > 0) EXPECT_TRUE(log_.Contains(std::to_string(c.extraAfter) + " extra spawny"));
    }
}

TEST_F(LevelSetup, EnemiesTakeTheSpawnPointAndTheMissionSettings) {
    OpenLevel(R"({"ukolMise": "ZabijVsechny", "vynutPozici": true, "vynucenaPozice": "StartPozice Vez"})",
              R"({"pocetSpawnu": 0, "jakDlouhoTrvaUtok": 11, "jakCastoUbiraZivoty": 3, "kolikUbiraZivotu": 7,
                  "dalsiChovaniMin": 1.5, "dalsiChovaniMax": 2.5, "jakDlouhoVykukuje": 4,
                  "jakDlouhoDetekujiEnemyho": 1.25, "detekceAditivni": true, "detekceTypZustava": false})");
    const auto spawns = chosenSpawns();
    const auto all = enemies();
    ASSERT_EQ(all.size(), spawns.size());
    for (const rl::EnemySpawn* s : spawns) {
        const auto it = std::find_if(all.begin(), all.end(), [&](rl::Enemy* e) {
            return glm::distance(e->transform().position(), s->transform().position()) < 1e-4f;
        });
        ASSERT_NE(it, all.end());
        const rl::Enemy& e = **it;
        if (s->postoj == rl::Enemy::Postoj::KleciciNeboStojici)  // drawn on the enemy's first frame
            EXPECT_TRUE(e.postoj == rl::Enemy::Postoj::Klecici || e.postoj == rl::Enemy::Postoj::Stojici);
        else
            EXPECT_EQ(e.postoj, s->postoj);
        EXPECT_EQ(e.strana, s->strana);
        EXPECT_GT(glm::dot(e.transform().forward(), s->transform().forward()), 0.9999f);
        EXPECT_EQ(e.jakDlouhoTrvaUtok, 11);
        EXPECT_EQ(e.jakCastoUbiraZivoty, 3);
        EXPECT_EQ(e.kolikUbiraZivotu, 7);
        EXPECT_EQ(e.dalsiChovaniMin, 1.5f);
        EXPECT_EQ(e.dalsiChovaniMax, 2.5f);
        EXPECT_EQ(e.jakDlouhoVykukuje, 4);
        EXPECT_EQ(e.jakDlouhoDetekujiEnemyho, 1.25f);
        EXPECT_TRUE(e.detekceAditivni);
        EXPECT_FALSE(e.detekceTypZustava);
    }
}

TEST_F(LevelSetup, AttackChanceGrowsWithCompletedMissions) {
    const std::map<int, float> cases = {{0, 5}, {3, 5}, {20, 10}, {67, 21}, {68, 22}, {100, 22}};
    for (const auto& [completed, chance] : cases) {
        SCOPED_TRACE(completed);
        Restart();
        rl::EncryptedPrefs::SetInt(rl::Keys::PocetSplnenychMisi, completed);
        OpenLevel(R"({"ukolMise": "ZabijVsechny"})", R"({"pocetSpawnu": 2})");
        EXPECT_EQ(engineEnemy().sanceNaUtok, chance);
        EXPECT_TRUE(log_.Contains(fmt::format("Sance na utok je: {} pocet {}", chance, completed)));
    }
}

TEST_F(LevelSetup, BehaviourOrdersGoOutOnTheirTimerToIdleEnemies) {
    OpenLevel(R"({"ukolMise": "ZabijVsechny", "vynutPozici": true, "vynucenaPozice": "StartPozice Vez"})",
              R"({"pocetSpawnu": 3, "jakCastoMenimChovani": 2})");
    const auto e = enemies();
    ASSERT_EQ(e.size(), 3u);
    e[0]->muzuNastavitChovani = false;  // busy: drawn again
    // Exactly at the chance (5 % with no missions completed): an attack.
    rl::Random::QueueInt(0);
    rl::Random::QueueInt(2);
    rl::Random::QueueFloat(0.05f);
    // An enemy takes its order on its next frame and is busy from then on, so the orders are read from
    // the log and from the enemy no longer taking orders.
    StepSeconds(1.9f);
    EXPECT_FALSE(log_.Contains("Enemy bude")) << "no order before the first interval";
    StepSeconds(0.2f);
    EXPECT_TRUE(log_.Contains("Enemy bude utocit"));
    EXPECT_FALSE(log_.Contains("Enemy bude koukat"));
    EXPECT_FALSE(e[2]->muzuNastavitChovani);
    // Just above the chance: a peek.
    log_.Clear();
    e[2]->muzuNastavitChovani = false;
    rl::Random::QueueInt(1);
    rl::Random::QueueFloat(0.0501f);
    StepSeconds(2);
    EXPECT_TRUE(log_.Contains("Enemy bude koukat"));
    EXPECT_FALSE(log_.Contains("Enemy bude utocit"));
    EXPECT_FALSE(e[1]->muzuNastavitChovani);
    // No order while the player does not control the camera, nor when nobody is idle.
    log_.Clear();
    player().GetComponent<rl::Ovladani>()->muzuOvladatKameru = false;
    StepSeconds(2);
    EXPECT_FALSE(log_.Contains("Enemy bude"));
    player().GetComponent<rl::Ovladani>()->muzuOvladatKameru = true;
    e[1]->muzuNastavitChovani = false;
    log_.Clear();
    engineEnemy().NastavChovani();  // 30 draws find nobody
    EXPECT_FALSE(log_.Contains("Enemy bude"));
}

TEST_F(LevelSetup, KillStreakWindow) {
    struct Case {
        float gap;
        bool open;
    };
    for (const Case c : {Case{2.9f, true}, Case{3.1f, false}}) {
        SCOPED_TRACE(c.gap);
        Restart();
        OpenLevel(R"({"ukolMise": "ZabijVsechny"})", R"({"pocetSpawnu": 2})");
        rl::EngineZabijeniVrade& v = vrade();
        Step();
        EXPECT_FALSE(v.zabijimVrade);
        v.ZacniNovyOdpocet();  // a kill
        v.kolikatyVrade = 1;   // counted by the hit marker
        StepSeconds(c.gap);
        EXPECT_EQ(v.zabijimVrade, c.open);
        EXPECT_EQ(v.kolikatyVrade, c.open ? 1 : 0);
    }
}

TEST_F(LevelSetup, ExtraKillsNeededAreCutBelowTheNumberOfEnemies) {
    struct Case {
        int enemies, drawn, needed;
    };
    // N = 3 with up to 2 extra: with 4 enemies 3, 4 or 5 are cut back to 3; with 6 enemies 4 stays 4.
    for (const Case c : {Case{4, 0, 3}, Case{4, 1, 3}, Case{4, 2, 3}, Case{6, 1, 4}, Case{6, 2, 5}}) {
        SCOPED_TRACE(::testing::Message() << c.enemies << " enemies, " << c.drawn << " drawn");
        Restart();
        std::vector<int> spawnIndexes;
        for (int i = 0; i < c.enemies; ++i) spawnIndexes.push_back(i);
        QueueSpawns(spawnIndexes);
        rl::Random::QueueInt(c.drawn);
        OpenLevel(R"({"ukolMise": "ZabijCast", "pocetPotrebnychZabiti": 3, "extraPotrebnychZabiti": 2,
                      "vynutPozici": true, "vynucenaPozice": "StartPozice Kopec"})",
                  nlohmann::json{{"pocetSpawnu", c.enemies}}.dump());
        ASSERT_EQ(enemies().size(), static_cast<std::size_t>(c.enemies));
        EXPECT_EQ(engine().pocetPotrebnychZabiti, c.needed);
    }
}

TEST_F(LevelSetup, LevelWithoutMissionManagerGoesToTheStartSceneFirst) {
    TearDown();
    ResetSingletons();
    rl::PreferenceStore::OpenInMemory();
    world_ = std::make_unique<rl::World>();
    rl::RegisterScenes(*world_, GameDataForTests());
    world_->LoadSceneNow("Level");
    Step();
    EXPECT_EQ(world_->activeSceneName(), "Init");
    EXPECT_EQ(world_->FindWithTag("Engine"), nullptr);
    EXPECT_NE(world_->FindWithTag("MissionManager"), nullptr);
}

}  // namespace
}  // namespace rltest
