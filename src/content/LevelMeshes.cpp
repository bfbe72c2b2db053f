#include "content/LevelMeshes.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

namespace rl {
namespace {

using L = LevelLayout;

const Mesh& UnitBox() {
    static const MeshPtr box = Mesh::Box(glm::vec3(1));
    return *box;
}

glm::mat4 Place(glm::vec3 center, glm::vec3 size, float yawDeg = 0, float pitchDeg = 0, float rollDeg = 0) {
    glm::mat4 m = glm::translate(glm::mat4(1), center);
    if (yawDeg != 0) m = glm::rotate(m, glm::radians(yawDeg), glm::vec3(0, 1, 0));
    if (pitchDeg != 0) m = glm::rotate(m, glm::radians(pitchDeg), glm::vec3(1, 0, 0));
    if (rollDeg != 0) m = glm::rotate(m, glm::radians(rollDeg), glm::vec3(0, 0, 1));
    return glm::scale(m, size);
}

void AddBox(Mesh& m, glm::vec3 center, glm::vec3 size, glm::vec4 color, float yawDeg = 0, float pitchDeg = 0,
            float rollDeg = 0) {
    m.Append(UnitBox(), Place(center, size, yawDeg, pitchDeg, rollDeg), 0, color);
}

// A triangle seen from both sides.
void AddTriangle(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    for (int side = 0; side < 2; ++side) {
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        const glm::vec3 normal = side == 0 ? n : -n;
        for (const glm::vec3& v : {a, b, c}) {
            m.vertices.push_back(v);
            m.normals.push_back(normal);
            m.colors.push_back(color);
            m.uv.emplace_back(0);
            m.boneIndices.push_back(0);
        }
        if (side == 0)
            m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
        else
            m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1});
    }
}

// A box lying along one wall: `along` metres along the wall's right axis from `a0` to `a1`, from y0 to
// y1, its outer face on the wall's face.
void AddWallPiece(Mesh& m, const LevelBuilding& b, int wall, float a0, float a1, float y0, float y1,
                  glm::vec4 color) {
    if (a1 - a0 < 0.01f || y1 - y0 < 0.01f) return;
    const glm::vec3 n = L::WallNormal(wall);
    const glm::vec3 r = L::WallRight(wall);
    const glm::vec3 center = n * (L::WallOffset(b, wall) - L::kWall * 0.5f) + r * ((a0 + a1) * 0.5f) +
                             glm::vec3(0, (y0 + y1) * 0.5f, 0);
    const glm::vec3 size =
        (wall & 1) ? glm::vec3(L::kWall, y1 - y0, a1 - a0) : glm::vec3(a1 - a0, y1 - y0, L::kWall);
    AddBox(m, center, size, color);
}

glm::vec4 Shade(glm::vec4 c, float f) {
    return {c.x * f, c.y * f, c.z * f, c.w};
}

}  // namespace

std::vector<MeshPtr> TerrainMeshes(const LevelLayout& layout) {
    const float size = layout.level().terrain.size;
    const float base = layout.level().terrain.baseHeight;
    auto patches = Mesh::TerrainPatches(layout.heights(), layout.samples(), layout.samples(), glm::vec2(size),
                                        kTerrainPatchCells, [base](float h, const glm::vec3& normal) {
                                            const float slope = 1 - std::clamp(normal.y, 0.0f, 1.0f);
                                            const float high = std::clamp((h - base) / 30.0f, 0.0f, 1.0f);
                                            const glm::vec3 grass(0.36f, 0.47f, 0.22f);
                                            const glm::vec3 dry(0.55f, 0.52f, 0.33f);
                                            const glm::vec3 rock(0.47f, 0.43f, 0.38f);
                                            glm::vec3 c = grass + (dry - grass) * (0.25f + 0.5f * high);
                                            c = c + (rock - c) * std::clamp(slope * 3.0f, 0.0f, 1.0f);
                                            return glm::vec4(c, 1);
                                        });
    for (const MeshPtr& patch : patches) patch->name = "Teren";
    return patches;
}

