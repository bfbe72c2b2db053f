// Rigid bodies: fixed steps on game time, gravity, the kinematic switch, forces, the explosion force,
// write-back to transforms, and repeatable results.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsTestSupport.h"

using namespace rltest;
using Lines = std::vector<std::string>;

namespace {

// Where a body dropped from rest is after n steps of the semi-implicit integrator.
float FallAfter(int n) {
    return 9.81f * kStep * kStep * static_cast<float>(n * (n + 1)) / 2;
}

}  // namespace

TEST(PhysicsBodies, FixedStepsOnGameTimeAndNothingMovesAtScaleZero) {
    rl::World w;
    auto* ball = Place(w, "ball", {0, 100, 0});
    AddBody(ball);
    AddSphere(ball, 0.5f);
    for (int i = 0; i < 60; ++i) w.Step(1.0f / 60.0f);  // one second in frames of 1/60 s
    rl::PhysicsWorld& physics = w.System<rl::PhysicsWorld>();
    EXPECT_EQ(physics.stepCount(), 50);
    EXPECT_NEAR(ball->transform().position().y, 100 - FallAfter(50), 1e-3f);

    w.SetTimeScale(0);
    const glm::vec3 before = ball->transform().position();
    for (int i = 0; i < 30; ++i) w.Step(1.0f / 60.0f);
    EXPECT_EQ(physics.stepCount(), 50);
    EXPECT_EQ(ball->transform().position(), before);

    w.SetTimeScale(0.5f);
    for (int i = 0; i < 10; ++i) w.Step(0.04f);
    EXPECT_EQ(physics.stepCount(), 60);
}

TEST(PhysicsBodies, KinematicSwitchHoldsAndReleasesTheBody) {
    rl::World w;
    auto* o = Place(w, "bone", {0, 5, 0});
    rl::RigidBody* body = AddBody(o, 1, true);
    AddSphere(o, 0.2f);
    Steps(w, 10);
    EXPECT_EQ(o->transform().position().y, 5) << "a kinematic body stays where its transform is";
    body->AddForce({0, 1000, 0});  // ignored: still kinematic at the next step
    o->transform().SetPosition({1, 6, 0});
    Steps(w, 1);
    EXPECT_EQ(o->transform().position(), glm::vec3(1, 6, 0));

    body->isKinematic = false;
    Steps(w, 10);
    EXPECT_NEAR(o->transform().position().y, 6 - FallAfter(10), 1e-4f) << "falls from rest";
    EXPECT_NEAR(body->velocity().y, -9.81f * 10 * kStep, 1e-4f);

    body->isKinematic = true;
    const glm::vec3 held = o->transform().position();
    Steps(w, 10);
    EXPECT_EQ(o->transform().position(), held);
    EXPECT_EQ(body->velocity(), glm::vec3(0));
}

TEST(PhysicsBodies, KinematicBodiesPushDynamicOnesEvenAfterResting) {
    rl::World w;
    AddBox(Place(w, "floor", {0, -0.5f, 0}), {20, 1, 20});
    auto* crate = Place(w, "crate", {0, 0.5f, 0});
    AddBody(crate);
    AddBox(crate, {1, 1, 1});
    auto* pusher = Place(w, "pusher", {-3, 0.5f, 0});
    AddBody(pusher, 1, true);
    AddBox(pusher, {1, 1, 1});
    Steps(w, 150);  // long enough for both to fall asleep
    ASSERT_TRUE(crate->GetComponent<rl::RigidBody>()->IsSleeping());
    for (int k = 1; k <= 30; ++k) {
        pusher->transform().SetPosition({-3 + 0.1f * static_cast<float>(k), 0.5f, 0});
        Steps(w, 1);
    }
    EXPECT_EQ(pusher->transform().position(), glm::vec3(0, 0.5f, 0)) << "never pushed back";
    EXPECT_GT(crate->transform().position().x, 0.8f) << "pushed ahead of it";
}

