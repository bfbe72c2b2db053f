/*
 * Appends flat-shaded geometry to a Mesh that the caller owns. The larger shapes break down into
 * Quad and Triangle, which take a normal from the corner order and write vertices through Push,
 * then add indices counted from the vertices already present. Box, Prism and Ball don't rely on
 * their corner lists for winding: they compare each face with an outward direction and swap two
 * corners when it points inwards. Shapes can therefore be added in any order to one mesh, with
 * Done after the last.
 */
#include "content/MeshKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace rl::kit {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Adds one entry to each of the five arrays, which must stay the same length because a triangle
// index addresses them all. The bone is stored in a byte, so it is clamped first: 300 becomes 255
// and -1 becomes 0 instead of wrapping round.
void Push(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec4& color, const glm::vec2& uv,
          int bone) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.colors.push_back(color);
    m.uv.push_back(uv);
    m.boneIndices.push_back(static_cast<std::uint8_t>(std::clamp(bone, 0, 255)));
}

// The order of the cross product sets which side is the front: bl (0,0,0), tl (0,1,0), br (1,0,0)
// gives (0,0,-1). A face with almost no area gets an upward normal, because dividing by its length
// would give NaN.
glm::vec3 FaceNormal(const glm::vec3& bl, const glm::vec3& tl, const glm::vec3& br) {
    const glm::vec3 n = glm::cross(tl - bl, br - bl);
    const float len = glm::length(n);
    return len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
}

}  // namespace

glm::vec2 PlanarUv(const glm::vec3& p, const glm::vec3& n) {
    // The limit of 0.7 is a tilt of about 45 degrees: flatter faces, floors and ceilings alike,
    // are mapped from above. On steeper ones v is the world height, not the distance along the
    // slope.
    if (std::abs(n.y) > 0.7f) return {p.x, p.z};
    glm::vec3 u = glm::cross(n, glm::vec3(0, 1, 0));
    const float len = glm::length(u);
    u = len > 1e-6f ? u / len : glm::vec3(1, 0, 0);
    return {glm::dot(p, u), p.y};
}

void Quad(Mesh& m, const glm::vec3& bl, const glm::vec3& tl, const glm::vec3& tr, const glm::vec3& br,
          const glm::vec4& color, int bone, const glm::vec2* uv) {
    const glm::vec3 n = FaceNormal(bl, tl, br);
    // Taken before the corners are pushed, so the indices start at this face's own vertices: with
    // 8 already present the triangles are 8,9,10 and 8,10,11. A given `uv` must hold four entries
    // in corner order.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec3 corners[4] = {bl, tl, tr, br};
    for (int i = 0; i < 4; ++i) Push(m, corners[i], n, color, uv ? uv[i] : PlanarUv(corners[i], n), bone);
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void QuadFacing(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3& towards,
                const glm::vec4& color, int bone) {
    // Swapping b and d reverses the winding but keeps a opposite c, so the outline stays the same.
    // The corners must still go round the face, not across it.
    if (glm::dot(glm::cross(b - a, d - a), towards) < 0) std::swap(b, d);
    Quad(m, a, b, c, d, color, bone);
}

void Triangle(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color,
              int bone) {
    const glm::vec3 n = FaceNormal(a, b, c);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const glm::vec3& p : {a, b, c}) Push(m, p, n, color, PlanarUv(p, n), bone);
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
}

void TwoSidedTriangle(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                      const glm::vec4& color, int bone) {
    Triangle(m, a, b, c, color, bone);
    // The back gets its own three vertices because its normal is the opposite one.
    Triangle(m, a, c, b, color, bone);
}

void Box(Mesh& m, const glm::mat4& placement, const glm::vec4& color, unsigned faces, int bone) {
    auto at = [&](float x, float y, float z) { return glm::vec3(placement * glm::vec4(x, y, z, 1)); };
    const glm::vec3 centre = at(0, 0, 0);
    struct F {
        Face face;
        glm::vec3 c[4];
    };
    const float h = 0.5f;
    const F list[] = {
        {kTop, {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}},
        {kBottom, {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}},
        {kRight, {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}},
        {kLeft, {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}},
        {kFront, {{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}}},
        {kBack, {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}},
    };
    for (const F& f : list) {
        if (!(faces & f.face)) continue;
        glm::vec3 p[4];
        glm::vec3 mid(0);
        for (int i = 0; i < 4; ++i) {
            p[i] = at(f.c[i].x, f.c[i].y, f.c[i].z);
            mid += p[i] * 0.25f;
        }
        // The direction from the box's centre to the face's middle is outward even when
        // `placement` mirrors the box, which would reverse the listed winding.
        QuadFacing(m, p[0], p[1], p[2], p[3], mid - centre, color, bone);
    }
}

void Box(Mesh& m, const glm::vec3& center, const glm::vec3& size, const glm::vec4& color, unsigned faces,
         int bone) {
    Box(m, Place(center, size), color, faces, bone);
}

