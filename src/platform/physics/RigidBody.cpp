/*
 * Gathers what callers ask of a body in its BodyState, for physics to act on at the next step.
 * Setters and force calls write there, then Pushed lists the body with PhysicsImpl unless its flag
 * shows it is listed already. The velocity readers prefer a value still held in that state over
 * the simulated one, so a velocity reads back as soon as it is set.
 */
#include "platform/physics/RigidBody.h"

#include "platform/physics/PhysicsInternal.h"

namespace rl {

using detail::PhysicsImpl;
using detail::Status;

RigidBody::RigidBody() : state_(std::make_unique<detail::BodyState>()) {}
RigidBody::~RigidBody() = default;

void RigidBody::OnEnable() {
    PhysicsImpl::Of(*this).BodyEnabled(*this);
}
void RigidBody::OnDisable() {
    PhysicsImpl::Of(*this).BodyDisabled(*this);
}

glm::vec3 RigidBody::velocity() const {
    if (state_->setVelocity) return *state_->setVelocity;
    if (state_->status == Status::Live) return detail::ToGlm(state_->body->getLinearVelocity());
    return glm::vec3(0);
}

void RigidBody::Pushed() {
    // A body that is off is listed when it is enabled (it may be destroyed before that).
    if (state_->pushed || (state_->status != Status::Live && state_->status != Status::Pending)) return;
    state_->pushed = true;
    PhysicsImpl::Of(*this).Pushed(*this);
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    // A NaN or infinite vector is dropped whole, leaving an earlier request in place.
    if (!detail::Finite(v)) return;
    state_->setVelocity = v;
    Pushed();
}

glm::vec3 RigidBody::angularVelocity() const {
    if (state_->setAngularVelocity) return *state_->setAngularVelocity;
    if (state_->status == Status::Live) return detail::ToGlm(state_->body->getAngularVelocity());
    return glm::vec3(0);
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    if (!detail::Finite(w)) return;
    state_->setAngularVelocity = w;
    Pushed();
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    return PhysicsImpl::Of(*this).BodyCentreOfMass(*this);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    const Status s = state_->status;
    // A body that is neither Live nor Pending drops the force, whereas SetVelocity keeps its value
    // for later.
    if ((s != Status::Live && s != Status::Pending) || !detail::Finite(force)) return;
    (mode == ForceMode::Impulse ? state_->impulse : state_->force) += force;
    Pushed();
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    const Status s = state_->status;
    if ((s != Status::Live && s != Status::Pending) || !detail::Finite(force) || !detail::Finite(position))
        return;
    // Torque is the lever arm crossed with the force: pushing (0, 3, 0) at 2 m along +X from the
    // centre gives (0, 0, 6).
    const glm::vec3 turn = glm::cross(position - worldCenterOfMass(), force);
    if (mode == ForceMode::Impulse) {
        state_->impulse += force;
        state_->angularImpulse += turn;
    } else {
        state_->force += force;
        state_->torque += turn;
    }
    Pushed();
}

void RigidBody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Status s = state_->status;
    if ((s != Status::Live && s != Status::Pending) || !std::isfinite(force) || !detail::Finite(position) ||
        !std::isfinite(radius) || !std::isfinite(upwardsModifier))
        return;
    const glm::vec3 c = worldCenterOfMass();
    // Lowering the source tilts the push upwards; the distance below is measured from this lowered
    // point too.
    const glm::vec3 from = position - glm::vec3(0, upwardsModifier, 0);
    const glm::vec3 away = c - from;
    const float d = glm::length(away);
    if (radius > 0 && d > radius) return;
    // Linear falloff: force 100 with radius 10 gives 60 at 4 m and 0 at the edge. A radius of 0 or
    // less gives the full force at any distance.
    const float strength = radius > 0 ? force * (1 - d / radius) : force;
    const glm::vec3 dir = d > 1e-6f ? away / d : glm::vec3(0, 1, 0);
    AddForce(dir * strength, mode);
}

bool RigidBody::IsSleeping() const {
    return state_->status == Status::Live && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    if (state_->status != Status::Live) return;
    state_->body->activate(true);
    detail::PhysicsImpl::Of(*this).Woken(*this);
}

}  // namespace rl
