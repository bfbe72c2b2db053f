/*
 * Switches the parts of one enemy's detection icon: the progress panel first, then a kind marker,
 * and finally a closing clip followed by the removal of the object.
 */
#include "enemies/GUIDetekceIkonka.h"

#include "platform/animation/Animator.h"
#include "platform/core/World.h"

namespace rl {

void GUIDetekceIkonka::OnStart() {
    if (detekcePanel) detekcePanel->SetActive(true);
    go = &gameObject();
}

void GUIDetekceIkonka::ZobrazTypEnemyho(Enemy::TypEnemy typ) {
    if (detekcePanel) detekcePanel->SetActive(false);
    Ref<SceneObject> marker;
    switch (typ) {
        case Enemy::TypEnemy::Obecny:
            marker = typNikdo;
            break;
        case Enemy::TypEnemy::A:
            marker = typA;
            break;
        case Enemy::TypEnemy::B:
            marker = typB;
            break;
        case Enemy::TypEnemy::C:
            marker = typC;
            break;
        case Enemy::TypEnemy::D:
            marker = typD;
            break;
        case Enemy::TypEnemy::Officer:
            marker = typOfficer;
            break;
        // Leaves marker empty, so the panel is hidden and nothing takes its place.
        case Enemy::TypEnemy::BezTypu:
            break;
    }
    if (marker) marker->SetActive(true);
}

void GUIDetekceIkonka::ZobrazIkonku(bool stav) {
    if (go) go->SetActive(stav);
}

void GUIDetekceIkonka::ZnicIkonku() {
    if (animator) animator->SetTrigger("AnimaceIkonkyOut");
    // Only the removal is delayed; the trigger above is set at once, so the clip has
    // kZpozdeniZniceni seconds to play.
    Invoke(&GUIDetekceIkonka::DestroyIkonky, kZpozdeniZniceni);
}

void GUIDetekceIkonka::DestroyIkonky() {
    // go is empty until OnStart has run, and the component's own object is the same one.
    Destroy(go ? go.Get() : &gameObject());
}

}  // namespace rl
