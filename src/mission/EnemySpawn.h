#pragma once
// One spawn point, a descendant of a start position. When its object is created it snaps to the ground
// below it (or to whatever the ray down meets first: a floor, a roof); the enemy created on it later
// takes its place, rotation, stance, side and kind.
#include "enemies/Enemy.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rl {

class EnemyZasobnik;

class EnemySpawn : public Component {
public:
    bool spawnPouzity = false;                            // an enemy has been created here
    Enemy::Postoj postoj = Enemy::Postoj::Stojici;        // stance of the enemy created here
    Enemy::Strana strana = Enemy::Strana::Leva;           // side the enemy leans out to
    Enemy::TypEnemy typEnemy = Enemy::TypEnemy::BezTypu;  // kind; rewritten for every mission
    Ref<EnemyZasobnik> enemyZasobnik;                     // taken when an enemy is created

    // Ground snap: up 1 m, then down along the own downward axis to the first hit, if any.
    void OnCreate() override;
    // Creates one enemy here from a template of the player's EnemyZasobnik, drawn uniformly.
    void InstacujEnemaka();
};

}  // namespace rl
