// Trigger overlaps: found after every step from the broadphase pairs that involve a trigger, tested again
// only when one of the two has moved, and turned into enter / exit events per pair of colliders.
#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace rl::detail {
namespace {

Collider* ColliderOf(const btCollisionObjectWrapper* w) {
    if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(p);
    return static_cast<const ProxyInfo*>(w->getCollisionObject()->getUserPointer())->collider;
}

template <class F>
void ForEachCollider(const btCollisionObject* o, F&& f) {
    const auto* info = static_cast<const ProxyInfo*>(o->getUserPointer());
    if (info->collider)
        f(info->collider);
    else
        for (Collider* c : PhysicsImpl::StateOf(*info->body).colliders) f(c);
}

// Whether the bounds of `inner` lie wholly inside the box trigger `box` (so every part of it overlaps).
bool InsideBox(const btCollisionObject* box, const btCollisionObject* inner) {
    if (box->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 h = static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin();
    btVector3 lo, hi;
    inner->getCollisionShape()->getAabb(inner->getWorldTransform(), lo, hi);
    for (int i = 0; i < 8; ++i) {
        const btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                               (i & 4) ? hi.z() : lo.z());
        const btVector3 p = box->getWorldTransform().invXform(corner);
        if (std::abs(p.x()) > h.x() || std::abs(p.y()) > h.y() || std::abs(p.z()) > h.z()) return false;
    }
    return true;
}

template <class Overlap>
void AddOverlap(std::vector<Overlap>& out, Collider* a, Collider* b) {
    std::uint64_t ia = PhysicsImpl::StateOf(*a).id, ib = PhysicsImpl::StateOf(*b).id;
    if (ia > ib) {
        std::swap(ia, ib);
        std::swap(a, b);
    }
    const Overlap o{ia, ib, a, b};
    if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
}

template <class Overlap>
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    explicit OverlapCollector(std::vector<Overlap>& o) : out(o) {}
    std::vector<Overlap>& out;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        Collider* a = ColliderOf(w0);
        Collider* b = ColliderOf(w1);
        if (a && b && a != b) AddOverlap(out, a, b);
        return 0;
    }
};

}  // namespace

void PhysicsImpl::Narrow(btCollisionObject* a, btCollisionObject* b, std::vector<Overlap>& out) {
    out.clear();
    const auto* ia = static_cast<const ProxyInfo*>(a->getUserPointer());
    const auto* ib = static_cast<const ProxyInfo*>(b->getUserPointer());
    if ((ia->trigger && InsideBox(a, b)) || (ib->trigger && InsideBox(b, a))) {
        ForEachCollider(
            a, [&](Collider* x) { ForEachCollider(b, [&](Collider* y) { AddOverlap(out, x, y); }); });
        return;
    }
    OverlapCollector<Overlap> cb(out);
    dynamics->contactPairTest(a, b, cb);
}

