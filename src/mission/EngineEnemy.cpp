/*
 * Turns the mission's settings into enemies once at set-up, then hands out behaviour orders for as
 * long as the level runs. SpawnujEnemaky settles the number to create and then picks spawn points:
 * in order, target first, or at random, depending on the objective. OnStart fixes the attack
 * chance and fetches the player's controls, and both are read by NastavChovani on each tick of the
 * timer.
 */
#include "mission/EngineEnemy.h"

#include <algorithm>
#include <cmath>

#include "enemies/Enemy.h"
#include "mission/EnemySpawn.h"
#include "mission/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "weapon/Ovladani.h"

namespace rl {

float EngineEnemy::SanceNaUtok(int pocetSplnenychMisi) {
    // With 10 completed missions, 30 * 0.25 = 7.5 becomes 7 percent. A new player starts at 5, and
    // the cap of 22 is reached at 68 missions.
    const float sance = std::trunc(static_cast<float>(pocetSplnenychMisi + 20) * 0.25f);
    return std::clamp(sance, 0.0f, 22.0f);
}

void EngineEnemy::SpawnujEnemaky(const std::vector<EnemySpawn*>& enemySpawn) {
    const int pocetBodu = static_cast<int>(enemySpawn.size());
    if (extraSpawny > 0) {
        // The upper bound is exclusive, so the + 1 lets the full extraSpawny be drawn: a setting
        // of 3 gives 0 to 3.
        const int extra = Random::Range(0, extraSpawny + 1);
        pocetSpawnu += extra;
        extraSpawny = extra;
        Log::Info("{} extra spawny", extra);
    }
    // An empty list leaves the count at 0, so the loop below returns before it draws an index.
    if (pocetSpawnu > pocetBodu || pocetSpawnu == 0) pocetSpawnu = pocetBodu;

    const Engine* engine = GetComponent<Engine>();
    // Without an Engine the objective falls back to ZabijVsechny, so engine is non-null wherever
    // hledamCil is true.
    const Engine::UkolMise ukol = engine ? engine->ukolMise : Engine::UkolMise::ZabijVsechny;
    // Here the list order matters and pocetSpawnu is ignored: each point with a kind creates its
    // enemy.
    if (ukol == Engine::UkolMise::ZabijPoporade) {
        for (EnemySpawn* spawn : enemySpawn)
            if (spawn->typEnemy != Enemy::TypEnemy::BezTypu) spawn->InstacujEnemaka();
        return;
    }

    const bool hledamCil = ukol == Engine::UkolMise::ZabijKonkretnihoEnemyho ||
                           ukol == Engine::UkolMise::NajdiKonkretnihoEnemyho;
    bool cilUmisten = false;
    for (int pokus = 0;;) {
        if (pocetSpawnu <= 0) return;
        // The wanted enemy takes its place before any random draw, so the others cannot use up the
        // count first.
        if (hledamCil && !cilUmisten) {
            for (EnemySpawn* spawn : enemySpawn) {
                if (spawn->typEnemy == engine->typEnemyho) {
                    spawn->InstacujEnemaka();
                    --pocetSpawnu;
                    Log::Info("Nechavam");
                    cilUmisten = true;
                    break;
                }
            }
            if (pocetSpawnu == 0) return;
        }
        EnemySpawn* spawn = enemySpawn[static_cast<std::size_t>(Random::Range(0, pocetBodu))];
        if (!spawn->spawnPouzity) {
            spawn->InstacujEnemaka();
            --pocetSpawnu;
        }
        // Draws that hit a used point count too, which ends the loop when no free point turns up.
        if (++pokus >= kMaxPokusu) {
            Log::Info("Nebyla nalezena pozice: {}", World::Current().activeSceneName());
            return;
        }
    }
}

void EngineEnemy::OnStart() {
    const int pocet = EncryptedPrefs::GetInt(Keys::PocetSplnenychMisi);
    sanceNaUtok = SanceNaUtok(pocet);
    Log::Info("Sance na utok je: {} pocet {}", sanceNaUtok, pocet);
    if (jakCastoMenimChovani > 0)
        InvokeRepeating(&EngineEnemy::NastavChovani, jakCastoMenimChovani, jakCastoMenimChovani);
    if (SceneObject* hrac = FindWithTag("Player")) ovladani = hrac->GetComponent<Ovladani>();
}

void EngineEnemy::NastavChovani() {
    if (!ovladani || !ovladani->muzuOvladatKameru) return;
    const int pocet = static_cast<int>(enemy.size());
    Enemy* vybrany = nullptr;
    // Entries can be empty or busy, so up to ten draws are made per entry, 50 for five enemies. An
    // empty list makes no draw, and if every draw misses, this tick gives no order.
    for (int pokus = 0; pokus < 10 * pocet; ++pokus) {
        Enemy* e = enemy[static_cast<std::size_t>(Random::Range(0, pocet))].Get();
        if (e && e->muzuNastavitChovani) {
            vybrany = e;
            break;
        }
    }
    if (!vybrany) return;
    if (Random::Value() <= sanceNaUtok / 100.0f) {
        vybrany->utoc = true;
        Log::Info("Enemy bude utocit");
    } else {
        vybrany->vykukuj = true;
        Log::Info("Enemy bude koukat");
    }
}

}  // namespace rl
