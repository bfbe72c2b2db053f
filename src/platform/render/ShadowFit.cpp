#include "platform/render/ShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace rl {
namespace {

struct Plane {
    glm::vec3 n;  // inward
    float w;
    float Side(const glm::vec3& p) const { return glm::dot(n, p) + w; }
};

Plane Through(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& inside) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
    Plane p{n, -glm::dot(n, a)};
    if (p.Side(inside) < 0) p = {-p.n, -p.w};
    return p;
}

// The part of a..b inside every plane, added as its two ends.
void ClipToPlanes(const glm::vec3& a, const glm::vec3& b, const std::array<Plane, 6>& planes,
                  std::vector<glm::vec3>& out) {
    float t0 = 0, t1 = 1;
    for (const Plane& p : planes) {
        const float da = p.Side(a), db = p.Side(b);
        if (da < 0 && db < 0) return;
        if (da < 0) t0 = std::max(t0, da / (da - db));
        if (db < 0) t1 = std::min(t1, da / (da - db));
        if (t0 > t1) return;
    }
    out.push_back(a + (b - a) * t0);
    out.push_back(a + (b - a) * t1);
}

using Corners = std::array<glm::vec3, 8>;

// Edges of a box-like solid whose corners are numbered bit 0: x (or right), bit 1: y (or up), bit 2:
// z (or far).
constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                               {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

std::array<Plane, 6> PlanesOf(const Corners& c) {
    glm::vec3 centre(0);
    for (const glm::vec3& p : c) centre += p * 0.125f;
    return {Through(c[0], c[2], c[4], centre), Through(c[1], c[3], c[5], centre),
            Through(c[0], c[1], c[4], centre), Through(c[2], c[3], c[6], centre),
            Through(c[0], c[1], c[2], centre), Through(c[4], c[5], c[6], centre)};
}

}  // namespace

std::optional<ShadowView> FitShadowView(const ShadowViewRequest& request) {
    ShadowViewRequest r = request;
    if (r.cell > 0) {
        // From a point in the cube, the view lies within the view from `back` behind the cube's centre
        // (the same direction and field) when `back` is at least the cube's reach from its centre over
        // the narrower side's slope, plus that reach again along the view.
        const glm::vec3 centre = glm::round(r.cameraPosition / r.cell) * r.cell;
        const float reach = r.cell * 0.5f * std::sqrt(3.0f);
        const float ty0 = std::tan(glm::radians(r.fieldOfView) * 0.5f);
        const float slope = std::max(std::min(ty0, ty0 * r.aspect), 1e-3f);
        const float back = reach / slope + reach;
        r.cameraPosition = centre - r.cameraForward * back;
        r.farPlane += back + reach;
        r.distance += back + reach;
    }
    const float nearD = std::max(r.nearPlane, 0.01f);
    const float farD = std::min(r.farPlane, r.distance);
    if (farD <= nearD || r.resolution.x <= 2 || r.resolution.y <= 2) return std::nullopt;
    const glm::vec3 right = glm::normalize(glm::cross(r.cameraUp, r.cameraForward));
    const float ty = std::tan(glm::radians(r.fieldOfView) * 0.5f), tx = ty * r.aspect;
    Corners slice;
    for (int i = 0; i < 8; ++i) {
        const float d = (i & 4) ? farD : nearD;
        const float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
        slice[static_cast<std::size_t>(i)] =
            r.cameraPosition + r.cameraForward * d + right * (sx * d * tx) + r.cameraUp * (sy * d * ty);
    }

    const bool hasArea = r.area.extents.x > 0 && r.area.extents.y > 0 && r.area.extents.z > 0;
    Corners box{};
    std::vector<glm::vec3> points;
    if (!hasArea) {
        points.assign(slice.begin(), slice.end());
    } else {
        const glm::vec3 lo = r.area.min(), hi = r.area.max();
        for (int i = 0; i < 8; ++i)
            box[static_cast<std::size_t>(i)] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                                (i & 4) ? hi.z : lo.z};
        // The corners of the overlap lie on the edges of one solid inside the other.
        const std::array<Plane, 6> slicePlanes = PlanesOf(slice), boxPlanes = PlanesOf(box);
        for (const auto& e : kEdges) {
            ClipToPlanes(slice[static_cast<std::size_t>(e[0])], slice[static_cast<std::size_t>(e[1])],
                         boxPlanes, points);
            ClipToPlanes(box[static_cast<std::size_t>(e[0])], box[static_cast<std::size_t>(e[1])],
                         slicePlanes, points);
        }
        if (points.empty()) return std::nullopt;
    }

    // The light's frame: x across, y up the map (the view's direction across the ground), z along the
    // light.
    const glm::vec3 z =
        glm::length(r.sunDirection) > 0 ? glm::normalize(r.sunDirection) : glm::vec3(0, -1, 0);
    glm::vec3 up = r.cameraForward - z * glm::dot(r.cameraForward, z);
    if (glm::length(up) < 1e-3f) up = glm::vec3(0, 0, 1) - z * z.z;
    if (glm::length(up) < 1e-3f) up = glm::vec3(1, 0, 0) - z * z.x;
    up = glm::normalize(up);
    const glm::vec3 x = glm::normalize(glm::cross(up, z));
    const glm::vec3 y = glm::cross(z, x);

    constexpr float kBig = std::numeric_limits<float>::max();
    glm::vec3 lo(kBig), hi(-kBig);
    for (const glm::vec3& p : points) {
        const glm::vec3 q(glm::dot(p, x), glm::dot(p, y), glm::dot(p, z));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // Back towards the sun over the whole area: whatever stands there may cast into the view.
    if (hasArea) {
        for (const glm::vec3& c : box) lo.z = std::min(lo.z, glm::dot(c, z));
    } else {
        lo.z -= 100;
    }
    lo.z -= 1;
    hi.z += 1;
    // Whole texels, one spare at each side.
    const glm::vec2 res(r.resolution);
    const glm::vec2 texel = glm::max(glm::vec2(hi - lo) / (res - 2.0f), glm::vec2(1e-3f));
    lo.x = std::floor(lo.x / texel.x) * texel.x - texel.x;
    lo.y = std::floor(lo.y / texel.y) * texel.y - texel.y;
    hi.x = lo.x + texel.x * res.x;
    hi.y = lo.y + texel.y * res.y;

    glm::mat4 view(1);
    for (int c = 0; c < 3; ++c) {
        view[c][0] = x[c];
        view[c][1] = y[c];
        view[c][2] = z[c];
    }
    glm::mat4 proj(1);
    const glm::vec3 size = hi - lo;
    proj[0][0] = 2 / size.x;
    proj[1][1] = 2 / size.y;
    proj[2][2] = 2 / size.z;
    proj[3][0] = -(hi.x + lo.x) / size.x;
    proj[3][1] = -(hi.y + lo.y) / size.y;
    proj[3][2] = -(hi.z + lo.z) / size.z;
    return ShadowView{proj * view, texel, glm::vec2(size)};
}

}  // namespace rl