void PhysicsImpl::EvaluateTriggers() {
    if ((triggerCount_ == 0 && reported_.empty()) || changes_ == evaluated_) return;
    evaluated_ = changes_;
    // The broadphase adds pairs as soon as bounds are set (and drops stale ones at the next step); a stale
    // pair only costs a narrow test. Asking it to collide again here would churn its trees every step.
    ++pairMark_;
    std::vector<Overlap>& now = overlapping_;
    now.clear();
    btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    std::size_t seen = 0;
    for (int i = 0; i < pairs.size(); ++i) {
        auto* oa = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* ob = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        const auto* ia = static_cast<const ProxyInfo*>(oa->getUserPointer());
        const auto* ib = static_cast<const ProxyInfo*>(ob->getUserPointer());
        if (!ia->trigger && !ib->trigger) continue;
        if (ia->id > ib->id) {
            std::swap(oa, ob);
            std::swap(ia, ib);
        }
        ++seen;
        PairCache& entry = pairCache_[{ia->id, ib->id}];
        if (entry.mark == 0 || entry.seqA != ia->moveSeq || entry.seqB != ib->moveSeq) {
            Narrow(oa, ob, entry.overlaps);
            entry.seqA = ia->moveSeq;
            entry.seqB = ib->moveSeq;
        }
        entry.mark = pairMark_;
        now.insert(now.end(), entry.overlaps.begin(), entry.overlaps.end());
    }
    if (pairCache_.size() > seen)
        std::erase_if(pairCache_, [&](const auto& kv) { return kv.second.mark != pairMark_; });
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    // Walk both sorted lists: new pairs enter, vanished pairs exit, in the order of their keys.
    auto it = reported_.begin();
    std::size_t n = 0;
    while (it != reported_.end() || n < now.size()) {
        constexpr std::uint64_t kNone = ~std::uint64_t{0};
        const std::pair<std::uint64_t, std::uint64_t> key =
            n < now.size() ? std::pair{now[n].idA, now[n].idB} : std::pair{kNone, kNone};
        if (n < now.size() && (it == reported_.end() || key < it->first)) {
            reported_.emplace_hint(it, key, std::pair{Ref<Collider>(now[n].a), Ref<Collider>(now[n].b)});
            events_.push_back({true, now[n].a, now[n].b});
            ++n;
        } else if (n < now.size() && key == it->first) {
            ++it;
            ++n;
        } else {
            events_.push_back({false, it->second.first, it->second.second});
            it = reported_.erase(it);
        }
    }
}

void PhysicsImpl::EndPairs(const Collider& c) {
    const std::uint64_t id = c.state_->id;
    for (auto it = reported_.begin(); it != reported_.end();) {
        if (it->first.first == id || it->first.second == id) {
            events_.push_back({false, it->second.first, it->second.second});
            it = reported_.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsImpl::ColliderDestroyed(Collider& c) {
    // Its exits cannot wait for the next physics phase: the side that lives on hears them now. When a
    // scene goes as a whole, its own objects hear nothing: they are going too (a bullet cleared with the
    // level must not count as a miss).
    std::vector<Ref<Collider>> others;
    std::vector<TriggerEvent> keep;
    for (TriggerEvent& e : events_) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (a != &c && b != &c) {
            keep.push_back(std::move(e));
            continue;
        }
        Collider* other = a == &c ? b : a;
        if (!e.enter && other && other->state_->status == Status::Live &&
            !world.goingWithScene(other->gameObject()))
            others.emplace_back(other);
    }
    events_ = std::move(keep);
    for (const Ref<Collider>& o : others)
        if (Collider* other = o.Get()) Send(other->gameObject(), c, false);
}

void PhysicsImpl::Send(SceneObject& receiver, Collider& other, bool enter) {
    if (!receiver.activeInHierarchy()) return;
    std::vector<Ref<Component>> targets;
    for (Component* comp : receiver.GetComponents<Component>())
        if (comp->created()) targets.emplace_back(comp);
    const Ref<Collider> otherRef(&other);
    for (const Ref<Component>& r : targets) {
        Component* comp = r.Get();
        if (!comp || !otherRef) continue;
        if (enter)
            comp->OnTriggerEnter(other);
        else
            comp->OnTriggerExit(other);
    }
}

void PhysicsImpl::Deliver() {
    // Handlers may end more pairs (disabling colliders); those go out in a further round.
    for (int round = 0; round < 8 && !events_.empty(); ++round) {
        std::vector<TriggerEvent> batch;
        batch.swap(events_);
        for (const TriggerEvent& e : batch) {
            Collider* a = e.a.Get();
            Collider* b = e.b.Get();
            if (!a || !b) continue;
            Send(a->gameObject(), *b, e.enter);
            a = e.a.Get();
            b = e.b.Get();
            if (!a || !b) continue;
            Send(b->gameObject(), *a, e.enter);
        }
    }
}

}  // namespace rl::detail
