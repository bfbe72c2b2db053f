#include "weapon/TlakovaVlna.h"

#include "platform/core/GameTime.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace rl {

void TlakovaVlna::OnCreate() {
    go = &gameObject();
    tr = &gameObject();
    tr->transform().SetLocalScale(glm::vec3(0));
    Destroy(go.Get(), 6);
}

void TlakovaVlna::OnUpdate() {
    if (!tr) return;
    Transform& t = tr->transform();
    const float dt = GameTime::DeltaTime();
    zvetsovani += dt * 0.1f;
    if (zvetsovani < 0.3f) t.SetLocalScale(glm::vec3(zvetsovani));
    if (posouvejVlnu) t.Translate(t.forward() * (zvetsovani * dt * 2));
}

}  // namespace rl