TEST(PhysicsBodies, KinematicBodiesMovedWithNothingToPushAreWhereRaysLookAndPushWhatComesLater) {
    rl::World w;
    auto* floor = Place(w, "floor", {0, -0.5f, 0});
    AddBox(floor, {20, 1, 20});
    auto* pusher = Place(w, "pusher", {-8, 0.5f, 0});
    AddBody(pusher, 1, true);
    AddBox(pusher, {1, 1, 1});
    Steps(w, 2);
    // Moved about with no dynamic body in the world: rays find it where its transform is, at once and
    // after steps.
    for (const float x : {-6.0f, -4.0f, -3.0f}) {
        pusher->transform().SetPosition({x, 0.5f, 0});
        for (int steps : {0, 3}) {
            Steps(w, steps);
            const auto hit = rl::Physics::Raycast({x, 5, 0}, {0, -1, 0});
            ASSERT_TRUE(hit);
            EXPECT_EQ(&hit->collider->gameObject(), pusher) << x;
            EXPECT_NEAR(hit->distance, 4, 1e-4f) << x;
        }
    }
    EXPECT_EQ(&rl::Physics::Raycast({-8, 5, 0}, {0, -1, 0})->collider->gameObject(), floor)
        << "gone from there";
    // A crate comes and comes to rest; the pusher goes through where it was pushed from.
    auto* crate = Place(w, "crate", {0, 0.5f, 0});
    AddBody(crate);
    AddBox(crate, {1, 1, 1});
    Steps(w, 150);
    for (int k = 1; k <= 30; ++k) {
        pusher->transform().SetPosition({-3 + 0.1f * static_cast<float>(k), 0.5f, 0});
        Steps(w, 1);
    }
    EXPECT_EQ(pusher->transform().position(), glm::vec3(0, 0.5f, 0)) << "never pushed back";
    EXPECT_GT(crate->transform().position().x, 0.8f) << "pushed ahead of it";
    EXPECT_LT(crate->transform().position().x, 2.5f) << "pushed, not flung";
}

TEST(PhysicsBodies, AnimatedBodiesInAWorldAtRestMeetTriggersAndRaysAndFallAsFreshOnes) {
    Lines log;
    rl::World w;
    auto* volume = Place(w, "Volume", {3, 5, 0});
    AddBox(volume, {1, 1, 1})->isTrigger = true;
    volume->AddComponent<TriggerLog>(&log);
    auto* bone = Place(w, "bone", {0, 5, 0});
    rl::RigidBody* body = AddBody(bone, 1, true);
    AddSphere(bone, 0.2f);
    Steps(w, 150);  // nothing dynamic and everything asleep: the steps have little to do
    ASSERT_TRUE(body->IsSleeping());
    EXPECT_EQ(w.System<rl::PhysicsWorld>().stepCount(), 150);

    // Walked to the volume in small steps, as an animation moves a bone, then jumped out of it.
    for (int k = 1; k <= 30; ++k) {
        bone->transform().SetPosition({0.1f * static_cast<float>(k), 5, 0});
        Steps(w, 1);
        const auto hit = rl::Physics::Raycast({0.1f * static_cast<float>(k), 10, 0}, {0, -1, 0});
        ASSERT_TRUE(hit) << k;
        EXPECT_NEAR(hit->distance, 4.8f, 1e-4f) << k;
        EXPECT_TRUE(rl::Physics::OverlapSphere({0.1f * static_cast<float>(k) - 0.35f, 5, 0}, 0.1f).empty())
            << "not where it was a step ago, " << k;
    }
    EXPECT_EQ(log, (Lines{"Volume enter bone"}));
    bone->transform().SetPosition({0, 5, 0});
    Steps(w, 1);
    EXPECT_EQ(log, (Lines{"Volume enter bone", "Volume exit bone"}));
    EXPECT_FALSE(rl::Physics::Raycast({3, 10, 0}, {0, -1, 0}));

    // Let go after the long rest it falls from rest.
    Steps(w, 150);
    body->isKinematic = false;
    Steps(w, 10);
    EXPECT_NEAR(bone->transform().position().y, 5 - FallAfter(10), 1e-4f);
    EXPECT_NEAR(body->velocity().y, -9.81f * 10 * kStep, 1e-4f);
}

TEST(PhysicsBodies, DynamicBodiesWriteTheirTransformsParentsFirst) {
    rl::World w;
    // Two falling bodies, one the child object of the other: each falls once, not twice.
    auto* parent = Place(w, "parent", {0, 10, 0});
    AddBody(parent);
    AddSphere(parent, 0.2f);
    auto* child = Place(w, "child", {3, 10, 0}, parent);
    AddBody(child);
    AddSphere(child, 0.2f);
    Steps(w, 20);
    EXPECT_NEAR(parent->transform().position().y, 10 - FallAfter(20), 1e-4f);
    EXPECT_NEAR(child->transform().position().y, 10 - FallAfter(20), 1e-4f);
    EXPECT_NEAR(child->transform().position().x, 3, 1e-5f);

    // Moving a dynamic body's transform places it there; it keeps its velocity.
    child->transform().SetPosition({3, 50, 0});
    const float vy = child->GetComponent<rl::RigidBody>()->velocity().y;
    Steps(w, 1);
    EXPECT_NEAR(child->transform().position().y, 50 + (vy - 9.81f * kStep) * kStep, 1e-4f);
}