MeshPtr BackdropMesh(const LevelBackdrop& backdrop) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "KonecLevelu";
    std::mt19937 rng(backdrop.seed);
    std::uniform_real_distribution<float> height(backdrop.minHeight, backdrop.maxHeight);
    std::uniform_real_distribution<float> jitter(0, 20);
    const int n = std::max(8, backdrop.segments);
    std::vector<float> peaks(static_cast<std::size_t>(n)), radii(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        peaks[static_cast<std::size_t>(i)] = height(rng);
        radii[static_cast<std::size_t>(i)] = backdrop.radius + jitter(rng);
    }
    // Smooth the peaks a little so that the skyline reads as ranges, not teeth.
    std::vector<float> smooth(peaks);
    for (int i = 0; i < n; ++i)
        smooth[static_cast<std::size_t>(i)] = 0.25f * peaks[static_cast<std::size_t>((i + n - 1) % n)] +
                                              0.5f * peaks[static_cast<std::size_t>(i)] +
                                              0.25f * peaks[static_cast<std::size_t>((i + 1) % n)];
    const glm::vec4 low(0.34f, 0.38f, 0.36f, 1), high(0.58f, 0.62f, 0.66f, 1);
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const float r = radii[static_cast<std::size_t>(i)];
        const glm::vec3 dir(std::cos(a), 0, std::sin(a));
        mesh->vertices.push_back(dir * r + glm::vec3(0, -40, 0));
        mesh->vertices.push_back(dir * (r + 30) + glm::vec3(0, smooth[static_cast<std::size_t>(i)], 0));
        mesh->colors.push_back(low);
        mesh->colors.push_back(high);
        mesh->normals.push_back(-dir);
        mesh->normals.push_back(-dir);
        mesh->uv.emplace_back(0);
        mesh->uv.emplace_back(0);
    }
    for (int i = 0; i < n; ++i) {
        const auto a = static_cast<std::uint32_t>(2 * i), b = static_cast<std::uint32_t>(2 * ((i + 1) % n));
        // Seen from inside; the material draws both sides.
        mesh->triangles.insert(mesh->triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    mesh->RecalculateBounds();
    return mesh;
}

MeshPtr BuildingMesh(const LevelBuilding& b) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = b.name;
    const glm::vec4 wallColor = b.color;
    const glm::vec4 slabColor = Shade(b.color, 0.78f);
    const glm::vec4 trimColor = Shade(b.color, 0.62f);
    const float wallTop = L::RoofTop(b) + (b.flatRoof ? L::kParapet : 0.0f);

    for (int wall = 0; wall < 4; ++wall) {
        const float len = L::WallLength(b, wall);
        const int windows = L::WindowCount(len);
        float from = -len * 0.5f;
        for (int i = 0; i < windows; ++i) {
            const float c = L::WindowAlong(len, i);
            const float w0 = c - L::kWindowWidth * 0.5f, w1 = c + L::kWindowWidth * 0.5f;
            AddWallPiece(*mesh, b, wall, from, w0, -L::kFoundation, wallTop, wallColor);
            // The column of the window: solid between the openings of the floors.
            float y = -L::kFoundation;
            for (int f = 0; f < b.floors; ++f) {
                const float sill = L::FloorLevel(f) + L::kSill, top = L::FloorLevel(f) + L::kWindowTop;
                AddWallPiece(*mesh, b, wall, w0, w1, y, sill, wallColor);
                // A darker sill ledge and lintel, so that the openings read as windows.
                const glm::vec3 n = L::WallNormal(wall), r = L::WallRight(wall);
                const glm::vec3 ledgeSize = (wall & 1) ? glm::vec3(0.12f, 0.08f, L::kWindowWidth + 0.2f)
                                                       : glm::vec3(L::kWindowWidth + 0.2f, 0.08f, 0.12f);
                AddBox(*mesh, n * (L::WallOffset(b, wall) + 0.04f) + r * c + glm::vec3(0, sill - 0.04f, 0),
                       ledgeSize, trimColor);
                AddBox(*mesh, n * (L::WallOffset(b, wall) + 0.04f) + r * c + glm::vec3(0, top + 0.04f, 0),
                       ledgeSize, trimColor);
                y = top;
            }
            AddWallPiece(*mesh, b, wall, w0, w1, y, wallTop, wallColor);
            from = w1;
        }
        AddWallPiece(*mesh, b, wall, from, len * 0.5f, -L::kFoundation, wallTop, wallColor);
    }
    // Ground floor, upper floors and the roof slab.
    for (int f = 0; f <= b.floors; ++f) {
        const float y = static_cast<float>(f) * L::kFloorHeight;
        AddBox(*mesh, {0, y + L::kSlab * 0.5f, 0}, {b.width - 0.02f, L::kSlab, b.depth - 0.02f}, slabColor);
    }
    // A trim band between the floors outside.
    for (int f = 1; f <= b.floors; ++f) {
        const float y = static_cast<float>(f) * L::kFloorHeight;
        AddBox(*mesh, {0, y + 0.1f, 0}, {b.width + 0.16f, 0.2f, b.depth + 0.16f}, trimColor);
    }
    if (b.flatRoof) {
        AddBox(*mesh, {0, wallTop + 0.05f, 0}, {b.width + 0.1f, 0.1f, b.depth + 0.1f}, trimColor);
        // The inner face of the parapet is the walls' own inner face; cap it.
    } else {
        const glm::vec4 tiles(0.55f, 0.26f, 0.18f, 1);
        const float angle = 30;
        const float y0 = L::RoofTop(b);
        const float half = b.depth * 0.5f + 0.4f;
        const float rise = half * std::tan(glm::radians(angle));
        const float slope = half / std::cos(glm::radians(angle));
        for (const float side : {1.0f, -1.0f})
            AddBox(*mesh, {0, y0 + rise * 0.5f, side * half * 0.5f}, {b.width + 0.6f, 0.15f, slope}, tiles, 0,
                   side * angle);
        const float riseD = b.depth * 0.5f * std::tan(glm::radians(angle));
        for (const float x : {b.width * 0.5f, -b.width * 0.5f})
            AddTriangle(*mesh, {x, y0, -b.depth * 0.5f}, {x, y0, b.depth * 0.5f}, {x, y0 + riseD, 0},
                        wallColor);
    }
    mesh->RecalculateBounds();
    return mesh;
}

