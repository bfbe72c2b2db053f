#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "platform/physics/PhysicsInternal.h"

namespace rl {
namespace {

using detail::Finite;

std::atomic<std::uint64_t> g_nextColliderId{1};

std::string Vec(const glm::vec3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}

}  // namespace

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {
    state_->id = g_nextColliderId++;
}
Collider::~Collider() = default;

RigidBody* Collider::attachedRigidbody() const {
    return state_->status == detail::Status::Live ? state_->body : nullptr;
}

void Collider::Refresh() {
    if (state_->status != detail::Status::Off) detail::PhysicsImpl::Of(*this).ColliderRefresh(*this);
}

void Collider::OnEnable() {
    detail::PhysicsImpl::Of(*this).ColliderEnabled(*this);
}
void Collider::OnDisable() {
    detail::PhysicsImpl::Of(*this).ColliderDisabled(*this);
}
void Collider::OnDestroy() {
    detail::PhysicsImpl::Of(*this).ColliderDestroyed(*this);
}

// ---------------------------------------------------------------- box

std::string BoxCollider::CheckShape(const glm::vec3& scale) const {
    const glm::vec3 s = size * scale;
    if (Positive(s.x) && Positive(s.y) && Positive(s.z) && Finite(center)) return {};
    if (!Finite(center)) return fmt::format("center {} is not finite; give a finite centre", Vec(center));
    return fmt::format(
        "size {} at scale {} must be above 0 on every axis; give the box a positive size and scale",
        Vec(size), Vec(scale));
}

void BoxCollider::BuildShape(detail::ColliderState& st, const glm::vec3& scale, bool) const {
    const glm::vec3 half = size * scale * 0.5f;
    auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
    // The margin lies inside the box; keep it small against the smallest half extent.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    st.shape = std::move(box);
    st.offset = center * scale;
    st.volume = 8 * half.x * half.y * half.z;
}

// ---------------------------------------------------------------- sphere

std::string SphereCollider::CheckShape(const glm::vec3& scale) const {
    const float r = radius * std::max({scale.x, scale.y, scale.z});
    if (!Finite(center)) return fmt::format("center {} is not finite; give a finite centre", Vec(center));
    if (Positive(r)) return {};
    return fmt::format("radius {} at scale {} must be above 0; give the sphere a positive radius and scale",
                       radius, Vec(scale));
}

void SphereCollider::BuildShape(detail::ColliderState& st, const glm::vec3& scale, bool) const {
    const float r = radius * std::max({scale.x, scale.y, scale.z});
    st.shape = std::make_unique<btSphereShape>(r);
    st.offset = center * scale;
    st.volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
}

// ---------------------------------------------------------------- capsule

namespace {
struct CapsuleSize {
    float radius, height;
};
CapsuleSize ScaledCapsule(const CapsuleCollider& c, const glm::vec3& scale) {
    const int d = std::clamp(c.direction, 0, 2);
    float radial = 0;
    for (int i = 0; i < 3; ++i)
        if (i != d) radial = std::max(radial, scale[i]);
    return {c.radius * radial, c.height * scale[d]};
}
}  // namespace

std::string CapsuleCollider::CheckShape(const glm::vec3& scale) const {
    if (direction < 0 || direction > 2)
        return fmt::format("direction {} must be 0 (x), 1 (y) or 2 (z); set the axis of the capsule's length",
                           direction);
    if (!Finite(center)) return fmt::format("center {} is not finite; give a finite centre", Vec(center));
    const CapsuleSize s = ScaledCapsule(*this, scale);
    if (Positive(s.radius) && Positive(s.height)) return {};
    return fmt::format(
        "radius {} and height {} at scale {} must be above 0; give the capsule a positive radius, height and "
        "scale",
        radius, height, Vec(scale));
}

void CapsuleCollider::BuildShape(detail::ColliderState& st, const glm::vec3& scale, bool) const {
    const CapsuleSize s = ScaledCapsule(*this, scale);
    const float cylinder = std::max(0.0f, s.height - 2 * s.radius);
    switch (direction) {
        case 0:
            st.shape = std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            break;
        case 2:
            st.shape = std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
            break;
        default:
            st.shape = std::make_unique<btCapsuleShape>(s.radius, cylinder);
            break;
    }
    st.offset = center * scale;
    const float pi = std::numbers::pi_v<float>;
    st.volume = pi * s.radius * s.radius * cylinder + 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
}

// ---------------------------------------------------------------- mesh

std::string MeshCollider::CheckShape(const glm::vec3& scale) const {
    if (triangles.empty() || triangles.size() % 3 != 0)
        return fmt::format(
            "has {} triangle indices; give three vertex indices per triangle, at least one triangle",
            triangles.size());
    if (!Finite(center)) return fmt::format("center {} is not finite; give a finite centre", Vec(center));
    for (const glm::vec3& v : vertices)
        if (!Finite(v)) return fmt::format("vertex {} is not finite; give finite vertices", Vec(v));
    for (std::uint32_t i : triangles)
        if (i >= vertices.size())
            return fmt::format("triangle index {} is past the {} vertices; index existing vertices", i,
                               vertices.size());
    float area = 0;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        const glm::vec3 a = vertices[triangles[t]] * scale, b = vertices[triangles[t + 1]] * scale,
                        c = vertices[triangles[t + 2]] * scale;
        area += glm::length(glm::cross(b - a, c - a)) * 0.5f;
    }
    if (Positive(area)) return {};
    return fmt::format("its triangles at scale {} have no area; give the mesh a positive size and scale",
                       Vec(scale));
}

