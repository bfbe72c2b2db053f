// Ray casts and overlap spheres. Boxes, spheres and capsules are tested exactly here; meshes, height fields
// and convex hulls through Bullet.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/physics/PhysicsInternal.h"

namespace rl::detail {
namespace {

// Answers two questions about the live colliders: which one a ray meets first, and which ones a
// sphere touches. Both queries bring the Bullet world up to date, let the broadphase pick
// candidates by bounds, and then test each candidate shape in its own space. A free collider is
// tested as a whole, while a body's compound is taken apart so that each child is tested, filtered
// by layer and reported as its own collider. Triggers are passed over. The ray query carries its
// nearest distance from one test to the next, and collider ids settle ties and ordering.
struct LocalHit {
    float t;
    btVector3 normal;  // world space
};

// The first entry of the ray (origin o, unit direction d, both in the shape's space) into the shape, at
// t in [0, maxT]. A ray that starts inside a box, sphere or capsule does not hit it.
std::optional<float> RaySphere(const btVector3& o, const btVector3& d, float r) {
    // Squared distance to the centre less r²: zero or below means the ray starts in or on the
    // sphere, which is no hit.
    const float c = o.length2() - r * r;
    if (c <= 0) return std::nullopt;
    const float b = o.dot(d);
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    // With d of unit length the quadratic is t² + 2bt + c = 0, and the smaller root is the entry.
    // From (-5,0,0) along +x with r = 1: c = 24, b = -5, disc = 1, so t = 5 - 1 = 4. As c > 0 both
    // roots share a sign, so a negative t means the sphere lies behind.
    const float t = -b - std::sqrt(disc);
    if (t < 0) return std::nullopt;
    return t;
}

// Cuts the ray with the three pairs of faces, keeping the latest entry and the earliest exit; the
// axis of the latest entry gives the face hit. If an entry comes after an exit, the ray passes the
// box by.
std::optional<LocalHit> RayBox(const btVector3& o, const btVector3& d, const btVector3& h) {
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing would blow up, and the ray can only hit if it
        // already runs between them.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return std::nullopt;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
        float s = -1;  // entering through the face at -h
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    // A negative entry means the ray starts inside or the box is behind it. Starting exactly on
    // the face it enters by still hits, at t = 0. The axis stays -1 only if no component of d was
    // usable.
    if (axis < 0 || tmin < 0) return std::nullopt;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    return LocalHit{tmin, n};
}

// The capsule is a cylinder of half height hh along axis `up`, closed by spheres centred at ±hh.
// The start is first checked against the nearest point of that segment; then the side and both end
// spheres are tried and the smallest t is kept.
std::optional<LocalHit> RayCapsule(const btVector3& o, const btVector3& d, int up, float r, float hh) {
    btVector3 onAxis(0, 0, 0);
    onAxis[up] = std::clamp(o[up], -hh, hh);
    if ((o - onAxis).length2() <= r * r) return std::nullopt;
    std::optional<LocalHit> best;
    // The side.
    btVector3 op = o, dp = d;
    op[up] = 0;
    dp[up] = 0;
    const float a = dp.length2();
    // A ray along the axis cannot enter through the side, and dividing by a near-zero a would be
    // meaningless, so the caps decide.
    if (a > 1e-12f) {
        const float b = op.dot(dp), c = op.length2() - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float y = o[up] + d[up] * t;
            // Beyond ±hh the surface belongs to the caps. op and dp have no component along the
            // axis, so their sum is the radial vector of length r, and dividing by r gives a unit
            // normal.
            if (t >= 0 && std::abs(y) <= hh) best = LocalHit{t, (op + dp * t) / r};
        }
    }
    // The caps.
    for (float end : {-hh, hh}) {
        btVector3 centre(0, 0, 0);
        centre[up] = end;
        // Whole spheres are tested, not halves. That is enough: where a sphere lies inside the
        // cylinder, the ray has already entered through the side, at a smaller t.
        if (auto t = RaySphere(o - centre, d, r); t && (!best || *t < best->t))
            best = LocalHit{*t, (o + d * *t - centre) / r};
    }
    return best;
}

// Ray against one shape placed at `pose`; `object` is the Bullet object the shape belongs to.
std::optional<LocalHit> RayShape(btCollisionObject* object, const btCollisionShape* shape,
                                 const btTransform& pose, const btVector3& from, const btVector3& dir,
                                 float maxT) {
    // The pose only turns and shifts, so lengths survive: d stays a unit vector and a t found in
    // shape space is also the distance in world space.
    const btVector3 o = pose.invXform(from);
    const btVector3 d = pose.getBasis().transpose() * dir;
    std::optional<LocalHit> local;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // Bullet stores a box's half extents less its collision margin; this adds the margin
            // back to get the real faces.
            local = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
            break;
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape*>(shape)->getRadius();
            if (auto t = RaySphere(o, d, r)) local = LocalHit{*t, (o + d * *t) / r};
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* cap = static_cast<const btCapsuleShape*>(shape);
            local = RayCapsule(o, d, cap->getUpAxis(), cap->getRadius(), cap->getHalfHeight());
            break;
        }
        default: {
            // Bullet works on a segment and returns a fraction of it: 0.25 with maxT = 8 is a
            // distance of 2. Its normal is already in world space, so this branch returns without
            // the rotation below.
            const btVector3 to = from + dir * maxT;
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), object, shape, pose,
                                            cb);
            if (!cb.hasHit()) return std::nullopt;
            return LocalHit{cb.m_closestHitFraction * maxT, cb.m_hitNormalWorld.normalized()};
        }
    }
    // The exact tests know nothing of maxT, so it is applied here. A hit at exactly maxT is kept,
    // which lets RayCaster see ties.
    if (!local || local->t > maxT) return std::nullopt;
    local->normal = (pose.getBasis() * local->normal).normalized();
    return local;
}