MeshPtr TowerMesh(const LevelTower& t) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = t.name;
    const glm::vec4 wood(0.45f, 0.34f, 0.22f, 1), dark(0.32f, 0.24f, 0.16f, 1);
    const float h = t.height, s = 1.8f;
    for (const float x : {-s, s})
        for (const float z : {-s, s}) AddBox(*mesh, {x, (h - 1) * 0.5f, z}, {0.3f, h + 1, 0.3f}, dark);
    // Cross braces on each side, at two heights.
    for (int side = 0; side < 4; ++side) {
        const float yaw = static_cast<float>(side) * 90;
        const glm::vec3 out = glm::vec3(std::sin(glm::radians(yaw)), 0, std::cos(glm::radians(yaw))) * s;
        for (const float y : {h * 0.3f, h * 0.7f}) {
            const float len = std::sqrt(4 * s * s + (h * 0.4f) * (h * 0.4f));
            const float roll = glm::degrees(std::atan2(h * 0.4f, 2 * s));
            AddBox(*mesh, out + glm::vec3(0, y, 0), {len, 0.15f, 0.15f}, wood, yaw + 90, 0, roll);
        }
    }
    AddBox(*mesh, {0, h + L::kSlab * 0.5f, 0}, {2 * s + 0.9f, L::kSlab, 2 * s + 0.9f}, wood);
    const float top = h + L::kSlab, edge = s + 0.4f;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float sign = (side % 2) ? -1.0f : 1.0f;
        const glm::vec3 c =
            alongX ? glm::vec3(0, top + 0.4f, sign * edge) : glm::vec3(sign * edge, top + 0.4f, 0);
        AddBox(*mesh, c, alongX ? glm::vec3(2 * edge, 0.8f, 0.1f) : glm::vec3(0.1f, 0.8f, 2 * edge), wood);
    }
    for (const float x : {-edge, edge})
        for (const float z : {-edge, edge}) AddBox(*mesh, {x, top + 1.2f, z}, {0.15f, 2.4f, 0.15f}, dark);
    AddBox(*mesh, {0, top + 2.45f, 0}, {2 * edge + 1.0f, 0.15f, 2 * edge + 1.0f}, dark);
    mesh->RecalculateBounds();
    return mesh;
}

