#pragma once
// Identification of one enemy, on an object inside the enemy's hierarchy. While the straight line of
// sight from the scope rests on the enemy (Mireni.zamirenyRootRovneho is the enemy's root), its detection
// icon is shown over it and fills over Enemy.jakDlouhoDetekujiEnemyho seconds; on the first frame after
// it is full the enemy is identified: the icon shows its kind and Engine.jakyVojakDetekovan takes it.
// When the aim leaves, Enemy.detekceAditivni (progress kept) and Enemy.detekceTypZustava (kind marker
// kept) decide whether the icon closes and identification starts over. The warning icon of an attacking
// enemy and the detection icon take turns: the one seen is the detection icon while aimed at.
// Enemies of kind BezTypu and dead enemies are never marked.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Enemy;
class Engine;
class IngameUI;
class Mireni;

class EnemyDetekce : public Component {
public:
    Ref<Enemy> enemy;                 // the enemy; its root's Enemy when not set
    float pocitadloDetekceEnemy = 0;  // s of aim so far, 0..Enemy.jakDlouhoDetekujiEnemyho
    bool enemyDetekovan = false;      // the enemy has been identified
    Ref<SceneObject> tr;              // own object, on creation
    Ref<SceneObject> rootTr;          // the root of the own hierarchy (the enemy's root), on creation

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override { ZobrazIkonkuDetekce(); }

    // One frame of identification (see the file comment).
    void ZobrazIkonkuDetekce();
    // Shows or hides the enemy's warning icon, if it has one.
    void VarovnaIkonka(bool zobraz);

private:
    Ref<Mireni> mireni_;
    Ref<Engine> engine_;
    Ref<IngameUI> ingameUI_;
};

}  // namespace rl