struct RayCaster : btBroadphaseRayCallback {
    btVector3 from, dir;
    LayerMask mask;
    float best;
    std::uint64_t bestId = 0;
    std::optional<RaycastHit> hit;
    // Meshes and height fields cost most: they go last, against the nearest hit found by then.
    struct Deferred {
        btCollisionObject* object;
        const btCollisionShape* shape;
        btTransform pose;
        Collider* collider;
        RigidBody* body;
    };
    // A fixed array avoids allocating per ray. Once it is full, further concave shapes are tested
    // at once, with the same result at more cost.
    std::array<Deferred, 4> deferred;
    std::size_t deferredCount = 0;

    RayCaster(const btVector3& f, const btVector3& d, float length, LayerMask m)
        : from(f), dir(d), mask(m), best(length) {
        // Bullet's tree walk reads these inherited fields, so they must be filled before rayTest.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1 / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }

    // Tests one collider and keeps it if it beats the nearest so far. The layer is that of the
    // collider's own object, not the body's. `defer` is true during the broadphase walk and must
    // be false in the later pass, or the shape would be put aside again.
    void Test(btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose, Collider* c,
              RigidBody* body, bool defer) {
        if (!mask.Contains(c->gameObject().layer)) return;
        if (defer && shape->isConcave() && deferredCount < deferred.size()) {
            deferred[deferredCount++] = {object, shape, pose, c, body};
            return;
        }
        const auto h = RayShape(object, shape, pose, from, dir, best);
        if (!h) return;
        const std::uint64_t id = PhysicsImpl::StateOf(*c).id;
        // At equal distance the lower id wins, so the result does not hang on the order in which
        // the broadphase finds things: with ids 7 and 3 both at t = 4, 3 is kept either way.
        if (hit && (h->t > best || (h->t == best && id > bestId))) return;
        best = h->t;
        bestId = id;
        hit = RaycastHit{ToGlm(from + dir * h->t),
                         ToGlm(h->normal),
                         h->t,
                         c,
                         body,
                         body ? &body->transform() : &c->transform()};
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const auto* info = static_cast<const ProxyInfo*>(object->getUserPointer());
        if (info->collider) {
            if (!info->trigger)
                Test(object, object->getCollisionShape(), object->getWorldTransform(), info->collider,
                     nullptr, true);
        } else if (info->body) {
            const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                // Each child shape's user pointer holds its Collider, whereas the Bullet object's
                // points at a ProxyInfo.
                const btCollisionShape* child = compound->getChildShape(i);
                Test(object, child, object->getWorldTransform() * compound->getChildTransform(i),
                     static_cast<Collider*>(child->getUserPointer()), info->body, true);
            }
        }
        m_lambda_max = best;
        return true;
    }
};

// Where a ray leaves the box [lo, hi]; nullopt when it misses it.
std::optional<float> ExitDistance(const btVector3& o, const btVector3& d, const btVector3& lo,
                                  const btVector3& hi) {
    // Starting at 0 rather than minus infinity accepts an origin inside the box and rejects a box
    // behind it. For x from -10 to 10, a ray from x = -15 along +x has t1 = 5 and t2 = 25, and 25
    // is returned.
    float tmin = 0, tmax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    return tmax;
}

// ---------------------------------------------------------------- overlap sphere

btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // Works out which feature of the triangle p is nearest to, trying corners and edges before the
    // face; each test relies on the earlier ones having failed.
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab. With a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-2,0): d1 = 4 and
    // d3 = -12, so the fraction is 4 / 16 and the point is (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Over the face, va, vb and vc are in proportion to the weights of a, b and c; dividing by
    // their sum makes the weights add up to 1.
    const float denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// `centre` must be in the shape's space, as the triangles arrive in it. The callback cannot end
// the walk, so once touched it skips the arithmetic for the rest.
struct TriangleTouch : btTriangleCallback {
    btVector3 centre;
    float reach2;
    bool touched = false;
    void processTriangle(btVector3* t, int, int) override {
        if (!touched && (ClosestOnTriangle(centre, t[0], t[1], t[2]) - centre).length2() <= reach2)
            touched = true;
    }
};

struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool touched = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= kTouchTolerance) touched = true;
        return 0;
    }
};

