#pragma once
// A rigid body: the colliders on its object and on descendants without a body of their own move with it.
//
// Dynamic bodies are moved by physics and drive their transforms (written after every step); moving the
// transform of a dynamic body places it there. Kinematic bodies follow their transforms (animated bones)
// and push dynamic bodies without being pushed. mass, drag, angularDrag, useGravity and isKinematic written
// at any time count from the next physics step (a step looks at the bodies' settings only after one was
// written). Forces and impulses are gathered and act at the next physics step; a body that is kinematic
// then ignores them. The centre of mass is the volume-weighted centre of its colliders.
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace rl {

namespace detail {
struct BodyState;
class PhysicsImpl;
}  // namespace detail

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    StepSetting<float> mass = 1;             // kg, above 0
    StepSetting<float> drag = 0;             // fraction of linear velocity lost per second, 0…1
    StepSetting<float> angularDrag = 0.05f;  // fraction of angular velocity lost per second, 0…1
    StepSetting<bool> useGravity = true;
    StepSetting<bool> isKinematic = false;

    // Metres per second, world space. Setting wakes the body; a kinematic body ignores it.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    // Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    // World space.
    glm::vec3 worldCenterOfMass() const;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A force at a world point: also turns the body about its centre of mass.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    // The explosion of the engine's one definition: with c the centre of mass, p' = position − (0, u, 0)
    // and d = |c − p'|, nothing when radius > 0 and d > radius; otherwise force × (1 − d / radius) (force
    // alone when radius is 0) along (c − p') normalised, straight up when c = p'.
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // A resting body sleeps until something touches it, a force acts on it or it is woken.
    bool IsSleeping() const;
    void WakeUp();

private:
    friend class detail::PhysicsImpl;
    void OnEnable() override;
    void OnDisable() override;
    // Something was asked of it for the next step.
    void Pushed();

    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace rl
