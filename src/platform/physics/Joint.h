#pragma once
// Joints hold the RigidBody on their own object to `connectedBody` (ragdoll bones: the joint sits on the
// child bone and connects to its parent). The pose of the two bodies when the joint first holds is its
// rest pose. The anchor, axes and limits are read when the joint is enabled; breakForce and breakTorque
// written at any time count from the next physics step.
//
// A joint breaks when the force it needs exceeds breakForce (newtons) or the torque exceeds breakTorque
// (newton-metres); a limit of 0 breaks it at the next step. A broken joint holds no more, for good, and
// its two bodies collide with each other again.
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"

namespace rl {

class RigidBody;
namespace detail {
struct JointState;
class PhysicsImpl;
}  // namespace detail

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Ref<RigidBody> connectedBody;
    glm::vec3 anchor{0};      // pivot in this object's local space, metres (scaled by the object's scale)
    glm::vec3 axis{1, 0, 0};  // local space: the hinge axis, or the twist axis of a character joint
    StepSetting<float> breakForce = Physics::kInfinity;
    StepSetting<float> breakTorque = Physics::kInfinity;
    bool enableCollision = false;  // the two bodies collide with each other while the joint holds

    bool broken() const;

    enum class Kind { Character, Hinge };
    virtual Kind kind() const = 0;

private:
    friend class detail::PhysicsImpl;
    void OnEnable() override;
    void OnDisable() override;

    std::unique_ptr<detail::JointState> state_;
};

// A ball joint with a twist range about `axis` and a swing cone (shoulders, hips, neck). Degrees.
class CharacterJoint : public Joint {
public:
    glm::vec3 swingAxis{0, 1, 0};  // local space, at right angles to `axis`
    float lowTwistLimit = -20;     // twist about `axis`, lowTwistLimit ≤ highTwistLimit
    float highTwistLimit = 70;
    float swing1Limit = 40;  // swing about swingAxis, 0…180
    float swing2Limit = 40;  // swing about axis × swingAxis, 0…180

    Kind kind() const override { return Kind::Character; }
};

// A hinge about `axis` (elbows, knees, spine). Degrees, from the rest pose.
class HingeJoint : public Joint {
public:
    bool useLimits = true;
    float minLimit = -90;
    float maxLimit = 90;

    Kind kind() const override { return Kind::Hinge; }
};

}  // namespace rl
