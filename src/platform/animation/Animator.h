#pragma once
// An animation controller: named states, each playing a clip at a speed; transitions between them on
// triggers (from one state or from any state) or when a state reaches its exit time; triggers stay
// set until a transition uses them or they are reset. The AnimationSystem advances every enabled
// Animator of an active object in step 6 by the frame time (game time; unscaled time with
// UpdateMode::UnscaledTime) times `speed`, so at game-time scale 0 (or speed 0) they stand still; a
// trigger or Play still switches the state then, and shows the new state's first frame.
//
// Each frame: the first transition whose trigger is set (any-state transitions first, then the
// current state's, in the order added) enters its state at its start; otherwise the state advances
// and, past its exit time, the first exit transition without a trigger (or the state's `next`) is
// taken. At most one transition a frame. Then the pose is written. A state entered this frame shows
// its first frame. Enabling the animator (also by activating its object) starts the default state
// afresh and clears its triggers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace rl {

struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;  // may be empty: a state that shows nothing
    float speed = 1;
    std::string next;  // taken when the clip ends (not for looped clips); "" none
};

struct AnimatorTransition {
    std::string from;  // "" any state
    std::string to;
    std::string trigger;  // "" none: an exit transition
    bool hasExitTime = false;
    float exitTime = 1;               // normalised time of the state; exit transitions always wait for it
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // "" the first state

    AnimatorController& AddState(std::string name, AnimationClipPtr clip, float speed = 1,
                                 std::string next = {});
    // On a trigger from a state ("" any state).
    AnimatorController& AddTransition(std::string from, std::string to, std::string trigger);
    AnimatorController& AddTransition(AnimatorTransition t);
    const AnimatorState* FindState(std::string_view name) const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    AnimatorControllerPtr controller;
    float speed = 1;
    UpdateMode updateMode = UpdateMode::Normal;

    // Ignored while the object is inactive. Unknown names are kept and do nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Plays a state from `normalizedTime` of its clip (0: its start), at once. Unknown states are
    // logged and ignored. Only layer 0 exists.
    void Play(std::string_view state, float normalizedTime = 0);
    void Play(std::string_view state, int layer, float normalizedTime);

    struct StateInfo {
        std::string name;          // "" before any state
        float time = 0;            // seconds into the state
        float normalizedTime = 0;  // time / clip length (> 1 past the end of a clip that holds)
        float length = 0;
        bool loop = false;
    };
    StateInfo currentState() const;
    bool IsInState(std::string_view name) const;

    // Advances by `dt` seconds (before `speed`) and writes the pose. The AnimationSystem calls it.
    void Advance(float dt);
    // Forgets the objects the clips were bound to (after the hierarchy changed).
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;

private:
    const AnimatorState* State() const;
    int FindStateIndex(std::string_view name) const;
    void Enter(int index, float time);
    void EnterDefault();
    float NormalizedTime() const;
    bool TakeTriggerTransition();
    bool TakeExitTransition();
    void Bind(const AnimationClip& clip);
    bool BindSamePaths(const AnimationClip& clip);
    float LengthOf(const AnimationClip& clip) const;
    void WritePose();
    void Evaluate(const AnimationClip& clip, float t);

    const AnimatorController* owner_ = nullptr;  // the controller that state_ belongs to
    int state_ = -1;
    float time_ = 0;
    bool justEntered_ = false;
    bool poseDirty_ = false;
    std::vector<std::string> triggers_;
    // The exit transitions from the current state (indices into the controller's, in its order), listed
    // when the state is entered: a state held for seconds looks at them every frame.
    std::vector<std::size_t> exits_;
    bool exitsListed_ = false;
    // The current clip's bindings resolved to objects.
    const AnimationClip* boundClip_ = nullptr;
    std::vector<int> bindingTarget_;  // per binding: index in boundObjects_
    std::vector<std::string> boundPaths_;
    std::vector<Ref<SceneObject>> boundObjects_;
    // Per bound object: the angles last written and the rotation they gave, so that writing the same
    // angles onto an unchanged rotation is skipped (it would store the same value), and the transform's
    // change stamp after the last write.
    struct WrittenAngles {
        bool valid = false;
        glm::vec3 euler{0};
        glm::quat rotation{1, 0, 0, 0};
        std::optional<std::uint64_t> stamp;
    };
    std::vector<WrittenAngles> written_;
    float boundLength_ = 0;  // the bound clip's length
    // The values of the bound clip at `posedAt_` seconds, per bound object (reused while the clip
    // stands still, as a state that holds its last frame does), and the objects being written.
    struct Pose {
        unsigned mask = 0;  // bit per AnimProperty
        glm::vec3 position{0}, euler{0}, scale{1};
        glm::vec4 color{1};
        float alpha = 1;
        glm::vec2 anchored{0}, size{0};
        bool active = true;
    };
    std::vector<Pose> poses_;
    bool posesValid_ = false;
    float posedAt_ = 0;
};

class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : world_(world) {}
    void OnAnimation(float scaledDt) override;
    void Register(Animator& a);
    void Unregister(Animator& a);
    std::size_t animatorCount() const;

private:
    World& world_;
    std::vector<Animator*> animators_;
    bool iterating_ = false;
    bool holes_ = false;
};

}  // namespace rl
