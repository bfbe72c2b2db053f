/*
 * Runs Bullet in fixed steps and keeps its objects in line with the game's components and
 * transforms. Components that are switched on or changed are queued, and ProcessPending turns them
 * into Bullet objects at the next step or Sync: bodies first, then colliders, then the compounds
 * of the bodies touched. A solid collider at or below a live body becomes part of that body; the
 * others become static objects of their own. Step takes in settings, pushes and moved transforms,
 * runs Bullet, then writes the poses of dynamic bodies back. Code that adds, removes or switches
 * objects must keep tracked_, dynamicCount_ and the cached lists in step.
 */
#include "platform/physics/PhysicsWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace rl {
namespace detail {
namespace {

constexpr int kMaxStepsPerFrame = 8;  // 0.16 s; the rest of a longer frame is dropped
constexpr double kStepSlack = 1e-6;   // accumulated float time this close to a step counts as a step
constexpr float kMovingRoom = 0.5f;   // m of room in the broadphase box of an animated kinematic body

// Trigger pairs never reach the contact solver: they are evaluated after the step.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Returning before the default callback means that no contact points are made for the pair,
    // though the pair itself stays in the broadphase.
    if (!a->hasContactResponse() || !b->hasContactResponse()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

btTransform Pose(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

bool Finite(const btTransform& t) {
    // Opposite infinities add up to NaN, so they cannot hide each other. Finite values so large
    // that the sum overflows are turned down as well.
    float sum = t.getOrigin().x() + t.getOrigin().y() + t.getOrigin().z();
    for (int r = 0; r < 3; ++r) sum += t.getBasis()[r].x() + t.getBasis()[r].y() + t.getBasis()[r].z();
    return std::isfinite(sum);  // any NaN or infinity makes the sum non-finite
}

// Columns x, y, z.
btMatrix3x3 Basis(const glm::vec3& x, const glm::vec3& y, const glm::vec3& z) {
    // btMatrix3x3 takes its values row by row, so the first row holds the x parts of the three
    // axes.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// The fallback stands in for a vector that is zero, nearly zero or not finite, so callers get a
// usable axis from any setting.
glm::vec3 UnitOr(const glm::vec3& v, const glm::vec3& fallback) {
    const float l = glm::length(v);
    return std::isfinite(l) && l > 1e-6f ? v / l : fallback;
}

glm::vec3 AnyPerpendicular(const glm::vec3& n) {
    // Crossing with a nearly parallel axis would give a vector too short to normalize, so y takes
    // over once n points mostly along x. For n = (0, 0, 1) the helper is x and the result is (0,
    // 1, 0).
    const glm::vec3 other = std::abs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(n, other));
}

// Counts the ancestors: a root has depth 0 and its child 1. WriteBack sorts by this.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Removes every entry equal to x and keeps the order of the rest; a pointer that is not in the
// list changes nothing.
template <class T>
void Erase(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// Logs once for each flag, so a component that is looked at again at every step does not flood the
// log. Builds without NDEBUG log an error instead of a warning, and stop there if
// RIDGELINE_PHYSICS_ASSERT is defined.
void ReportBadInput(bool& warned, const Component& component, std::string_view kind,
                    std::string_view problem) {
    if (warned) return;
    warned = true;
    const std::string text =
        fmt::format("{} on \"{}\": {}; it does nothing", kind, component.gameObject().Path(), problem);
#ifdef NDEBUG
    Log::Warning(text);
#else
    Log::Error(text);
#ifdef RIDGELINE_PHYSICS_ASSERT
    std::abort();
#endif
#endif
}

// ---------------------------------------------------------------- world

PhysicsImpl::PhysicsImpl(World& w) : world(w) {
    // The Bullet world keeps plain pointers to the configuration, dispatcher, broadphase and
    // solver, so these are made first and must outlive it.
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    dispatcher->setNearCallback(NearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         config.get());
    dynamics->setGravity(btVector3(0, -9.81f, 0));
    // Static and sleeping objects keep their bounds until they are moved here.
    dynamics->setForceUpdateAllAabbs(false);
}

PhysicsImpl::~PhysicsImpl() {
    // Components leave before the systems do; anything still here goes without callbacks.
    for (int i = dynamics->getNumConstraints() - 1; i >= 0; --i)
        dynamics->removeConstraint(dynamics->getConstraint(i));
    for (int i = dynamics->getNumCollisionObjects() - 1; i >= 0; --i)
        dynamics->removeCollisionObject(dynamics->getCollisionObjectArray()[i]);
}

PhysicsImpl& PhysicsImpl::Of(const Component& c) {
    return c.gameObject().world().System<PhysicsWorld>().impl();
}

// Brings Bullet up to date with the scene without stepping, so that a question asked between steps
// sees new components and moved transforms.
void PhysicsImpl::Sync() {
    ProcessPending();
    SyncTransforms();
}

// The index goes into the owner's state by reference. It is what lets Untrack and WriteBack reach
// the entry without a search.
void PhysicsImpl::Track(Tracked t, int& index) {
    index = static_cast<int>(tracked_.size());
    tracked_.push_back(t);
}

// Fills the gap with the last entry instead of shifting the rest, then corrects the index held by
// the owner of the moved entry. With five entries, removing index 1 moves entry 4 to place 1 and
// sets its owner's index to 1. The order of tracked_ is therefore not kept, and a negative index
// means not tracked.
void PhysicsImpl::Untrack(int& index) {
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    if (i + 1 != tracked_.size()) {
        tracked_[i] = tracked_.back();
        if (tracked_[i].collider)
            tracked_[i].collider->state_->tracked = index;
        else
            tracked_[i].body->state_->tracked = index;
    }
    tracked_.pop_back();
    index = -1;
}

// ---------------------------------------------------------------- colliders

void PhysicsImpl::ColliderEnabled(Collider& c) {
    // Enabling just queues the collider. Its shape is made in ProcessPending, when the body it
    // belongs to can be found; a second call while it is on does nothing.
    ColliderState& st = *c.state_;
    if (st.status != Status::Off) return;
    st.status = Status::Pending;
    pendingColliders_.push_back(&c);
    pendingWork_ = true;
}

void PhysicsImpl::ColliderDisabled(Collider& c) {
    ColliderState& st = *c.state_;
    // A collider that goes off must not leave its pointer in the queue.
    if (st.status == Status::Pending) Erase(pendingColliders_, &c);
    if (st.status == Status::Live) {
        EndPairs(c);
        DropCollider(c);
    }
    st.status = Status::Off;
}

// Makes the collider again from its current settings. One that is already queued will read them
// anyway, one that was Bad gets another try, and a live one gives up its shape at once. Its pairs
// are not ended here; MakeCollider does that if the new settings turn out bad.
void PhysicsImpl::ColliderRefresh(Collider& c) {
    ColliderState& st = *c.state_;
    if (st.status == Status::Off || st.status == Status::Pending) return;
    if (st.status == Status::Live) DropCollider(c);
    st.status = Status::Pending;
    pendingColliders_.push_back(&c);
    pendingWork_ = true;
}

// Takes the nearest live body, starting at the collider's own object. A body that is off, queued
// or Bad is passed over, so the collider goes to a live body further up, or becomes static if
// there is none.
RigidBody* PhysicsImpl::FindBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (RigidBody* b = t->gameObject().GetComponent<RigidBody>(); b && b->state_->status == Status::Live)
            return b;
    return nullptr;
}

void PhysicsImpl::MakeCollider(Collider& c) {
    ColliderState& st = *c.state_;
    // The absolute scale gives a mirrored object the same shape sizes as its unmirrored twin.
    // SyncTransforms compares against this same absolute value.
    const glm::vec3 scale = glm::abs(c.transform().lossyScale());
    // A trigger stays an object of its own even below a body, and follows it through its tracked
    // transform.
    RigidBody* body = c.isTrigger ? nullptr : FindBody(c);
    std::string problem = c.CheckShape(scale);
    if (problem.empty() && body && c.staticOnly())
        problem = "cannot move with a rigid body; put it on an object without a RigidBody above it";
    if (problem.empty() && !Finite(Pose(c.transform())))
        problem = "its transform is not finite; place the object at a finite position";
    if (!problem.empty()) {
        ReportBadInput(st.warned, c, c.kindName(), problem);
        // A refreshed collider may still have pairs from its earlier shape, so they end here. Bad
        // lasts until the collider is refreshed or switched off and on again.
        EndPairs(c);
        st.status = Status::Bad;
        return;
    }
    st.trigger = c.isTrigger;
    st.triggersOnly = c.isTrigger && c.triggersOnly;
    c.BuildShape(st, scale, body != nullptr);
    st.shape->setUserPointer(&c);
    st.scale = scale;
    st.status = Status::Live;
    if (body) {
        st.body = body;
        BodyState& bs = *body->state_;
        // Nothing enters Bullet yet: the body is marked dirty once, however many colliders join
        // it, and ProcessPending then builds its compound in one go.
        bs.colliders.push_back(&c);
        if (std::find(dirtyBodies_.begin(), dirtyBodies_.end(), body) == dirtyBodies_.end())
            dirtyBodies_.push_back(body);
    } else {
        AttachFree(c);
    }
}

// Takes the collider out of Bullet, whether it stands alone or is part of a body. The status is
// left for the caller to set.
void PhysicsImpl::DropCollider(Collider& c) {
    ColliderState& st = *c.state_;
    if (st.object) {
        DetachFree(c);
    } else if (RigidBody* b = st.body) {
        st.body = nullptr;
        Erase(b->state_->colliders, &c);
        // The body gets a compound without this shape before the shape is freed below, because
        // compounds hold plain pointers to their children.
        RebuildBody(*b);
    }
    st.shape.reset();
    st.meshData.reset();
    st.meshVertices.clear();
    st.meshIndices.clear();
    st.heights.clear();
}

// The offset is turned by the object's rotation but not scaled here.
btTransform PhysicsImpl::FreePose(const Collider& c) const {
    const Transform& t = c.transform();
    const glm::quat q = t.rotation();
    return btTransform(ToBt(q), ToBt(t.position() + q * c.state_->offset));
}

void PhysicsImpl::AttachFree(Collider& c) {
    ColliderState& st = *c.state_;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(st.shape.get());
    // Bullet keeps just the address of this proxy record, so the record lives in the collider's
    // state and not in a local variable.
    st.proxy = ProxyInfo{nextProxyId_++, 0, &c, nullptr, st.trigger};
    ++changes_;
    obj->setUserPointer(&st.proxy);
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (st.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    obj->setWorldTransform(FreePose(c));
    obj->setActivationState(ISLAND_SLEEPING);  // bounds are updated here when it moves
    // Bullet pairs two objects when each one's mask contains the other's group. A solid static
    // collider thus meets dynamic bodies and triggers, but not kinematic bodies or other static
    // colliders. A trigger marked triggersOnly meets nothing but triggers.
    const int mask = st.triggersOnly ? kGroupTrigger
                     : st.trigger    ? kGroupAll
                                     : (kGroupDynamic | kGroupTrigger);
    dynamics->addCollisionObject(obj.get(), st.trigger ? kGroupTrigger : kGroupStatic, mask);
    // Recording the current stamp keeps the next SyncTransforms from treating the new object as
    // moved.
    Track({&c.transform(), c.transform().changeStamp(), &c, nullptr}, st.tracked);
    if (st.trigger) {
        ++triggerCount_;
    } else {
        btVector3 lo, hi;
        obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
        // A new obstacle can touch sleeping bodies, which would not notice it by themselves.
        // Triggers push nothing, so they wake nobody.
        WakeAround(lo, hi);
    }
    st.object = std::move(obj);
}

void PhysicsImpl::DetachFree(Collider& c) {
    ColliderState& st = *c.state_;
    btVector3 lo, hi;
    // The bounds are read while the object still exists, and bodies are woken after it has left.
    // Those that slept on it would otherwise stay hanging in the air.
    st.object->getCollisionShape()->getAabb(st.object->getWorldTransform(), lo, hi);
    dynamics->removeCollisionObject(st.object.get());
    ++changes_;
    Untrack(st.tracked);
    if (st.trigger)
        --triggerCount_;
    else
        WakeAround(lo, hi);
    st.object.reset();
}

// ---------------------------------------------------------------- bodies

void PhysicsImpl::BodyEnabled(RigidBody& b) {
    BodyState& st = *b.state_;
    if (st.status != Status::Off) return;
    st.status = Status::Pending;
    pendingBodies_.push_back(&b);
    pendingWork_ = true;
    // What was asked of it while it was off.
    if (!st.pushed && (st.setVelocity || st.setAngularVelocity)) {
        // The flag keeps the body from entering pushed_ twice. By the time Step reaches that list,
        // ProcessPending has made the body, so the velocity finds something to act on.
        st.pushed = true;
        pushed_.push_back(&b);
    }
}

void PhysicsImpl::BodyDisabled(RigidBody& b) {
    BodyState& st = *b.state_;
    if (st.status == Status::Pending) Erase(pendingBodies_, &b);
    if (st.status == Status::Live) {
        // DropConstraint erases from st.joints, so the loop needs a copy. Constraints refer to the
        // Bullet body and must go before it does.
        const std::vector<Joint*> joints = st.joints;
        for (Joint* j : joints) {
            DropConstraint(*j);
            // With jointsSettled_ cleared below, UpdateJoints tries these joints again at each
            // step until the body is back or the joint turns Bad.
            j->state_->status = Status::Pending;
        }
        if (st.body->isInWorld()) dynamics->removeRigidBody(st.body.get());
        ++changes_;
        if (!st.kinematic) --dynamicCount_;
        Untrack(st.tracked);
        Erase(bodies_, &b);
        Erase(dirtyBodies_, &b);
        Erase(mayBeAwake_, &b);
        dynamicKnown_ = false;
        jointsSettled_ = false;
        // The body goes before the compound it points to, and the compound before the child shapes
        // freed in the loop below.
        st.body.reset();
        st.compound.reset();
        // Its colliders find their place again (static, or an ancestor's body) at the next step or query.
        for (Collider* c : st.colliders) {
            // DropCollider is not used here: it would rebuild the compound of this dying body once
            // for each collider.
            ColliderState& cs = *c->state_;
            cs.body = nullptr;
            cs.shape.reset();
            cs.meshData.reset();
            cs.status = Status::Pending;
            pendingColliders_.push_back(c);
            pendingWork_ = true;
        }
        st.colliders.clear();
    }
    // Pushes that were not yet applied are forgotten, so they do not act when the body comes back.
    st.force = st.torque = st.impulse = st.angularImpulse = glm::vec3(0);
    st.setVelocity.reset();
    st.setAngularVelocity.reset();
    if (st.pushed) Erase(pushed_, &b);
    st.pushed = false;
    st.status = Status::Off;
}

void PhysicsImpl::MakeBody(RigidBody& b) {
    BodyState& st = *b.state_;
    // Written as a negated comparison so that a NaN mass fails too. Both checks run before the
    // body enters any list, so a Bad body has nothing to undo.
    if (!(b.mass > 0) || !std::isfinite(b.mass)) {
        ReportBadInput(st.warned, b, "RigidBody",
                       fmt::format("mass {} kg must be above 0; give the body a positive mass", b.mass));
        st.status = Status::Bad;
        return;
    }
    if (!Finite(Pose(b.transform()))) {
        ReportBadInput(st.warned, b, "RigidBody",
                       "its transform is not finite; place the object at a finite position");
        st.status = Status::Bad;
        return;
    }
    // The empty compound and unit inertia are placeholders. The body is not in the Bullet world
    // yet; the dirty entry below makes RebuildBody fill in the real values and add it in the same
    // ProcessPending pass.
    st.compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, st.compound.get(), btVector3(1, 1, 1));
    st.body = std::make_unique<btRigidBody>(info);
    st.proxy = ProxyInfo{nextProxyId_++, 0, nullptr, &b, false};
    ++changes_;
    st.body->setUserPointer(&st.proxy);
    st.status = Status::Live;
    st.kinematic = b.isKinematic;
    st.mass = b.mass;
    st.wasActive = false;
    if (!st.kinematic) ++dynamicCount_;
    bodies_.push_back(&b);
    dynamicKnown_ = false;
    Track({&b.transform(), b.transform().changeStamp(), nullptr, &b}, st.tracked);
    dirtyBodies_.push_back(&b);
    // Colliders below that now belong to this body leave their old place.
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>()) {
        ColliderState& cs = *c->state_;
        // Moves over solid colliders that were static or belonged to a body further up, if this
        // body is now their nearest. ProcessPending takes up the collider queue after all bodies
        // are made, so they are placed again in the same pass.
        if (cs.status != Status::Live || cs.trigger || cs.body == &b || FindBody(*c) != &b) continue;
        DropCollider(*c);
        cs.status = Status::Pending;
        pendingColliders_.push_back(c);
    }
}

// Bullet puts a body's origin at its centre of mass, so the pose is shifted from the object's
// origin by the turned com. WriteBack undoes this shift.
btTransform PhysicsImpl::BodyPose(const RigidBody& b) const {
    const Transform& t = b.transform();
    const glm::quat q = t.rotation();
    return btTransform(ToBt(q), ToBt(t.position() + q * b.state_->com));
}

// Builds the compound, centre of mass and inertia from the body's colliders, then puts the body
// back into the world with them. It runs whenever a collider joins or leaves.
void PhysicsImpl::RebuildBody(RigidBody& b) {
    BodyState& st = *b.state_;
    const Transform& bt = b.transform();
    const glm::vec3 p = bt.position();
    const glm::quat inv = glm::inverse(bt.rotation());
    // One collider's pose relative to the body's object, with the body's rotation taken out but
    // not its scale.
    struct Child {
        glm::quat rot;
        glm::vec3 pos;
        btCollisionShape* shape;
        float volume;
    };
    std::vector<Child> kids;
    kids.reserve(st.colliders.size());
    float total = 0;
    glm::vec3 weighted(0), plain(0);
    for (Collider* c : st.colliders) {
        const ColliderState& cs = *c->state_;
        const Transform& ct = c->transform();
        const glm::quat rot = glm::normalize(inv * ct.rotation());
        const glm::vec3 pos = inv * (ct.position() + ct.rotation() * cs.offset - p);
        kids.push_back({rot, pos, cs.shape.get(), cs.volume});
        total += cs.volume;
        weighted += pos * cs.volume;
        plain += pos;
    }
    glm::vec3 com(0);
    // The centre of mass is weighted by volume: volumes 1 and 3 at x = 0 and x = 4 give (0 + 12) /
    // 4 = 3. Shapes without any volume count equally, and a body without colliders keeps its own
    // origin.
    if (total > 0)
        com = weighted / total;
    else if (!kids.empty())
        com = plain / static_cast<float>(kids.size());

    // Beyond eight children the compound gets its own bounding tree; with fewer, testing them one
    // by one is enough.
    auto compound = std::make_unique<btCompoundShape>(kids.size() > 8, static_cast<int>(kids.size()));
    btVector3 inertia(0, 0, 0);
    for (const Child& k : kids) {
        // The children are placed around the centre of mass because that is where Bullet expects
        // the body's origin.
        const glm::vec3 r = k.pos - com;
        const btTransform local(ToBt(k.rot), ToBt(r));
        compound->addChildShape(local, k.shape);
        // The shares add up to 1, so the inertia computed here is for a body of 1 kg.
        const float share = total > 0 ? k.volume / total : 1.0f / static_cast<float>(kids.size());
        btVector3 li;
        k.shape->calculateLocalInertia(share, li);
        const btMatrix3x3& m = local.getBasis();
        const float r2 = glm::dot(r, r);
        // Turns the child's own inertia into the body's axes and adds what its distance from the
        // centre brings. In the example above, the shares 0.25 and 0.75 lie at x = -3 and x = 1
        // from the centre, adding 2.25 + 0.75 = 3 about y and z and nothing about x. Just the
        // diagonal is kept.
        for (int a = 0; a < 3; ++a) {
            float v = 0;
            for (int j = 0; j < 3; ++j) v += m[a][j] * m[a][j] * li[j];
            inertia[a] += v + share * (r2 - r[a] * r[a]);
        }
    }
    // Without colliders there is nothing to compute from, so a fixed value keeps the body able to
    // turn.
    if (kids.empty()) inertia.setValue(0.1f, 0.1f, 0.1f);
    // Bullet reads an inertia of 0 as an axis that cannot turn, so flat or thin shapes are kept
    // just above it.
    for (int a = 0; a < 3; ++a) inertia[a] = std::max(inertia[a], 1e-6f);

    // The body leaves the world while its shape changes, and the forced ApplyBodySettings below
    // adds it again. The new shape is set before the old compound is freed by the assignment.
    if (st.body->isInWorld()) dynamics->removeRigidBody(st.body.get());
    st.body->setCollisionShape(compound.get());
    st.compound = std::move(compound);
    st.com = com;
    // Stored per kilogram, so a later change of mass needs a multiplication and no rebuild.
    st.inertiaPerKg = inertia;
    const btTransform pose = BodyPose(b);
    st.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between these two transforms.
    // Setting both keeps a shifted centre of mass from looking like motion.
    st.body->setInterpolationWorldTransform(pose);
    ApplyBodySettings(b, true);
    // The joint frames are relative to the centre of mass, which may just have moved.
    for (Joint* j : st.joints) UpdateFrames(*j);
    Moved(st.proxy);
}

void PhysicsImpl::ApplyBodySettings(RigidBody& b, bool force) {
    BodyState& st = *b.state_;
    // At every step for every body: first the plain look that nothing was changed.
    if (!force && b.isKinematic == st.kinematic && b.mass == st.mass && b.useGravity == st.gravity &&
        b.drag == st.drag0 && b.angularDrag == st.angularDrag0)
        return;
    float mass = b.mass;
    if (!(mass > 0) || !std::isfinite(mass)) {
        ReportBadInput(st.warned, b, "RigidBody",
                       fmt::format("mass {} kg must be above 0; give the body a positive mass", mass));
        // The last good mass stays in force.
        mass = st.mass;
    }
    // Damping must lie between 0 and 1; a value that is not finite counts as 0.
    const auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    const bool kinematic = b.isKinematic;
    const bool gravity = b.useGravity;
    const float drag = unit(b.drag), angularDrag = unit(b.angularDrag);
    const bool switched = kinematic != st.kinematic;
    // Compares the values after clamping. A drag changed from 3 to 5 passes the first test as
    // different, but both mean 1, so nothing is done.
    if (!force && !switched && mass == st.mass && gravity == st.gravity && drag == st.drag &&
        angularDrag == st.angularDrag)
        return;

    btRigidBody& body = *st.body;
    // Bullet uses the group, mask and kinematic flag when a body is added, so the body is taken
    // out and added again with the new ones.
    if (body.isInWorld()) dynamics->removeRigidBody(&body);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        body.setMassProps(mass, st.inertiaPerKg * mass);
    }
    body.setCollisionFlags(flags);  // after setMassProps, which marks a massless body static
    body.updateInertiaTensor();
    // Set before addRigidBody, which hands the world's gravity to bodies without this flag. The
    // body also remembers the gravity it last got, so that is zeroed explicitly.
    body.setFlags(gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                          : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (!gravity) body.setGravity(btVector3(0, 0, 0));
    body.setDamping(drag, angularDrag);
    // A body that changes between kinematic and dynamic starts at rest, and a kinematic one keeps
    // no velocity from earlier.
    if (switched || kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (switched) {
        dynamicCount_ += kinematic ? -1 : 1;
        dynamicKnown_ = false;
        // Starts from where its transform is now.
        const btTransform pose = BodyPose(b);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
    }
    const int group = kinematic ? kGroupKinematic : kGroupDynamic;
    // A body without colliders meets nothing. Kinematic bodies meet neither static colliders nor
    // each other.
    const int mask = st.colliders.empty() ? 0 : kinematic ? (kGroupDynamic | kGroupTrigger) : kGroupAll;
    dynamics->addRigidBody(&body, group, mask);
    body.activate(true);
    Woken(b);
    st.kinematic = kinematic;
    st.mass = mass;
    st.gravity = gravity;
    st.drag = drag;
    st.angularDrag = angularDrag;
    // The settings as written are kept beside the clamped ones, so the quick test at the top also
    // matches for a value outside the range.
    st.drag0 = b.drag;
    st.angularDrag0 = b.angularDrag;
    // Makes WriteBack write the pose at least once, even if the body falls asleep in the coming
    // step.
    st.wasActive = !kinematic;
    Moved(st.proxy);
    // A switch can make both ends of a joint kinematic, or end that state, so each joint decides
    // again whether it belongs in the world.
    for (Joint* j : st.joints) UpdateJointEnabled(*j);
}

// Syncs first, so colliders enabled since the last step already count. Without a live body the
// object's position is the answer.
glm::vec3 PhysicsImpl::BodyCentreOfMass(const RigidBody& b) {
    Sync();
    const Transform& t = b.transform();
    if (b.state_->status != Status::Live) return t.position();
    return t.position() + t.rotation() * b.state_->com;
}

// ---------------------------------------------------------------- pending work

void PhysicsImpl::ProcessPending() {
    if (!pendingWork_) return;
    // Cleared before the work starts, so that anything queued during the pass raises it again.
    pendingWork_ = false;
    // Bodies first, so that colliders find them.
    std::vector<RigidBody*> bodies;
    // The queues are swapped into locals because the work below can add to the members while a
    // loop runs. The status is checked again because an entry may have changed since it was
    // queued; this also makes a second entry for the same component harmless.
    bodies.swap(pendingBodies_);
    for (RigidBody* b : bodies)
        if (b->state_->status == Status::Pending) MakeBody(*b);
    std::vector<Collider*> colliders;
    colliders.swap(pendingColliders_);
    for (Collider* c : colliders)
        if (c->state_->status == Status::Pending) MakeCollider(*c);
    std::vector<RigidBody*> dirty;
    // Bodies are rebuilt last, when their collider lists are complete, so each is built once for
    // all the colliders that joined it.
    dirty.swap(dirtyBodies_);
    for (RigidBody* b : dirty)
        if (b->state_->status == Status::Live) RebuildBody(*b);
}

// ---------------------------------------------------------------- transforms

void PhysicsImpl::SyncTransforms(bool beforeStep) {
    const std::uint64_t stamp = Transform::GlobalChangeStamp();
    // The global stamp is unchanged when no transform has moved, which saves the walk over
    // everything tracked.
    if (stamp == seenStamp_) return;
    seenStamp_ = stamp;
    // Shapes are built for one scale, so a new scale needs a new shape. These colliders wait until
    // the loop is over because dropping and making them changes tracked_, which is being walked.
    std::vector<Collider*> rescaled;
    for (Tracked& t : tracked_) {
        const std::uint64_t s = t.transform->changeStamp();
        if (s == t.stamp) continue;
        t.stamp = s;
        if (t.collider) {
            const glm::vec3 scale = glm::abs(t.transform->lossyScale());
            if (glm::any(glm::greaterThan(glm::abs(scale - t.collider->state_->scale), glm::vec3(1e-6f))))
                rescaled.push_back(t.collider);
            else
                MoveFree(*t.collider);
        } else {
            MoveBody(*t.body, beforeStep);
        }
    }
    for (Collider* c : rescaled) {
        DropCollider(*c);
        c->state_->status = Status::Pending;
        MakeCollider(*c);
    }
}

void PhysicsImpl::MoveFree(Collider& c) {
    ColliderState& st = *c.state_;
    const btTransform pose = FreePose(c);
    // The object stays at its last good pose.
    if (!Finite(pose)) {
        ReportBadInput(st.warned, c, c.kindName(),
                       "its transform is not finite; place the object at a finite position");
        return;
    }
    btVector3 lo0, hi0, lo1, hi1;
    st.object->getCollisionShape()->getAabb(st.object->getWorldTransform(), lo0, hi0);
    st.object->setWorldTransform(pose);
    // The object is marked as sleeping and the world does not refresh the bounds of such objects,
    // so it must be done here.
    dynamics->updateSingleAabb(st.object.get());
    Moved(st.proxy);
    // Wakes bodies within one box around both the old and the new place: those that lay on the
    // collider must fall, and those it moved into must react. A move from x 0..1 to 10..11 wakes
    // everything from 0 to 11.
    if (!st.trigger && dynamicCount_ > 0) {
        st.object->getCollisionShape()->getAabb(pose, lo1, hi1);
        lo0.setMin(lo1);
        hi0.setMax(hi1);
        WakeAround(lo0, hi0);
    }
}

// Carries a transform that was moved from outside into Bullet. beforeStep tells that a step
// follows at once.
void PhysicsImpl::MoveBody(RigidBody& b, bool beforeStep) {
    BodyState& st = *b.state_;
    const btTransform pose = BodyPose(b);
    if (!Finite(pose)) {
        ReportBadInput(st.warned, b, "RigidBody",
                       "its transform is not finite; place the object at a finite position");
        return;
    }
    if (st.kinematic && !DynamicNear(*st.body, pose)) {
        // No dynamic body is near enough for it to push (a kinematic body meets only dynamic bodies and
        // triggers), so the step has nothing to do with it: it sleeps, moved and bounded here, at rest
        // where it stands, and pushes from here once a dynamic body comes near.
        btRigidBody& body = *st.body;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(ISLAND_SLEEPING);
        BoundMoving(body);
        Moved(st.proxy);
        return;
    }
    if (st.kinematic)
        st.body->setWorldTransform(pose);  // the step derives its velocity from the move
    else
        st.body->setCenterOfMassTransform(pose);
    st.body->activate(true);
    Woken(b);
    // The step updates the bounds of active bodies itself.
    if (!beforeStep) dynamics->updateSingleAabb(st.body.get());
    Moved(st.proxy);
}

void PhysicsImpl::BoundMoving(btCollisionObject& o) {
    // The bounds the world would give it (with room for contacts).
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 contact(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= contact;
    hi += contact;
    auto* proxy = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
    // The negated comparison also catches NaN. Boxes this large are left to Bullet's own update,
    // which has the same limit.
    if (!proxy || !((hi - lo).length2() < 1e12f)) {
        dynamics->updateSingleAabb(&o);
        return;
    }
    // While its broadphase box still holds it nothing changes there: the box still bounds the body for
    // rays and for the pairs that the other objects find. Once it leaves, the new box has room for the next
    // moves (more on the side it is moving to), so that an animated body is not put back into the
    // broadphase's trees at every step. What it meets is still told by its shape: queries and triggers
    // test shapes.
    const btDbvtVolume now = btDbvtVolume::FromMM(lo, hi);
    if (proxy->leaf->volume.Contain(now)) return;
    const btVector3 moved = now.Center() - proxy->leaf->volume.Center();
    // Twice the distance between the box centres is added on the side the body moves to. If the
    // centre moved 0.6 m along x, the new box gets 0.5 + 1.2 = 1.7 m of room ahead and 0.5 m
    // behind.
    btVector3 ahead = moved * 2, behind = -moved * 2;
    ahead.setMax(btVector3(0, 0, 0));
    behind.setMax(btVector3(0, 0, 0));
    const btVector3 room(kMovingRoom, kMovingRoom, kMovingRoom);
    broadphase->setAabb(proxy, lo - room - behind, hi + room + ahead, dispatcher.get());
}

// Asks the broadphase about a box that covers the old and the new pose, so a dynamic body that the
// move would pass through counts as near. The boxes may be larger than the shapes, so the answer
// can be yes for a body that is not touched. The kinematic body does not find itself.
bool PhysicsImpl::DynamicNear(const btCollisionObject& o, const btTransform& to) const {
    if (dynamicCount_ == 0) return false;
    // Where it was and where it goes, with room for the contact distance.
    constexpr float kRoom = 0.1f;
    btVector3 lo, hi, lo1, hi1;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    o.getCollisionShape()->getAabb(to, lo1, hi1);
    lo.setMin(lo1);
    hi.setMax(hi1);
    lo -= btVector3(kRoom, kRoom, kRoom);
    hi += btVector3(kRoom, kRoom, kRoom);
    struct Finder : btBroadphaseAabbCallback {
        bool found = false;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (const btRigidBody* rb = btRigidBody::upcast(obj); rb && !rb->isStaticOrKinematicObject())
                found = true;
            return !found;
        }
    } finder;
    broadphase->aabbTest(lo, hi, finder);
    return finder.found;
}

// Wakes the dynamic bodies whose broadphase boxes touch the given bounds. Static and kinematic
// objects are left alone.
void PhysicsImpl::WakeAround(const btVector3& aabbMin, const btVector3& aabbMax) {
    if (dynamicCount_ == 0) return;
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (btRigidBody* rb = btRigidBody::upcast(obj); rb && !rb->isStaticOrKinematicObject())
                rb->activate(true);
            return true;
        }
    } waker;
    broadphase->aabbTest(aabbMin, aabbMax, waker);
}

void PhysicsImpl::WriteBack() {
    struct Item {
        int depth;
        RigidBody* body;
    };
    std::vector<Item> items;
    for (RigidBody* b : DynamicBodies()) {
        BodyState& st = *b->state_;
        const bool active = st.body->isActive();
        // A body that fell asleep in this step may still have moved in it, so it is written one
        // last time.
        const bool write = active || st.wasActive;
        st.wasActive = active;
        if (write) items.push_back({Depth(b->transform()), b});
    }
    // Parents first: writing a parent moves its children's transforms.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& x, const Item& y) { return x.depth < y.depth; });
    for (const Item& it : items) {
        BodyState& st = *it.body->state_;
        const btTransform& pose = st.body->getWorldTransform();
        // A pose that is no longer finite is not passed on; the transform keeps its last value.
        if (!Finite(pose)) continue;
        const glm::quat q = glm::normalize(ToGlm(pose.getRotation()));
        Transform& t = it.body->transform();
        // The reverse of BodyPose: from the centre of mass back to the object's origin.
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()) - q * st.com, q);
        // Without this the next SyncTransforms would take our own write for a move from outside
        // and wake the body again. Going parents first also means that no later write in this loop
        // changes the stamp of a body already done.
        tracked_[static_cast<std::size_t>(st.tracked)].stamp = t.changeStamp();
        // Bullet computed the bounds before it moved the body, so they are brought to the final
        // pose for queries.
        dynamics->updateSingleAabb(st.body.get());
        Moved(st.proxy);
    }
}

