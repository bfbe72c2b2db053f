#pragma once
// Colliders: the shapes that physics, queries and triggers see.
//
// A collider moves with the RigidBody on its own object or on its nearest ancestor (the body's colliders
// form one shape); without such a body it is static and follows its transform. A trigger collider stops
// nothing and is never hit by queries; it reports OnTriggerEnter / OnTriggerExit to the components of its
// own object and of the other collider's object when any other collider (static, kinematic, dynamic or
// another trigger) starts or stops overlapping it.
//
// Sizes are in metres in the object's local space and are multiplied by the object's scale. The shape
// fields, isTrigger, centre and scale are read when the collider is enabled (at the next physics step or
// query); after changing them on an enabled collider, call Refresh(). A collider's position on a body is
// read likewise. A size of zero or below makes the collider do nothing (reported once).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace rl {

class RigidBody;
namespace detail {
struct ColliderState;
class PhysicsImpl;
}  // namespace detail

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    // For a trigger without a body: it pairs with other triggers only, so solid colliders and bodies
    // (static, kinematic or dynamic) never enter or leave it and cost nothing to it. Read with isTrigger.
    bool triggersOnly = false;
    glm::vec3 center{0};  // the shape's centre relative to the object's origin, local space

    // The body this collider moves with, or nullptr for a static collider (also while disabled).
    RigidBody* attachedRigidbody() const;
    // Reads the shape fields, isTrigger, centre and scale again.
    void Refresh();

    // What this kind of collider is called in messages ("BoxCollider").
    virtual const char* kindName() const = 0;
    // Empty when the shape is usable at this (absolute) scale; otherwise what is wrong and how to fix it.
    virtual std::string CheckShape(const glm::vec3& scale) const = 0;
    // Makes the shape; only called after CheckShape passed. `onBody`: the collider moves with a body.
    virtual void BuildShape(detail::ColliderState& state, const glm::vec3& scale, bool onBody) const = 0;
    // A shape that cannot move with a body (height fields).
    virtual bool staticOnly() const { return false; }

private:
    friend class detail::PhysicsImpl;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::unique_ptr<detail::ColliderState> state_;
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1};  // full extent along each local axis

    const char* kindName() const override { return "BoxCollider"; }
    std::string CheckShape(const glm::vec3& scale) const override;
    void BuildShape(detail::ColliderState& state, const glm::vec3& scale, bool onBody) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // scaled by the largest axis of the object's scale

    const char* kindName() const override { return "SphereCollider"; }
    std::string CheckShape(const glm::vec3& scale) const override;
    void BuildShape(detail::ColliderState& state, const glm::vec3& scale, bool onBody) const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;   // end to end, caps included; below 2 × radius the capsule is a sphere
    int direction = 1;  // the axis of its length: 0 x, 1 y, 2 z

    const char* kindName() const override { return "CapsuleCollider"; }
    std::string CheckShape(const glm::vec3& scale) const override;
    void BuildShape(detail::ColliderState& state, const glm::vec3& scale, bool onBody) const override;
};

// A triangle list. Static, trigger and kinematic use aside, a mesh on a rigid body acts as its convex hull.
class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> vertices;       // local space
    std::vector<std::uint32_t> triangles;  // three vertex indices per triangle

    const char* kindName() const override { return "MeshCollider"; }
    std::string CheckShape(const glm::vec3& scale) const override;
    void BuildShape(detail::ColliderState& state, const glm::vec3& scale, bool onBody) const override;
};

// A grid of heights, for terrain. The object's origin (plus centre) is the corner of sample (0, 0); samples
// run along +x and +z. Height fields are static: on a rigid body one does nothing (reported once).
class HeightFieldCollider : public Collider {
public:
    int samplesX = 0;            // samples along x, at least 2
    int samplesZ = 0;            // samples along z, at least 2
    std::vector<float> heights;  // metres above the origin; samplesX × samplesZ, row by row along z
    float width = 0;             // extent along x, metres
    float length = 0;            // extent along z, metres

    // Height at sample (x, z); 0 outside the grid.
    float HeightAt(int x, int z) const;

    const char* kindName() const override { return "HeightFieldCollider"; }
    std::string CheckShape(const glm::vec3& scale) const override;
    void BuildShape(detail::ColliderState& state, const glm::vec3& scale, bool onBody) const override;
    bool staticOnly() const override { return true; }
};

}  // namespace rl