void Prism(Mesh& m, const glm::vec3& base, const glm::vec3& axis, float length, float r0, float r1, int sides,
           const glm::vec4& color, int bone, bool caps, float roll) {
    sides = std::max(sides, 3);
    const glm::vec3 a = glm::normalize(axis);
    // Any vector not parallel to the axis will do to start the ring; near the vertical, (0,1,0)
    // would give a cross product close to zero, so x is used.
    const glm::vec3 helper = std::abs(a.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, a)), y = glm::cross(a, x);
    const glm::vec3 top = base + a * length;
    std::vector<glm::vec3> ring0, ring1;
    for (int i = 0; i < sides; ++i) {
        const float t = kTwoPi * static_cast<float>(i) / static_cast<float>(sides) + roll;
        const glm::vec3 dir = x * std::cos(t) + y * std::sin(t);
        ring0.push_back(base + dir * r0);
        ring1.push_back(top + dir * r1);
    }
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        const glm::vec3 out =
            (ring0[static_cast<std::size_t>(i)] + ring0[static_cast<std::size_t>(j)]) * 0.5f - base;
        // A tip this narrow would make one half of each quad degenerate, so the side becomes a
        // single triangle and the far cap is left out below.
        if (r1 <= 1e-5f) {
            glm::vec3 p = ring0[static_cast<std::size_t>(i)], q = ring0[static_cast<std::size_t>(j)];
            if (glm::dot(glm::cross(top - p, q - p), out) < 0) std::swap(p, q);
            Triangle(m, p, top, q, color, bone);
        } else {
            QuadFacing(m, ring0[static_cast<std::size_t>(i)], ring1[static_cast<std::size_t>(i)],
                       ring1[static_cast<std::size_t>(j)], ring0[static_cast<std::size_t>(j)], out, color,
                       bone);
        }
    }
    if (!caps) return;
    // Each cap is a fan from corner 0 with sides - 2 triangles: 4 for a hexagon. The near cap
    // faces against the axis, the far one along it.
    for (int i = 1; i + 1 < sides; ++i) {
        glm::vec3 p = ring0[0], q = ring0[static_cast<std::size_t>(i)],
                  r = ring0[static_cast<std::size_t>(i + 1)];
        if (glm::dot(glm::cross(q - p, r - p), -a) < 0) std::swap(q, r);
        Triangle(m, p, q, r, color, bone);
        if (r1 > 1e-5f) {
            p = ring1[0], q = ring1[static_cast<std::size_t>(i)], r = ring1[static_cast<std::size_t>(i + 1)];
            if (glm::dot(glm::cross(q - p, r - p), a) < 0) std::swap(q, r);
            Triangle(m, p, q, r, color, bone);
        }
    }
}

void Ball(Mesh& m, const glm::vec3& center, const glm::vec3& radii, const glm::vec4& color, int bone) {
    // The octahedron's eight faces, each cut in four.
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0},
                             {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
    // Normalising pushes the edge midpoints out to the sphere before `radii` squashes it: (0.5,
    // 0.5, 0) becomes about (0.71, 0.71, 0). Without this the cuts would stay flat on the
    // octahedron.
    auto onBall = [&](const glm::vec3& d) { return center + glm::normalize(d) * radii; };
    for (const auto& f : faces) {
        const glm::vec3 a = axes[f[0]], b = axes[f[1]], c = axes[f[2]];
        const glm::vec3 ab = (a + b) * 0.5f, bc = (b + c) * 0.5f, ca = (c + a) * 0.5f;
        const std::array<std::array<glm::vec3, 3>, 4> parts = {
            {{a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}}};
        for (const auto& t : parts) {
            glm::vec3 p = onBall(t[0]), q = onBall(t[1]), r = onBall(t[2]);
            const glm::vec3 mid = (p + q + r) / 3.0f;
            if (glm::dot(glm::cross(q - p, r - p), mid - center) < 0) std::swap(q, r);
            Triangle(m, p, q, r, color, bone);
        }
    }
}

void Done(Mesh& m) {
    m.RecalculateBounds();
    m.Touch();
}

float Hash01(int key, int salt) {
    std::uint32_t h =
        static_cast<std::uint32_t>(key) * 2654435761u ^ (static_cast<std::uint32_t>(salt) * 2246822519u);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // Only the low 24 bits are used, as a float holds them exactly; the largest result is
    // 16777215/16777216, so 1 is never reached.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// The matrix applies from right to left: scale, roll, pitch, yaw, then move. With centre (0,1,0),
// size (2,2,2) and no turn, the unit box's corner (0.5,0.5,0.5) lands on (1,2,1).
glm::mat4 Place(const glm::vec3& center, const glm::vec3& size, float yawDeg, float pitchDeg, float rollDeg) {
    glm::mat4 m = glm::translate(glm::mat4(1), center);
    if (yawDeg != 0) m = glm::rotate(m, glm::radians(yawDeg), glm::vec3(0, 1, 0));
    if (pitchDeg != 0) m = glm::rotate(m, glm::radians(pitchDeg), glm::vec3(1, 0, 0));
    if (rollDeg != 0) m = glm::rotate(m, glm::radians(rollDeg), glm::vec3(0, 0, 1));
    return glm::scale(m, size);
}

}  // namespace rl::kit