// ---------------------------------------------------------------- joints

void PhysicsImpl::JointEnabled(Joint& j) {
    JointState& st = *j.state_;
    if (st.status != Status::Off) return;
    st.status = Status::Pending;
    joints_.push_back(&j);
    jointsSettled_ = false;
}

void PhysicsImpl::JointDisabled(Joint& j) {
    DropConstraint(j);
    Erase(joints_, &j);
    j.state_->status = Status::Off;
}

namespace {
// What the solver reports this step (CheckBreaks reads it for the joints it solves).
void ClearFeedback(JointState& st) {
    // The solver skips joints whose bodies sleep, so an old report would stay and CheckBreaks
    // would judge the joint by it again.
    if (!st.inWorld || !st.feedback) return;
    st.feedback->m_appliedForceBodyA.setZero();
    st.feedback->m_appliedTorqueBodyA.setZero();
    st.feedback->m_appliedForceBodyB.setZero();
    st.feedback->m_appliedTorqueBodyB.setZero();
}
}  // namespace

void PhysicsImpl::UpdateJoints(bool settingsWritten) {
    if (jointsSettled_ && !settingsWritten) {
        // Nothing is waiting for its bodies and no limit was written: only the solved joints' reports.
        for (Joint* j : SolvedJoints()) ClearFeedback(*j->state_);
        return;
    }
    bool settled = true;
    for (Joint* j : joints_) {
        JointState& st = *j->state_;
        if (st.broken || st.status == Status::Bad) continue;
        if (!st.constraint && !MakeConstraint(*j)) {
            // A joint that is not made is either Bad, which is final for now, or waiting for a
            // body. Just the waiting ones keep this full walk going at every step.
            settled = settled && st.status == Status::Bad;
            continue;
        }
        // A limit of 0, below 0 or NaN breaks the joint at once, without waiting for a load.
        if (!(j->breakForce > 0) || !(j->breakTorque > 0)) {
            Break(*j);
            continue;
        }
        ClearFeedback(st);
    }
    jointsSettled_ = settled;
}

