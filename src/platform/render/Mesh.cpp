/*
 * Builds triangle geometry on the CPU, from boxes and round solids to height fields, and joins
 * meshes into one. The flat builders write their winding directly, while the round ones go through
 * AddOutward, which chooses it from a point inside the solid. Both keep one rule: for a triangle
 * a, b, c, cross(b - a, c - a) points out of its front. Builders finish by computing the bounds,
 * which Append later extends instead of measuring the whole mesh again.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Adds one triangle of a convex solid, wound so that its front faces away from `centre`.
void AddOutward(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& centre) {
    const glm::vec3& pa = m.vertices[a];
    const glm::vec3 n = glm::cross(m.vertices[b] - pa, m.vertices[c] - pa);
    const glm::vec3 mid = (pa + m.vertices[b] + m.vertices[c]) / 3.0f;
    // A negative dot means the front looks towards the centre, and swapping two corners turns it
    // round. A zero-area triangle gives 0 and is added in the order it came.
    if (glm::dot(n, mid - centre) < 0) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

// A flat rectangle: centre, half axes `u` (right seen from the front) and `v` (up); faces cross(v, u).
void AddFace(Mesh& m, const glm::vec3& c, const glm::vec3& u, const glm::vec3& v, const glm::vec4& colour) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec3 n = glm::normalize(glm::cross(v, u));
    // The corners run bottom left, top left, top right, bottom right as seen from the front. Both
    // triangles below follow that order, so their fronts agree with n. Every face has its own four
    // vertices, which keeps edges between faces sharp.
    m.vertices.insert(m.vertices.end(), {c - u - v, c - u + v, c + u + v, c + u - v});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uv.insert(m.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.colors.insert(m.colors.end(), {colour, colour, colour, colour});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

void Mesh::Prepare() {
    if (!make) return;
    // The function is taken out before it runs, so a Prepare call from inside it returns at once,
    // and it stays alive in the local even if it assigns to the mesh's members. A moved-from
    // std::function has an unspecified value, hence the explicit nullptr.
    const auto fill = std::move(make);
    make = nullptr;
    fill(*this);
    Touch();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // large triangles weigh more in the average. Only triangles that share a vertex index are
        // averaged; vertices that merely share a position keep separate normals.
        const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices used by no triangle, or only by zero-area ones, have no direction to normalise
        // and get straight up instead of a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
}

void Mesh::RecalculateBounds() {
    // An empty mesh has no first vertex to start from, so it gets default bounds.
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    glm::vec3 lo = vertices[0], hi = vertices[0];
    for (const glm::vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

// Copies the vertices that `other` holds now, so a mesh still waiting on its `make` must be
// prepared first. The bone indices and bind poses of `other` are not carried over: everything
// appended follows the one `bone`.
void Mesh::Append(const Mesh& other, const glm::mat4& placement, int bone, const glm::vec4& color) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const std::size_t n = other.vertices.size();
    // Keep the optional streams the same length as the vertices.
    auto fill = [&](auto& stream, const auto& value) {
        // Without this padding, a mesh of 8 vertices and no colours would give the first appended
        // colour to vertex 0 instead of vertex 8.
        if (stream.size() < base) stream.resize(base, value);
    };
    fill(normals, glm::vec3(0, 1, 0));
    fill(colors, glm::vec4(1));
    fill(uv, glm::vec2(0));
    fill(boneIndices, std::uint8_t{0});
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale. With
    // scale (2, 1, 1) the normal's x is halved, not doubled, before it is normalised. The
    // placement must therefore be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    // Working on a copy lets missing normals be computed without changing `other`, and lets a mesh
    // be appended to itself while its own arrays grow.
    Mesh src = other;
    if (src.normals.size() != n) src.RecalculateNormals();
    for (std::size_t i = 0; i < n; ++i) {
        vertices.push_back(glm::vec3(placement * glm::vec4(src.vertices[i], 1)));
        normals.push_back(glm::normalize(normalMatrix * src.normals[i]));
        colors.push_back((i < src.colors.size() ? src.colors[i] : glm::vec4(1)) * color);
        uv.push_back(i < src.uv.size() ? src.uv[i] : glm::vec2(0));
        boneIndices.push_back(static_cast<std::uint8_t>(std::clamp(bone, 0, 255)));
    }
    // A mirroring placement turns the winding over; keep front faces in front.
    const bool mirrored = glm::determinant(glm::mat3(placement)) < 0;
    for (std::size_t i = 0; i + 2 < src.triangles.size(); i += 3) {
        const std::uint32_t a = src.triangles[i] + base, b = src.triangles[i + 1] + base,
                            c = src.triangles[i + 2] + base;
        if (mirrored)
            triangles.insert(triangles.end(), {a, c, b});
        else
            triangles.insert(triangles.end(), {a, b, c});
    }
    // The bounds grow to hold the new vertices; the ones before are inside them already, so a mesh built
    // from many appended parts costs time in proportion to its size.
    if (base == 0) {
        // With no earlier vertices the old bounds mean nothing; growing them could wrongly keep
        // the origin inside.
        RecalculateBounds();
    } else {
        glm::vec3 lo = bounds.min(), hi = bounds.max();
        for (std::size_t i = base; i < vertices.size(); ++i) {
            lo = glm::min(lo, vertices[i]);
            hi = glm::max(hi, vertices[i]);
        }
        bounds = Bounds::FromMinMax(lo, hi);
    }
    Touch();
}

MeshPtr Mesh::Box(const glm::vec3& size, const glm::vec4& color) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    // Each call passes the centre, right and up of a face. For the top, right is +X and up is +Z,
    // and cross(z, x) gives +Y.
    AddFace(*m, y, x, z, color);    // top (+Y)
    AddFace(*m, -y, x, -z, color);  // bottom
    AddFace(*m, x, z, y, color);    // right (+X)
    AddFace(*m, -x, -z, y, color);  // left
    AddFace(*m, z, -x, y, color);   // front (+Z)
    AddFace(*m, -z, x, y, color);   // back
    m->RecalculateBounds();
    return m;
}

MeshPtr Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
        // The last column repeats the first one's positions with u = 1 instead of 0, so the
        // texture does not run backwards across the final segment. The default 16 segments and 12
        // rings make 17 x 13 = 221 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            m->vertices.push_back(n * radius);
            m->normals.push_back(n);
            m->uv.emplace_back(static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            // In the top row a and b meet at the pole, and in the bottom row c and d do. The
            // triangle that would collapse there is left out, so a pole row has one triangle per
            // segment instead of two.
            if (r != 0) AddOutward(*m, a, b, c, glm::vec3(0));
            if (r != rings - 1) AddOutward(*m, b, d, c, glm::vec3(0));
        }
    m->RecalculateBounds();
    return m;
}

namespace {
// A solid of revolution about Y from a profile of (radius, height, normal-in-profile) points.
MeshPtr Revolve(const char* name, const std::vector<glm::vec3>& profile, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    segments = std::max(segments, 3);
    // The profile runs from bottom to top and needs at least two points, since v divides by the
    // count less one. Each point becomes a ring of segments + 1 vertices, with the seam column
    // doubled for the texture.
    for (std::size_t p = 0; p < profile.size(); ++p) {
        const float r = profile[p].x, y = profile[p].y;
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(theta), sn = std::sin(theta);
            m->vertices.emplace_back(r * c, y, r * sn);
            m->uv.emplace_back(static_cast<float>(s) / segments,
                               static_cast<float>(p) / (profile.size() - 1));
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    // The solid is convex: every face looks away from its middle.
    const glm::vec3 centre(0, (profile.front().y + profile.back().y) * 0.5f, 0);
    for (std::uint32_t p = 0; p + 1 < profile.size(); ++p)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = p * row + s, b = a + 1, c = a + row, d = c + 1;
            const bool bottomPole = profile[p].x <= 1e-6f, topPole = profile[p + 1].x <= 1e-6f;
            if (!bottomPole) AddOutward(*m, a, b, c, centre);
            if (!topPole) AddOutward(*m, b, d, c, centre);
        }
    // Rings with equal profile points stay separate here, because normals are shared by index and
    // the zero-area band between such rings adds nothing to them.
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}
}  // namespace

MeshPtr Mesh::Capsule(float radius, float height, int segments) {
    // This is half the length of the straight part. Radius 0.5 and height 2 give 0.5, so the poles
    // lie at -1 and 1. A height below twice the radius gives 0, and the shape becomes a sphere of
    // that radius.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<glm::vec3> profile;
    const int capSteps = 4;
    for (int i = 0; i <= capSteps; ++i) {  // bottom cap, pole first
        const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / capSteps;
        profile.emplace_back(radius * std::cos(a), -half + radius * std::sin(a), 0);
    }
    for (int i = 0; i <= capSteps; ++i) {  // top cap, ending at the pole
        const float a = (kPi / 2) * static_cast<float>(i) / capSteps;
        profile.emplace_back(radius * std::cos(a), half + radius * std::sin(a), 0);
    }
    // The cosine of a quarter turn in float is not exactly 0, so the radius is set by hand to
    // bring every vertex of a pole ring onto the axis.
    profile.front().x = 0;
    profile.back().x = 0;
    return Revolve("Capsule", profile, segments);
}

MeshPtr Mesh::Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    // Both rims appear twice, so each disc and the wall have their own vertices there. The discs
    // then get flat normals and the wall gets level ones, instead of a blend of the two.
    auto m = Revolve(
        "Cylinder", {{0, -h, 0}, {radius, -h, 0}, {radius, -h, 0}, {radius, h, 0}, {radius, h, 0}, {0, h, 0}},
        segments);
    return m;
}

MeshPtr Mesh::Plane(const glm::vec2& size, int cells) {
    cells = std::max(cells, 1);
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
            m->vertices.emplace_back((u - 0.5f) * size.x, 0, (v - 0.5f) * size.y);
            m->normals.emplace_back(0, 1, 0);
            m->uv.emplace_back(u, v);
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const std::uint32_t bl = j * row + i, br = bl + 1, tl = bl + row, tr = tl + 1;
            // Going from bottom left to top left to top right makes the cross product point to +Y,
            // the same way as the stored normals.
            m->triangles.insert(m->triangles.end(), {bl, tl, tr, bl, tr, br});
        }
    m->RecalculateBounds();
    return m;
}

MeshPtr Mesh::Quad(const glm::vec2& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    AddFace(*m, glm::vec3(0), glm::vec3(size.x * 0.5f, 0, 0), glm::vec3(0, size.y * 0.5f, 0), glm::vec4(1));
    m->RecalculateBounds();
    return m;
}

namespace {
bool IsHeightField(const std::vector<float>& heights, int columns, int rows) {
    // Two samples per side are the least that make a cell, and they keep the spacing below from
    // dividing by zero. Samples beyond columns x rows are ignored.
    return columns >= 2 && rows >= 2 && heights.size() >= static_cast<std::size_t>(columns) * rows;
}

// The samples [i0, i1] x [j0, j1] of a height field, placed in the whole field's frame; normals from
// the whole field, so that neighbouring patches meet without a seam in the shading.
MeshPtr TerrainRegion(const std::vector<float>& heights, int columns, int rows, const glm::vec2& size, int i0,
                      int j0, int i1, int j1,
                      const std::function<glm::vec4(float, const glm::vec3&)>& colorOfHeight) {
    auto m = std::make_shared<Mesh>();
    m->name = "Terrain";
    // Samples sit on cell corners, so 5 columns over 8 metres lie 2 metres apart.
    const float dx = size.x / static_cast<float>(columns - 1), dz = size.y / static_cast<float>(rows - 1);
    auto h = [&](int i, int j) {
        // Neighbours outside the field are replaced by the nearest edge sample, so slopes can be
        // taken at the border without reading past the array.
        i = std::clamp(i, 0, columns - 1);
        j = std::clamp(j, 0, rows - 1);
        return heights[static_cast<std::size_t>(j) * columns + i];
    };
    const int width = i1 - i0 + 1, height = j1 - j0 + 1;
    m->vertices.reserve(static_cast<std::size_t>(width) * height);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const float y = h(i, j);
            m->vertices.emplace_back(static_cast<float>(i) * dx, y, static_cast<float>(j) * dz);
            // The normal leans away from the rising side. With dx = 1, a left neighbour at 0 and a
            // right one at 2, x is (0 - 2) / 2 = -1, giving (-1, 1, 0) before normalising if z is
            // level.
            const glm::vec3 n = glm::normalize(glm::vec3((h(i - 1, j) - h(i + 1, j)) / (2 * dx), 1.0f,
                                                         (h(i, j - 1) - h(i, j + 1)) / (2 * dz)));
            m->normals.push_back(n);
            m->uv.emplace_back(static_cast<float>(i) / (columns - 1), static_cast<float>(j) / (rows - 1));
            if (colorOfHeight) m->colors.push_back(colorOfHeight(y, n));
        }
    const auto row = static_cast<std::uint32_t>(width);
    m->triangles.reserve(static_cast<std::size_t>(width - 1) * (height - 1) * 6);
    for (int j = 0; j + 1 < height; ++j)
        for (int i = 0; i + 1 < width; ++i) {
            // Indices count from the patch's own first vertex, whereas i and j above count over
            // the whole field.
            const std::uint32_t bl = j * row + i, br = bl + 1, tl = bl + row, tr = tl + 1;
            m->triangles.insert(m->triangles.end(), {bl, tl, tr, bl, tr, br});
        }
    m->RecalculateBounds();
    return m;
}
}  // namespace

MeshPtr Mesh::Terrain(const std::vector<float>& heights, int columns, int rows, const glm::vec2& size,
                      const std::function<glm::vec4(float, const glm::vec3&)>& colorOfHeight) {
    // Bad dimensions or too few heights give an empty mesh, not a null pointer.
    if (!IsHeightField(heights, columns, rows)) {
        auto m = std::make_shared<Mesh>();
        m->name = "Terrain";
        return m;
    }
    return TerrainRegion(heights, columns, rows, size, 0, 0, columns - 1, rows - 1, colorOfHeight);
}

std::vector<MeshPtr> Mesh::TerrainPatches(
    const std::vector<float>& heights, int columns, int rows, const glm::vec2& size, int cellsPerPatch,
    const std::function<glm::vec4(float, const glm::vec3&)>& colorOfHeight) {
    std::vector<MeshPtr> patches;
    if (!IsHeightField(heights, columns, rows)) return patches;
    const int step = std::max(cellsPerPatch, 1);
    // Neighbouring patches both hold the samples on their common border, so no gap opens between
    // them. With 6 columns and a step of 2, the patches span samples 0 to 2, 2 to 4 and 4 to 5.
    for (int j0 = 0; j0 < rows - 1; j0 += step)
        for (int i0 = 0; i0 < columns - 1; i0 += step)
            patches.push_back(TerrainRegion(heights, columns, rows, size, i0, j0,
                                            std::min(i0 + step, columns - 1), std::min(j0 + step, rows - 1),
                                            colorOfHeight));
    return patches;
}

}  // namespace rl
