#pragma once
// Physics queries on the current World: ray casts, segment casts and overlap spheres.
// Queries see every enabled, non-trigger collider whose object's layer is in the mask, at the place its
// transform has now (moves made since the last physics step included). Trigger colliders are never hit.
// Pointers in the results are valid for the current frame; keep Refs across frames.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Layers.h"

namespace rl {

class Collider;
class RigidBody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0};         // where the ray met the collider, world space
    glm::vec3 normal{0, 1, 0};  // unit surface normal at `point`, facing the ray's origin side
    float distance = 0;         // metres from the ray's origin to `point`
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;  // the body the collider moves with; nullptr for a static collider
    Transform* transform = nullptr;  // the body's transform if there is a body, else the collider's
};

namespace detail {
// Raised by every write of a StepSetting (in any world): a step looks at the settings of its bodies and
// joints only after one.
inline std::uint64_t g_stepSettingWrites = 0;
}  // namespace detail

// A setting of a body or joint that the physics step takes up (mass, isKinematic, breakForce...): read and
// written like the plain value.
template <class T>
class StepSetting {
public:
    StepSetting(T value = T{}) : value_(value) {}  // NOLINT: implicit on purpose, like the value
    StepSetting(const StepSetting&) = default;
    StepSetting& operator=(const StepSetting& o) { return *this = o.value_; }
    StepSetting& operator=(T value) {
        value_ = value;
        ++detail::g_stepSettingWrites;
        return *this;
    }
    operator T() const { return value_; }  // NOLINT

private:
    T value_;
};

// How a force or an explosion acts on a rigid body.
enum class ForceMode {
    Force,    // newtons, applied over the next physics step (0.02 s)
    Impulse,  // newton-seconds, applied at once at the next physics step
};

struct Physics {
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr LayerMask AllLayers = ~0u;
    // Every layer but "Ignore Raycast".
    static constexpr LayerMask DefaultRaycastLayers = ~(1u << static_cast<unsigned>(kIgnoreRaycastLayer));

    // The nearest collider along the ray within `maxDistance` metres (kInfinity: unlimited). A ray that
    // starts inside a box, sphere or capsule does not hit it. A zero or non-finite direction hits nothing.
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = kInfinity,
                                             LayerMask mask = DefaultRaycastLayers);
    // The nearest collider on the segment from `start` to `end`.
    static std::optional<RaycastHit> Linecast(const glm::vec3& start, const glm::vec3& end,
                                              LayerMask mask = DefaultRaycastLayers);
    // Every collider that touches or overlaps the sphere, in creation order of the colliders. For mesh and
    // height-field colliders only their surface counts.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                                LayerMask mask = AllLayers);
};

}  // namespace rl