MeshPtr PropMesh(const LevelProp& p) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = p.name;
    switch (p.kind) {
        case PropKind::Wall:
            AddBox(*mesh, {0, 0.75f, 0}, {p.length, 2.5f, 0.4f}, {0.62f, 0.60f, 0.56f, 1});
            AddBox(*mesh, {0, 2.05f, 0}, {p.length + 0.1f, 0.1f, 0.5f}, {0.5f, 0.48f, 0.45f, 1});
            break;
        case PropKind::Sandbags: {
            const glm::vec4 bag(0.62f, 0.56f, 0.40f, 1);
            const int per = std::max(1, static_cast<int>(p.length / 0.62f));
            for (int layer = 0; layer < 3; ++layer) {
                const float shift = (layer % 2) ? 0.31f : 0.0f;
                const int count = per - (layer % 2);
                for (int i = 0; i < count; ++i) {
                    const float x = -p.length * 0.5f + 0.31f + shift + static_cast<float>(i) * 0.62f;
                    AddBox(*mesh, {x, 0.14f + static_cast<float>(layer) * 0.27f, 0}, {0.58f, 0.26f, 0.42f},
                           Shade(bag, 0.9f + 0.1f * static_cast<float>((i + layer) % 2)));
                }
            }
            break;
        }
        case PropKind::Crates: {
            const glm::vec4 wood(0.58f, 0.44f, 0.26f, 1);
            const int n = std::max(1, static_cast<int>(p.length));
            for (int i = 0; i < n; ++i)
                AddBox(*mesh, {-static_cast<float>(n - 1) * 0.6f + static_cast<float>(i) * 1.2f, 0.6f, 0},
                       glm::vec3(1.15f), Shade(wood, 0.9f + 0.1f * static_cast<float>(i % 2)));
            if (n > 1) AddBox(*mesh, {0, 1.75f, 0}, glm::vec3(1.15f), Shade(wood, 0.85f), 15);
            break;
        }
        case PropKind::Truck: {
            const glm::vec4 olive(0.30f, 0.34f, 0.22f, 1), canvas(0.40f, 0.42f, 0.30f, 1),
                tyre(0.1f, 0.1f, 0.1f, 1);
            AddBox(*mesh, {0, 0.95f, 0}, {7.0f, 0.4f, 2.3f}, olive);
            AddBox(*mesh, {2.6f, 1.9f, 0}, {1.8f, 1.8f, 2.3f}, olive);
            AddBox(*mesh, {3.15f, 2.3f, 0}, {0.7f, 0.8f, 2.1f}, {0.15f, 0.2f, 0.25f, 1});
            AddBox(*mesh, {-1.0f, 1.6f, 0}, {4.8f, 0.9f, 2.4f}, olive);
            AddBox(*mesh, {-1.0f, 2.6f, 0}, {4.8f, 1.2f, 2.4f}, canvas);
            auto wheel = Mesh::Cylinder(0.5f, 0.4f, 14);
            for (const float x : {2.6f, -0.4f, -2.4f})
                for (const float z : {1.1f, -1.1f})
                    mesh->Append(*wheel, Place({x, 0.5f, z}, glm::vec3(1), 0, 90), 0, tyre);
            break;
        }
        case PropKind::Jeep: {
            const glm::vec4 body(0.36f, 0.38f, 0.26f, 1), tyre(0.1f, 0.1f, 0.1f, 1);
            AddBox(*mesh, {0, 0.85f, 0}, {4.0f, 0.7f, 1.8f}, body);
            AddBox(*mesh, {-0.3f, 1.45f, 0}, {1.8f, 0.5f, 1.7f}, Shade(body, 0.9f));
            AddBox(*mesh, {0.7f, 1.55f, 0}, {0.08f, 0.6f, 1.6f}, {0.2f, 0.25f, 0.3f, 1});
            auto wheel = Mesh::Cylinder(0.42f, 0.3f, 14);
            for (const float x : {1.3f, -1.3f})
                for (const float z : {0.9f, -0.9f})
                    mesh->Append(*wheel, Place({x, 0.42f, z}, glm::vec3(1), 0, 90), 0, tyre);
            break;
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

PropBox PropCollider(const LevelProp& p) {
    switch (p.kind) {
        case PropKind::Wall:
            return {{0, 1.05f, 0}, {p.length, 2.1f, 0.4f}};
        case PropKind::Sandbags:
            return {{0, 0.42f, 0}, {p.length, 0.84f, 0.44f}};
        case PropKind::Crates: {
            const float n = std::max(1.0f, std::floor(p.length));
            return {{0, n > 1 ? 1.15f : 0.6f, 0}, {n * 1.2f, n > 1 ? 2.3f : 1.15f, 1.2f}};
        }
        case PropKind::Truck:
            return {{0, 1.6f, 0}, {7.0f, 3.2f, 2.4f}};
        case PropKind::Jeep:
            return {{0, 0.9f, 0}, {4.0f, 1.8f, 1.8f}};
    }
    return {};
}

MeshPtr TreeMesh(int variant) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Strom" + std::to_string(variant);
    const glm::vec4 bark(0.36f, 0.27f, 0.18f, 1);
    mesh->Append(*Mesh::Cylinder(0.25f, 4.5f, 8), Place({0, 2.0f, 0}, glm::vec3(1)), 0, bark);
    auto ball = Mesh::Sphere(1.0f, 10, 8);
    switch (variant % 3) {
        case 0:
            mesh->Append(*ball, Place({0, 5.2f, 0}, glm::vec3(2.4f, 2.0f, 2.4f)), 0,
                         {0.24f, 0.38f, 0.16f, 1});
            mesh->Append(*ball, Place({0.8f, 6.3f, 0.3f}, glm::vec3(1.4f)), 0, {0.28f, 0.42f, 0.18f, 1});
            break;
        case 1:
            mesh->Append(*ball, Place({0, 5.8f, 0}, glm::vec3(1.5f, 3.6f, 1.5f)), 0,
                         {0.16f, 0.30f, 0.16f, 1});
            break;
        default:
            mesh->Append(*ball, Place({0, 4.6f, 0}, glm::vec3(2.8f, 1.6f, 2.6f)), 0,
                         {0.34f, 0.42f, 0.18f, 1});
            break;
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace rl
