#include "content/LevelLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace rl {
namespace {

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

glm::vec2 XZ(glm::vec3 v) {
    return {v.x, v.z};
}

// Yaw in degrees that turns the forward axis (+Z) from `from` towards `to`.
float YawTowards(glm::vec3 from, glm::vec3 to) {
    const glm::vec2 d = XZ(to) - XZ(from);
    if (glm::dot(d, d) < 1e-8f) return 0;
    return glm::degrees(std::atan2(d.x, d.y));
}

// The analytic height: gentle undulation and hills, then the flattened areas.
float AnalyticHeight(const LevelTerrain& t, glm::vec2 p) {
    float h = t.baseHeight + t.roughness * (std::sin(p.x / 37.0f) * std::cos(p.y / 41.0f) +
                                            0.5f * std::sin((p.x + p.y) / 23.0f) +
                                            0.3f * std::cos(p.x / 13.0f - p.y / 17.0f));
    for (const LevelHill& hill : t.hills) {
        const float d = glm::length(p - hill.center) / hill.radius;
        if (d < 1) {
            const float c = std::cos(d * 3.14159265f * 0.5f);
            h += hill.height * c * c;
        }
    }
    for (const LevelFlat& f : t.flats) {
        const float d = glm::length(p - f.center);
        const float w = 1 - Smooth((d - f.radius) / std::max(f.blend, 0.001f));
        h = h + (f.height - h) * w;
    }
    return h;
}

// The corners of a rectangle on the ground: `halfAlong` along its turned +X, `halfAcross` along +Z.
std::array<glm::vec2, 4> Footprint(glm::vec2 centre, float yawDeg, float halfAlong, float halfAcross) {
    const float yaw = glm::radians(yawDeg);
    const glm::vec2 along(std::cos(yaw), -std::sin(yaw)), across(std::sin(yaw), std::cos(yaw));
    return {
        centre + along * halfAlong + across * halfAcross, centre + along * halfAlong - across * halfAcross,
        centre - along * halfAlong - across * halfAcross, centre - along * halfAlong + across * halfAcross};
}

// How far a point lies outside a convex footprint (negative inside).
float OutsideBy(const std::array<glm::vec2, 4>& f, glm::vec2 p) {
    glm::vec2 centre(0);
    for (const glm::vec2& c : f) centre += c * 0.25f;
    float out = -1e9f;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec2 a = f[i], b = f[(i + 1) % 4];
        glm::vec2 n(b.y - a.y, a.x - b.x);
        n = glm::normalize(n);
        if (glm::dot(n, centre - a) > 0) n = -n;
        out = std::max(out, glm::dot(p - a, n));
    }
    return out;
}

// A soldier behind a corner of a building or a big prop, as the viewer sees it: just inside the
// shadow of its outline on one side (the viewer's left when he leans out to his right, Prava), so that
// he is hidden while he waits and leaning out half a metre shows him.
glm::vec2 BehindCorner(glm::vec2 viewer, const std::array<glm::vec2, 4>& footprint, Enemy::Strana strana) {
    glm::vec2 centre(0);
    for (const glm::vec2& c : footprint) centre += c * 0.25f;
    const glm::vec2 u = glm::normalize(centre - viewer);
    const glm::vec2 viewRight(u.y, -u.x);
    const float side = strana == Enemy::Strana::Prava ? -1.0f : 1.0f;
    // The corner at the outline's edge on that side: the one seen furthest to that side.
    glm::vec2 corner = footprint[0];
    float best = -1e9f;
    for (const glm::vec2& c : footprint) {
        const glm::vec2 d = c - viewer;
        const float angle = side * std::atan2(glm::dot(d, viewRight), glm::dot(d, u));
        if (angle > best) {
            best = angle;
            corner = c;
        }
    }
    const glm::vec2 uc = glm::normalize(corner - viewer);
    const glm::vec2 out = glm::vec2(uc.y, -uc.x) * side;  // away from the outline
    constexpr float kHidden = 0.3f, kBody = 0.4f;
    glm::vec2 p = corner + uc * 0.8f - out * kHidden;
    for (int i = 0; i < 40 && OutsideBy(footprint, p) < kBody; ++i) p += uc * 0.25f;
    return p;
}

}  // namespace

