/*
 * Keeps each transform's position, rotation and scale relative to its parent and derives the world
 * values on demand. A setter that alters something calls Changed, which marks the whole subtree
 * dirty; the next read rebuilds the world matrix, pulling the parents' matrices up to date first.
 * World-space setters convert their input into the parent's space and store only local values.
 * Reparenting also updates the World's list of roots and the active state, since both depend on
 * the parent.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace rl {
namespace {
// Shared by all transforms and only ever counted up, so a later change has a higher stamp than any
// earlier one.
std::uint64_t g_stamp = 0;

// Brings an angle into [0, 360): -90 becomes 270 and 725 becomes 5. fmod keeps the sign of its
// input, hence the added turn.
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d = 0;  // rounding of tiny negative values
    return d;
}
}  // namespace

std::uint64_t Transform::GlobalChangeStamp() {
    return g_stamp;
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // roll first, then pitch, then yaw
}

// Undoes FromEuler by reading the angles out of the rotation matrix. The angles can differ from
// those put in while meaning the same rotation: a pitch of -10 comes back as 350.
glm::vec3 Transform::ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; R = Ry * Rx * Rz, so R(1,2) = -sin(x).
    const float r12 = m[2][1];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);  // R(0,2), R(2,2)
        z = std::atan2(m[0][1], m[1][1]);  // R(1,0), R(1,1)
    } else {
        // With pitch near 90 or -90 degrees, yaw and roll turn about the same axis and cannot be
        // told apart. Roll is set to 0 and yaw takes the whole turn.
        z = 0;
        y = std::atan2(-m[0][2], m[0][0]);  // R(2,0), R(0,0)
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// Goes through the whole subtree, because each descendant's cached world matrix contains this one.
// Every transform reached gets a stamp of its own.
void Transform::Changed() {
    dirty_ = true;
    stamp_ = ++g_stamp;
    for (Transform* c : children_) c->Changed();
}

// A setter that leaves the values as they are changes nothing: no stamp, no recomputation below.
void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    if (q == localRotation_) return;
    const glm::quat n = glm::normalize(q);
    // Compared again after normalizing, so a scaled copy of the current rotation does not count as
    // a change.
    if (n == localRotation_) return;
    localRotation_ = n;
    Changed();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    Changed();
}
glm::vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(FromEuler(degrees));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Applied to a point from right to left: scale, then rotation, then translation.
        glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        // The rotation is carried along separately, because a matrix that includes scale does not
        // give it back directly.
        worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        dirty_ = false;
        // The inverse is only marked stale here; worldToLocalMatrix computes it when somebody asks
        // for it.
        inverseDirty_ = true;
    }
    return world_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    const glm::mat4& m = localToWorldMatrix();
    if (inverseDirty_) {
        inverse_ = glm::inverse(m);
        inverseDirty_ = false;
    }
    return inverse_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}
glm::quat Transform::rotation() const {
    localToWorldMatrix();  // refreshes the cached world rotation with the matrix
    return worldRotation_;
}
glm::vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}
// The product of the scales up the tree, axis by axis and without regard to rotation: 2 under a
// parent of 3 gives 6.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    // Under an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored
    // as (2, 0, 0).
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1)) : p);
}
void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEuler(degrees));
}
// Sets both values with a single Changed, so the subtree is walked and stamped once rather than
// twice.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    glm::vec3 position = p;
    glm::quat rotation = glm::normalize(q);
    if (parent_) {
        position = glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1));
        rotation = glm::normalize(glm::inverse(parent_->rotation()) * q);
    }
    if (position == localPosition_ && rotation == localRotation_) return;
    localPosition_ = position;
    localRotation_ = rotation;
    Changed();
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 from = position();
    glm::vec3 f = target - from;
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    glm::vec3 up = worldUp;
    if (glm::dot(up, up) < 1e-12f) up = {0, 1, 0};
    glm::vec3 r = glm::cross(glm::normalize(up), f);
    if (glm::dot(r, r) < 1e-10f) {
        // Looking along the up axis: pick any perpendicular right axis.
        r = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // Both inputs are unit length and perpendicular, so u needs no normalizing. Looking along +Z
    // with +Y up gives r = +X and u = +Y, the identity rotation.
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    SetRotation(glm::quat_cast(m));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool selfSpace) {
    // Multiplied on the right, the turn is about the object's own axes; on the left, about the
    // world's.
    const glm::quat d = FromEuler(eulerDegrees);
    if (selfSpace)
        SetLocalRotation(localRotation_ * d);
    else
        SetRotation(d * rotation());
}

void Transform::Translate(const glm::vec3& delta, bool selfSpace) {
    SetPosition(position() + (selfSpace ? rotation() * delta : delta));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Several children may share a name. If the first match lacks the rest of the path, the search
// goes on with the next one, so "A/B" finds B under a second A.
Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name == head) {
            if (slash == std::string_view::npos) return c;
            if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        const auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    const auto& roots = owner_->world().roots();
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_->world().MoveRoot(*owner_, index);
        return;
    }
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal, so the highest index is the end of the shortened list: with four
    // children, 3 is last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // For a child, SetSiblingIndex clamps this oversized index to the end of the list.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::DetachChild(Transform* c) {
    children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf starts at the transform itself, so making it its own parent is refused too.
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a loop
    // The world pose has to be read before parent_ changes, as it is computed through the old
    // parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    World& world = owner_->world();
    if (parent_)
        parent_->DetachChild(this);
    else
        world.RemoveRoot(*owner_);
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        world.AddRoot(*owner_);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(wp, 1));
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            // Divides out the new parent's scale: a world scale of 6 under a parent of 3 is stored
            // as 2.
            localScale_ = ws / parent_->lossyScale();
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values stay the same, since the cached matrices were built on the
    // old parent.
    Changed();
    // The new parent may be inactive, so the flags are refreshed before the World acts on them.
    owner_->RefreshActiveInHierarchy(parent_ ? parent_->owner_->activeInHierarchy() : true);
    world.ActivationChanged(*owner_);
}

}  // namespace rl
