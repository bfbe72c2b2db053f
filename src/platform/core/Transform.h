#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// Left-handed: +X right, +Y up, +Z forward; metres. Euler angles in degrees, applied roll (z), then
// pitch (x), then yaw (y); positive x pitches the forward axis down, positive y yaws it right. Euler
// angles are reported each in [0, 360).
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rl {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return *owner_; }

    // Local (relative to the parent).
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Turns the forward axis at a world point, keeping the up axis as near `worldUp` as it can.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    // Rotates by Euler degrees, about the local axes (selfSpace) or the world axes.
    void Rotate(const glm::vec3& eulerDegrees, bool selfSpace = true);
    void Translate(const glm::vec3& delta, bool selfSpace = false);

    const glm::mat4& localToWorldMatrix() const;
    const glm::mat4& worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    // Hierarchy. SetParent keeps the world placement unless `worldPositionStays` is false.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by a path of names joined with '/' ("Arm/Hand"); nullptr when none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;

    // Raised (from a global counter) whenever this transform or an ancestor changes; physics and
    // renderers compare it to what they last saw.
    std::uint64_t changeStamp() const { return stamp_; }
    static std::uint64_t GlobalChangeStamp();

    // Euler helpers (degrees, roll-pitch-yaw convention above).
    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);  // each in [0, 360)

private:
    friend class SceneObject;
    friend class World;
    void Changed();
    void DetachChild(Transform* c);

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable glm::mat4 world_{1};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    mutable glm::mat4 inverse_{1};  // of world_, made when asked for
    mutable bool inverseDirty_ = true;
    std::uint64_t stamp_ = 0;
};

}  // namespace rl
