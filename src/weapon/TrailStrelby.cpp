#include "weapon/TrailStrelby.h"

#include "platform/core/GameTime.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace rl {

namespace {
constexpr float kRychlost = 160;  // m/s
}

void TrailStrelby::OnCreate() {
    go = &gameObject();
    tr = &gameObject();
}

void TrailStrelby::OnStart() {
    const glm::vec3 hrac =
        FindWithTag("Player") ? FindWithTag("Player")->transform().position() : glm::vec3(0);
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
