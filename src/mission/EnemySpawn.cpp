/*
 * Snaps a spawn point to the ground on creation and later puts one enemy on it. InstacujEnemaka
 * copies the point's own side, stance and kind to the new enemy first, then the behaviour values
 * shared through EngineEnemy, and adds the enemy to that component's list. A lookup that fails
 * ends the work at that stage, so an enemy may exist without the shared values.
 */
#include "mission/EnemySpawn.h"

#include "mission/EnemyZasobnik.h"
#include "mission/EngineEnemy.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace rl {

void EnemySpawn::OnCreate() {
    Transform& tr = transform();
    // Starting 1 m higher lets a point placed on or just under the surface meet it from above;
    // with no hit the raised position stays.
    tr.SetPosition(tr.position() + glm::vec3(0, 1, 0));
    if (const auto hit = Physics::Raycast(tr.position(), -tr.up())) tr.SetPosition(hit->point);
}

void EnemySpawn::InstacujEnemaka() {
    SceneObject* hrac = FindWithTag("Player");
    enemyZasobnik = hrac ? hrac->GetComponent<EnemyZasobnik>() : nullptr;
    if (!enemyZasobnik || enemyZasobnik->enemies.empty()) return;
    const auto& sablony = enemyZasobnik->enemies;
    const ObjectTemplate& sablona =
        sablony[static_cast<std::size_t>(Random::Range(0, static_cast<int>(sablony.size())))];

    SceneObject* kopie = Instantiate(sablona, transform().position(), transform().rotation());
    spawnPouzity = true;
    Enemy* e = kopie->GetComponent<Enemy>();
    if (!e) return;
    e->strana = strana;
    e->postoj = postoj;
    e->typEnemy = typEnemy;

    SceneObject* engineObjekt = FindWithTag("Engine");
    EngineEnemy* engineEnemy = engineObjekt ? engineObjekt->GetComponent<EngineEnemy>() : nullptr;
    if (!engineEnemy) return;
    e->jakDlouhoTrvaUtok = engineEnemy->jakDlouhoTrvaUtok;
    e->jakCastoUbiraZivoty = engineEnemy->jakCastoUbiraZivoty;
    e->kolikUbiraZivotu = engineEnemy->kolikUbiraZivotu;
    e->dalsiChovaniMin = engineEnemy->dalsiChovaniMin;
    e->dalsiChovaniMax = engineEnemy->dalsiChovaniMax;
    e->jakDlouhoVykukuje = engineEnemy->jakDlouhoVykukuje;
    e->jakDlouhoDetekujiEnemyho = engineEnemy->jakDlouhoDetekujiEnemyho;
    e->detekceAditivni = engineEnemy->detekceAditivni;
    e->detekceTypZustava = engineEnemy->detekceTypZustava;
    engineEnemy->enemy.emplace_back(e);
}

}  // namespace rl
