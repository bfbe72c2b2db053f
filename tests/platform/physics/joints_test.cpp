// Joints: they hold, keep their limits, break on force, torque or a limit of 0, and a broken pair collides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsTestSupport.h"

using namespace rltest;

namespace {

struct Pair {
    rl::SceneObject* parent;
    rl::SceneObject* child;
    rl::Joint* joint;
};

// A kinematic parent at (0, 5, 0) and a 1 kg dynamic child box below or beside it, joined at the child's
// end nearest the parent.
template <class J>
Pair Hang(rl::World& w, const glm::vec3& childOffset, const glm::vec3& boxSize) {
    auto* parent = Place(w, "parent", {0, 5, 0});
    rl::RigidBody* fixedBody = AddBody(parent, 1, true);
    AddSphere(parent, 0.1f);
    auto* child = Place(w, "child", glm::vec3(0, 5, 0) + childOffset);
    AddBody(child, 1);
    AddBox(child, boxSize);
    auto* joint = child->AddComponent<J>();
    joint->connectedBody = fixedBody;
    joint->anchor = -childOffset;
    return {parent, child, joint};
}

float AngleFromRest(const rl::SceneObject* child, const glm::vec3& restDir) {
    const glm::vec3 d = glm::normalize(child->transform().position() - glm::vec3(0, 5, 0));
    return glm::degrees(std::acos(std::clamp(glm::dot(d, restDir), -1.0f, 1.0f)));
}

}  // namespace

TEST(PhysicsJoints, HoldsThenBreaksAtZeroAndLetsThePartFall) {
    for (bool torqueLimit : {false, true}) {
        SCOPED_TRACE(torqueLimit ? "breakTorque 0" : "breakForce 0");
        rl::World w;
        Pair p = Hang<rl::CharacterJoint>(w, {0, -1, 0}, {0.2f, 1.6f, 0.2f});
        Steps(w, 50);
        EXPECT_NEAR(p.child->transform().position().y, 4, 0.02f) << "held below the parent";
        EXPECT_FALSE(p.joint->broken());
        (torqueLimit ? p.joint->breakTorque : p.joint->breakForce) = 0;
        Steps(w, 1);
        EXPECT_TRUE(p.joint->broken());
        const float y = p.child->transform().position().y;
        Steps(w, 25);
        EXPECT_LT(p.child->transform().position().y, y - 0.5f) << "falls freely";
    }
}

