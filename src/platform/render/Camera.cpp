/*
 * Finds the enabled cameras through the World's RenderSystem and converts points between world,
 * viewport and screen space. Enabling a camera adds it to that system and disabling removes it,
 * which is what the static lookups rely on. World and screen conversions are chained through
 * viewport space, so the perspective maths stands in one pair of methods and the rect offset in
 * another.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"

namespace rl {

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    RenderSystem* rs = w ? w->FindSystem<RenderSystem>() : nullptr;
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    World* w = World::CurrentOrNull();
    RenderSystem* rs = w ? w->FindSystem<RenderSystem>() : nullptr;
    if (!rs) return {};
    // Sorting works on this local list; the stable sort leaves cameras of equal depth in their
    // listed order.
    std::vector<Camera*> out = rs->cameras();
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::pixelWidth() const {
    // At least one pixel, so that aspect() and ScreenToViewportPoint never divide by zero, even
    // for an empty rect.
    return std::max(1, static_cast<int>(std::lround(rect.z * static_cast<float>(Display::width()))));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(rect.w * static_cast<float>(Display::height()))));
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse of the object's placement without its scale: move the camera to the origin
    // first, then undo its rotation. The conjugate is the inverse only for a unit quaternion.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1), -t.position());
}

glm::mat4 Camera::projectionMatrix() const {
    // The clamps keep near above 0, far beyond near and the angle below 180 degrees, as the
    // perspective division needs.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n * 1.001f);
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect(), n, f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1);
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float z = view.z;
    // A point in the camera's own plane has no projection, so it gets the centre of the view with
    // depth 0.
    if (std::abs(z) < 1e-12f) return {0.5f, 0.5f, 0};
    // Perspective divide by the depth in front of the camera (a point behind comes out mirrored, z < 0).
    const float x = view.x / (z * t * aspect());
    // With a 90 degree view t is 1, so a point 2 m up at depth 4 gives y = 0.5 and viewport height
    // 0.75.
    const float y = view.y / (z * t);
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float z = vp.z;
    // Undoes WorldToViewportPoint: height 0.75 at depth 4 with t = 1 gives back 2 m up. Depth 0
    // gives the camera's position whatever x and y are.
    const glm::vec3 view((vp.x * 2 - 1) * t * aspect() * z, (vp.y * 2 - 1) * t * z, z);
    const Transform& tr = transform();
    return tr.position() + tr.rotation() * view;
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& vp) const {
    const float sw = static_cast<float>(Display::width()), sh = static_cast<float>(Display::height());
    return {rect.x * sw + vp.x * static_cast<float>(pixelWidth()),
            rect.y * sh + vp.y * static_cast<float>(pixelHeight()), vp.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    const float sw = static_cast<float>(Display::width()), sh = static_cast<float>(Display::height());
    return {(s.x - rect.x * sw) / static_cast<float>(pixelWidth()),
            (s.y - rect.y * sh) / static_cast<float>(pixelHeight()), s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& vp) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    // The direction comes from the offset between camera and near point, so nearClipPlane must be
    // above 0 for it to exist and point forward.
    const glm::vec3 dir = glm::normalize(nearPoint - transform().position());
    return {nearPoint, dir};
}
Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 vp = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({vp.x, vp.y});
}

void Camera::OnEnable() {
    gameObject().world().System<RenderSystem>().Add(*this);
}
void Camera::OnDisable() {
    gameObject().world().System<RenderSystem>().Remove(*this);
}

}  // namespace rl