// The list is rebuilt on demand after a joint has entered or left the Bullet world. Clearing the
// flag leaves the old list as it is, so CheckBreaks can break joints while it walks it.
const std::vector<Joint*>& PhysicsImpl::SolvedJoints() {
    if (!solvedKnown_) {
        solved_.clear();
        for (Joint* j : joints_)
            if (j->state_->inWorld) solved_.push_back(j);
        solvedKnown_ = true;
    }
    return solved_;
}

// Cached in the same way; whatever adds, removes or switches a body must clear dynamicKnown_.
const std::vector<RigidBody*>& PhysicsImpl::DynamicBodies() {
    if (!dynamicKnown_) {
        dynamic_.clear();
        for (RigidBody* b : bodies_)
            if (!b->state_->kinematic) dynamic_.push_back(b);
        dynamicKnown_ = true;
    }
    return dynamic_;
}

bool PhysicsImpl::MakeConstraint(Joint& j) {
    JointState& st = *j.state_;
    RigidBody* a = j.GetComponent<RigidBody>();
    RigidBody* b = j.connectedBody.Get();
    if (!a || !b || a == b) {
        // A joint that was connected before goes Bad silently, as when its other body has gone.
        // Just a joint that never worked is reported.
        if (!st.framesKnown) {
            const char* kind = j.kind() == Joint::Kind::Hinge ? "HingeJoint" : "CharacterJoint";
            ReportBadInput(st.warned, j, kind,
                           !a   ? "has no RigidBody on its object; add one, the joint holds that body"
                           : !b ? "has no connectedBody; connect it to the other body's RigidBody"
                                : "is connected to its own body; connect it to another body");
        }
        st.status = Status::Bad;
        return false;
    }
    // The status stays as it is, which tells UpdateJoints to try again at the next step.
    if (a->state_->status != Status::Live || b->state_->status != Status::Live) return false;

    // The frames are taken from the poses at the first connection and then kept. A joint made
    // again after its body was off returns to its first rest pose, not to where the bodies happen
    // to be.
    if (!st.framesKnown) {
        const Transform& ta = a->transform();
        const glm::vec3 origin = j.anchor * ta.lossyScale();
        btMatrix3x3 basis;
        float twistMid = 0;
        if (j.kind() == Joint::Kind::Character) {
            const auto& cj = static_cast<const CharacterJoint&>(j);
            const glm::vec3 x = UnitOr(cj.axis, {1, 0, 0});
            // Removes the part of swingAxis that lies along the twist axis, so the two are at
            // right angles. If they were parallel nothing is left, and any perpendicular will do.
            glm::vec3 y = cj.swingAxis - x * glm::dot(cj.swingAxis, x);
            y = UnitOr(y, AnyPerpendicular(x));
            basis = Basis(x, y, glm::cross(x, y));
            // Limits of -20 and 70 degrees have their middle at 25. The frame is turned by that
            // much below, and the constraint gets an even range of 45 to each side.
            twistMid = glm::radians(0.5f * (cj.lowTwistLimit + cj.highTwistLimit));
        } else {
            // Bullet's hinge turns about the z axis of its frame, so the joint's axis becomes z.
            const glm::vec3 z = UnitOr(j.axis, {0, 0, 1});
            const glm::vec3 x = AnyPerpendicular(z);
            basis = Basis(x, glm::cross(z, x), z);
        }
        st.frameInA = btTransform(basis, ToBt(origin));
        // The same frame in space, seen from the other body: out of a's space into the world, then
        // into b's.
        st.frameInB = Pose(b->transform()).inverse() * Pose(ta) * st.frameInA;
        // An uneven twist range is an even one about a turned frame.
        if (twistMid != 0)
            st.frameInA = st.frameInA * btTransform(btQuaternion(btVector3(1, 0, 0), twistMid));
        st.framesKnown = true;
    }
    // The stored frames are relative to the objects' origins, while Bullet wants them relative to
    // the centres of mass. Keeping both apart lets UpdateFrames repeat this when a centre moves.
    const btTransform fa(st.frameInA.getBasis(), st.frameInA.getOrigin() - ToBt(a->state_->com));
    const btTransform fb(st.frameInB.getBasis(), st.frameInB.getOrigin() - ToBt(b->state_->com));
    btRigidBody& ra = *a->state_->body;
    btRigidBody& rb = *b->state_->body;
    if (j.kind() == Joint::Kind::Character) {
        const auto& cj = static_cast<const CharacterJoint&>(j);
        auto c = std::make_unique<btConeTwistConstraint>(ra, rb, fa, fb);
        // Keeps each limit within 0 to 180 degrees. Twist limits given in the wrong order come out
        // negative and so leave no room to twist.
        const auto span = [](float deg) {
            return glm::radians(std::clamp(std::isfinite(deg) ? deg : 0.0f, 0.0f, 180.0f));
        };
        const float twist = 0.5f * (cj.highTwistLimit - cj.lowTwistLimit);
        // Bullet's first swing span turns about the frame's z axis, the second about its y axis.
        c->setLimit(span(cj.swing2Limit), span(cj.swing1Limit), span(twist));
        st.constraint = std::move(c);
    } else {
        const auto& hj = static_cast<const HingeJoint&>(j);
        auto c = std::make_unique<btHingeConstraint>(ra, rb, fa, fb, false);
        // With limits that are not finite or in the wrong order, the hinge turns freely.
        if (hj.useLimits && std::isfinite(hj.minLimit) && std::isfinite(hj.maxLimit) &&
            hj.minLimit <= hj.maxLimit)
            c->setLimit(glm::radians(hj.minLimit), glm::radians(hj.maxLimit));
        st.constraint = std::move(c);
    }
    st.feedback = std::make_unique<btJointFeedback>();
    st.constraint->setJointFeedback(st.feedback.get());
    st.constraint->enableFeedback(true);
    st.bodyA = a;
    st.bodyB = b;
    // Both bodies list the joint, so that either can drop it when disabled or update its frames
    // when rebuilt.
    a->state_->joints.push_back(&j);
    b->state_->joints.push_back(&j);
    st.status = Status::Live;
    UpdateJointEnabled(j);
    return true;
}

