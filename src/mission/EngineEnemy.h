#pragma once
// The mission's enemy population, on the mission object beside Engine. At set-up it creates the
// mission's enemies on the spawn points of the chosen start position and keeps them in `enemy`; from
// its first frame it gives out behaviour orders (attack or peek) on a timer, with an attack chance that
// grows with the missions completed.
//
// The nine settings from jakDlouhoTrvaUtok to detekceTypZustava are handed to every enemy it creates.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rl {

class Enemy;
class EnemySpawn;
class Engine;
class Ovladani;

class EngineEnemy : public Component {
public:
    static constexpr int kMaxPokusu = 1000001;  // random spawn-point draws before giving up

    std::vector<Ref<Enemy>> enemy;       // every enemy created for this mission, in order; the dead stay
    int pocetSpawnu = 0;                 // enemies to create; 0 = one on every spawn point
    int extraSpawny = 0;                 // up to this many are added; replaced by the number drawn
    float jakCastoMenimChovani = 0;      // s between behaviour orders; <= 0: no orders
    float sanceNaUtok = 0;               // percent: chance that an order is an attack; set on the first frame
    float jakDlouhoTrvaUtok = 15;        // s an attack lasts
    float jakCastoUbiraZivoty = 2;       // s between damage hits of an attacking enemy
    int kolikUbiraZivotu = 10;           // health taken by one damage hit
    float dalsiChovaniMin = 4;           // s: shortest wait after a peek before a new order
    float dalsiChovaniMax = 8;           // s: longest such wait
    float jakDlouhoVykukuje = 5;         // s a peek lasts
    float jakDlouhoDetekujiEnemyho = 2;  // s the aim must stay on an enemy to detect it
    bool detekceAditivni = false;        // detection progress survives when the aim leaves
    bool detekceTypZustava = true;       // a detected enemy's kind stays shown
    Ref<Ovladani> ovladani;              // the player's controls, taken on the first frame

    // Creates the mission's enemies on the given spawn points (already given their kinds).
    void SpawnujEnemaky(const std::vector<EnemySpawn*>& enemySpawn);
    // One behaviour order to one idle enemy; the target of the repeating order timer.
    void NastavChovani();

    // The attack chance from the missions completed; starts the order timer.
    void OnStart() override;

    // (completed + 20) * 0.25 truncated toward zero, limited to 0..22 (percent).
    static float SanceNaUtok(int pocetSplnenychMisi);
};

}  // namespace rl