TEST(PhysicsJoints, BreaksWhenForceOrTorqueExceedItsLimit) {
    struct Case {
        const char* name;
        bool cantilever;  // the child juts out sideways along the hinge axis: the joint bears its weight's
                          // torque
        float breakForce, breakTorque;
        bool breaks;
    };
    // The child weighs 9.81 N; jutting out 0.5 m, it needs about 4.9 N·m.
    const Case cases[] = {
        {"hanging, weight under the limit", false, 20, rl::Physics::kInfinity, false},
        {"hanging, weight over the limit", false, 5, rl::Physics::kInfinity, true},
        {"hanging bears no torque", false, rl::Physics::kInfinity, 1, false},
        {"jutting, torque under the limit", true, rl::Physics::kInfinity, 10, false},
        {"jutting, torque over the limit", true, rl::Physics::kInfinity, 2, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rl::World w;
        Pair p = k.cantilever ? Hang<rl::HingeJoint>(w, {0.5f, 0, 0}, {1, 0.2f, 0.2f})
                              : Hang<rl::HingeJoint>(w, {0, -0.5f, 0}, {0.2f, 1, 0.2f});
        p.joint->axis = {1, 0, 0};
        p.joint->breakForce = k.breakForce;
        p.joint->breakTorque = k.breakTorque;
        Steps(w, 100);
        EXPECT_EQ(p.joint->broken(), k.breaks);
    }
}

TEST(PhysicsJoints, LimitsBoundTheSwing) {
    struct Case {
        const char* name;
        bool hinge;
        float limit;  // degrees the horizontal bone may swing down
        float atMost, atLeast;
    };
    const Case cases[] = {
        {"hinge limited", true, 15, 20, 0},
        {"hinge free", true, 0, 180, 60},
        {"character joint swing about axis × swingAxis", false, 15, 20, 0},
        {"character joint wide swing", false, 120, 180, 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rl::World w;
        // The bone juts out along +x; gravity swings it about z.
        Pair p = k.hinge ? Hang<rl::HingeJoint>(w, {0.5f, 0, 0}, {1, 0.2f, 0.2f})
                         : Hang<rl::CharacterJoint>(w, {0.5f, 0, 0}, {1, 0.2f, 0.2f});
        if (k.hinge) {
            auto* h = static_cast<rl::HingeJoint*>(p.joint);
            h->axis = {0, 0, 1};
            h->useLimits = k.limit > 0;
            h->minLimit = -k.limit;
            h->maxLimit = k.limit;
        } else {
            auto* c = static_cast<rl::CharacterJoint*>(p.joint);
            c->axis = {1, 0, 0};
            c->swingAxis = {0, 1, 0};
            c->swing1Limit = 90;  // about y: not the way gravity swings it
            c->swing2Limit = k.limit;
        }
        float most = 0;
        for (int i = 0; i < 100; ++i) {
            Steps(w, 1);
            most = std::max(most, AngleFromRest(p.child, {1, 0, 0}));
        }
        EXPECT_LE(most, k.atMost);
        EXPECT_GE(most, k.atLeast);
    }
}

TEST(PhysicsJoints, JoinedBodiesDoNotCollideUntilTheJointBreaks) {
    rl::World w;
    // Two overlapping boxes without gravity: joined, they rest; broken, their contact pushes them apart.
    auto* a = Place(w, "a", {0, 0, 0});
    rl::RigidBody* ba = AddBody(a, 1, true);
    AddBox(a, {1, 1, 1});
    auto* b = Place(w, "b", {0.6f, 0, 0});
    AddBody(b, 1, false, false);
    AddBox(b, {1, 1, 1});
    auto* joint = b->AddComponent<rl::HingeJoint>();
    joint->connectedBody = ba;
    joint->axis = {0, 0, 1};
    Steps(w, 20);
    EXPECT_NEAR(b->transform().position().x, 0.6f, 1e-3f);
    joint->breakForce = 0;
    Steps(w, 20);
    EXPECT_TRUE(joint->broken());
    EXPECT_GT(b->transform().position().x, 0.7f);
}

TEST(PhysicsJoints, AJointFollowsItsBodiesThroughTheRagdollSwitch) {
    // As animated bones: kinematic, colliders off. As a ragdoll: dynamic, colliders on, joint holding.
    rl::World w;
    auto* upper = Place(w, "upper", {0, 5, 0});
    rl::RigidBody* bu = AddBody(upper, 1, true);
    rl::CapsuleCollider* cu = upper->AddComponent<rl::CapsuleCollider>();
    cu->center = {0, -0.5f, 0};
    auto* lower = Place(w, "lower", {0, 4, 0}, upper);
    rl::RigidBody* bl = AddBody(lower, 1, true);
    rl::CapsuleCollider* cl = lower->AddComponent<rl::CapsuleCollider>();
    cl->radius = 0.1f;
    cl->height = 1;
    cl->center = {0, -0.5f, 0};
    auto* joint = lower->AddComponent<rl::HingeJoint>();
    joint->connectedBody = bu;
    joint->axis = {1, 0, 0};
    cu->radius = 0.1f;
    cu->height = 1;
    cu->SetEnabled(false);
    cl->SetEnabled(false);
    Steps(w, 5);
    // Animated: moving the upper bone carries the lower one with it.
    upper->transform().SetPosition({2, 5, 0});
    Steps(w, 1);
    EXPECT_EQ(lower->transform().position(), glm::vec3(2, 4, 0));
    // Ragdoll: the lower bone hangs from the upper one, which falls.
    cu->SetEnabled(true);
    cl->SetEnabled(true);
    bl->isKinematic = false;
    Steps(w, 30);
    EXPECT_FALSE(joint->broken());
    EXPECT_NEAR(glm::distance(lower->transform().position(), upper->transform().position()), 1, 0.05f);
    EXPECT_NEAR(lower->transform().position().x, 2, 0.05f);
    // A shove swings the lower bone about the joint at its top, not about its centre.
    bl->AddForce({0, 0, 3}, rl::ForceMode::Impulse);
    Steps(w, 10);
    EXPECT_NEAR(glm::distance(lower->transform().position(), glm::vec3(2, 4, 0)), 0, 0.05f);
    EXPECT_GT(glm::distance(bl->worldCenterOfMass(), glm::vec3(2, 3.5f, 0)), 0.1f);
    bu->isKinematic = false;
    Steps(w, 30);
    EXPECT_LT(upper->transform().position().y, 4.5f);
    EXPECT_NEAR(glm::distance(lower->transform().position(), upper->transform().position()), 1, 0.05f);
}
