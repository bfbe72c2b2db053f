#include "weapon/TrailStrelby.h"

#include "platform/core/GameTime.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace rl {

namespace {
constexpr float kRychlost = 160;  // m/s

// The player that the last tracer found: an enemy's fire makes several tracers a second, and a search of
// the whole level for each would be the dearest part of its life. Taken again once that player is gone,
// inactive, no longer tagged so, or of another world.
SceneObject* Hrac(const World& world) {
    static Ref<SceneObject> posledni;
    SceneObject* o = posledni.Get();
    if (o && &o->world() == &world && o->activeInHierarchy() && o->CompareTag("Player")) return o;
    o = world.FindWithTag("Player");
    posledni = o;
    return o;
}
}  // namespace

void TrailStrelby::OnCreate() {
    go = &gameObject();
    tr = &gameObject();
}

void TrailStrelby::OnStart() {
    const SceneObject* player = Hrac(gameObject().world());
    const glm::vec3 hrac = player ? player->transform().position() : glm::vec3(0);
    const float a = Random::Range(-0.1f, 0.1f);
    const float b = Random::Range(-0.1f, 0.1f);
    kamLetiTrail = hrac + glm::vec3(a, b, -0.1f);
}

void TrailStrelby::OnUpdate() {
    if (!tr) return;
    Transform& t = tr->transform();
    const glm::vec3 p = t.position();
    const glm::vec3 k = kamLetiTrail - p;
    const float krok = kRychlost * GameTime::DeltaTime();
    const float zbyva = glm::length(k);
    t.SetPosition(zbyva <= krok ? kamLetiTrail : p + k / zbyva * krok);
    if (t.position() == kamLetiTrail) Destroy(go.Get());
}

}  // namespace rl