bool SphereTouches(btCollisionWorld& world, const btCollisionShape* shape, const btTransform& pose,
                   const btVector3& centre, float radius) {
    const btVector3 o = pose.invXform(centre);
    // The tolerance lets surfaces that just meet count despite rounding, as with radius 0.5
    // against a sphere of radius 1 at distance 1.5.
    const float reach = radius + kTouchTolerance;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            // Clamping the centre to the box gives the box's nearest point; a centre inside is its
            // own nearest point, at distance 0.
            btVector3 q = o;
            q.setMax(-h);
            q.setMin(h);
            return (o - q).length2() <= reach * reach;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape*>(shape)->getRadius() + reach;
            return o.length2() <= r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* cap = static_cast<const btCapsuleShape*>(shape);
            const int up = cap->getUpAxis();
            btVector3 onAxis(0, 0, 0);
            onAxis[up] = std::clamp(o[up], -cap->getHalfHeight(), cap->getHalfHeight());
            const float r = cap->getRadius() + reach;
            return (o - onAxis).length2() <= r * r;
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE:
        case TERRAIN_SHAPE_PROXYTYPE: {
            // Only triangles near the sphere's bounds are visited, and only their surface counts:
            // a sphere hanging clear inside a closed mesh touches nothing.
            TriangleTouch cb;
            cb.centre = o;
            cb.reach2 = reach * reach;
            const btVector3 ext(reach, reach, reach);
            static_cast<const btConcaveShape*>(shape)->processAllTriangles(&cb, o - ext, o + ext);
            return cb.touched;
        }
        default: {
            // Hulls go through Bullet's pair test, using two throwaway objects that are never
            // added to the world. The threshold makes it report contacts across a gap as small as
            // the tolerance too.
            btSphereShape probe(radius);
            btCollisionObject a, b;
            a.setCollisionShape(&probe);
            a.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
            b.setCollisionShape(const_cast<btCollisionShape*>(shape));
            b.setWorldTransform(pose);
            AnyContact cb;
            cb.m_closestDistanceThreshold = kTouchTolerance;
            world.contactPairTest(&a, &b, cb);
            return cb.touched;
        }
    }
}

}  // namespace

std::optional<RaycastHit> PhysicsImpl::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                               float maxDistance, LayerMask mask) {
    Sync();
    // Written as a negated comparison so that NaN is refused as well; an infinite maxDistance is
    // allowed.
    if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0)) return std::nullopt;
    // The direction may have any usable length; it is normalised here so that distances come out
    // in metres.
    const float len = glm::length(direction);
    if (!(len > 1e-6f) || !std::isfinite(len)) return std::nullopt;
    const btVector3 from = ToBt(origin), dir = ToBt(direction / len);
    // Nothing lies beyond the bounds of everything; an unlimited ray ends there.
    btVector3 lo, hi;
    broadphase->getBroadphaseAabb(lo, hi);
    const btVector3 pad(1, 1, 1);
    const auto exit = ExitDistance(from, dir, lo - pad, hi + pad);
    if (!exit) return std::nullopt;
    // This also makes an infinite maxDistance finite, which the segment end points built from it
    // need.
    const float length = std::min(maxDistance, *exit);
    RayCaster caster(from, dir, length, mask);
    broadphase->rayTest(from, from + dir * length, caster);
    // By now `best` is the nearest hit among the shapes already tested, so these costly casts run
    // only that far.
    for (std::size_t i = 0; i < caster.deferredCount; ++i) {
        const auto& d = caster.deferred[i];
        caster.Test(d.object, d.shape, d.pose, d.collider, d.body, false);
    }
    return caster.hit;
}

std::vector<Collider*> PhysicsImpl::OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask) {
    Sync();
    std::vector<Collider*> out;
    // A radius of 0 is allowed and asks what lies at a point; NaN fails the comparison.
    if (!Finite(centre) || !(radius >= 0) || !std::isfinite(radius)) return out;
    struct Gather : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } gather;
    const btVector3 c = ToBt(centre);
    const float reach = radius + kTouchTolerance;
    broadphase->aabbTest(c - btVector3(reach, reach, reach), c + btVector3(reach, reach, reach), gather);
    for (btCollisionObject* object : gather.found) {
        const auto* info = static_cast<const ProxyInfo*>(object->getUserPointer());
        if (info->collider) {
            Collider* col = info->collider;
            if (!info->trigger && mask.Contains(col->gameObject().layer) &&
                SphereTouches(*dynamics, object->getCollisionShape(), object->getWorldTransform(), c, radius))
                out.push_back(col);
        } else if (info->body) {
            const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                auto* col = static_cast<Collider*>(child->getUserPointer());
                if (mask.Contains(col->gameObject().layer) &&
                    SphereTouches(*dynamics, child,
                                  object->getWorldTransform() * compound->getChildTransform(i), c, radius))
                    out.push_back(col);
            }
        }
    }
    // Sorting by id gives callers a steady order whatever the broadphase did, and puts repeats of
    // a collider side by side, which std::unique needs to remove them.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
        return PhysicsImpl::StateOf(*a).id < PhysicsImpl::StateOf(*b).id;
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace rl::detail
