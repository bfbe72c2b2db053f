#pragma once
// Inside the physics layer only: the Bullet side of colliders, bodies and joints, and the world that owns
// them. Nothing outside src/platform/physics includes this header (it brings in Bullet).
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

namespace rl::detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Broadphase groups. Static and kinematic colliders never pair with each other; triggers pair with all.
constexpr int kGroupStatic = 1 << 6;
constexpr int kGroupKinematic = 1 << 7;
constexpr int kGroupDynamic = 1 << 8;
constexpr int kGroupTrigger = 1 << 9;
constexpr int kGroupAll = kGroupStatic | kGroupKinematic | kGroupDynamic | kGroupTrigger;

// Distance within which an overlap sphere counts as touching, metres.
constexpr float kTouchTolerance = 1e-4f;

enum class Status {
    Off,      // disabled
    Pending,  // enabled, made at the next step or query
    Live,     // in the Bullet world
    Bad,      // enabled but unusable (reported once)
};

// What a Bullet object's user pointer points at.
struct ProxyInfo {
    std::uint64_t id = 0;          // unique per Bullet object, in order of making
    std::uint64_t moveSeq = 0;     // raised whenever the object moves or changes shape
    Collider* collider = nullptr;  // a free collider (static or trigger), or
    RigidBody* body = nullptr;     // a body
    bool trigger = false;
};

struct ColliderState {
    std::uint64_t id = 0;  // in order of construction
    Status status = Status::Off;
    bool warned = false;
    bool trigger = false;       // isTrigger as built
    bool triggersOnly = false;  // a free trigger that pairs with other triggers only, as built
    std::unique_ptr<btCollisionShape> shape;
    // Storage the shape refers to.
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<float> heights;
    glm::vec3 offset{0};  // the shape's centre from the object's origin, object axes, metres
    glm::vec3 scale{1};   // the absolute scale the shape was built for
    float volume = 0;     // m³; weights the centre of mass of a body
    // A free collider has its own Bullet object.
    std::unique_ptr<btCollisionObject> object;
    ProxyInfo proxy;
    int tracked = -1;
    // A collider on a body.
    RigidBody* body = nullptr;
};

struct BodyState {
    Status status = Status::Off;
    bool warned = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    ProxyInfo proxy;
    int tracked = -1;
    std::vector<Collider*> colliders;  // in order of attaching
    std::vector<Joint*> joints;        // joints whose constraint uses this body
    glm::vec3 com{0};                  // centre of mass from the object's origin, object axes, metres
    btVector3 inertiaPerKg{1, 1, 1};
    // Settings as applied to Bullet.
    bool kinematic = false;
    float mass = 1;
    bool gravity = true;
    float drag = 0, angularDrag = 0;
    float drag0 = 0, angularDrag0 = 0;  // the fields' values they came from, for a quick look at each step
    // Gathered until the next step, world space.
    glm::vec3 force{0}, torque{0}, impulse{0}, angularImpulse{0};
    std::optional<glm::vec3> setVelocity, setAngularVelocity;
    bool pushed = false;  // listed among the bodies with something asked of them
    bool wasActive = false;
};

struct JointState {
    Status status = Status::Off;
    bool warned = false;
    bool broken = false;
    bool framesKnown = false;
    bool inWorld = false;  // the constraint is in the Bullet world
    btTransform frameInA;  // the joint frame in the two objects' spaces (metres, object axes)
    btTransform frameInB;
    std::unique_ptr<btTypedConstraint> constraint;
    std::unique_ptr<btJointFeedback> feedback;
    RigidBody* bodyA = nullptr;  // while the constraint exists
    RigidBody* bodyB = nullptr;
};

// Reports bad content once per component: an error in debug builds (fatal when built with
// RIDGELINE_PHYSICS_ASSERT), a warning in release builds.
void ReportBadInput(bool& warned, const Component& component, std::string_view kind,
                    std::string_view problem);

struct TriggerEvent {
    bool enter = true;
    Ref<Collider> a, b;
};

class PhysicsImpl {
public:
    explicit PhysicsImpl(World& world);
    ~PhysicsImpl();
    PhysicsImpl(const PhysicsImpl&) = delete;
    PhysicsImpl& operator=(const PhysicsImpl&) = delete;

    static PhysicsImpl& Of(const Component& c);
    static ColliderState& StateOf(const Collider& c) { return *c.state_; }
    static BodyState& StateOf(const RigidBody& b) { return *b.state_; }
    static JointState& StateOf(const Joint& j) { return *j.state_; }

    // Component hooks.
    void ColliderEnabled(Collider& c);
    void ColliderDisabled(Collider& c);
    void ColliderDestroyed(Collider& c);
    void ColliderRefresh(Collider& c);
    void BodyEnabled(RigidBody& b);
    void BodyDisabled(RigidBody& b);
    void JointEnabled(Joint& j);
    void JointDisabled(Joint& j);

    // The frame's physics phase: fixed steps, then trigger events.
    void Advance(float scaledDt);
    void Step();
    // Makes what is pending and moves what was moved; every query starts with it.
    void Sync();

    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask);
    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask);

    glm::vec3 BodyCentreOfMass(const RigidBody& b);
    // Told of every body this layer wakes (Resting() looks at these).
    void Pushed(RigidBody& b) { pushed_.push_back(&b); }
    void Woken(RigidBody& b) {
        if (!awakeUnknown_) mayBeAwake_.push_back(&b);
    }

    World& world;
    std::int64_t steps = 0;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

