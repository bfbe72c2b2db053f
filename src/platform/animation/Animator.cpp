/*
 * Plays clips on an object and its descendants as a state machine with triggers, exit times and
 * follow-on states. AnimationSystem calls Advance on its registered animators; Advance takes a
 * trigger transition or steps the time and looks for an exit, then writes the pose if something
 * changed. WritePose binds the clip's paths to objects, evaluates the curves into one Pose per
 * object and applies them. The state is an index that counts just for the controller in owner_,
 * and Enter is where states start. Writing can run callbacks that change the animator, so the
 * write loop rechecks its lists.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGroup.h"

namespace rl {

// ---------------------------------------------------------------- controller

AnimatorController& AnimatorController::AddState(std::string name, AnimationClipPtr clip, float speed,
                                                 std::string next) {
    states.push_back({std::move(name), std::move(clip), speed, std::move(next)});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string to, std::string trigger) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.trigger = std::move(trigger);
    return AddTransition(std::move(t));
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition t) {
    transitions.push_back(std::move(t));
    return *this;
}

// The first state of that name wins. The pointer leads into the states list, so adding a state can
// invalidate it.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// ---------------------------------------------------------------- animator

const AnimatorState* Animator::State() const {
    // The index was chosen for the controller in owner_. After the controller is swapped it means
    // nothing, so there is no state until Advance or Play enters one of the new controller.
    if (!controller || controller.get() != owner_ || state_ < 0 ||
        state_ >= static_cast<int>(controller->states.size()))
        return nullptr;
    return &controller->states[static_cast<std::size_t>(state_)];
}

int Animator::FindStateIndex(std::string_view name) const {
    if (!controller) return -1;
    for (std::size_t i = 0; i < controller->states.size(); ++i)
        if (controller->states[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Enter(int index, float time) {
    // The cached exits belong to the state being left, so TakeExitTransition has to list them
    // again.
    exitsListed_ = false;
    owner_ = controller.get();
    state_ = index;
    time_ = std::max(0.0f, time);
    // Makes the next Advance show the state at its start time before any time is added or a
    // transition is taken.
    justEntered_ = true;
    poseDirty_ = true;
}

void Animator::EnterDefault() {
    if (!controller || controller->states.empty()) {
        // Remembering the owner even with no states keeps Advance from coming back here each
        // frame.
        owner_ = controller.get();
        state_ = -1;
        return;
    }
    const int i = controller->defaultState.empty() ? 0 : FindStateIndex(controller->defaultState);
    // A default name that matches no state falls back to the first state.
    Enter(i < 0 ? 0 : i, 0);
}

float Animator::LengthOf(const AnimationClip& clip) const {
    // For the bound clip the length is already known, which saves a walk over its curves on each
    // query.
    return &clip == boundClip_ ? boundLength_ : clip.Length();
}

float Animator::NormalizedTime() const {
    const AnimatorState* s = State();
    const float len = s && s->clip ? LengthOf(*s->clip) : 0;
    // Not wrapped for loops: 3 s into a 2 s clip is 1.5. Without a clip or a length the state
    // counts as finished (1), so exit times up to 1 are met at once.
    return len > 0 ? time_ / len : 1.0f;
}

Animator::StateInfo Animator::currentState() const {
    StateInfo info;
    const AnimatorState* s = State();
    if (!s) return info;
    info.name = s->name;
    info.time = time_;
    info.length = s->clip ? s->clip->Length() : 0;
    info.loop = s->clip && s->clip->loop;
    info.normalizedTime = NormalizedTime();
    return info;
}

bool Animator::IsInState(std::string_view name) const {
    const AnimatorState* s = State();
    return s && s->name == name;
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger set on an inactive object is dropped rather than kept for later; OnEnable clears
    // the list as well.
    if (!gameObject().activeInHierarchy()) return;
    // Each name is held once, so setting it twice before it is used still fires one transition. It
    // stays pending until a transition takes it or it is reset.
    if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(triggers_, [&](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

// Jumps straight to a state, past the transitions. A name that is not found leaves the current
// state playing. A call made while disabled has no lasting effect, because OnEnable enters the
// default state again.
void Animator::Play(std::string_view state, float normalizedTime) {
    const int i = FindStateIndex(state);
    if (i < 0) {
        Log::Warning("Animator on {}: no state \"{}\"", gameObject().name, state);
        return;
    }
    const AnimatorState& s = controller->states[static_cast<std::size_t>(i)];
    // Turns the fraction into seconds: 0.5 of a 2 s clip starts at 1 s. Without a clip it is 0.
    Enter(i, normalizedTime * (s.clip ? s.clip->Length() : 0));
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer > 0) Log::Warning("Animator on {}: only layer 0 exists", gameObject().name);
    Play(state, normalizedTime);
}

bool Animator::TakeTriggerTransition() {
    if (triggers_.empty()) return false;
    const AnimatorState* cur = State();
    const float n = NormalizedTime();
    // Transitions from any state (empty from) are tried before those of the current state, and
    // within each group the order of the list decides.
    for (const bool anyState : {true, false}) {
        for (const AnimatorTransition& t : controller->transitions) {
            if (t.trigger.empty() || t.from.empty() != anyState) continue;
            if (!anyState && (!cur || cur->name != t.from)) continue;
            if (!IsTriggerSet(t.trigger)) continue;
            // The trigger stays set meanwhile: with exitTime 0.75 and n at 0.5 the transition
            // waits and is tried again on later frames.
            if (t.hasExitTime && n < t.exitTime) continue;
            if (anyState && !t.canTransitionToSelf && cur && cur->name == t.to) continue;
            const int to = FindStateIndex(t.to);
            if (to < 0) continue;
            // The trigger is used up once the target is known to exist; other pending triggers
            // stay for later frames.
            ResetTrigger(t.trigger);
            Enter(to, 0);
            return true;
        }
    }
    return false;
}

bool Animator::TakeExitTransition() {
    const AnimatorState* cur = State();
    if (!cur) return false;
    const std::vector<AnimatorTransition>& all = controller->transitions;
    // The indices of this state's triggerless transitions are gathered once per entry. Transitions
    // added while the state plays are therefore not seen until a state is entered again.
    if (!exitsListed_) {
        exits_.clear();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].trigger.empty() && all[i].from == cur->name) exits_.push_back(i);
        exitsListed_ = true;
    }
    const float n = NormalizedTime();
    for (const std::size_t i : exits_) {
        const AnimatorTransition& t = all[i];
        // For a transition without a trigger exitTime counts whatever hasExitTime says; at 0 it
        // leaves on the first check.
        if (n < t.exitTime) continue;
        const int to = FindStateIndex(t.to);
        if (to < 0) continue;
        Enter(to, 0);
        return true;
    }
    const bool ends = !cur->clip || !cur->clip->loop;
    // The follow-on state comes after the explicit transitions, and a looping clip never reaches
    // it. A state without a clip has n = 1 and moves on at once.
    if (ends && !cur->next.empty() && n >= 1) {
        const int to = FindStateIndex(cur->next);
        if (to >= 0) {
            Enter(to, 0);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float dt) {
    if (!controller) return;
    if (controller.get() != owner_) EnterDefault();
    if (!State()) return;
    // A state just entered skips this whole block, so pending triggers wait one frame. A trigger
    // transition taken here also skips the step, and its new state is posed at time 0.
    if (!justEntered_ && !TakeTriggerTransition()) {
        const float step = dt * speed * State()->speed;
        if (step != 0) {
            // Playing backwards stops at 0. There is no upper limit here: WritePose wraps or
            // clamps the time, and NormalizedTime needs the full count.
            time_ = std::max(0.0f, time_ + step);
            poseDirty_ = true;
        }
        // Runs before the pose is written, so the next state shows this same frame. It starts at
        // 0: leaving a 1 s clip at 1.05 drops the extra 0.05.
        TakeExitTransition();
    }
    if (poseDirty_) WritePose();
    poseDirty_ = false;
    justEntered_ = false;
}

// Forgets the bound clip, its objects and what was written to them; the next WritePose finds
// everything anew. Needed after a clip is edited in place with the same number of bindings, which
// Bind does not notice.
void Animator::Rebind() {
    boundClip_ = nullptr;
    posesValid_ = false;
    bindingTarget_.clear();
    boundPaths_.clear();
    boundObjects_.clear();
    written_.clear();
}

namespace {

// Every wanted path below `at`, found in one walk: each gets what a search for it alone
// (Transform::Find) gives, the first child in order whose name is its head and below which the rest
// is found.
struct WantedPath {
    // The place in the found list. The view beside it points into the path strings of boundPaths_,
    // which must not change during the walk.
    std::size_t index;
    std::string_view rest;
};

void FindPaths(const Transform& at, const std::vector<WantedPath>& wanted,
               std::vector<Ref<SceneObject>>& found, std::size_t& left) {
    std::vector<WantedPath> deeper;
    for (Transform* child : at.children()) {
        const std::string& name = child->gameObject().name;
        deeper.clear();
        for (const WantedPath& w : wanted) {
            // Paths found under an earlier sibling are settled. One that failed there is still
            // open, so with two children named "Panel" the second is searched for "Panel/Icon" if
            // the first has no "Icon".
            if (found[w.index]) continue;
            const auto slash = w.rest.find('/');
            if (w.rest.substr(0, slash) != name) continue;
            if (slash == std::string_view::npos) {
                found[w.index] = &child->gameObject();
                --left;
            } else {
                deeper.push_back({w.index, w.rest.substr(slash + 1)});
            }
        }
        if (!deeper.empty()) FindPaths(*child, deeper, found, left);
        // The count is shared by the whole recursion, so the walk ends as soon as the last path is
        // found.
        if (left == 0) return;
    }
}

}  // namespace

bool Animator::BindSamePaths(const AnimationClip& clip) {
    // Another clip of the same objects, first named in the same order (the states of one character
    // mostly are): the objects found for the last clip serve, and only the bindings are matched again.
    if (boundPaths_.empty() || boundObjects_.size() != boundPaths_.size()) return false;
    std::vector<int> targets;
    targets.reserve(clip.bindings.size());
    std::size_t named = 0;  // paths met so far, in the order of first mention
    for (const AnimationBinding& b : clip.bindings) {
        int at = -1;
        if (!targets.empty() && boundPaths_[static_cast<std::size_t>(targets.back())] == b.path) {
            at = targets.back();
        } else {
            for (std::size_t i = 0; i < named; ++i)
                if (boundPaths_[i] == b.path) {
                    at = static_cast<int>(i);
                    break;
                }
            if (at < 0) {
                // A path not met before must be the next one of the old list. With old paths A, B,
                // the bindings A, A, B give targets 0, 0, 1, while B first means a full bind.
                if (named == boundPaths_.size() || boundPaths_[named] != b.path) return false;
                at = static_cast<int>(named++);
            }
        }
        targets.push_back(at);
    }
    // A clip that names fewer paths is refused too, so the objects and the poses keep matching one
    // to one.
    if (named != boundPaths_.size()) return false;
    bindingTarget_ = std::move(targets);
    boundClip_ = &clip;
    boundLength_ = clip.Length();
    // The stored poses came from the other clip. The written angles stay, since they describe the
    // same objects.
    posesValid_ = false;
    return true;
}

// Prepares the lists that Evaluate and WritePose share: one target index per binding, and one path
// and one object per distinct path. The cheapest way that fits is taken: keep, match again, or
// search the hierarchy.
void Animator::Bind(const AnimationClip& clip) {
    if (boundClip_ == &clip && bindingTarget_.size() == clip.bindings.size()) return;
    if (BindSamePaths(clip)) return;
    Rebind();
    boundClip_ = &clip;
    boundLength_ = clip.Length();
    for (const AnimationBinding& b : clip.bindings) {
        // A clip lists an object's properties one after another: look at the last path first.
        auto it = !boundPaths_.empty() && boundPaths_.back() == b.path
                      ? boundPaths_.end() - 1
                      : std::find(boundPaths_.begin(), boundPaths_.end(), b.path);
        if (it == boundPaths_.end()) {
            boundPaths_.push_back(b.path);
            it = boundPaths_.end() - 1;
        }
        bindingTarget_.push_back(static_cast<int>(it - boundPaths_.begin()));
    }
    // The objects, all in one walk down the hierarchy.
    boundObjects_.resize(boundPaths_.size());
    std::vector<WantedPath> wanted;
    for (std::size_t i = 0; i < boundPaths_.size(); ++i) {
        if (boundPaths_[i].empty())
            boundObjects_[i] = &gameObject();
        else
            wanted.push_back({i, boundPaths_[i]});
    }
    std::size_t left = wanted.size();
    // Paths that are not found leave an empty reference, and WritePose tries those again.
    if (left > 0) FindPaths(transform(), wanted, boundObjects_, left);
}

namespace {

constexpr unsigned Bit(AnimProperty p) {
    // One bit per property; the 19 values fit an unsigned of 32 bits.
    return 1u << static_cast<unsigned>(p);
}
// A run of neighbouring properties: Bits(LocalEulerX, 3) sets bits 3, 4 and 5, which is 56. This
// and Masked need the axes of one vector to stay consecutive in the enum.
constexpr unsigned Bits(AnimProperty first, int count) {
    unsigned m = 0;
    for (int i = 0; i < count; ++i) m |= 1u << (static_cast<unsigned>(first) + static_cast<unsigned>(i));
    return m;
}

// The Transform's own properties: position, angles and scale.
constexpr unsigned kPlacementBits = Bits(AnimProperty::LocalPositionX, 9);

template <class V>
V Masked(V current, const V& animated, unsigned mask, AnimProperty first) {
    // Axes without a curve keep their current value: (1, 2, 3) with just y animated to 9 becomes
    // (1, 9, 3).
    for (int i = 0; i < static_cast<int>(V::length()); ++i)
        if (mask & (1u << (static_cast<unsigned>(first) + static_cast<unsigned>(i))))
            current[i] = animated[i];
    return current;
}

template <class Pose, class Written>
void Apply(SceneObject& o, const Pose& p, Written& written) {
    Transform& t = o.transform();
    if (p.mask & Bits(AnimProperty::LocalPositionX, 3)) {
        const glm::vec3 v = Masked(t.localPosition(), p.position, p.mask, AnimProperty::LocalPositionX);
        if (v != t.localPosition()) t.SetLocalPosition(v);
    }
    if (p.mask & Bits(AnimProperty::LocalEulerX, 3)) {
        const unsigned all = Bits(AnimProperty::LocalEulerX, 3);
        // With three animated axes the transform's own angles are not needed; otherwise they fill
        // in the missing ones.
        const glm::vec3 cur = (p.mask & all) == all ? p.euler : t.localEulerAngles();
        const glm::vec3 e = Masked(cur, p.euler, p.mask, AnimProperty::LocalEulerX);
        // The same angles give the same rotation: when it is still in place, writing would change nothing.
        if (!written.valid || written.euler != e || written.rotation != t.localRotation()) {
            t.SetLocalEulerAngles(e);
            written.valid = true;
            written.euler = e;
            // Read back after the write, so the next comparison is with the rotation as the
            // transform holds it, and a rotation changed from elsewhere is noticed.
            written.rotation = t.localRotation();
        }
    }
    if (p.mask & Bits(AnimProperty::LocalScaleX, 3)) {
        const glm::vec3 v = Masked(t.localScale(), p.scale, p.mask, AnimProperty::LocalScaleX);
        if (v != t.localScale()) t.SetLocalScale(v);
    }
    if (p.mask & Bits(AnimProperty::ColorR, 4))
        if (Graphic* g = o.GetComponent<Graphic>())
            g->color = Masked(g->color, p.color, p.mask, AnimProperty::ColorR);
    if (p.mask & Bit(AnimProperty::GroupAlpha))
        if (UiGroup* g = o.GetComponent<UiGroup>()) g->alpha = p.alpha;
    if (p.mask & (Bits(AnimProperty::AnchoredPositionX, 2) | Bits(AnimProperty::SizeDeltaX, 2)))
        if (RectTransform* rt = RectTransform::Find(o)) {
            if (p.mask & Bits(AnimProperty::AnchoredPositionX, 2)) {
                const glm::vec2 v =
                    Masked(rt->anchoredPosition(), p.anchored, p.mask, AnimProperty::AnchoredPositionX);
                if (v != rt->anchoredPosition()) rt->SetAnchoredPosition(v);
            }
            if (p.mask & Bits(AnimProperty::SizeDeltaX, 2))
                rt->SetSizeDelta(Masked(rt->sizeDelta(), p.size, p.mask, AnimProperty::SizeDeltaX));
        }
    // Last: activating or deactivating runs other components' callbacks.
    if ((p.mask & Bit(AnimProperty::Active)) && o.activeSelf() != p.active) o.SetActive(p.active);
}

}  // namespace

// Brings the bound objects to the current time of the state's clip. A state without a clip writes
// nothing, so the objects stay as they were.
void Animator::WritePose() {
    const AnimatorState* s = State();
    if (!s || !s->clip) return;
    const AnimationClip& clip = *s->clip;
    Bind(clip);
    const float len = boundLength_;
    float t = time_;
    // At 2.5 s a 1 s loop reads 0.5, while a clip played once stays at its end, 1.
    if (len > 0) t = clip.loop ? std::fmod(time_, len) : std::min(time_, len);
    // A clip held at its end gives the same t while time_ runs on, so its curves are not evaluated
    // again.
    const bool fresh = !posesValid_ || t != posedAt_ || poses_.size() != boundObjects_.size();
    if (fresh) Evaluate(clip, t);
    if (written_.size() != boundObjects_.size()) written_.assign(boundObjects_.size(), {});
    // Each object is looked up again before it is written: writing one can run callbacks.
    for (std::size_t i = 0; i < boundObjects_.size() && i < poses_.size(); ++i) {
        SceneObject* o = boundObjects_[i].Get();
        if (!o && !boundPaths_[i].empty()) {
            // Gone or not there yet: look again (a child may have been added).
            o = gameObject().FindChild(boundPaths_[i]);
            if (o) boundObjects_[i] = o;
        }
        if (!o) continue;
        WrittenAngles& w = written_[i];
        // The same placement onto a transform that nothing has moved since it was written: nothing to do.
        const bool placementOnly = (poses_[i].mask & ~kPlacementBits) == 0;
        // Colour, alpha, interface sizes and the active flag do not go by the transform's stamp
        // here, so poses that hold them are written each time.
        if (!fresh && placementOnly && w.stamp == o->transform().changeStamp()) continue;
        // Copies: the callbacks a write runs may change this animator's lists.
        WrittenAngles written = w;
        const Pose p = poses_[i];
        Apply(*o, p, written);
        // Taken after the write, so that this animator's own change does not look like a foreign
        // one next time.
        written.stamp = o->transform().changeStamp();
        // The list may have shrunk during the callbacks, for instance through Rebind.
        if (i < written_.size()) written_[i] = written;
    }
}

void Animator::Evaluate(const AnimationClip& clip, float t) {
    // Starts from empty masks, so a property without a curve in this clip is left alone by Apply.
    poses_.assign(boundObjects_.size(), Pose{});
    posedAt_ = t;
    posesValid_ = true;
    for (std::size_t i = 0; i < clip.bindings.size(); ++i) {
        const AnimationBinding& b = clip.bindings[i];
        // bindingTarget_ runs parallel to the clip's bindings, and several bindings can fill one
        // pose. If two drive the same property, the later one wins.
        Pose& p = poses_[static_cast<std::size_t>(bindingTarget_[i])];
        const float v = b.curve.Evaluate(t);
        p.mask |= Bit(b.property);
        const int k = static_cast<int>(b.property);
        switch (b.property) {
            case AnimProperty::LocalPositionX:
            case AnimProperty::LocalPositionY:
            case AnimProperty::LocalPositionZ:
                // The distance from the X property is the axis: LocalPositionZ gives 2.
                p.position[k - static_cast<int>(AnimProperty::LocalPositionX)] = v;
                break;
            case AnimProperty::LocalEulerX:
            case AnimProperty::LocalEulerY:
            case AnimProperty::LocalEulerZ:
                p.euler[k - static_cast<int>(AnimProperty::LocalEulerX)] = v;
                break;
            case AnimProperty::LocalScaleX:
            case AnimProperty::LocalScaleY:
            case AnimProperty::LocalScaleZ:
                p.scale[k - static_cast<int>(AnimProperty::LocalScaleX)] = v;
                break;
            case AnimProperty::Active:
                // Exactly 0.5 counts as off.
                p.active = v > 0.5f;
                break;
            case AnimProperty::ColorR:
            case AnimProperty::ColorG:
            case AnimProperty::ColorB:
            case AnimProperty::ColorA:
                p.color[k - static_cast<int>(AnimProperty::ColorR)] = v;
                break;
            case AnimProperty::GroupAlpha:
                p.alpha = v;
                break;
            case AnimProperty::AnchoredPositionX:
            case AnimProperty::AnchoredPositionY:
                p.anchored[k - static_cast<int>(AnimProperty::AnchoredPositionX)] = v;
                break;
            case AnimProperty::SizeDeltaX:
            case AnimProperty::SizeDeltaY:
                p.size[k - static_cast<int>(AnimProperty::SizeDeltaX)] = v;
                break;
        }
    }
}

void Animator::OnEnable() {
    // Enabling starts over: old triggers are gone and the default state begins at 0, whatever
    // played before.
    triggers_.clear();
    owner_ = nullptr;
    state_ = -1;
    EnterDefault();
    gameObject().world().System<AnimationSystem>().Register(*this);
}

void Animator::OnDisable() {
    // The system may not be there, in which case there is no list to leave.
    if (auto* sys = gameObject().world().FindSystem<AnimationSystem>()) sys->Unregister(*this);
}

// ---------------------------------------------------------------- system

void AnimationSystem::Register(Animator& a) {
    // Listed twice, an animator would advance twice per frame.
    if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}

void AnimationSystem::Unregister(Animator& a) {
    auto it = std::find(animators_.begin(), animators_.end(), &a);
    if (it == animators_.end()) return;
    // Erasing during the loop would shift the later animators and make it skip one, so the slot is
    // emptied and removed afterwards.
    if (iterating_) {
        *it = nullptr;
        holes_ = true;
    } else {
        animators_.erase(it);
    }
}

// Slots emptied during a running pass are not counted.
std::size_t AnimationSystem::animatorCount() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::OnAnimation(float scaledDt) {
    iterating_ = true;
    // Going by index matters too: registering can make the list reallocate. An animator switched
    // off and on during the pass loses its slot and is added at the end, past n.
    const std::size_t n = animators_.size();  // those enabled meanwhile start next frame
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        // An earlier animator's callbacks may have emptied this slot or disabled its animator.
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->updateMode == Animator::UpdateMode::UnscaledTime ? world_.unscaledDeltaTime()
                                                                       : scaledDt);
    }
    iterating_ = false;
    // Safe to close the gaps now that no index into the list is in use.
    if (holes_) {
        std::erase(animators_, nullptr);
        holes_ = false;
    }
}

}  // namespace rl