// Undoes MakeConstraint but keeps the frames, so the joint can be made again. Without a constraint
// it does nothing, and the status is the caller's to set.
void PhysicsImpl::DropConstraint(Joint& j) {
    JointState& st = *j.state_;
    if (!st.constraint) return;
    if (st.inWorld) {
        dynamics->removeConstraint(st.constraint.get());
        solvedKnown_ = false;
    }
    st.inWorld = false;
    Erase(st.bodyA->state_->joints, &j);
    Erase(st.bodyB->state_->joints, &j);
    st.constraint.reset();
    st.feedback.reset();
    st.bodyA = st.bodyB = nullptr;
}

void PhysicsImpl::Break(Joint& j) {
    JointState& st = *j.state_;
    // The bodies are woken first because DropConstraint forgets them. Asleep, they would stay
    // hanging where the joint held them.
    for (RigidBody* b : {st.bodyA, st.bodyB})
        if (b) {
            b->state_->body->activate(true);
            Woken(*b);
        }
    DropConstraint(j);
    // UpdateJoints skips broken joints, so this keeps the constraint from being made again at the
    // next step.
    st.broken = true;
}

// The same shift as in MakeConstraint, applied to a constraint that already exists, after
// RebuildBody has moved a centre of mass.
void PhysicsImpl::UpdateFrames(Joint& j) {
    JointState& st = *j.state_;
    if (!st.constraint) return;
    const btTransform fa(st.frameInA.getBasis(), st.frameInA.getOrigin() - ToBt(st.bodyA->state_->com));
    const btTransform fb(st.frameInB.getBasis(), st.frameInB.getOrigin() - ToBt(st.bodyB->state_->com));
    if (j.kind() == Joint::Kind::Character)
        static_cast<btConeTwistConstraint*>(st.constraint.get())->setFrames(fa, fb);
    else
        static_cast<btHingeConstraint*>(st.constraint.get())->setFrames(fa, fb);
}