TEST(PhysicsBodies, ForcesActForOneStepImpulsesAtOnce) {
    rl::World w;
    auto* o = Place(w, "box", {0, 0, 0});
    rl::RigidBody* body = AddBody(o, 2, false, false);
    AddBox(o, {1, 1, 1});
    body->AddForce({10, 0, 0});
    Steps(w, 1);
    EXPECT_NEAR(body->velocity().x, 10 / 2.0f * kStep, 1e-5f);
    Steps(w, 3);
    EXPECT_NEAR(body->velocity().x, 10 / 2.0f * kStep, 1e-5f) << "the force is gone after its step";

    body->SetVelocity({0, 0, 0});
    body->AddForce({4, 0, 0}, rl::ForceMode::Impulse);
    Steps(w, 1);
    EXPECT_NEAR(body->velocity().x, 2, 1e-5f);

    // Above the centre of mass, a push along +x turns the body about −z.
    body->SetVelocity({0, 0, 0});
    body->AddForceAtPosition({10, 0, 0}, {0, 1, 0}, rl::ForceMode::Impulse);
    Steps(w, 1);
    EXPECT_NEAR(body->velocity().x, 5, 1e-4f);
    EXPECT_LT(body->angularVelocity().z, -1);
    EXPECT_NEAR(body->angularVelocity().x, 0, 1e-5f);
}

TEST(PhysicsBodies, WhatWasAskedOfABodyThatLeavesBeforeTheStepIsDropped) {
    rl::World w;
    auto* o = Place(w, "box", {0, 0, 0});
    rl::RigidBody* body = AddBody(o, 1, false, false);
    AddBox(o, {1, 1, 1});
    auto* gone = Place(w, "gone", {5, 0, 0});
    rl::RigidBody* goneBody = AddBody(gone, 1, false, false);
    AddBox(gone, {1, 1, 1});
    Steps(w, 2);
    body->AddForce({0, 0, 100}, rl::ForceMode::Impulse);
    body->SetEnabled(false);
    goneBody->SetVelocity({1, 0, 0});
    w.Destroy(gone);
    w.SetTimeScale(0);
    Steps(w, 1);  // gone before a step could take its velocity
    w.SetTimeScale(1);
    Steps(w, 1);
    body->SetEnabled(true);
    Steps(w, 2);
    EXPECT_EQ(body->velocity(), glm::vec3(0)) << "the impulse went with the disabled body";
    EXPECT_EQ(o->transform().position(), glm::vec3(0));
    body->AddForce({0, 0, 100}, rl::ForceMode::Impulse);
    Steps(w, 1);
    EXPECT_NEAR(body->velocity().z, 100, 1e-3f) << "and a new one acts again";

    // Given a velocity while its object is inactive: it moves so once active, or goes without a trace.
    for (bool destroy : {true, false}) {
        auto* off = Place(w, destroy ? "destroyed" : "off", {0, 10, 0});
        off->SetActive(false);
        rl::RigidBody* offBody = AddBody(off, 1, false, false);
        AddBox(off, {1, 1, 1});
        offBody->SetVelocity({0, 0, 3});
        if (destroy) {
            w.Destroy(off);
            w.SetTimeScale(0);
            Steps(w, 1);
            w.SetTimeScale(1);
            Steps(w, 1);
            continue;
        }
        Steps(w, 2);
        off->SetActive(true);
        Steps(w, 1);
        EXPECT_NEAR(offBody->velocity().z, 3, 1e-4f);
    }
}