LevelLayout::LevelLayout(const LevelData& level) : level_(&level) {
    const LevelTerrain& t = level.terrain;
    const int n = t.samples;
    heights_.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    const float step = t.size / static_cast<float>(n - 1);
    const glm::vec2 c = corner();
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            heights_[static_cast<std::size_t>(z * n + x)] =
                AnalyticHeight(t, c + glm::vec2(static_cast<float>(x) * step, static_cast<float>(z) * step));
}

glm::vec2 LevelLayout::corner() const {
    return glm::vec2(-level_->terrain.size * 0.5f);
}

float LevelLayout::TerrainHeight(glm::vec2 xz) const {
    const int n = samples();
    const float step = level_->terrain.size / static_cast<float>(n - 1);
    const glm::vec2 g = (xz - corner()) / step;
    const int x0 = std::clamp(static_cast<int>(std::floor(g.x)), 0, n - 2);
    const int z0 = std::clamp(static_cast<int>(std::floor(g.y)), 0, n - 2);
    const float fx = std::clamp(g.x - static_cast<float>(x0), 0.0f, 1.0f);
    const float fz = std::clamp(g.y - static_cast<float>(z0), 0.0f, 1.0f);
    auto at = [&](int x, int z) { return heights_[static_cast<std::size_t>(z * n + x)]; };
    const float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * fx;
    const float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * fx;
    return a + (b - a) * fz;
}

float LevelLayout::GroundOf(const LevelBuilding& b) const {
    return TerrainHeight(b.position);
}

glm::vec3 LevelLayout::WallNormal(int wall) {
    static const glm::vec3 n[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    return n[wall & 3];
}

glm::vec3 LevelLayout::WallRight(int wall) {
    // Facing the wall from outside is looking along -normal; right = up x forward (left-handed).
    return glm::cross(glm::vec3(0, 1, 0), -WallNormal(wall));
}

float LevelLayout::WallLength(const LevelBuilding& b, int wall) {
    return (wall & 1) ? b.depth : b.width;
}
float LevelLayout::WallOffset(const LevelBuilding& b, int wall) {
    return ((wall & 1) ? b.width : b.depth) * 0.5f;
}

int LevelLayout::WindowCount(float wallLength) {
    return std::max(1, static_cast<int>((wallLength - 1.0f) / kWindowSpacing));
}

float LevelLayout::WindowAlong(float wallLength, int slot) {
    const int n = WindowCount(wallLength);
    slot = std::clamp(slot, 0, n - 1);
    return -wallLength * 0.5f + (static_cast<float>(slot) + 0.5f) * wallLength / static_cast<float>(n);
}

glm::mat4 LevelLayout::BuildingToWorld(const LevelBuilding& b) const {
    glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(b.position.x, GroundOf(b), b.position.y));
    return glm::rotate(m, glm::radians(b.yaw), glm::vec3(0, 1, 0));
}

int LevelLayout::WallFacing(const LevelBuilding& b, glm::vec3 worldPoint) const {
    const glm::vec3 local = glm::vec3(glm::inverse(BuildingToWorld(b)) * glm::vec4(worldPoint, 1));
    glm::vec3 d(local.x, 0, local.z);
    int best = 0;
    float bestDot = -1e9f;
    for (int w = 0; w < 4; ++w) {
        // The face seen most squarely.
        const float dot = glm::dot(WallNormal(w), glm::normalize(d));
        if (dot > bestDot) {
            bestDot = dot;
            best = w;
        }
    }
    return best;
}

float LevelLayout::PlatformTop(const LevelTower& t) const {
    return TerrainHeight(t.position) + t.height + kSlab;
}

glm::vec3 LevelLayout::StandPoint(const LevelStartPosition& p) const {
    if (const LevelBuilding* b = level_->FindBuilding(p.standRoof)) {
        // On the roof, near the parapet that faces the point the player looks at.
        const int wall = WallFacing(*b, p.endPozice);
        const glm::vec3 local =
            WallNormal(wall) * std::max(0.0f, WallOffset(*b, wall) - 0.9f) + glm::vec3(0, RoofTop(*b), 0);
        return glm::vec3(BuildingToWorld(*b) * glm::vec4(local, 1));
    }
    if (const LevelTower* t = level_->FindTower(p.standTower))
        return {t->position.x, PlatformTop(*t), t->position.y};
    const glm::vec2 g = p.standGround.value_or(glm::vec2(0));
    return {g.x, TerrainHeight(g), g.y};
}