void PhysicsImpl::UpdateJointEnabled(Joint& j) {
    JointState& st = *j.state_;
    if (!st.constraint) return;
    // Between two kinematic bodies there is nothing to solve (and kinematic bodies never collide), so the
    // constraint waits outside the Bullet world.
    const bool active = !(st.bodyA->state_->kinematic && st.bodyB->state_->kinematic);
    if (active && !st.inWorld)
        dynamics->addConstraint(st.constraint.get(), !j.enableCollision);
    else if (!active && st.inWorld)
        dynamics->removeConstraint(st.constraint.get());
    if (active != st.inWorld) solvedKnown_ = false;
    st.inWorld = active;
}

// Tells whether Bullet's step can be skipped. This holds when there is no dynamic body, no
// constraint in the world and no body awake.
bool PhysicsImpl::Resting() {
    if (dynamicCount_ > 0 || dynamics->getNumConstraints() > 0) {
        // A dynamic body can wake any other: look at them all again once none is dynamic.
        awakeUnknown_ = true;
        mayBeAwake_.clear();
        return false;
    }
    if (awakeUnknown_) {
        // The list was not kept up while dynamic bodies were around, so it is gathered once from
        // all bodies and just shrinks or takes woken bodies from then on.
        mayBeAwake_.clear();
        for (RigidBody* b : bodies_)
            if (b->state_->body->getActivationState() != ISLAND_SLEEPING) mayBeAwake_.push_back(b);
        awakeUnknown_ = false;
    }
    // Without a dynamic body nothing wakes a body but this layer (which lists it); steps only put bodies
    // to sleep.
    std::erase_if(mayBeAwake_, [](RigidBody* b) {
        return b->state_->status != Status::Live || b->state_->body->getActivationState() == ISLAND_SLEEPING;
    });
    return mayBeAwake_.empty();
}

