#pragma once
// The World runs the game: it owns the scene objects, registers and loads scenes, and steps frames.
// One World is current at a time (World::Current()); game code reaches it through the free functions
// below.
//
// One frame (Step):
//  1. input for the frame is read;
//  2. OnStart of every component that has not started yet (also those created by other OnStart calls);
//  3. physics advances by the scaled frame time in fixed 0.02 s steps, then trigger events;
//  4. OnUpdate of every enabled component of an active object, in creation order (objects created
//     during this phase get their first OnUpdate next frame);
//  5. due timers fire, in due order; routines waiting for game time or the next frame resume;
//  6. animation controllers advance;
//  7. the backend renders;
//  8. end-of-frame routines resume; destroyed objects go; a requested scene load is carried out.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace rl {

// A subsystem attached to the World (physics, animation, rendering, ...), called at its frame phases.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnInput() {}                        // step 1
    virtual void OnPhysics(float /*scaledDt*/) {}    // step 3
    virtual void OnAnimation(float /*scaledDt*/) {}  // step 6
    virtual void OnRender() {}                       // step 7
    virtual void OnEndOfFrame() {}                   // step 8, after objects were destroyed
    virtual void OnObjectDestroyed(SceneObject&) {}  // while the object is being removed
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    std::function<void(World&)> build;  // makes the scene's objects
};

struct Timer {
    Component* owner = nullptr;
    TimerKey key;
    std::function<void()> fn;
    double due = 0;
    float period = -1;  // < 0: once
    std::uint64_t seq = 0;
    bool cancelled = false;
};

