// Bad content: each mistake is reported once with what to fix, and the component does nothing.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsTestSupport.h"

using namespace rltest;

// Builds one faulty setup after another, each in a world of its own on an object named Crate, and
// steps it. A ray and the object's position show whether the faulty part had any effect, and the
// captured log shows that the mistake was reported once with the object's name. Colliders are
// refreshed halfway, so a repeated attempt must not report again.
TEST(PhysicsBadInput, ReportedOnceAndInert) {
    struct Case {
        const char* name;
        std::function<void(rl::World&, rl::SceneObject*)> build;  // onto an object at (0, 0, 5)
        const char* says;
        bool hittable = false;  // a collider that stays, static
    };
    const Case cases[] = {
        {"box of zero size",
         [](rl::World&, rl::SceneObject* o) {
             AddBox(o, {0, 1, 1});
         },
         "size (0, 1, 1)"},
        {"box on an object of zero scale",
         [](rl::World&, rl::SceneObject* o) {
             o->transform().SetLocalScale({1, 0, 1});
             AddBox(o, {1, 1, 1});
         },
         "scale (1, 0, 1)"},
        {"sphere of negative radius", [](rl::World&, rl::SceneObject* o) { AddSphere(o, -1); }, "radius -1"},
        {"capsule without an axis",
         [](rl::World&, rl::SceneObject* o) { o->AddComponent<rl::CapsuleCollider>()->direction = 3; },
         "direction 3"},
        {"mesh indexing past its vertices",
         [](rl::World&, rl::SceneObject* o) {
             auto* m = o->AddComponent<rl::MeshCollider>();
             m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
             // Three vertices allow indices 0 to 2, so 7 alone is at fault.
             m->triangles = {0, 1, 7};
         },
         "index 7"},
        {"height field missing heights",
         [](rl::World&, rl::SceneObject* o) {
             auto* h = o->AddComponent<rl::HeightFieldCollider>();
             h->samplesX = h->samplesZ = 2;
             h->width = h->length = 1;
             // A grid of 2 × 2 samples needs four heights; one is left out.
             h->heights = {0, 0, 0};
         },
         "3 heights for 2 × 2"},
        {"height field on a body",
         [](rl::World&, rl::SceneObject* o) {
             // Kinematic bodies are refused as well. The height field itself is complete here, so
             // the body is the only mistake.
             AddBody(o, 1, true);
             auto* h = o->AddComponent<rl::HeightFieldCollider>();
             h->samplesX = h->samplesZ = 2;
             h->width = h->length = 1;
             h->heights = {0, 0, 0, 0};
         },
         "cannot move with a rigid body"},
        {"body of negative mass: its collider stays static",
         [](rl::World&, rl::SceneObject* o) {
             AddBody(o, -2);
             // Small, but centred on the ray's line, so the ray still hits it. This is the one
             // case that expects a hit.
             AddBox(o, {0.01f, 0.01f, 0.01f});
         },
         "mass -2 kg", true},
        {"joint without a connected body",
         [](rl::World&, rl::SceneObject* o) {
             // Kinematic, so gravity does not move the object and the position check still holds.
             AddBody(o, 1, true);
             o->AddComponent<rl::CharacterJoint>();
         },
         "no connectedBody"},
        {"joint without a body of its own",
         [](rl::World& w, rl::SceneObject* o) {
             auto* other = Place(w, "other", {9, 9, 9});
             // The connected body is valid and stands off the ray's line, leaving the missing body
             // on Crate as the only mistake.
             o->AddComponent<rl::HingeJoint>()->connectedBody = AddBody(other, 1, true);
         },
         "no RigidBody on its object"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new capture for each case keeps the counts apart. It is declared outside the world's
        // block, so it still listens while the world is destroyed.
        rl::LogCapture log;
        {
            rl::World w;
            auto* o = Place(w, "Crate", {0, 0, 5});
            k.build(w, o);
            // More than one step, so a message repeated on each step would raise the count above
            // 1.
            Steps(w, 3);
            // The ray runs along +z through the object at (0, 0, 5), so a refused collider shows
            // as no hit.
            EXPECT_EQ(rl::Physics::Raycast({0, 0, 0}, {0, 0, 1}).has_value(), k.hittable);
            for (auto* c : o->GetComponents<rl::Collider>()) c->Refresh();
            Steps(w, 3);
            EXPECT_EQ(o->transform().position(), glm::vec3(0, 0, 5)) << "nothing moved";
        }
        EXPECT_EQ(log.Count(k.says), 1);
        EXPECT_TRUE(log.Contains("\"Crate\"")) << "names the object";
    }
}
