#include "enemies/ZbranConstrain.h"

#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace rl {

namespace {
constexpr float kSilaPusteni = 1000;   // explosion force that throws the weapon
constexpr float kRadiusPusteni = 2;    // m
constexpr float kVyskaPusteni = 0.5f;  // m above the weapon
}  // namespace

void ZbranConstrain::OnCreate() {
    tr = &gameObject();
}

void ZbranConstrain::OnUpdate() {
    if (!tr) return;
    Transform& t = tr->transform();
    if (drziZbran) {
        if (SceneObject* ruka = kCemuPripnout.Get()) {
            const Transform& r = ruka->transform();
            if (ruka == ruka_ && r.changeStamp() == rukaStamp_ && t.changeStamp() == zbranStamp_) return;
            t.SetPosition(r.position());
            t.SetRotation(r.rotation());
            ruka_ = ruka;
            rukaStamp_ = r.changeStamp();
            zbranStamp_ = t.changeStamp();
        }
        return;
    }
    if (zbranPustena) return;
    zbranPustena = true;
    // Off the hand onto the enemy's root, so that the falling weapon moves with nothing but physics.
    if (Transform* koren = t.root(); koren != &t) t.SetParent(koren, true);
    if (RigidBody* b = rb.Get()) {
        b->isKinematic = false;
        b->AddExplosionForce(kSilaPusteni, t.position() + glm::vec3(0, kVyskaPusteni, 0), kRadiusPusteni, 0);
    }
}

}  // namespace rl
