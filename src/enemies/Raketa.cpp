/*
 * Moves one rocket until its first solid contact and then deals the blast. OnUpdate and
 * OnTriggerEnter share naraz: once it is set, flight stops and later contacts are ignored, while
 * the object itself lives on until the removal timed in OnStart.
 */
#include "enemies/Raketa.h"

#include "enemies/Enemy.h"
#include "mission/Engine.h"
#include "mission/EngineEnemy.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace rl {

void Raketa::OnCreate() {
    if (SceneObject* e = FindWithTag(Engine::kTag)) engineEnemy = e->GetComponent<EngineEnemy>();
}

void Raketa::OnStart() {
    tr = &gameObject();
    au = GetComponent<SoundSource>();
    rychlostRakety = Random::Range(0.3f, 0.4f);
    toceniRakety = Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
    Destroy(&gameObject(), kZivotnost);
}

void Raketa::OnUpdate() {
    if (naraz || !tr) return;
    Transform& t = tr->transform();
    const float dt = GameTime::DeltaTime();
    t.SetPosition(t.position() + t.forward() * (rychlostRakety * dt * 60));
    // Degrees for this frame: a speed factor of 0.35 gives 0.35 * 10 * 60 = 210 degrees per
    // second.
    const float uhel = dt * (toceniRakety * rychlostRakety * 10) * 60;
    t.SetRotation(t.rotation() * glm::angleAxis(glm::radians(uhel), glm::vec3(0, 0, 1)));
    if (kourZrakety) kourZrakety->transform().SetPosition(t.position());
}

void Raketa::OnTriggerEnter(Collider& other) {
    // Solid things only: the play area's trigger and the other rockets of the strike are no contact.
    if (naraz || other.isTrigger || other.gameObject().GetComponentInParent<Raketa>()) return;
    naraz = true;
    // Hides the rocket instead of destroying it, so that its own sound source can still play the
    // explosion.
    if (raketaMesh) raketaMesh->SetEnabled(false);
    if (raketaCollider) raketaCollider->SetEnabled(false);
    const glm::vec3 p = transform().position();
    if (vybuch) Instantiate(vybuch, p);
    if (au && !audioVybuch.empty())
        au->PlayOneShot(
            audioVybuch[static_cast<std::size_t>(Random::Range(0, static_cast<int>(audioVybuch.size())))]);
    if (engineEnemy) {
        // Copied, so the loop stays valid if a kill changes engineEnemy->enemy.
        const std::vector<Ref<Enemy>> enemies = engineEnemy->enemy;
        for (const Ref<Enemy>& e : enemies)
            if (e && glm::distance(e->transform().position(), p) < kDosahVybuchu) e->ZabijLeteckym();
    }
    Log::Info("Raketa narazila");
}

}  // namespace rl
