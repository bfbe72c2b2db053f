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
#include <functional>
#include <memory>
#include <optional>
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
//
// A static or trigger mesh is searched through a tree of boxes round its triangles, made when the collider
// is made (at the first step or query after it is enabled). A tree is made once per run for each mesh
// (the same vertices, triangles and scale share one), and can be made ahead with Prepare and kept between
// runs in a MeshCollider::Cache.
class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> vertices;       // local space
    std::vector<std::uint32_t> triangles;  // three vertex indices per triangle

    const char* kindName() const override { return "MeshCollider"; }
    std::string CheckShape(const glm::vec3& scale) const override;
    void BuildShape(detail::ColliderState& state, const glm::vec3& scale, bool onBody) const override;

    // Where trees are kept between runs, by entry name and key (the application's asset cache): `read`
    // gives the bytes of an entry or none, `write` stores them. A tree read back is used only when it fits
    // its mesh in every index and bound; one that does not is made again and written anew.
    struct Cache {
        std::function<std::optional<std::vector<std::uint8_t>>(const std::string& name,
                                                               const std::string& key)>
            read;
        std::function<void(const std::string& name, const std::string& key,
                           const std::vector<std::uint8_t>& bytes)>
            write;
    };
    // None by default: nothing is kept between runs.
    static void SetCache(Cache cache);
    // Makes the tree of this mesh at this scale now (or reads it from the cache), so that making a static
    // collider of it later costs no more than copying its vertices. Does nothing for a mesh that
    // CheckShape refuses. Main thread only.
    static void Prepare(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& triangles,
                        const glm::vec3& scale = glm::vec3(1));
    // Forgets the trees made or read in this run (tests); colliders made keep theirs.
    static void ForgetPrepared();
    // How many trees were made from triangles (not read back) in this run (tests, benchmarks).
    static int treesMade();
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