TEST(PhysicsBodies, ExplosionForceFollowsTheOneDefinition) {
    struct Case {
        const char* name;
        glm::vec3 position;
        float radius, upwards;
        rl::ForceMode mode;
        glm::vec3 velocity;  // of a 2 kg body at the origin after one step, from force 100
    };
    const float f = 100 / 2.0f * kStep;  // full force for one step
    const Case cases[] = {
        {"at the centre of mass: straight up", {0, 0, 0}, 5, 0, rl::ForceMode::Force, {0, f, 0}},
        {"half way inside the radius", {-2.5f, 0, 0}, 5, 0, rl::ForceMode::Force, {f / 2, 0, 0}},
        {"on the radius", {-5, 0, 0}, 5, 0, rl::ForceMode::Force, {0, 0, 0}},
        {"outside the radius", {-6, 0, 0}, 5, 0, rl::ForceMode::Force, {0, 0, 0}},
        {"radius 0: full force at any distance", {-60, 0, 0}, 0, 0, rl::ForceMode::Force, {f, 0, 0}},
        {"upward modifier lowers the centre",
         {-3, 0, 0},
         10,
         4,
         rl::ForceMode::Force,
         {0.3f * f, 0.4f * f, 0}},
        {"as an impulse", {-2.5f, 0, 0}, 5, 0, rl::ForceMode::Impulse, {25, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rl::World w;
        auto* o = Place(w, "body", {0, 0, 0});
        rl::RigidBody* body = AddBody(o, 2, false, false);
        AddSphere(o, 0.5f);
        body->AddExplosionForce(100, k.position, k.radius, k.upwards, k.mode);
        Steps(w, 1);
        EXPECT_NEAR(body->velocity().x, k.velocity.x, 1e-4f);
        EXPECT_NEAR(body->velocity().y, k.velocity.y, 1e-4f);
        EXPECT_NEAR(body->velocity().z, k.velocity.z, 1e-4f);
    }
}

TEST(PhysicsBodies, CentreOfMassIsTheCentreOfTheColliders) {
    rl::World w;
    auto* o = Place(w, "body", {1, 0, 0});
    rl::RigidBody* body = AddBody(o, 1, false, false);
    AddSphere(o, 0.5f)->center = {0, 2, 0};
    EXPECT_EQ(body->worldCenterOfMass(), glm::vec3(1, 2, 0));
    o->transform().SetEulerAngles({0, 0, 90});  // +y turns to −x
    const glm::vec3 c = body->worldCenterOfMass();
    EXPECT_NEAR(c.x, -1, 1e-5f);
    EXPECT_NEAR(c.y, 0, 1e-5f);
    // The explosion pushes the centre of mass, so it is centred there: straight up, no turning.
    body->AddExplosionForce(100, c, 5, 0, rl::ForceMode::Impulse);
    Steps(w, 1);
    EXPECT_NEAR(body->velocity().y, 100, 1e-3f);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0, 1e-5f);
    // Two equal spheres: half way between them.
    AddSphere(o, 0.5f)->center = {0, -2, 0};
    const glm::vec3 mid = body->worldCenterOfMass();
    const glm::vec3 origin = o->transform().position();
    EXPECT_NEAR(glm::length(mid - origin), 0, 1e-4f);
}

namespace {

// A small pile and a swinging pair, stepped n times; every position in order.
std::vector<glm::vec3> RunScene(int n) {
    rl::World w;
    AddBox(Place(w, "floor", {0, -0.5f, 0}), {20, 1, 20});
    std::vector<rl::SceneObject*> movers;
    for (int i = 0; i < 6; ++i) {
        auto* o = Place(w, "box", {0.3f * static_cast<float>(i % 2), 0.6f + 1.1f * static_cast<float>(i), 0});
        o->transform().SetEulerAngles({0, 17.0f * static_cast<float>(i), 5});
        AddBody(o, 1 + static_cast<float>(i));
        AddBox(o, {1, 1, 1});
        movers.push_back(o);
    }
    auto* anchor = Place(w, "anchor", {5, 4, 0});
    rl::RigidBody* fixedBody = AddBody(anchor, 1, true);
    AddSphere(anchor, 0.2f);
    auto* arm = Place(w, "arm", {5.8f, 4, 0});
    AddBody(arm);
    AddBox(arm, {1.6f, 0.2f, 0.2f});
    auto* joint = arm->AddComponent<rl::HingeJoint>();
    joint->connectedBody = fixedBody;
    joint->anchor = {-0.8f, 0, 0};
    joint->axis = {0, 0, 1};
    joint->useLimits = false;
    movers.push_back(arm);
    Steps(w, n);
    std::vector<glm::vec3> out;
    for (auto* o : movers) {
        out.push_back(o->transform().position());
        out.push_back(o->transform().eulerAngles());
    }
    return out;
}

}  // namespace

TEST(PhysicsBodies, TheSameSceneGivesTheSameResults) {
    const std::vector<glm::vec3> first = RunScene(150);
    const std::vector<glm::vec3> second = RunScene(150);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
    // The pile has come down onto the floor, and the arm swings about its pivot.
    for (std::size_t i = 0; i + 2 < first.size(); i += 2) EXPECT_GT(first[i].y, 0.4f);
    const glm::vec3 arm = first[first.size() - 2];
    EXPECT_NEAR(glm::distance(arm, glm::vec3(5, 4, 0)), 0.8f, 0.05f);
    EXPECT_GT(glm::distance(arm, glm::vec3(5.8f, 4, 0)), 0.1f);
}
