#pragma once
// Base of every component. Override what you need; the World calls, in this order of life:
// OnCreate (once, when first active, before any first frame), OnEnable (each time it goes live),
// OnStart (its first frame), OnUpdate (every frame), OnDisable, OnDestroy.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace rl {

class SceneObject;
class Transform;
class World;
class Collider;
struct Timer;

// Identifies a timer by the member function it calls.
struct TimerKey {
    const std::type_info* type = nullptr;
    std::array<unsigned char, 16> bytes{};
    bool operator==(const TimerKey& o) const {
        return (type == o.type || *type == *o.type) && bytes == o.bytes;
    }
    template <class T>
    static TimerKey Of(void (T::*fn)()) {
        static_assert(sizeof(fn) <= 16, "member function pointer larger than expected");
        TimerKey k;
        k.type = &typeid(T);
        std::memcpy(k.bytes.data(), &fn, sizeof(fn));
        return k;
    }
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const;

    // A disabled component gets no OnUpdate; its timers still run.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, created, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // Every frame. A component that does not override it is left out of the frame's updates.
    virtual void OnUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Timers by method, on game time; they die with the component.
    template <class T>
    void Invoke(void (T::*fn)(), float delaySeconds) {
        AddTimer(
            TimerKey::Of(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, delaySeconds, -1);
    }
    // First call after `firstDelay`, then every `period` (a period <= 0 means every frame).
    template <class T>
    void InvokeRepeating(void (T::*fn)(), float firstDelay, float period) {
        AddTimer(
            TimerKey::Of(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, firstDelay,
            period > 0 ? period : 0);
    }
    template <class T>
    void CancelInvoke(void (T::*fn)()) {
        const TimerKey k = TimerKey::Of(fn);
        CancelTimers(&k);
    }
    void CancelInvoke() { CancelTimers(nullptr); }
    template <class T>
    bool IsInvoking(void (T::*fn)()) const {
        const TimerKey k = TimerKey::Of(fn);
        return HasTimer(&k);
    }
    bool IsInvoking() const { return HasTimer(nullptr); }

    // Routines: the first step runs at once.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Shortcuts on the own object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    bool created() const { return created_; }
    bool started() const { return started_; }

private:
    friend class SceneObject;
    friend class World;
    void AddTimer(const TimerKey& key, std::function<void()> fn, float delay, float period);
    void CancelTimers(const TimerKey* key);
    bool HasTimer(const TimerKey* key) const;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // OnEnable has run without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    std::size_t slot_ = 0;  // index in the World's update list
    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace rl

// Component's template members are defined at the end of SceneObject.h.
#include "platform/core/SceneObject.h"
