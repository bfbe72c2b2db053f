/*
 * Holds the icon anchor above the head and skips frames in which neither has moved.
 */
#include "enemies/PoziceIkonky.h"

#include "platform/core/Transform.h"

namespace rl {

void PoziceIkonky::OnStart() {
    tr = &gameObject();
}

void PoziceIkonky::OnUpdate() {
    SceneObject* kotva = tr.Get();
    SceneObject* h = hlava.Get();
    if (!kotva || !h) return;
    Transform& t = kotva->transform();
    const Transform& ht = h->transform();
    // The objects are compared too, as a stamp says nothing about a different head or anchor.
    if (h == hlava_ && kotva == kotva_ && ht.changeStamp() == hlavaStamp_ && t.changeStamp() == kotvaStamp_)
        return;
    t.SetPosition(ht.position() + glm::vec3(0, 1, 0));
    hlava_ = h;
    kotva_ = kotva;
    hlavaStamp_ = ht.changeStamp();
    // Read after SetPosition, or the anchor's own move would look like a change next frame.
    kotvaStamp_ = t.changeStamp();
}

}  // namespace rl