void MeshCollider::BuildShape(detail::ColliderState& st, const glm::vec3& scale, bool onBody) const {
    st.meshVertices.clear();
    st.meshVertices.reserve(vertices.size() * 3);
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& v : vertices) {
        const glm::vec3 s = v * scale;
        st.meshVertices.insert(st.meshVertices.end(), {s.x, s.y, s.z});
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    st.offset = center * scale;
    const glm::vec3 ext = hi - lo;
    st.volume = std::max(ext.x, 1e-3f) * std::max(ext.y, 1e-3f) * std::max(ext.z, 1e-3f);
    if (onBody) {
        // Only the vertices that triangles use make the hull.
        auto hull = std::make_unique<btConvexHullShape>();
        for (std::uint32_t i : triangles) {
            const float* p = &st.meshVertices[static_cast<std::size_t>(i) * 3];
            hull->addPoint(btVector3(p[0], p[1], p[2]), false);
        }
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        st.shape = std::move(hull);
        return;
    }
    st.meshIndices.assign(triangles.begin(), triangles.end());
    st.meshData = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles.size() / 3), st.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), st.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
    st.shape = std::make_unique<btBvhTriangleMeshShape>(st.meshData.get(), true);
}

// ---------------------------------------------------------------- height field

float HeightFieldCollider::HeightAt(int x, int z) const {
    if (x < 0 || z < 0 || x >= samplesX || z >= samplesZ) return 0;
    const std::size_t i =
        static_cast<std::size_t>(z) * static_cast<std::size_t>(samplesX) + static_cast<std::size_t>(x);
    return i < heights.size() ? heights[i] : 0;
}

std::string HeightFieldCollider::CheckShape(const glm::vec3& scale) const {
    if (samplesX < 2 || samplesZ < 2)
        return fmt::format("has {} × {} samples; give at least 2 × 2", samplesX, samplesZ);
    if (heights.size() != static_cast<std::size_t>(samplesX) * static_cast<std::size_t>(samplesZ))
        return fmt::format("has {} heights for {} × {} samples; give one height per sample", heights.size(),
                           samplesX, samplesZ);
    if (!Finite(center)) return fmt::format("center {} is not finite; give a finite centre", Vec(center));
    if (!Positive(width * scale.x) || !Positive(length * scale.z) || !Positive(scale.y))
        return fmt::format(
            "width {} and length {} at scale {} must be above 0; give a positive size and scale", width,
            length, Vec(scale));
    for (float h : heights)
        if (!std::isfinite(h)) return "has a height that is not finite; give finite heights";
    return {};
}

void HeightFieldCollider::BuildShape(detail::ColliderState& st, const glm::vec3& scale, bool) const {
    st.heights = heights;
    const auto [lo, hi] = std::minmax_element(st.heights.begin(), st.heights.end());
    const float minH = *lo, maxH = *hi;
    auto field = std::make_unique<btHeightfieldTerrainShape>(samplesX, samplesZ, st.heights.data(), minH,
                                                             maxH, 1, false);
    field->setLocalScaling(btVector3(width * scale.x / static_cast<float>(samplesX - 1), scale.y,
                                     length * scale.z / static_cast<float>(samplesZ - 1)));
    field->buildAccelerator(8);  // chunks of 8 × 8 cells: long rays skip more of the ground they pass over
    st.shape = std::move(field);
    // Bullet centres the field on its bounds.
    st.offset = (center + glm::vec3(width * 0.5f, (minH + maxH) * 0.5f, length * 0.5f)) * scale;
    st.volume = width * length * scale.x * scale.z * std::max(maxH - minH, 1e-3f) * scale.y;
}

}  // namespace rl