struct RoutineTask {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::shared_ptr<bool> ownerAlive;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0;
    std::int64_t waitFrame = 0;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // ---- objects
    // A new active object at the origin, as the last child of `parent` (or a scene root).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position = {0, 0, 0},
                             const glm::quat& rotation = {1, 0, 0, 0}, SceneObject* parent = nullptr);
    // Removes the object (and its children) at the end of the frame in which `delaySeconds` of game time
    // have passed.
    void Destroy(SceneObject* object, float delaySeconds = 0);
    void Destroy(Component* component, float delaySeconds = 0);

    // Lookups among active objects, in hierarchy order. FindWithTag remembers what it found while no
    // object comes, goes or changes its activation (see structureVersion); a tag is meant to be given
    // when the object is made (a tag given later to another object counts once objects next come or go).
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    // By name, or by a '/'-separated path from a root ("Canvas/MainPanel").
    SceneObject* Find(std::string_view nameOrPath) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](SceneObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](SceneObject& o) {
            for (auto* c : o.GetComponents<T>()) out.push_back(c);
            return true;
        });
        return out;
    }
    // Depth first over every object (active only unless asked); the visitor returns false to stop.
    void VisitHierarchy(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }

    // ---- scenes
    void RegisterScene(SceneInfo scene);
    // Takes effect at the end of the current frame. Unknown names are logged and ignored.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    // Builds a scene at once (start-up and tests); objects not kept are destroyed first.
    void LoadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneIndex() const;
    std::optional<std::string> pendingSceneLoad() const { return pendingScene_; }

    // ---- frames
    void Step(float unscaledDt);
    float deltaTime() const { return dt_; }
    float unscaledDeltaTime() const { return unscaledDt_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    std::int64_t frameCount() const { return frame_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // Application events.
    void SendApplicationPause(bool paused);
    void Quit();  // OnApplicationQuit to every component, then quitRequested()
    bool quitRequested() const { return quitRequested_; }

    // ---- systems
    template <class T>
    T& System() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        systemOrder_.push_back(sys.get());
        systems_.emplace(std::type_index(typeid(T)), std::move(sys));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Hooks the backend sets (render, input).
    std::function<void()> renderHook;
    std::function<void()> inputHook;

    // ---- used by Component
    void AddTimer(std::shared_ptr<Timer> t);
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineHandle h);
    void StopAllRoutines(Component& owner);

    // ---- used by Component: a component without an OnUpdate of its own
    void SkipUpdates(Component& c);

    // ---- used by SceneObject
    void OnComponentAttached(SceneObject& o, Component& c);
    void ActivationChanged(SceneObject& o);
    void AddRoot(SceneObject& o);
    void RemoveRoot(SceneObject& o);
    void MoveRoot(SceneObject& o, int index);
    bool building() const { return building_ > 0; }
    bool inEndOfFramePhase() const { return inEndPhase_; }
    // True while a scene change or the world's end destroys `o` along with the rest of its scene.
    bool goingWithScene(SceneObject& o) const;

    // Raised whenever an object or component comes, goes, is activated, deactivated, enabled, disabled
    // or moved under another parent: what was gathered from the hierarchy at one value (the
    // interface's layout) may be kept while it holds.
    std::uint64_t structureVersion() const { return structureVersion_; }

    std::size_t objectCount() const { return objects_.size(); }
    std::size_t componentCount() const;
    std::size_t pendingTimerCount() const { return timers_.size(); }

private:
    bool clearingScene_ = false;  // a scene change is destroying the old scene's objects
    bool tearingDown_ = false;    // the destructor is destroying every object
    friend struct RoutineTask;
    void RunStarts();
    void RunUpdates();
    void RunTimers();
    void RunRoutines(bool endOfFrame);
    void ResumeTask(RoutineTask& t);
    void ProcessDestroys();
    void DestroyNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void FinishCreation(std::size_t firstNewComponent);
    void GoLive(Component& c);
    void GoDead(Component& c);
    void UpdateLiveness(SceneObject& o);
    void CompactComponents();
    void ReleaseSlot(Component& c);
    void DoLoadScene(const SceneInfo& scene);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;      // creation order; nullptr for removed
    std::vector<std::uint8_t> skipsUpdates_;  // per slot of components_: has no OnUpdate of its own
    // The slots that may still update, in creation order: the frame's updates walk these alone, and drop
    // the removed and those found to have no OnUpdate as they pass them.
    std::vector<std::size_t> updaters_;
    std::uint64_t updatersRebuilt_ = 0;
    std::size_t removedComponents_ = 0;  // the empty slots; the list closes up once they are a quarter
    std::vector<Component*> startQueue_;
    struct PendingDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        double due;
    };
    std::vector<PendingDestroy> destroys_;

    std::vector<std::shared_ptr<Timer>> timers_;  // min-heap on (due, seq)
    std::uint64_t timerSeq_ = 0;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::uint64_t nextTaskId_ = 1;

    std::vector<SceneInfo> scenes_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;

    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemOrder_;

    float dt_ = 0, unscaledDt_ = 0, timeScale_ = 1;
    double time_ = 0, unscaledTime_ = 0;
    std::int64_t frame_ = 0;
    int building_ = 0;
    bool inTimerPhase_ = false;
    bool inEndPhase_ = false;
    std::uint64_t timerPhaseSeq_ = 0;
    bool quitRequested_ = false;
    std::uint64_t structureVersion_ = 0;
    std::uint64_t nextCreationIndex_ = 0;
    World* previous_ = nullptr;
    std::vector<Component*> pendingCreation_;
    int creating_ = 0;  // inside OnCreate calls: tags may still be given, nothing is remembered
    struct TagHit {
        std::string tag;
        Ref<SceneObject> object;
        std::uint64_t version = 0;
    };
    mutable std::vector<TagHit> tagHits_;
};

// ---- free functions for game code (the current World)
SceneObject* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position = {0, 0, 0},
                         const glm::quat& rotation = {1, 0, 0, 0}, SceneObject* parent = nullptr);
SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
void Destroy(SceneObject* object, float delaySeconds = 0);
void Destroy(Component* component, float delaySeconds = 0);
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
SceneObject* FindObject(std::string_view nameOrPath);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}
void LoadScene(std::string_view name);
void LoadScene(int buildIndex);

}  // namespace rl