void PhysicsImpl::CheckBreaks() {
    for (Joint* j : SolvedJoints()) {
        JointState& st = *j->state_;
        // A joint that has left the world has no feedback or bodies to read.
        if (!st.inWorld) continue;
        const btJointFeedback& fb = *st.feedback;
        const btRigidBody& ra = *st.bodyA->state_->body;
        const btTransform& frameA =
            j->kind() == Joint::Kind::Character
                ? static_cast<btConeTwistConstraint*>(st.constraint.get())->getAFrame()
                : static_cast<btHingeConstraint*>(st.constraint.get())->getAFrame();
        const btVector3 pivot = ra.getWorldTransform() * frameA.getOrigin();
        // The solver reports torque about the centre of mass; the joint's own torque is about its pivot.
        const btVector3 torque =
            fb.m_appliedTorqueBodyA - (pivot - ra.getCenterOfMassPosition()).cross(fb.m_appliedForceBodyA);
        if (fb.m_appliedForceBodyA.length() > j->breakForce || torque.length() > j->breakTorque) Break(*j);
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsImpl::Advance(float scaledDt) {
    if (scaledDt > 0 && std::isfinite(scaledDt)) accumulator_ += scaledDt;
    int n = 0;
    while (accumulator_ + kStepSlack >= GameTime::kFixedStep && n < kMaxStepsPerFrame) {
        accumulator_ -= GameTime::kFixedStep;
        Step();
        ++n;
    }
    // After a long frame at most one step of time is kept. From 0.5 s, eight steps use 0.16, and
    // the remaining 0.34 is cut to 0.02, so the game slows down instead of falling further behind.
    if (n == kMaxStepsPerFrame)
        accumulator_ = std::min(accumulator_, static_cast<double>(GameTime::kFixedStep));
    // A step taken thanks to the slack can leave a tiny negative rest.
    accumulator_ = std::max(accumulator_, 0.0);
    Deliver();
}

// Hands the velocities, forces and impulses collected since the last step to Bullet, and then
// clears them.
void PhysicsImpl::Push(RigidBody& b) {
    BodyState& st = *b.state_;
    st.pushed = false;
    if (st.status != Status::Live) return;
    {
        btRigidBody& body = *st.body;
        if (!st.kinematic) {
            // Velocities are set first, so the impulses below add to them and are not overwritten.
            if (st.setVelocity) body.setLinearVelocity(ToBt(*st.setVelocity));
            if (st.setAngularVelocity) body.setAngularVelocity(ToBt(*st.setAngularVelocity));
            const bool push = st.setVelocity || st.setAngularVelocity || st.force != glm::vec3(0) ||
                              st.torque != glm::vec3(0) || st.impulse != glm::vec3(0) ||
                              st.angularImpulse != glm::vec3(0);
            if (push) {
                body.applyCentralForce(ToBt(st.force));
                body.applyTorque(ToBt(st.torque));
                body.applyCentralImpulse(ToBt(st.impulse));
                body.applyTorqueImpulse(ToBt(st.angularImpulse));
                // Bullet does not move a sleeping body, whatever is applied to it. Setting a
                // velocity, even zero, counts as a push.
                body.activate(true);
            }
        }
        // For a kinematic body the requests are dropped unused, so they do not act later if it
        // becomes dynamic.
        st.setVelocity.reset();
        st.setAngularVelocity.reset();
        st.force = st.torque = st.impulse = st.angularImpulse = glm::vec3(0);
    }
}

// The order matters: components must exist before their settings and pushes are applied, and
// transforms must be in place before joints take their frames from them. Poses are written back
// before triggers are evaluated, so these see where the bodies ended up.
void PhysicsImpl::Step() {
    ProcessPending();
    // The settings of the bodies only when some setting was written since the last look, each body's
    // then with what was asked of it; then what was asked of the others since the last step.
    const bool settingsWritten = settingsSeen_ != detail::g_stepSettingWrites;
    settingsSeen_ = detail::g_stepSettingWrites;
    if (settingsWritten)
        for (RigidBody* b : bodies_) {
            ApplyBodySettings(*b, false);
            if (b->state_->pushed) Push(*b);
        }
    std::vector<RigidBody*> pushed;
    pushed.swap(pushed_);
    // Bodies already pushed in the loop above are still in the list, but their flag is cleared, so
    // nothing is applied twice.
    for (RigidBody* b : pushed)
        if (b->state_->pushed) Push(*b);
    pushed.clear();
    if (pushed_.empty()) pushed_.swap(pushed);  // keeps the storage
    SyncTransforms(true);
    UpdateJoints(settingsWritten);
    if (Resting()) {
        // Sleeping static and kinematic bodies are all the step would see: it would move, wake, push and
        // solve nothing, and only keep the broadphase's pairs (those of the triggers) as it always does.
        broadphase->calculateOverlappingPairs(dispatcher.get());
    } else {
        // With 0 substeps Bullet takes exactly one step of the given length and does no time
        // keeping of its own; Advance has done that.
        dynamics->stepSimulation(GameTime::kFixedStep, 0, GameTime::kFixedStep);
    }
    ++steps;
    CheckBreaks();
    WriteBack();
    SyncTransforms();  // what follows the bodies (triggers on their objects)
    EvaluateTriggers();
}

}  // namespace detail

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<detail::PhysicsImpl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysics(float scaledDt) {
    impl_->Advance(scaledDt);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask mask) {
    return impl_->Raycast(origin, direction, maxDistance, mask);
}

std::optional<RaycastHit> PhysicsWorld::Linecast(const glm::vec3& start, const glm::vec3& end,
                                                 LayerMask mask) {
    const glm::vec3 d = end - start;
    const float len = glm::length(d);
    // Two equal points give no direction, and dividing by the length would yield NaN. Such a line
    // hits nothing.
    if (!(len > 0) || !std::isfinite(len)) return std::nullopt;
    return impl_->Raycast(start, d / len, len, mask);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask) {
    return impl_->OverlapSphere(centre, radius, mask);
}

glm::vec3 PhysicsWorld::gravity() const {
    return detail::ToGlm(impl_->dynamics->getGravity());
}
void PhysicsWorld::SetGravity(const glm::vec3& g) {
    // A gravity that is not finite is ignored and the old one stays.
    if (detail::Finite(g)) impl_->dynamics->setGravity(detail::ToBt(g));
}
std::int64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

// ---------------------------------------------------------------- Physics

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, LayerMask mask) {
    // These static calls look up the current world each time, so the answer depends on which world
    // is current when they are made.
    return World::Current().System<PhysicsWorld>().Raycast(origin, direction, maxDistance, mask);
}

std::optional<RaycastHit> Physics::Linecast(const glm::vec3& start, const glm::vec3& end, LayerMask mask) {
    return World::Current().System<PhysicsWorld>().Linecast(start, end, mask);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask) {
    return World::Current().System<PhysicsWorld>().OverlapSphere(centre, radius, mask);
}

}  // namespace rl
