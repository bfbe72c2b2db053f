/*
 * Holds a scene's objects, components, timers and routines, and advances them one frame at a time
 * through Step. Step moves the clocks, runs the phases from input to rendering, and leaves queued
 * destroys and a requested scene change to the end of the frame. While a builder runs, the
 * building_ counter holds back component callbacks; when the outermost one returns, creation
 * callbacks run before enabling ones. Callbacks can destroy or add things, so many loops use Ref
 * snapshots or bounds fixed beforehand. Emptied component slots are closed up later, and
 * structureVersion_ tells cached tag lookups that they are stale.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

#include "platform/core/GameTime.h"
#include "platform/core/Log.h"

namespace rl {
namespace {
World* g_current = nullptr;
// Slack in seconds for comparing the clocks, which are sums of many frame steps, with due times;
// without it rounding could push an event one frame later.
constexpr double kTimeEpsilon = 1e-6;

// The standard heap functions put the greatest element in front, so ordering by "later" makes
// timers_.front() the earliest one due. Equal due times fall back to seq, lower first, so they
// fire in the order they were added.
bool TimerLater(const std::shared_ptr<Timer>& a, const std::shared_ptr<Timer>& b) {
    if (a->due != b->due) return a->due > b->due;
    return a->seq > b->seq;
}
}  // namespace

// The newest world becomes current and its destructor puts back the one before it, so overlapping
// worlds must be destroyed in the reverse order of their creation.
World::World() : previous_(g_current) {
    g_current = this;
}

World::~World() {
    // Tear down every object (OnDisable / OnDestroy run), then the routines and systems.
    tearingDown_ = true;
    while (!roots_.empty()) DestroyNow(*roots_.back());
    // Coroutine frames are released by hand, so they must go before tasks_ drops the only handles
    // to them. A frame that is executing right now may not be destroyed and is passed over.
    for (auto& t : tasks_)
        if (t->root && !t->running) t->root.destroy();
    tasks_.clear();
    timers_.clear();
    systemOrder_.clear();
    systems_.clear();
    g_current = previous_;
}

World& World::Current() {
    assert(g_current && "no World exists: create an rl::World before using scene functions");
    return *g_current;
}
World* World::CurrentOrNull() {
    return g_current;
}

// ---------------------------------------------------------------- objects

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = obj.get();
    raw->creationIndex_ = nextCreationIndex_++;
    // The object remembers its index in objects_, which lets DestroyNow remove it without a
    // search.
    raw->slot_ = objects_.size();
    objects_.push_back(std::move(obj));
    roots_.push_back(raw);
    if (parent) raw->transform_.SetParent(&parent->transform_, false);
    return raw;
}

void World::AddRoot(SceneObject& o) {
    ++structureVersion_;
    roots_.push_back(&o);
}
void World::RemoveRoot(SceneObject& o) {
    ++structureVersion_;
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
}
// The index counts positions after the object has been taken out, and values out of range are
// clamped to the ends. With roots A, B, C, moving A to 2 gives B, C, A.
void World::MoveRoot(SceneObject& o, int index) {
    RemoveRoot(o);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, &o);
}

// Raising building_ makes components attached by the template wait in pendingCreation_, so their
// callbacks see the finished object at its final place. A nested Instantiate only lowers the
// counter; the outermost call runs FinishCreation for the whole batch.
SceneObject* World::Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position,
                                const glm::quat& rotation, SceneObject* parent) {
    ++building_;
    SceneObject* root = CreateObject(tmpl.name.empty() ? std::string("Object") : tmpl.name, nullptr);
    if (tmpl.build) tmpl.build(*root);
    if (parent) root->transform_.SetParent(&parent->transform_, false);
    // This comes after parenting because position and rotation are in world space; set earlier,
    // they would be taken as relative to the parent once it is attached.
    root->transform_.SetPositionAndRotation(position, rotation);
    --building_;
    if (building_ == 0) FinishCreation(0);
    return root;
}

// components_ and skipsUpdates_ run in parallel, both indexed by slot_, and must grow together.
// Outside a builder an active object gets its creation and enabling callbacks right here; on an
// inactive one they wait for ActivationChanged.
void World::OnComponentAttached(SceneObject& o, Component& c) {
    ++structureVersion_;
    c.slot_ = components_.size();
    components_.push_back(&c);
    skipsUpdates_.push_back(0);
    updaters_.push_back(c.slot_);
    if (building_ > 0) {
        pendingCreation_.push_back(&c);
        return;
    }
    if (o.activeInHierarchy()) {
        c.created_ = true;
        ++creating_;
        c.OnCreate();
        --creating_;
        ++structureVersion_;  // it may have given its object a tag
        // OnCreate may have destroyed or disabled the component, deactivated its object, or
        // already brought it live, so the conditions are checked afresh.
        if (!c.destroyed_ && c.enabled_ && o.activeInHierarchy() && !c.live_) GoLive(c);
    }
}

void World::FinishCreation(std::size_t) {
    // OnCreate of every new component first, then OnEnable, so OnEnable sees a created tree.
    std::vector<Component*> fresh;
    // Taking the list out first leaves pendingCreation_ free for any builder started from a
    // callback. Components on inactive objects are dropped from it without being created;
    // ActivationChanged creates them when their object wakes.
    fresh.swap(pendingCreation_);
    // Held as Refs because one component's OnCreate can destroy another that is still to come.
    // ReleaseSlot cannot null entries in the local list, so raw pointers would dangle.
    std::vector<Ref<Component>> refs;
    for (Component* c : fresh)
        if (c) refs.emplace_back(c);
    ++creating_;
    for (auto& r : refs) {
        Component* c = r.Get();
        if (c && !c->created_ && !c->destroyed_ && c->object_->activeInHierarchy()) {
            c->created_ = true;
            c->OnCreate();
        }
    }
    --creating_;
    ++structureVersion_;  // OnCreate may have given objects their tags
    for (auto& r : refs) {
        Component* c = r.Get();
        if (c && c->created_ && !c->destroyed_ && !c->live_ && c->enabled_ && c->object_->activeInHierarchy())
            GoLive(*c);
    }
}

// live_ is set before OnEnable, so a callback that triggers another activation pass does not
// enable the component twice. The start is queued once, however often the component is switched
// off and on before it has started.
void World::GoLive(Component& c) {
    ++structureVersion_;
    c.live_ = true;
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
    c.OnEnable();
}

void World::GoDead(Component& c) {
    ++structureVersion_;
    // Cleared before the callback, so a nested deactivation finds the component already dead and
    // does not call OnDisable again.
    c.live_ = false;
    c.OnDisable();
}

void World::ActivationChanged(SceneObject& o) {
    ++structureVersion_;
    // Nothing is lost by returning here: FinishCreation looks at the final active state when the
    // outermost builder is done.
    if (building_ > 0) return;
    // Collect the subtree first: callbacks may change the hierarchy.
    std::vector<Ref<SceneObject>> subtree;
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        subtree.emplace_back(s);
        // Children are pushed in reverse so that the stack pops them in sibling order, parents
        // first.
        for (auto it = s->transform_.children().rbegin(); it != s->transform_.children().rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    // First pass: OnCreate for newly active objects; OnDisable for those going dark.
    for (auto& r : subtree) {
        SceneObject* s = r.Get();
        if (!s || s->destroyed_) continue;
        // Indexing with a fresh size check allows OnCreate or OnDisable to add components to this
        // object, which would invalidate iterators.
        for (std::size_t i = 0; i < s->components_.size(); ++i) {
            Component* c = s->components_[i].get();
            if (c->destroyed_) continue;
            const bool active = s->activeInHierarchy();
            if (active && !c->created_) {
                c->created_ = true;
                ++creating_;
                c->OnCreate();
                --creating_;
                ++structureVersion_;
            }
            if (c->live_ && !(active && c->enabled_)) {
                GoDead(*c);
            }
            // Routines stop only when the object itself is inactive; a component that is merely
            // disabled on an active object keeps its routines running. The state is read again
            // because the callbacks above may have changed it.
            if (!s->activeInHierarchy()) StopAllRoutines(*c);
        }
    }
    // Second pass: OnEnable.
    for (auto& r : subtree) {
        SceneObject* s = r.Get();
        if (!s || s->destroyed_) continue;
        for (std::size_t i = 0; i < s->components_.size(); ++i) {
            Component* c = s->components_[i].get();
            if (!c->destroyed_ && c->created_ && !c->live_ && c->enabled_ && s->activeInHierarchy())
                GoLive(*c);
        }
    }
}

void World::Destroy(SceneObject* object, float delaySeconds) {
    if (!object || object->destroyed_) return;
    object->destroyPending_ = true;
    // Only queued here: ProcessDestroys acts at the end of a frame once the due time is reached,
    // so a delay of 0 still lets the current frame finish. Negative delays count as 0, and the
    // delay runs on scaled game time.
    destroys_.push_back({Ref<SceneObject>(object), {}, time_ + std::max(0.0f, delaySeconds)});
}

void World::Destroy(Component* component, float delaySeconds) {
    if (!component || component->destroyed_) return;
    destroys_.push_back({{}, Ref<Component>(component), time_ + std::max(0.0f, delaySeconds)});
}

// Works in passes over the whole subtree: disable, then destroy callbacks, then notices to the
// systems, then freeing. Objects therefore stay in memory and linked until the last callback has
// run, and an OnDestroy can still reach its relatives.
void World::DestroyNow(SceneObject& root) {
    if (root.destroyed_) return;
    ++structureVersion_;
    // The whole subtree, parents before children.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        if (s->destroyed_) continue;
        // Marking the whole subtree before any callback makes a nested DestroyNow on one of its
        // members return at once instead of freeing it under these loops.
        s->destroyed_ = true;
        order.push_back(s);
        for (auto it = s->transform_.children().rbegin(); it != s->transform_.children().rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    for (SceneObject* s : order) {
        for (std::size_t i = 0; i < s->components_.size(); ++i) {
            Component* c = s->components_[i].get();
            if (c->destroyed_) continue;
            if (c->live_) GoDead(*c);
        }
    }
    for (SceneObject* s : order) {
        for (std::size_t i = 0; i < s->components_.size(); ++i) {
            Component* c = s->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->created_) c->OnDestroy();
            c->CancelTimers(nullptr);
            StopAllRoutines(*c);
        }
    }
    for (std::size_t i = 0; i < systemOrder_.size(); ++i)
        for (SceneObject* s : order) systemOrder_[i]->OnObjectDestroyed(*s);
    // Unlink and free, children first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* s = *it;
        for (auto& c : s->components_) ReleaseSlot(*c);
        if (s->transform_.parent_)
            s->transform_.parent_->DetachChild(&s->transform_);
        else
            RemoveRoot(*s);
        s->transform_.parent_ = nullptr;
        s->transform_.children_.clear();
        const std::size_t slot = s->slot_;
        std::unique_ptr<SceneObject> dying = std::move(objects_[slot]);
        // The last object fills the gap, so removal needs no shifting. With five objects, freeing
        // slot 1 moves the object from slot 4 into it and updates its slot_; the order of objects_
        // is therefore not the creation order.
        if (slot + 1 != objects_.size()) {
            objects_[slot] = std::move(objects_.back());
            objects_[slot]->slot_ = slot;
        }
        objects_.pop_back();
        dying.reset();
    }
}

// Same callback order as DestroyNow, for a single component. The final erase deletes the
// component, so the reference passed in is dangling when this returns.
void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    ++structureVersion_;
    if (c.live_) GoDead(c);
    c.destroyed_ = true;
    if (c.created_) c.OnDestroy();
    c.CancelTimers(nullptr);
    StopAllRoutines(c);
    ReleaseSlot(c);
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::ProcessDestroys() {
    // Callbacks may queue further destroys; those already due are handled in the next round, in
    // the same frame. After 16 rounds the rest waits for the next call, so a chain that keeps
    // feeding itself cannot hang the frame.
    for (int guard = 0; guard < 16 && !destroys_.empty(); ++guard) {
        std::vector<PendingDestroy> due;
        auto keep = destroys_.begin();
        for (auto it = destroys_.begin(); it != destroys_.end(); ++it) {
            if (it->due <= time_ + kTimeEpsilon)
                due.push_back(std::move(*it));
            else
                *keep++ = std::move(*it);
        }
        destroys_.erase(keep, destroys_.end());
        if (due.empty()) break;
        // Due entries were moved to their own list because the callbacks can append to destroys_,
        // which could reallocate it during this loop.
        for (auto& d : due) {
            if (SceneObject* o = d.object.Get())
                DestroyNow(*o);
            else if (Component* c = d.component.Get())
                DestroyComponentNow(*c);
        }
    }
}

std::size_t World::componentCount() const {
    return components_.size() - removedComponents_;
}

// Empties the slot instead of erasing it, because updaters_ and the slot_ of other components hold
// indices into the array. The two queues are nulled as well, since the component is about to be
// freed and their readers skip null.
void World::ReleaseSlot(Component& c) {
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
        components_[c.slot_] = nullptr;
        ++removedComponents_;
    }
    std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
    std::replace(pendingCreation_.begin(), pendingCreation_.end(), &c, static_cast<Component*>(nullptr));
}

// Just sets a flag: RunUpdates drops the slot from updaters_ the next time it reaches it. The flag
// sits beside the slot and moves with it when the array is closed up.
void World::SkipUpdates(Component& c) {
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) skipsUpdates_[c.slot_] = 1;
}

void World::CompactComponents() {
    // Closing up moves every component's slot: it waits until a quarter of the slots are empty, so that
    // a frame in which a few objects go does not touch all the others.
    if (removedComponents_ == 0 || removedComponents_ * 4 < components_.size()) return;
    std::size_t kept = 0;
    updaters_.clear();
    // Tells a RunUpdates that is still on the stack that the list it was walking has been
    // replaced.
    ++updatersRebuilt_;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!components_[i]) continue;
        // kept is at most i, so copying forwards in place overwrites only slots that were already
        // read, and the components keep their relative order.
        components_[kept] = components_[i];
        skipsUpdates_[kept] = skipsUpdates_[i];
        components_[kept]->slot_ = kept;
        if (!skipsUpdates_[kept]) updaters_.push_back(kept);
        ++kept;
    }
    components_.resize(kept);
    skipsUpdates_.resize(kept);
    removedComponents_ = 0;
}

// ---------------------------------------------------------------- lookups

void World::VisitHierarchy(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const {
    std::vector<SceneObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        if (s->destroyed_) continue;
        if (!includeInactive && !s->activeInHierarchy()) continue;
        if (!visit(*s)) return;
        const auto& ch = s->transform_.children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    auto hit = std::find_if(tagHits_.begin(), tagHits_.end(), [&](const TagHit& h) { return h.tag == tag; });
    // A remembered hit counts only while structureVersion_ is unchanged, and the object's tag is
    // compared again because it is a plain field that can be reassigned. While an OnCreate is
    // running the cache is bypassed, since tags may be changing before the version is raised.
    if (hit != tagHits_.end() && hit->version == structureVersion_ && creating_ == 0)
        if (SceneObject* o = hit->object.Get(); o && o->tag == tag) return o;
    SceneObject* found = nullptr;
    VisitHierarchy(false, [&](SceneObject& o) {
        if (o.tag == tag) found = &o;
        return found == nullptr;
    });
    // A miss is not remembered, so looking for an absent tag walks the hierarchy each time.
    if (!found || creating_ > 0) return found;
    if (hit == tagHits_.end()) hit = tagHits_.insert(tagHits_.end(), TagHit{std::string(tag), {}, 0});
    hit->object = found;
    hit->version = structureVersion_;
    return found;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    VisitHierarchy(false, [&](SceneObject& o) {
        if (o.tag == tag) out.push_back(&o);
        return true;
    });
    return out;
}

SceneObject* World::Find(std::string_view nameOrPath) const {
    // Without a slash the first active object of that name at any depth wins. With one, the first
    // part must name a root: "Player/Arm/Hand" looks for a root "Player" and then asks it for
    // "Arm/Hand". Roots sharing a name are tried in turn until one has the rest of the path.
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        SceneObject* found = nullptr;
        VisitHierarchy(false, [&](SceneObject& o) {
            if (o.name == nameOrPath) found = &o;
            return found == nullptr;
        });
        return found;
    }
    const std::string_view head = nameOrPath.substr(0, slash);
    for (SceneObject* r : roots_) {
        if (r->destroyed_ || !r->activeInHierarchy() || r->name != head) continue;
        if (SceneObject* s = r->FindChild(nameOrPath.substr(slash + 1)); s && s->activeInHierarchy())
            return s;
    }
    return nullptr;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(SceneInfo scene) {
    // Names are the key: registering a name again replaces the earlier entry in its place.
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const SceneInfo& s) { return s.name == scene.name; });
    if (it != scenes_.end())
        *it = std::move(scene);
    else
        scenes_.push_back(std::move(scene));
}

void World::LoadScene(std::string_view name) {
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.name == name; });
    if (it == scenes_.end()) {
        Log::Error("LoadScene: no scene named \"{}\" is registered", name);
        return;
    }
    // Only the request is stored; Step loads the scene at the end of the frame, so the caller's
    // objects survive until then. A later valid request in the same frame replaces this one, while
    // an unknown name leaves it standing.
    pendingScene_ = std::string(name);
}

void World::LoadScene(int buildIndex) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const SceneInfo& s) { return s.buildIndex == buildIndex; });
    if (it == scenes_.end()) {
        Log::Error("LoadScene: no scene with build index {} is registered", buildIndex);
        return;
    }
    pendingScene_ = it->name;
}

int World::activeSceneIndex() const {
    for (const auto& s : scenes_)
        if (s.name == activeScene_) return s.buildIndex;
    return -1;
}

void World::LoadSceneNow(std::string_view name) {
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.name == name; });
    if (it == scenes_.end()) {
        Log::Error("LoadScene: no scene named \"{}\" is registered", name);
        return;
    }
    // Unlike LoadScene, this switches at once, so objects of the old scene are gone when it
    // returns, possibly the caller's own.
    const SceneInfo scene = *it;  // the builder may register scenes
    DoLoadScene(scene);
}

// Destroys the roots not marked as kept, builds the new scene, then runs its creation callbacks.
// Refs are needed because an OnDestroy may take other doomed roots with it. Only the root's kept_
// matters; children share its fate.
void World::DoLoadScene(const SceneInfo& scene) {
    std::vector<Ref<SceneObject>> doomed;
    for (SceneObject* r : roots_)
        if (!r->kept_) doomed.emplace_back(r);
    clearingScene_ = true;
    for (auto& d : doomed)
        if (SceneObject* o = d.Get()) DestroyNow(*o);
    clearingScene_ = false;
    // Pending destroys of the old scene's objects are moot; kept objects' delayed destroys stay.
    destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(),
                                   [](const PendingDestroy& p) { return !p.object && !p.component; }),
                    destroys_.end());
    CompactComponents();
    // Set before the build, so the builder and the creation callbacks already see the new scene as
    // active.
    activeScene_ = scene.name;
    ++building_;
    if (scene.build) scene.build(*this);
    --building_;
    if (building_ == 0) FinishCreation(0);
}

bool World::goingWithScene(SceneObject& o) const {
    if (tearingDown_) return true;
    return clearingScene_ && !o.transform().root()->gameObject().keptAcrossScenes();
}

// ---------------------------------------------------------------- timers

void World::AddTimer(std::shared_ptr<Timer> t) {
    t->seq = ++timerSeq_;
    timers_.push_back(std::move(t));
    std::push_heap(timers_.begin(), timers_.end(), TimerLater);
}

void World::RunTimers() {
    inTimerPhase_ = true;
    // Timers added from here on have a higher seq and do not fire in this pass. A repeating timer
    // is put back with a new seq too, so it fires at most once per pass, even if several periods
    // have gone by.
    const std::uint64_t phaseSeq = timerSeq_;
    std::size_t cancelled = 0;
    while (!timers_.empty()) {
        // A copy of the shared pointer keeps the timer and its function alive through the call,
        // even if the callback cancels it or destroys its owner.
        const std::shared_ptr<Timer> top = timers_.front();
        if (top->cancelled) {
            std::pop_heap(timers_.begin(), timers_.end(), TimerLater);
            timers_.pop_back();
            continue;
        }
        if (top->due > time_ + kTimeEpsilon || top->seq > phaseSeq) break;
        std::pop_heap(timers_.begin(), timers_.end(), TimerLater);
        timers_.pop_back();
        Component* owner = top->owner;
        if (top->period < 0) {
            // A negative period marks a one-shot timer. It leaves its owner's list before the
            // callback runs, because the owner may no longer exist afterwards.
            auto& mine = owner->timers_;
            mine.erase(std::remove(mine.begin(), mine.end(), top), mine.end());
        } else {
            // A period of 0 means every frame: due again as soon as game time moves on.
            top->due = top->period > 0 ? top->due + top->period : time_ + 1e-9;
            AddTimer(top);
        }
        top->fn();
    }
    // Drop cancelled timers left deep in the heap when they pile up.
    for (const auto& t : timers_) cancelled += t->cancelled ? 1 : 0;
    // Both conditions must hold, so a full sweep pays for itself: 65 cancelled out of 120 triggers
    // it, 65 out of 200 does not. Erasing breaks the heap order, hence the rebuild.
    if (cancelled > 64 && cancelled * 2 > timers_.size()) {
        timers_.erase(
            std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->cancelled; }),
            timers_.end());
        std::make_heap(timers_.begin(), timers_.end(), TimerLater);
    }
    inTimerPhase_ = false;
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid() || owner.destroyed_) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = nextTaskId_++;
    task->owner = &owner;
    task->ownerAlive = owner.AliveFlag();
    Routine::Handle h = routine.Release();
    h.promise().task = task.get();
    task->root = h;
    task->leaf = h;
    // The task sits behind a unique_ptr, so this pointer stays good when the routine starts others
    // and tasks_ reallocates.
    RoutineTask* raw = task.get();
    tasks_.push_back(std::move(task));
    const RoutineHandle handle{raw->id};
    ResumeTask(*raw);
    return raw->done || raw->stopped ? RoutineHandle{} : handle;
}

void World::ResumeTask(RoutineTask& t) {
    if (t.done || t.stopped) return;
    // The shared flag is tested first because owner may already have been freed, and reading
    // owner->destroyed_ would then be invalid.
    if (!*t.ownerAlive || t.owner->destroyed_) {
        t.stopped = true;
    } else {
        t.wait = RoutineWait::None;
        // While this is set, the stop functions only mark the task, as destroying a coroutine from
        // inside itself is not allowed. The check below then frees the frame once control is back
        // here.
        t.running = true;
        t.leaf.resume();
        t.running = false;
    }
    if ((t.done || t.stopped) && t.root) {
        t.root.destroy();
        t.root = {};
    }
}

void World::StopRoutine(Component& owner, RoutineHandle h) {
    for (auto& t : tasks_) {
        // The owner has to match as well as the id, so a component cannot stop another one's
        // routine through its handle.
        if (t->id != h.id || t->owner != &owner || t->done) continue;
        t->stopped = true;
        if (!t->running && t->root) {
            t->root.destroy();
            t->root = {};
        }
    }
}

void World::StopAllRoutines(Component& owner) {
    for (auto& t : tasks_) {
        if (t->owner != &owner || t->done || t->stopped) continue;
        t->stopped = true;
        if (!t->running && t->root) {
            t->root.destroy();
            t->root = {};
        }
    }
}

void World::RunRoutines(bool endOfFrame) {
    // Routines started during the pass are appended beyond n and left for a later one. Nothing is
    // erased until the loop is over, so the indices hold.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.done || t.stopped) continue;
        bool ready = false;
        switch (t.wait) {
            case RoutineWait::Seconds:
                // The frame test keeps a wait from ending in the frame in which it began, even
                // with a duration of zero.
                ready = !endOfFrame && t.waitFrame < frame_ && time_ + kTimeEpsilon >= t.resumeAt;
                break;
            case RoutineWait::RealSeconds:
                ready = !endOfFrame && t.waitFrame < frame_ && unscaledTime_ + kTimeEpsilon >= t.resumeAt;
                break;
            case RoutineWait::NextFrame:
                ready = !endOfFrame && t.waitFrame < frame_;
                break;
            case RoutineWait::EndOfFrame:
                ready = endOfFrame && t.waitFrame < frame_;
                break;
            case RoutineWait::None:
                break;
        }
        if (ready) ResumeTask(t);
    }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const auto& t) { return (t->done || t->stopped) && !t->running; }),
                 tasks_.end());
}

// ---------------------------------------------------------------- the frame

void World::RunStarts() {
    for (int guard = 0; guard < 64 && !startQueue_.empty(); ++guard) {
        std::vector<Component*> batch;
        // Components brought live by an OnStart queue up in the emptied list and start in the next
        // round of the same frame, up to 64 rounds; any left over wait for the next frame.
        batch.swap(startQueue_);
        std::vector<Ref<Component>> refs;
        for (Component* c : batch)
            if (c) refs.emplace_back(c);
        for (auto& r : refs) {
            Component* c = r.Get();
            if (!c) continue;
            // Cleared even when the component is not live and is passed over here, so that GoLive
            // can queue it again when it is next enabled.
            c->startQueued_ = false;
            if (c->destroyed_ || c->started_ || !c->live_) continue;
            c->started_ = true;
            c->OnStart();
        }
    }
}

void World::RunUpdates() {
    // Components attached by an update are appended to updaters_ and update from the next frame on.
    const std::size_t n = updaters_.size();
    const std::uint64_t rebuilt = updatersRebuilt_;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t slot = updaters_[i];
        Component* c = components_[slot];
        if (!c || skipsUpdates_[slot]) continue;  // gone, or never updates: left out from now on
        // Entries that remain are packed to the front as the loop goes. This happens before
        // OnUpdate, so the list is already consistent if the callback appends to it.
        updaters_[kept++] = slot;
        if (c->live_ && c->started_) c->OnUpdate();
        if (updatersRebuilt_ != rebuilt) return;  // a scene built at once closed the list up: it is new
    }
    // Removes only the gap left by packing. If one of five entries went, kept is 4 and index 4 is
    // erased; entries appended during the loop sit from index 5 on and slide down by one.
    updaters_.erase(updaters_.begin() + static_cast<std::ptrdiff_t>(kept),
                    updaters_.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::Step(float unscaledDt) {
    // Makes this world the current one for the free functions and GameTime during the frame, then
    // restores whichever was current before, so several worlds can be stepped in turn.
    World* saved = g_current;
    g_current = this;
    ++frame_;
    unscaledDt_ = unscaledDt;
    // Physics, animation, timers and scaled waits follow this value, so a time scale of 0 stops
    // game time while unscaledTime_ runs on.
    dt_ = unscaledDt * timeScale_;
    time_ += dt_;
    unscaledTime_ += unscaledDt;

    // 1. input
    if (inputHook) inputHook();
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnInput();
    // 2. first frames
    RunStarts();
    // 3. physics
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnPhysics(dt_);
    // 4. updates
    RunUpdates();
    // 5. timers and routines
    RunTimers();
    RunRoutines(false);
    // 6. animation
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnAnimation(dt_);
    // 7. render
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnRender();
    if (renderHook) renderHook();
    // 8. end of frame
    inEndPhase_ = true;
    RunRoutines(true);
    inEndPhase_ = false;
    ProcessDestroys();
    if (pendingScene_) {
        const std::string name = *pendingScene_;
        // Copied and cleared before loading, so that a LoadScene called by the new scene's builder
        // or callbacks is kept as a request for the next frame.
        pendingScene_.reset();
        auto it =
            std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.name == name; });
        if (it != scenes_.end()) {
            const SceneInfo scene = *it;
            DoLoadScene(scene);
        }
    }
    CompactComponents();
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnEndOfFrame();
    g_current = saved;
}

void World::SendApplicationPause(bool paused) {
    // A snapshot of Refs, because a handler may destroy components or attach new ones, which could
    // reallocate components_. Those attached meanwhile are not notified.
    std::vector<Ref<Component>> all;
    for (Component* c : components_)
        if (c) all.emplace_back(c);
    for (auto& r : all)
        if (Component* c = r.Get(); c && c->created_ && !c->destroyed_) c->OnApplicationPause(paused);
}

void World::Quit() {
    std::vector<Ref<Component>> all;
    for (Component* c : components_)
        if (c) all.emplace_back(c);
    for (auto& r : all)
        if (Component* c = r.Get(); c && c->created_ && !c->destroyed_) c->OnApplicationQuit();
    // Only raises the flag after the callbacks; the world stays intact and can still be stepped.
    quitRequested_ = true;
}

// ---------------------------------------------------------------- free functions

SceneObject* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position, const glm::quat& rotation,
                         SceneObject* parent) {
    // Like the wrappers below, this needs a current world: Current() asserts when there is none.
    return World::Current().Instantiate(tmpl, position, rotation, parent);
}
SceneObject* CreateObject(std::string name, SceneObject* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}
void Destroy(SceneObject* object, float delaySeconds) {
    World::Current().Destroy(object, delaySeconds);
}
void Destroy(Component* component, float delaySeconds) {
    World::Current().Destroy(component, delaySeconds);
}
SceneObject* FindWithTag(std::string_view tag) {
    return World::Current().FindWithTag(tag);
}
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
    return World::Current().FindObjectsWithTag(tag);
}
SceneObject* FindObject(std::string_view nameOrPath) {
    return World::Current().Find(nameOrPath);
}
void LoadScene(std::string_view name) {
    World::Current().LoadScene(name);
}
void LoadScene(int buildIndex) {
    World::Current().LoadScene(buildIndex);
}

// ---------------------------------------------------------------- GameTime

float GameTime::DeltaTime() {
    // GameTime reads whichever world is current, so inside Step it shows the clock of the world
    // being stepped.
    return World::Current().deltaTime();
}
float GameTime::UnscaledDeltaTime() {
    return World::Current().unscaledDeltaTime();
}
double GameTime::Time() {
    return World::Current().time();
}
double GameTime::UnscaledTime() {
    return World::Current().unscaledTime();
}
std::int64_t GameTime::FrameCount() {
    return World::Current().frameCount();
}
float GameTime::Scale() {
    return World::Current().timeScale();
}
void GameTime::SetScale(float scale) {
    World::Current().SetTimeScale(scale);
}

}  // namespace rl
