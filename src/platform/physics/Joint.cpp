/*
 * Passes a joint's enabling and disabling on to the physics implementation; the joint itself owns
 * only its state, which broken() reads.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/PhysicsInternal.h"

namespace rl {

Joint::Joint() : state_(std::make_unique<detail::JointState>()) {}
Joint::~Joint() = default;

bool Joint::broken() const {
    return state_->broken;
}

void Joint::OnEnable() {
    detail::PhysicsImpl::Of(*this).JointEnabled(*this);
}
void Joint::OnDisable() {
    detail::PhysicsImpl::Of(*this).JointDisabled(*this);
}

}  // namespace rl
