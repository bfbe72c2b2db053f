#pragma once
// The physics of one World (world.System<PhysicsWorld>(), made when first used). It advances in fixed
// 0.02 s steps of game time during the frame's physics phase (nothing moves at game-time scale 0), then
// delivers the frame's trigger events, in order, from a copied list: events whose colliders or receivers
// were destroyed meanwhile are skipped. A collider that is disabled inside a trigger produces its exit at
// the next physics phase; one that is destroyed produces it at once, to the other side only.
// The same scene, inputs and random draws give the same results.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace rl {

namespace detail {
class PhysicsImpl;
}

class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void OnPhysics(float scaledDt) override;

    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask);
    std::optional<RaycastHit> Linecast(const glm::vec3& start, const glm::vec3& end, LayerMask mask);
    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask);

    // Metres per second squared; default (0, −9.81, 0).
    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);
    // Fixed steps taken since the world began.
    std::int64_t stepCount() const;

    detail::PhysicsImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::PhysicsImpl> impl_;
};

}  // namespace rl
