/*
 * Turns the settings of box, sphere, capsule, mesh and height-field colliders into Bullet shapes.
 * For each kind, CheckShape returns an empty string or a message saying what is wrong, and
 * BuildShape fills a ColliderState with the shape, its offset and a volume. BuildShape relies on
 * the limits CheckShape tests, so the check has to come first. A mesh that is not on a body also
 * needs a search tree, which TreeFor takes from a process-wide map, from an optional cache, or
 * builds. The enable, disable and destroy callbacks only pass the event on to PhysicsImpl.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <span>
#include <tuple>

#include "platform/physics/PhysicsInternal.h"

namespace rl {
namespace {

using detail::Finite;

// Ids start at 1, so 0 is not given to a collider. Being atomic, the counter gives different ids
// to colliders made on different threads.
std::atomic<std::uint64_t> g_nextColliderId{1};

std::string Vec(const glm::vec3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

bool Positive(float v) {
    // NaN and infinity fail as well, so a product that overflows is refused like a zero size.
    return std::isfinite(v) && v > 0;
}

}  // namespace

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {
    state_->id = g_nextColliderId++;
}
Collider::~Collider() = default;

RigidBody* Collider::attachedRigidbody() const {
    // The body is given out only while the status is Live; in other states the caller gets null
    // even if a body is still recorded.
    return state_->status == detail::Status::Live ? state_->body : nullptr;
}

void Collider::Refresh() {
    // A collider that is Off has nothing to refresh, so changing its fields then costs nothing
    // here.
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
    // The product of size and scale is tested, not each factor, because the product is what
    // BuildShape uses.
    const glm::vec3 s = size * scale;
    if (Positive(s.x) && Positive(s.y) && Positive(s.z) && Finite(center)) return {};
    if (!Finite(center)) return fmt::format("center {} is not finite; give a finite centre", Vec(center));
    return fmt::format(
        "size {} at scale {} must be above 0 on every axis; give the box a positive size and scale",
        Vec(size), Vec(scale));
}

void BoxCollider::BuildShape(detail::ColliderState& st, const glm::vec3& scale, bool) const {
    const glm::vec3 half = size * scale * 0.5f;
    // Bullet takes half extents, measured from the centre of the box.
    auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
    // The margin lies inside the box; keep it small against the smallest half extent.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    st.shape = std::move(box);
    // Bullet's box is centred on its own origin, so the collider's centre travels separately as an
    // offset, scaled like the size.
    st.offset = center * scale;
    // Three halved sides make an eighth of the volume: size 1 × 2 × 3 gives half extents 0.5, 1
    // and 1.5, and 8 * 0.75 = 6.
    st.volume = 8 * half.x * half.y * half.z;
}

// ---------------------------------------------------------------- sphere

std::string SphereCollider::CheckShape(const glm::vec3& scale) const {
    // A sphere stays round under an uneven scale, so the largest axis decides: radius 0.5 at scale
    // (1, 2, 1) gives 1. BuildShape repeats this formula, and the two have to agree or the check
    // would judge another sphere than the one built.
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
// The length grows with the scale of its own axis, the radius with the larger of the other two.
// Direction 1, radius 0.5 and height 2 at scale (2, 3, 1) give radius 1 and height 6. The clamp
// keeps the index into scale in range whatever the direction. As radial starts at 0, negative
// scales across the axis give radius 0, which CheckShape refuses.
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
    // The height includes both round caps, while Bullet wants the straight part alone: height 6
    // with radius 1 leaves 4. A height below twice the radius leaves 0, so the shape is a plain
    // sphere, taller than the height asked for.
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
    // A cylinder plus the two caps, which together make one sphere.
    st.volume = pi * s.radius * s.radius * cylinder + 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
}

// ---------------------------------------------------------------- mesh

namespace {

std::string CheckMesh(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& triangles,
                      const glm::vec3& center, const glm::vec3& scale) {
    // The order of these checks matters: the area loop reads vertices three indices at a time, so
    // the count and every index must have been checked before it.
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
        // Half the cross product's length is a triangle's area: corners (0,0,0), (1,0,0) and
        // (0,1,0) give 0.5. Only the sum is tested, so single flat triangles are allowed as long
        // as another one has area.
        area += glm::length(glm::cross(b - a, c - a)) * 0.5f;
    }
    if (Positive(area)) return {};
    return fmt::format("its triangles at scale {} have no area; give the mesh a positive size and scale",
                       Vec(scale));
}

}  // namespace

std::string MeshCollider::CheckShape(const glm::vec3& scale) const {
    return CheckMesh(vertices, triangles, center, scale);
}

namespace {

// A mesh's tree of boxes, quantized as Bullet builds it, that can be written out and read back.
class MeshTree : public btOptimizedBvh {
public:
    // The tree of `mesh` within the bounds [lo, hi].
    static std::shared_ptr<MeshTree> Build(btStridingMeshInterface& mesh, const btVector3& lo,
                                           const btVector3& hi) {
        std::shared_ptr<MeshTree> t(new MeshTree);
        // The true asks for quantized boxes; Bytes and Read handle only that form of the tree.
        t->build(&mesh, true, lo, hi);
        return t;
    }

    // Writes a header of 48 bytes (three 4-byte numbers and nine floats), then 16 bytes a node and
    // 20 a subtree, in the machine's own byte order. Three nodes and one subtree make 48 + 48 + 20
    // = 116 bytes. The layout has to change together with Read and with the format named in
    // EntryOf.
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out;
        const auto put = [&out](const void* p, std::size_t n) {
            const auto* b = static_cast<const std::uint8_t*>(p);
            out.insert(out.end(), b, b + n);
        };
        const auto putVector = [&put](const btVector3& v) {
            // Bullet's scalar can be a double, depending on how it is built; the layout holds
            // floats either way.
            const float f[3] = {static_cast<float>(v.x()), static_cast<float>(v.y()),
                                static_cast<float>(v.z())};
            put(f, sizeof f);
        };
        const std::uint32_t nodes = static_cast<std::uint32_t>(m_quantizedContiguousNodes.size());
        const std::uint32_t subtrees = static_cast<std::uint32_t>(m_SubtreeHeaders.size());
        const std::int32_t mode = m_traversalMode;
        put(&nodes, 4);
        put(&subtrees, 4);
        put(&mode, 4);
        putVector(m_bvhAabbMin);
        putVector(m_bvhAabbMax);
        putVector(m_bvhQuantization);
        for (int i = 0; i < m_quantizedContiguousNodes.size(); ++i) {
            const btQuantizedBvhNode& n = m_quantizedContiguousNodes[i];
            put(n.m_quantizedAabbMin, sizeof n.m_quantizedAabbMin);
            put(n.m_quantizedAabbMax, sizeof n.m_quantizedAabbMax);
            put(&n.m_escapeIndexOrTriangleIndex, 4);
        }
        for (int i = 0; i < m_SubtreeHeaders.size(); ++i) {
            const btBvhSubtreeInfo& h = m_SubtreeHeaders[i];
            put(h.m_quantizedAabbMin, sizeof h.m_quantizedAabbMin);
            put(h.m_quantizedAabbMax, sizeof h.m_quantizedAabbMax);
            put(&h.m_rootNodeIndex, 4);
            put(&h.m_subtreeSize, 4);
        }
        return out;
    }

    // The tree in `bytes` when it fits a mesh of `triangleCount` triangles within [lo, hi]: every index in
    // range, every walk moving forward, every box the right way round; none otherwise.
    static std::shared_ptr<MeshTree> Read(std::span<const std::uint8_t> bytes, int triangleCount,
                                          const btVector3& lo, const btVector3& hi) {
        std::size_t at = 0;
        const auto get = [&](void* p, std::size_t n) {
            // at never passes the size, so this subtraction cannot wrap around.
            if (bytes.size() - at < n) return false;
            std::memcpy(p, bytes.data() + at, n);
            at += n;
            return true;
        };
        std::uint32_t nodes = 0, subtrees = 0;
        std::int32_t mode = 0;
        float box[9] = {};
        if (!get(&nodes, 4) || !get(&subtrees, 4) || !get(&mode, 4) || !get(box, sizeof box)) return nullptr;
        constexpr std::size_t kNode = 16, kSubtree = 20;
        // A binary tree with one triangle a leaf has 2n - 1 nodes, so more than 2n cannot belong
        // to this mesh. The remaining size must match the counts exactly, which also bounds the
        // resize below and means the reads in the two loops cannot run short.
        if (nodes == 0 || nodes > 2 * static_cast<std::uint64_t>(triangleCount) || subtrees == 0 ||
            subtrees > nodes || mode < TRAVERSAL_STACKLESS || mode > TRAVERSAL_RECURSIVE ||
            bytes.size() - at != nodes * kNode + subtrees * kSubtree)
            return nullptr;
        for (float f : box)
            if (!std::isfinite(f)) return nullptr;
        const btVector3 min(box[0], box[1], box[2]), max(box[3], box[4], box[5]), q(box[6], box[7], box[8]);
        // The tree's box must hold the whole mesh, as the nodes' coordinates are steps within it.
        // Writing the last test as !(q > 0) refuses zero and negative steps alike.
        for (int a = 0; a < 3; ++a)
            if (min[a] > lo[a] || max[a] < hi[a] || !(q[a] > 0)) return nullptr;

        std::shared_ptr<MeshTree> t(new MeshTree);
        t->m_useQuantization = true;
        t->m_bvhAabbMin = min;
        t->m_bvhAabbMax = max;
        t->m_bvhQuantization = q;
        t->m_traversalMode = static_cast<btTraversalMode>(mode);
        // Bullet's stackless walk ends at this index, so it has to equal the number of nodes.
        t->m_curNodeIndex = static_cast<int>(nodes);
        t->m_quantizedContiguousNodes.resize(static_cast<int>(nodes));
        const auto ordered = [](const unsigned short* lo3, const unsigned short* hi3) {
            return lo3[0] <= hi3[0] && lo3[1] <= hi3[1] && lo3[2] <= hi3[2];
        };
        for (int i = 0; i < static_cast<int>(nodes); ++i) {
            btQuantizedBvhNode& n = t->m_quantizedContiguousNodes[i];
            get(n.m_quantizedAabbMin, sizeof n.m_quantizedAabbMin);
            get(n.m_quantizedAabbMax, sizeof n.m_quantizedAabbMax);
            get(&n.m_escapeIndexOrTriangleIndex, 4);
            if (!ordered(n.m_quantizedAabbMin, n.m_quantizedAabbMax)) return nullptr;
            // Zero or more marks a leaf, with part and triangle packed into the number; the mesh
            // has one part, so the part must be 0. A negative number is how many nodes to skip
            // when the box is missed. With 5 nodes, -3 at node 1 leads to 4 and is accepted, while
            // -5 would lead to 6 and is refused. The 64-bit copy lets even the lowest 32-bit value
            // be negated.
            const std::int64_t v = n.m_escapeIndexOrTriangleIndex;
            if (v >= 0) {
                if (n.getPartId() != 0 || n.getTriangleIndex() >= triangleCount) return nullptr;
            } else if (i + (-v) > static_cast<std::int64_t>(nodes)) {
                return nullptr;
            }
        }
        t->m_SubtreeHeaders.reserve(static_cast<int>(subtrees));
        for (int i = 0; i < static_cast<int>(subtrees); ++i) {
            btBvhSubtreeInfo h;
            // The padding is not part of the stored bytes, so it is cleared rather than left
            // undefined.
            std::memset(h.m_padding, 0, sizeof h.m_padding);
            get(h.m_quantizedAabbMin, sizeof h.m_quantizedAabbMin);
            get(h.m_quantizedAabbMax, sizeof h.m_quantizedAabbMax);
            get(&h.m_rootNodeIndex, 4);
            get(&h.m_subtreeSize, 4);
            // A subtree must cover at least one node and end within the array; the sum is taken in
            // 64 bits so that two large numbers cannot overflow.
            if (!ordered(h.m_quantizedAabbMin, h.m_quantizedAabbMax) || h.m_rootNodeIndex < 0 ||
                h.m_subtreeSize < 1 ||
                static_cast<std::int64_t>(h.m_rootNodeIndex) + h.m_subtreeSize >
                    static_cast<std::int64_t>(nodes))
                return nullptr;
            t->m_SubtreeHeaders.push_back(h);
        }
        // Bullet keeps this count beside the array, so it is set to match.
        t->m_subtreeHeaderCount = static_cast<int>(subtrees);
        return t;
    }
};

// A triangle mesh searched through a tree it shares with every other collider of the same mesh.
class SharedTreeMeshShape : public btBvhTriangleMeshShape {
public:
    // The false keeps Bullet from building a tree of its own, since one is handed over in the
    // body.
    SharedTreeMeshShape(btStridingMeshInterface* mesh, std::shared_ptr<MeshTree> tree)
        : btBvhTriangleMeshShape(mesh, true, false), tree_(std::move(tree)) {
        setOptimizedBvh(tree_.get());
    }

private:
    // Bullet holds only a plain pointer to a tree set this way and does not delete it. This share
    // keeps the tree alive for the shape even after ForgetPrepared has emptied the map.
    std::shared_ptr<MeshTree> tree_;
};

// What names a mesh's tree: the vertices (scaled) and triangles, by two independent 64-bit digests.
struct MeshKey {
    std::uint64_t a = 0, b = 0;
    // Both counts are compared along with the digests, so meshes of different sizes cannot share a
    // key.
    std::size_t vertexFloats = 0, indices = 0;
    auto operator<=>(const MeshKey&) const = default;
};

// Works on the scaled vertices, so one mesh at two scales has two keys and two trees. The order of
// vertices and triangles counts as well.
MeshKey KeyOf(std::span<const float> vertices, std::span<const int> indices) {
    MeshKey k{0x243F6A8885A308D3ull, 0x13198A2E03707344ull, vertices.size(), indices.size()};
    const auto mix = [&k](std::uint32_t w) {
        k.a = (k.a ^ w) * 0x100000001B3ull;
        k.a ^= k.a >> 31;
        k.b = (k.b + w + 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
        k.b ^= k.b >> 27;
    };
    for (float f : vertices) {
        std::uint32_t w = 0;
        // The bits are mixed, not the value: 0.0 and -0.0 give different keys, which costs a
        // second tree but never a wrong one.
        std::memcpy(&w, &f, 4);
        mix(w);
    }
    // Marks where the vertices end and the indices begin.
    mix(0xFFFFFFFFu);
    for (int i : indices) mix(static_cast<std::uint32_t>(i));
    return k;
}

// The cache entry of a tree: its name, and the key naming the mesh and the tree's format.
std::pair<std::string, std::string> EntryOf(const MeshKey& k) {
    // The name holds only the first digest, so two meshes could meet under one name; the second
    // string carries both digests and the counts to tell them apart. Bullet's version is in it
    // because the stored nodes are Bullet's own data.
    return {fmt::format("mesh-{:016x}", k.a),
            fmt::format("mesh tree 1, Bullet {}, {} floats, {} indices, {:016x}{:016x}", BT_BULLET_VERSION,
                        k.vertexFloats, k.indices, k.a, k.b)};
}

// One instance serves the whole process, and no lock guards it here, so the mesh methods that use
// it must not run at the same time.
struct Trees {
    MeshCollider::Cache cache;
    std::map<MeshKey, std::shared_ptr<MeshTree>> kept;
    std::size_t keptBytes = 0;
    // Counts trees that were built, not those found in the map or read from the cache.
    // ForgetPrepared leaves it as it is.
    int made = 0;
};

Trees& TreesOfThisRun() {
    static Trees t;
    return t;
}

// At most this much is kept for meshes no collider uses at the moment (a level's buildings take a few).
constexpr std::size_t kMostKeptBytes = 32u << 20;

// The tree of this mesh: kept from earlier in the run, read from the cache, or made (and then kept and
// written to the cache).
std::shared_ptr<MeshTree> TreeFor(btTriangleIndexVertexArray& mesh, std::span<const float> vertices,
                                  std::span<const int> indices, const btVector3& lo, const btVector3& hi) {
    Trees& trees = TreesOfThisRun();
    const MeshKey key = KeyOf(vertices, indices);
    if (auto it = trees.kept.find(key); it != trees.kept.end()) return it->second;
    const int triangleCount = static_cast<int>(indices.size() / 3);
    const auto [name, entryKey] = EntryOf(key);
    std::shared_ptr<MeshTree> tree;
    if (trees.cache.read)
        if (const auto bytes = trees.cache.read(name, entryKey))
            tree = MeshTree::Read(*bytes, triangleCount, lo, hi);
    // Reached when there is no cache, no entry, or an entry that Read refused; in the last case
    // the new tree is written under the same name and key.
    if (!tree) {
        tree = MeshTree::Build(mesh, lo, hi);
        ++trees.made;
        if (trees.cache.write) trees.cache.write(name, entryKey, tree->Bytes());
    }
    // Only the nodes are counted, at 16 bytes each: a tree of 1999 nodes adds 31,984. Past the
    // limit a tree is still returned but not kept, and no older one is removed to make room, so
    // the next collider of that mesh goes to the cache or builds again.
    const std::size_t bytes = static_cast<std::size_t>(tree->getQuantizedNodeArray().size()) * 16;
    if (trees.keptBytes + bytes <= kMostKeptBytes) {
        trees.kept.emplace(key, tree);
        trees.keptBytes += bytes;
    }
    return tree;
}

// Bounds, from lo to hi.
struct Extent {
    // Starts inside out, so the first point taken sets both ends.
    glm::vec3 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
    void Take(const glm::vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

// The scaled vertices as Bullet reads them, with the bounds of them all (returned) and of those the
// triangles use (lo, hi).
Extent ScaledVertices(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& triangles,
                      const glm::vec3& scale, std::vector<float>& out, glm::vec3& lo, glm::vec3& hi) {
    // The buffer may hold vertices from an earlier build, so it is emptied first.
    out.clear();
    out.reserve(vertices.size() * 3);
    Extent all;
    for (const glm::vec3& v : vertices) {
        const glm::vec3 s = v * scale;
        out.insert(out.end(), {s.x, s.y, s.z});
        all.Take(s);
    }
    lo = glm::vec3(std::numeric_limits<float>::max());
    hi = glm::vec3(-std::numeric_limits<float>::max());
    // A vertex no triangle uses widens the returned bounds but not lo and hi, which must describe
    // the surface the tree is built for.
    for (std::uint32_t i : triangles) {
        const glm::vec3 p(out[3 * static_cast<std::size_t>(i)], out[3 * static_cast<std::size_t>(i) + 1],
                          out[3 * static_cast<std::size_t>(i) + 2]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return all;
}

// The result points into both vectors and copies neither, so they must stay in place, unresized,
// for as long as it is used. BuildShape therefore keeps them in the collider's state.
std::unique_ptr<btTriangleIndexVertexArray> MeshData(std::vector<int>& indices, std::vector<float>& vertices,
                                                     const glm::vec3& lo, const glm::vec3& hi) {
    auto data = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size() / 3), vertices.data(), static_cast<int>(3 * sizeof(float)));
    // The mesh's bounds as Bullet would find them, without another pass over every triangle.
    data->setPremadeAabb(detail::ToBt(lo), detail::ToBt(hi));
    return data;
}

}  // namespace

void MeshCollider::SetCache(Cache cache) {
    TreesOfThisRun().cache = std::move(cache);
}

void MeshCollider::ForgetPrepared() {
    Trees& t = TreesOfThisRun();
    // Shapes in use keep their own share of a tree, so only trees no shape holds are freed.
    t.kept.clear();
    t.keptBytes = 0;
}

int MeshCollider::treesMade() {
    return TreesOfThisRun().made;
}

void MeshCollider::Prepare(const std::vector<glm::vec3>& vertices,
                           const std::vector<std::uint32_t>& triangles, const glm::vec3& scale) {
    // A mesh that fails the check is passed over without a message. The centre is given as zero
    // because the tree does not depend on it.
    if (!CheckMesh(vertices, triangles, glm::vec3(0), glm::abs(scale)).empty()) return;
    std::vector<float> scaled;
    glm::vec3 lo, hi;
    // The absolute scale is used, so -2 prepares the tree for 2. A later BuildShape finds it only
    // if its scaled vertices are the same bit for bit.
    ScaledVertices(vertices, triangles, glm::abs(scale), scaled, lo, hi);
    std::vector<int> indices(triangles.begin(), triangles.end());
    const auto data = MeshData(indices, scaled, lo, hi);
    // The result is dropped on purpose: the gain is the copy left in the map or the cache. The
    // buffers can go when this returns, since a tree holds boxes and triangle numbers and no
    // pointer to the mesh.
    TreeFor(*data, scaled, indices, detail::ToBt(lo), detail::ToBt(hi));
}

void MeshCollider::BuildShape(detail::ColliderState& st, const glm::vec3& scale, bool onBody) const {
    glm::vec3 lo, hi;
    const Extent all = ScaledVertices(vertices, triangles, scale, st.meshVertices, lo, hi);
    st.offset = center * scale;
    const glm::vec3 ext = all.hi - all.lo;
    // The volume of the bounding box, not of the mesh itself. The floor of 0.001 keeps a flat mesh
    // above zero: 10 × 0 × 10 counts as 0.1.
    st.volume = std::max(ext.x, 1e-3f) * std::max(ext.y, 1e-3f) * std::max(ext.z, 1e-3f);
    // Bullet's triangle-mesh shape with a tree is meant for things that do not move, so on a body
    // the mesh becomes its convex hull, and hollows are filled in.
    if (onBody) {
        // Only the vertices that triangles use make the hull.
        auto hull = std::make_unique<btConvexHullShape>();
        for (std::uint32_t i : triangles) {
            const float* p = &st.meshVertices[static_cast<std::size_t>(i) * 3];
            // The false puts off the update of the bounds, which would otherwise run for every
            // point; recalcLocalAabb does it once after the loop and must not be left out.
            hull->addPoint(btVector3(p[0], p[1], p[2]), false);
        }
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        st.shape = std::move(hull);
        return;
    }
    st.meshIndices.assign(triangles.begin(), triangles.end());
    st.meshData = MeshData(st.meshIndices, st.meshVertices, lo, hi);
    std::shared_ptr<MeshTree> tree =
        TreeFor(*st.meshData, st.meshVertices, st.meshIndices, detail::ToBt(lo), detail::ToBt(hi));
    // The shape reads the vertices and indices through st.meshData, so both buffers and this
    // object have to last as long as the shape.
    st.shape = std::make_unique<SharedTreeMeshShape>(st.meshData.get(), std::move(tree));
}

// ---------------------------------------------------------------- height field

float HeightFieldCollider::HeightAt(int x, int z) const {
    if (x < 0 || z < 0 || x >= samplesX || z >= samplesZ) return 0;
    // Heights lie row by row along x: with 5 samples in x, sample (2, 3) is at 3 * 5 + 2 = 17.
    const std::size_t i =
        static_cast<std::size_t>(z) * static_cast<std::size_t>(samplesX) + static_cast<std::size_t>(x);
    return i < heights.size() ? heights[i] : 0;
}

std::string HeightFieldCollider::CheckShape(const glm::vec3& scale) const {
    // Two samples make one cell, and BuildShape divides by the number of samples less one. This
    // test also stops negative counts before they are cast to an unsigned type below.
    if (samplesX < 2 || samplesZ < 2)
        return fmt::format("has {} × {} samples; give at least 2 × 2", samplesX, samplesZ);
    if (heights.size() != static_cast<std::size_t>(samplesX) * static_cast<std::size_t>(samplesZ))
        return fmt::format("has {} heights for {} × {} samples; give one height per sample", heights.size(),
                           samplesX, samplesZ);
    if (!Finite(center)) return fmt::format("center {} is not finite; give a finite centre", Vec(center));
    // Only the scale is tested for y, because heights may be all equal, zero or negative.
    if (!Positive(width * scale.x) || !Positive(length * scale.z) || !Positive(scale.y))
        return fmt::format(
            "width {} and length {} at scale {} must be above 0; give a positive size and scale", width,
            length, Vec(scale));
    for (float h : heights)
        if (!std::isfinite(h)) return "has a height that is not finite; give finite heights";
    return {};
}

void HeightFieldCollider::BuildShape(detail::ColliderState& st, const glm::vec3& scale, bool) const {
    // Bullet reads the heights from the array it is given and makes no copy, so the state keeps
    // its own, which later changes to the collider's field cannot disturb.
    st.heights = heights;
    const auto [lo, hi] = std::minmax_element(st.heights.begin(), st.heights.end());
    const float minH = *lo, maxH = *hi;
    // The 1 makes y the up axis, and the false leaves the diagonals of the cells unflipped.
    auto field = std::make_unique<btHeightfieldTerrainShape>(samplesX, samplesZ, st.heights.data(), minH,
                                                             maxH, 1, false);
    // Bullet's grid has cells of 1 × 1, so the scaling sets the cell size: width 100 at scale 2
    // with 51 samples gives 200 / 50 = 4.
    field->setLocalScaling(btVector3(width * scale.x / static_cast<float>(samplesX - 1), scale.y,
                                     length * scale.z / static_cast<float>(samplesZ - 1)));
    field->buildAccelerator(8);  // chunks of 8 × 8 cells: long rays skip more of the ground they pass over
    st.shape = std::move(field);
    // Bullet centres the field on its bounds.
    st.offset = (center + glm::vec3(width * 0.5f, (minH + maxH) * 0.5f, length * 0.5f)) * scale;
    // Taken as a box over the height range, with 0.001 as the least range so that flat ground has
    // a volume above zero.
    st.volume = width * length * scale.x * scale.z * std::max(maxH - minH, 1e-3f) * scale.y;
}

}  // namespace rl