private:
    struct Tracked {
        const Transform* transform = nullptr;
        std::uint64_t stamp = 0;
        Collider* collider = nullptr;
        RigidBody* body = nullptr;
    };
    // Two overlapping colliders, the one made first first.
    struct Overlap {
        std::uint64_t idA, idB;
        Collider* a;
        Collider* b;
        bool operator<(const Overlap& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool operator==(const Overlap& o) const { return idA == o.idA && idB == o.idB; }
    };
    struct PairCache {
        std::uint64_t seqA = 0, seqB = 0;
        std::int64_t mark = 0;
        std::vector<Overlap> overlaps;
    };
    struct PairHash {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const {
            return std::hash<std::uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
        }
    };

    // Making and removing.
    void ProcessPending();
    void MakeCollider(Collider& c);
    void DropCollider(Collider& c);  // out of Bullet, shape freed; pairs ended
    void AttachFree(Collider& c);
    void DetachFree(Collider& c);
    RigidBody* FindBody(const Collider& c) const;
    void MakeBody(RigidBody& b);
    void RebuildBody(RigidBody& b);
    void ApplyBodySettings(RigidBody& b, bool force);
    void Push(RigidBody& b);  // hands what was asked of it to Bullet
    const std::vector<RigidBody*>& DynamicBodies();
    const std::vector<Joint*>& SolvedJoints();
    void AddBodyToWorld(RigidBody& b);
    void Track(Tracked t, int& index);
    void Untrack(int& index);

    // Transforms.
    void SyncTransforms(bool beforeStep = false);
    void MoveFree(Collider& c);
    void MoveBody(RigidBody& b, bool beforeStep);
    void WriteBack();
    // Bounds a sleeping kinematic body that was moved.
    void BoundMoving(btCollisionObject& o);
    void WakeAround(const btVector3& aabbMin, const btVector3& aabbMax);
    // Whether a dynamic body's bounds come near `o` between where it is and `to`.
    bool DynamicNear(const btCollisionObject& o, const btTransform& to) const;
    void Moved(ProxyInfo& p) {
        ++p.moveSeq;
        ++changes_;
    }
    btTransform FreePose(const Collider& c) const;
    btTransform BodyPose(const RigidBody& b) const;

    // Joints.
    void UpdateJoints(bool settingsWritten);
    bool MakeConstraint(Joint& j);
    void DropConstraint(Joint& j);
    void Break(Joint& j);
    void UpdateFrames(Joint& j);
    void UpdateJointEnabled(Joint& j);
    void CheckBreaks();
    // Whether a step of the Bullet world would only bring its broadphase pairs up to date: no body is
    // dynamic, no constraint is solved, and every body sleeps.
    bool Resting();

    // Triggers.
    void EvaluateTriggers();
    void Narrow(btCollisionObject* a, btCollisionObject* b, std::vector<Overlap>& out);
    void EndPairs(const Collider& c);
    void Deliver();
    static void Send(SceneObject& receiver, Collider& other, bool enter);

    std::uint64_t nextProxyId_ = 1;
    double accumulator_ = 0;
    std::uint64_t seenStamp_ = ~0ull;
    bool pendingWork_ = false;
    std::vector<Collider*> pendingColliders_;
    std::vector<RigidBody*> pendingBodies_;
    std::vector<RigidBody*> dirtyBodies_;  // bodies whose colliders changed while making what is pending
    std::vector<RigidBody*> bodies_;       // live, in order of making
    std::vector<RigidBody*> pushed_;       // live bodies with forces or velocities for the next step
    std::vector<RigidBody*> dynamic_;      // the dynamic ones of bodies_, in its order (while dynamicKnown_)
    bool dynamicKnown_ = false;
    std::uint64_t settingsSeen_ = ~0ull;  // detail::g_stepSettingWrites when settings were last looked at
    bool jointsSettled_ = false;          // every joint of joints_ holds, is broken or is unusable
    std::vector<Joint*> solved_;          // the joints of joints_ in the Bullet world, in its order
    bool solvedKnown_ = false;
    std::vector<Joint*> joints_;  // enabled, in order of enabling
    std::vector<Tracked> tracked_;
    // Bodies that may be awake while none is dynamic (woken here since the last look at every body, which
    // the next step takes while awakeUnknown_).
    std::vector<RigidBody*> mayBeAwake_;
    bool awakeUnknown_ = true;
    int triggerCount_ = 0;
    int dynamicCount_ = 0;
    std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, PairCache, PairHash> pairCache_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<Ref<Collider>, Ref<Collider>>> reported_;
    std::vector<TriggerEvent> events_;
    std::int64_t pairMark_ = 0;
    std::uint64_t changes_ = 1;         // raised when any Bullet object comes, goes, moves or changes shape
    std::uint64_t evaluated_ = 0;       // changes_ when triggers were last evaluated
    std::vector<Overlap> overlapping_;  // this step's, reused
};

}  // namespace rl::detail
