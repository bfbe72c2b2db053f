/*
 * Builds small scenes and advances them for the physics tests. Place makes an object, the Add
 * functions attach a collider or body and return it so a test can set further fields before
 * stepping, and Steps then runs the world. TriggerLog turns trigger callbacks into text lines that
 * a test can compare in order.
 */
#pragma once
// Small helpers for the physics tests: placed objects, a trigger-event log, one fixed step per frame.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace rltest {

// At time scale 1 a second of game time holds 1 / 0.02 = 50 steps; at scale 0.5 one step takes two
// such frames.
inline constexpr float kStep = 0.02f;  // one frame = one physics step

inline rl::SceneObject* Place(rl::World& w, const std::string& name, const glm::vec3& position,
                              rl::SceneObject* parent = nullptr) {
    rl::SceneObject* o = w.CreateObject(name, parent);
    o->transform().SetPosition(position);
    return o;
}

inline rl::BoxCollider* AddBox(rl::SceneObject* o, const glm::vec3& size) {
    auto* b = o->AddComponent<rl::BoxCollider>();
    b->size = size;
    return b;
}

inline rl::SphereCollider* AddSphere(rl::SceneObject* o, float radius) {
    auto* s = o->AddComponent<rl::SphereCollider>();
    s->radius = radius;
    return s;
}

inline rl::RigidBody* AddBody(rl::SceneObject* o, float mass = 1, bool kinematic = false,
                              bool gravity = true) {
    auto* b = o->AddComponent<rl::RigidBody>();
    b->mass = mass;
    b->isKinematic = kinematic;
    b->useGravity = gravity;
    return b;
}

// Writes "<own object> enter <other object>" and "... exit ..." lines.
struct TriggerLog : rl::Component {
    explicit TriggerLog(std::vector<std::string>* l) : log(l) {}
    // Not owned: the vector must outlive the callbacks, so tests declare it before the world.
    std::vector<std::string>* log;
    void OnTriggerEnter(rl::Collider& other) override {
        log->push_back(gameObject().name + " enter " + other.gameObject().name);
    }
    void OnTriggerExit(rl::Collider& other) override {
        log->push_back(gameObject().name + " exit " + other.gameObject().name);
    }
};

// With n of 0 nothing runs, which lets a test look at the world straight after a move.
inline void Steps(rl::World& w, int n) {
    for (int i = 0; i < n; ++i) w.Step(kStep);
}

}  // namespace rltest