glm::vec2 LevelLayout::PropHalfSize(const LevelProp& p) {
    switch (p.kind) {
        case PropKind::Wall:
            return {0.2f, p.length * 0.5f};
        case PropKind::Sandbags:
            return {0.4f, p.length * 0.5f};
        case PropKind::Crates:
            return {0.6f, p.length * 0.6f};
        case PropKind::Truck:
            return {1.25f, 3.6f};
        case PropKind::Jeep:
            return {0.9f, 2.1f};
    }
    return {0.5f, 0.5f};
}

SpawnPlacement LevelLayout::PlaceSpawn(const LevelSpawn& s, glm::vec3 standPoint) const {
    SpawnPlacement out;
    out.postoj = s.postoj;
    out.strana = s.strana;
    glm::vec3 world{0};

    const LevelBuilding* b = level_->FindBuilding(s.target);
    if (b && (s.at == SpawnAt::Window || s.at == SpawnAt::Roof || s.at == SpawnAt::Corner)) {
        const int wall = WallFacing(*b, standPoint);
        const glm::vec3 n = WallNormal(wall);
        const glm::vec3 right = WallRight(wall);
        const float len = WallLength(*b, wall);
        const float off = WallOffset(*b, wall);
        glm::vec3 local{0};
        if (s.at == SpawnAt::Window) {
            local = n * (off - kWall - 0.35f) + right * WindowAlong(len, s.slot) +
                    glm::vec3(0, FloorLevel(s.floor) + kSpawnLift, 0);
        } else if (s.at == SpawnAt::Roof) {
            local = n * (off - kWall - 0.7f) + right * (s.along * std::max(0.0f, len * 0.5f - 1.2f)) +
                    glm::vec3(0, RoofTop(*b) + kSpawnLift, 0);
        }
        world = glm::vec3(BuildingToWorld(*b) * glm::vec4(local, 1));
        if (s.at == SpawnAt::Corner) {
            const glm::vec2 xz = BehindCorner(
                XZ(standPoint), Footprint(b->position, b->yaw, b->width * 0.5f, b->depth * 0.5f), s.strana);
            world = {xz.x, TerrainHeight(xz) + kSpawnLift, xz.y};
        }
    } else if (const LevelProp* p = s.at == SpawnAt::Cover ? level_->FindProp(s.target) : nullptr) {
        glm::vec2 away = p->position - XZ(standPoint);
        away = glm::dot(away, away) > 1e-6f ? glm::normalize(away) : glm::vec2(0, 1);
        const float yaw = glm::radians(p->yaw);
        const glm::vec2 along(std::cos(yaw), -std::sin(yaw));  // the prop's length runs along its local +X
        const glm::vec2 across(std::sin(yaw), std::cos(yaw));
        const glm::vec2 half = PropHalfSize(*p);
        glm::vec2 xz;
        if (s.postoj == Enemy::Postoj::ZaRohem) {
            xz = BehindCorner(XZ(standPoint), Footprint(p->position, p->yaw, half.y, half.x), s.strana);
        } else {
            // Close behind it, away from the viewer; behind a stack of crates, behind the end one
            // nearer the viewer (the one on top would hide even a standing man).
            glm::vec2 centre = p->position;
            glm::vec2 extent = half;  // across, along
            if (p->kind == PropKind::Crates && p->length >= 2) {
                const float nearer = glm::dot(along, away) > 0 ? -1.0f : 1.0f;
                centre += along * nearer * (std::floor(p->length) - 1) * 0.6f;
                extent.y = 0.6f;
            }
            // Where the line of sight through it leaves it, and a little further.
            const float da = std::abs(glm::dot(away, along)), dc = std::abs(glm::dot(away, across));
            const float exit = std::min(da > 1e-4f ? extent.y / da : 1e9f, dc > 1e-4f ? extent.x / dc : 1e9f);
            xz = centre + away * (exit + 0.45f);
        }
        world = {xz.x, TerrainHeight(xz) + kSpawnLift, xz.y};
    } else {
        world = {s.ground.x, TerrainHeight(s.ground) + kSpawnLift, s.ground.y};
    }
    out.position = world;
    out.yaw = YawTowards(world, standPoint);
    return out;
}

}  // namespace rl
