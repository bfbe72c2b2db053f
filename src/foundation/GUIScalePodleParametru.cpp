/*
 * Looks the player up once, on the first frame; without a Zoom found then, the updates leave the
 * icon's scale as it is.
 */
#include "foundation/GUIScalePodleParametru.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "weapon/Zoom.h"

namespace rl {

void GUIScalePodleParametru::OnStart() {
    tr = &gameObject();
    if (SceneObject* player = FindWithTag("Player")) zoom = player->GetComponent<Zoom>();
}

void GUIScalePodleParametru::OnUpdate() {
    if (!zoom || !tr) return;
    // A scaleIkonek of 0.1 gives scale 0.3, and 1.4 gives 1.
    tr->transform().SetLocalScale(glm::vec3(std::clamp(zoom->scaleIkonek, 0.3f, 1.0f)));
}

}  // namespace rl
