#pragma once
// Base of every component of which one instance serves the whole game, reached as T::Instance().
// T is the deriving class itself: class AudioMaster : public SingletonComponent<AudioMaster>.
//
// Registration, kept per T (shared by every object of T):
//   Unregistered  no instance, searchable                 program start
//   Registered    instance set                             creation step of the first object of T, or
//                                                          Instance() finding one
//   Closed        no instance, no search                   destruction of any object of T
//   Quitting      instance unchanged, no search            application quit
// From Closed only the creation step of a new object of T registers again; Instance() alone gives
// nullptr. A second object of T stays alive and unregistered; its destruction still closes the
// registration.
//
// Deriving classes that override OnCreate, OnDestroy or OnApplicationQuit call the base's first.
// Main thread only.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace rl {

template <class T>
class SingletonComponent : public Component {
public:
    // The registered instance. When none is registered and the registration is not closed, first
    // registers the first active object with a T in the loaded scenes. Never creates one; nullptr when
    // nothing is found (and the next call searches again).
    static T* Instance() {
        if (!_instance && !_isQuit) {
            if (World* world = World::CurrentOrNull()) _instance = world->template FindObjectOfType<T>();
        }
        return _instance.Get();
    }

    // Whether an instance is registered. Does not search.
    static bool IsCreated() { return static_cast<bool>(_instance); }

    // Marks this object (a root) to survive scene changes.
    void DontDestroyOnLoad() { gameObject().KeepAcrossScenes(); }

    // Back to Unregistered, as at program start (tests that run several Worlds in one process).
    static void ResetRegistrationForTests() {
        _instance.Reset();
        _isQuit = false;
    }

protected:
    // Creation step: registers unless an instance is registered already.
    void OnCreate() override {
        if (IsCreated()) return;
        _isQuit = false;
        _instance = Instance();
    }
    // Destruction step, for every object of T, registered or not: closes the registration.
    void OnDestroy() override {
        _isQuit = true;
        _instance.Reset();
    }
    void OnApplicationQuit() override { _isQuit = true; }

private:
    static inline Ref<T> _instance;
    static inline bool _isQuit = false;
};

}  // namespace rl
