/*
 * Builds the level's drawn geometry and its colliders from the level data: ground patches, the
 * ring of distant hills, buildings, towers, props and trees. Whatever is built is put together in
 * its own frame, with heights counted from its ground, through a Piece that sorts faces by finish
 * and by big or small; Make then turns them into parts and, for buildings and towers, one collider
 * mesh. Props get plain boxes from PropColliders instead, so a changed prop shape has to be
 * changed there too. Measures shared with LevelLayout come from its constants, which keeps
 * soldiers, windows and floors in step. Variation comes from hashes and seeds, so a rebuild gives
 * the same shapes.
 */
#include "content/LevelMeshes.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "content/MeshKit.h"

namespace rl {
namespace {

using L = LevelLayout;
using kit::Box;
using kit::Quad;
using kit::QuadFacing;

constexpr float kPi = 3.14159265358979f;
constexpr glm::vec3 kUp{0, 1, 0};
constexpr float kPlinth = 0.45f;         // m of darker base course above the ground
constexpr float kInteriorShade = 0.58f;  // how much of its colour an inner face keeps
// Between the full outer colour and kInteriorShade, so that an opening reads as having depth even
// where no shadow falls.
constexpr float kRevealShade = 0.84f;
// Both the drawn bags and the box in PropColliders are sized from this, at 0.27 m a layer: 5
// layers make the 1.35 m.
constexpr int kSandbagLayers = 5;  // 1.35 m: a kneeling soldier hides behind them, and rises to look over

// Scales red, green and blue and keeps alpha. Nothing is clamped, so a factor above 1 brightens:
// the truck's canvas uses 1.05, which turns 0.44 into 0.462.
glm::vec4 Shade(glm::vec4 c, float f) {
    return {c.x * f, c.y * f, c.z * f, c.w};
}

// The meshes of one thing by finish, big and small.
class Piece {
public:
    // Makes the mesh on first use. The reference stays good while the Piece lives, because the
    // slot owns the mesh and asking for another finish does not move it; AddWall relies on this
    // when it holds several at once. A mesh that is asked for but left empty costs nothing, as
    // Make skips it.
    Mesh& Of(Finish f, bool small = false) {
        auto& slot = (small ? small_ : big_)[static_cast<std::size_t>(f)];
        if (!slot) slot = std::make_shared<Mesh>();
        return *slot;
    }
    // The lighter copy of a finish's big mesh.
    Mesh& CoarseOf(Finish f) {
        // A coarse mesh is used only together with a big mesh of the same finish: Make reaches it
        // after the big one has passed the check for triangles, so a coarse mesh on its own would
        // be dropped.
        auto& slot = coarse_[static_cast<std::size_t>(f)];
        if (!slot) slot = std::make_shared<Mesh>();
        return *slot;
    }
    // `withCollider`: the big meshes together make the collider.
    MapPiece Make(const std::string& name, bool withCollider) {
        // Ends the building of a piece: the parts share the meshes with the slots rather than copy
        // them, so a face added later would change a part that is already handed out and would be
        // absent from the collider.
        MapPiece out;
        auto collider = std::make_shared<Mesh>();
        collider->name = name;
        // The big meshes go first, then the small ones, each in the order of the finishes.
        for (int small = 0; small < 2; ++small)
            for (std::size_t f = 0; f < kFinishes; ++f) {
                MeshPtr& m = (small ? small_ : big_)[f];
                if (!m || m->triangles.empty()) continue;
                m->name = name;
                kit::Done(*m);
                MeshPtr coarse = small ? nullptr : coarse_[f];
                if (coarse) {
                    coarse->name = name;
                    kit::Done(*coarse);
                }
                out.parts.push_back({static_cast<rl::Finish>(f), m, small != 0, coarse});
                if (!small && withCollider) {
                    // Each mesh counts its vertices from 0, so its indices are moved past those
                    // already merged. After a first mesh of 100 vertices, the next one's triangle
                    // 0, 1, 2 becomes 100, 101, 102. The base must be read before the vertices are
                    // appended.
                    const auto base = static_cast<std::uint32_t>(collider->vertices.size());
                    collider->vertices.insert(collider->vertices.end(), m->vertices.begin(),
                                              m->vertices.end());
                    for (std::uint32_t i : m->triangles) collider->triangles.push_back(base + i);
                }
            }
        // The collider stays null when none is asked for or when no big mesh has a triangle, so
        // the caller has to expect a null one.
        if (withCollider && !collider->triangles.empty()) {
            collider->RecalculateBounds();
            out.collider = collider;
        }
        return out;
    }

private:
    std::array<MeshPtr, kFinishes> big_{}, small_{}, coarse_{};
};

// ---- terrain

// Macro variation of the ground: patches of lush and dry grass, darker hollows.
float Noise2(glm::vec2 p, float scale, int salt) {
    // Value noise: each corner of a square grid with cells `scale` metres wide gets a hashed
    // number, and a point blends the four round it. With scale 38, x = 57 gives 1.5: cell 1,
    // halfway across, so both sides weigh the same.
    const glm::vec2 q = p / scale;
    // Floor, not a plain cast: the map is centred on the origin, and a cast would send both -0.5
    // and 0.5 to cell 0, leaving a negative fraction on one side and a seam along the axes.
    const glm::ivec2 i(static_cast<int>(std::floor(q.x)), static_cast<int>(std::floor(q.y)));
    const glm::vec2 f = q - glm::vec2(i);
    // Eases the blend so that its slope is zero at the cell borders; a straight blend would show
    // the grid as creases.
    const glm::vec2 s = f * f * (3.0f - 2.0f * f);
    auto h = [&](int dx, int dy) {
        // Negative cells are fine here, as the cast to unsigned wraps. The mask below clears the
        // top bit, so the hash is always handed a non-negative int. The salt lets the same cell
        // give unrelated numbers to different layers.
        const auto key = static_cast<std::uint32_t>(i.x + dx) * 73856093u ^
                         static_cast<std::uint32_t>(i.y + dy) * 19349663u;
        return kit::Hash01(static_cast<int>(key & 0x7FFFFFFF), salt);
    };
    const float a = h(0, 0) + (h(1, 0) - h(0, 0)) * s.x;
    const float b = h(0, 1) + (h(1, 1) - h(0, 1)) * s.x;
    return a + (b - a) * s.y;
}

// Distance from a point to a building's footprint (0 inside).
float ToFootprint(const LevelBuilding& b, glm::vec2 p) {
    const float yaw = glm::radians(b.yaw);
    const glm::vec2 d = p - b.position;
    // The building's +X is the world's turned by its yaw (as BuildingToWorld turns it).
    const glm::vec2 local(d.x * std::cos(yaw) - d.y * std::sin(yaw),
                          d.x * std::sin(yaw) + d.y * std::cos(yaw));
    // How far the point is past each pair of walls, negative when between them. For a 10 by 8 m
    // house, (8, 8) in its own frame gives (3, 4), and (0, 0) gives (-5, -4).
    const glm::vec2 q = glm::abs(local) - glm::vec2(b.width, b.depth) * 0.5f;
    // The first term is the distance outside, measured round the corner: (3, 4) gives 5. The
    // second is zero outside and negative inside, minus the distance to the nearest wall: (-5, -4)
    // gives -4. Callers must therefore be ready for values below zero.
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f);
}

// Paints one terrain vertex by laying colours over each other: grass, dry grass, a change of
// brightness, trodden earth, then rock. The order matters, as a later layer covers the earlier
// ones: a steep bank beside a house shows rock, not earth. It walks through all the buildings for
// each vertex, so its cost grows with both.
glm::vec4 GroundColour(const LevelLayout& layout, glm::vec2 world, float height, const glm::vec3& normal) {
    const LevelTerrain& t = layout.level().terrain;
    // 0 on level ground, 1 on a sheer face. It is not an angle: at 45 degrees normal.y is about
    // 0.71 and the slope 0.29.
    const float slope = 1 - std::clamp(normal.y, 0.0f, 1.0f);
    const float high = std::clamp((height - t.baseHeight) / 30.0f, 0.0f, 1.0f);
    const glm::vec3 lush(0.30f, 0.44f, 0.19f), grass(0.38f, 0.48f, 0.22f), dry(0.58f, 0.54f, 0.33f),
        rock(0.48f, 0.45f, 0.40f), earth(0.52f, 0.44f, 0.32f);
    // Two sizes of pattern, 38 m and 11 m, with a third of 6 m for the brightness below. Each has
    // its own salt, so the patterns do not follow one another.
    const float patches = Noise2(world, 38, 1), tufts = Noise2(world, 11, 2);
    // The stretch and the clamp leave whole areas in one colour: noise under 0.125 is purely lush,
    // over 0.75 purely grass, and only what lies between is a mixture.
    glm::vec3 c = glm::mix(lush, grass, std::clamp(patches * 1.6f - 0.2f, 0.0f, 1.0f));
    // Dryness grows with height. At the base height the share runs from 0 to 0.5 with the tufts;
    // 30 m higher it runs from 0.4 to 1, so hilltops look parched.
    c = glm::mix(c, dry, std::clamp(0.2f + 0.5f * high + (tufts - 0.5f) * 0.6f, 0.0f, 1.0f));
    c *= 0.9f + 0.18f * Noise2(world, 6, 3);
    // Trodden earth round the houses and along the lanes between them.
    float nearest = 1e9f;
    // With no buildings the distance stays at 1e9 and the trodden share comes out as 0.
    for (const LevelBuilding& b : layout.level().buildings)
        nearest = std::min(nearest, ToFootprint(b, world));
    // Fully trodden up to 2.5 m from a wall, fading to nothing at 9.5 m. The negative distances
    // under a house clamp to full. Houses less than 19 m apart have their rings touch, which makes
    // the lanes.
    const float trodden = 1 - std::clamp((nearest - 2.5f) / 7.0f, 0.0f, 1.0f);
    c = glm::mix(c, earth * (0.92f + 0.16f * tufts), trodden * 0.85f);
    // Three times the slope, so the ground is bare rock from a slope of one third, about 48
    // degrees; at 45 degrees it is already 88 per cent rock.
    c = glm::mix(c, rock, std::clamp(slope * 3.0f, 0.0f, 1.0f));
    return {c, 1};
}

// Declared ahead because Coarser closes its grid with skirts and comes first.
void AddSkirts(Mesh& m, int columns, int rows);

// Every `step`th sample of a patch of `columns` x `rows` samples (the last kept), rows in order, with
// skirts.
MeshPtr Coarser(const Mesh& fine, int columns, int rows, int step) {
    auto m = std::make_shared<Mesh>();
    m->name = fine.name;
    std::vector<int> cols, rws;
    for (int i = 0; i < columns; i += step) cols.push_back(i);
    // Without the last sample a patch whose cells do not divide by the step would stop short of
    // its neighbour. Seven columns at step 4 give 0, 4 and then 6, the last strip being narrower.
    if (cols.back() != columns - 1) cols.push_back(columns - 1);
    for (int j = 0; j < rows; j += step) rws.push_back(j);
    if (rws.back() != rows - 1) rws.push_back(rows - 1);
    for (int j : rws)
        for (int i : cols) {
            const std::size_t k = static_cast<std::size_t>(j * columns + i);
            // Samples are copied, not averaged, so a coarse vertex lies exactly on a fine one.
            // Colours and texture coordinates are copied as well, so the fine patch must have been
            // painted before this is called.
            m->vertices.push_back(fine.vertices[k]);
            m->normals.push_back(fine.normals[k]);
            m->colors.push_back(fine.colors[k]);
            m->uv.push_back(fine.uv[k]);
        }
    const auto w = static_cast<std::uint32_t>(cols.size());
    for (std::uint32_t j = 0; j + 1 < rws.size(); ++j)
        for (std::uint32_t i = 0; i + 1 < w; ++i) {
            // The corners are named as seen from above, with z growing upwards. The order bl, tl,
            // tr makes the face look up.
            const std::uint32_t bl = j * w + i, br = bl + 1, tl = bl + w, tr = tl + 1;
            m->triangles.insert(m->triangles.end(), {bl, tl, tr, bl, tr, br});
        }
    // After the grid, because AddSkirts finds the edges by counting through columns * rows
    // vertices from the start; before the bounds, so that they take in the curtain.
    AddSkirts(*m, static_cast<int>(cols.size()), static_cast<int>(rws.size()));
    m->RecalculateBounds();
    return m;
}

// A curtain hanging 2 m down from a grid patch's edge, facing out (deeper than the ground ever parts
// from a straight run over four samples: half a metre on our map): where a patch meets a finer one,
// nearer the camera, the two edges part, and the coarser one's curtain fills the gap as the finer side
// sees it. The finest patches need none.
void AddSkirts(Mesh& m, int columns, int rows) {
    auto edge = [&](std::vector<std::uint32_t> idx, glm::vec3 out) {
        for (std::size_t e = 0; e + 1 < idx.size(); ++e) {
            // Values, not references: the push_backs below may move the arrays. Ground normals and
            // colours are reused so that the curtain is lit like the ground it hangs from and does
            // not show as a wall.
            const glm::vec3 a = m.vertices[idx[e]], b = m.vertices[idx[e + 1]];
            const glm::vec4 ca = m.colors[idx[e]], cb = m.colors[idx[e + 1]];
            const auto base = static_cast<std::uint32_t>(m.vertices.size());
            const glm::vec3 na = m.normals[idx[e]], nb = m.normals[idx[e + 1]];
            const glm::vec2 ua = m.uv[idx[e]], ub = m.uv[idx[e + 1]];
            const glm::vec3 down(0, 2, 0);
            for (const auto& [p, nn, c, uv] : {std::tuple{a, na, ca, ua}, std::tuple{a - down, na, ca, ua},
                                               std::tuple{b - down, nb, cb, ub}, std::tuple{b, nb, cb, ub}}) {
                m.vertices.push_back(p);
                m.normals.push_back(nn);
                m.colors.push_back(c);
                m.uv.push_back(uv);
            }
            // Opposite edges run the same way but face opposite ways, so the winding is tested
            // instead of being fixed. Along the north edge the corners as listed already face out;
            // along the south edge the product comes out negative and the second and fourth
            // corners change places.
            std::uint32_t q[4] = {base, base + 1, base + 2, base + 3};
            if (glm::dot(glm::cross(m.vertices[q[1]] - m.vertices[q[0]], m.vertices[q[3]] - m.vertices[q[0]]),
                         out) < 0)
                std::swap(q[1], q[3]);
            m.triangles.insert(m.triangles.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        }
    };
    // Row 0 is the south edge, towards -Z, and column 0 the west one. Each corner sample is in two
    // lists, so neighbouring curtains meet there without a gap.
    std::vector<std::uint32_t> south, north, west, east;
    for (int i = 0; i < columns; ++i) {
        south.push_back(static_cast<std::uint32_t>(i));
        north.push_back(static_cast<std::uint32_t>((rows - 1) * columns + i));
    }
    for (int j = 0; j < rows; ++j) {
        west.push_back(static_cast<std::uint32_t>(j * columns));
        east.push_back(static_cast<std::uint32_t>(j * columns + columns - 1));
    }
    edge(south, {0, 0, -1});
    edge(north, {0, 0, 1});
    edge(west, {-1, 0, 0});
    edge(east, {1, 0, 0});
}

// ---- buildings

struct WallFinish {
    Finish finish;
    glm::vec4 color;
};

// One wall: its faces outside and in, the reveals of its windows, sills and shutters.
void AddWall(Piece& piece, const LevelBuilding& b, int wall, const WallFinish& wf, bool shutters,
             const glm::vec4& shutterColor) {
    // The wall is cut into upright strips: a solid pier from the foundation to the top, then a
    // window strip filled only below, between and above its openings, and so on to the far end. A
    // place is n * depth + r * along + kUp * height, in the building's frame, with `along`
    // measured from the wall's middle as WindowAlong gives it.
    const glm::vec3 n = L::WallNormal(wall), r = L::WallRight(wall);
    const float len = L::WallLength(b, wall), off = L::WallOffset(b, wall);
    const float inner = off - L::kWall;
    // Under a gable roof the wall stops at the roof slab's top, and AddGableRoof adds the triangle
    // above it.
    const float top = L::RoofTop(b) + (b.flatRoof ? L::kParapet : 0.0f);
    const float roofTop = L::RoofTop(b);
    const int windows = L::WindowCount(len);
    Mesh& face = piece.Of(wf.finish);
    Mesh& base = piece.Of(Finish::Concrete);
    const glm::vec4 plinthColor = Shade(wf.color, 0.72f);
    const glm::vec4 innerColor = Shade(wf.color, kInteriorShade);
    const glm::vec4 revealColor = Shade(wf.color, kRevealShade);

    // Expects a0 below a1 and y0 below y1; anything thinner than a millimetre or turned round is
    // dropped, so callers need not check for empty strips.
    auto outside = [&](float a0, float a1, float y0, float y1) {
        if (a1 - a0 < 1e-3f || y1 - y0 < 1e-3f) return;
        // The base course below kPlinth, the wall above.
        if (y0 < kPlinth) {
            // The strip is split where it crosses the plinth. Under a ground-floor window it runs
            // from -1 to 1.25 m: concrete up to 0.45 m, then the wall's finish from there up.
            const float yb = std::min(y1, kPlinth);
            Quad(base, n * off + r * a0 + kUp * y0, n * off + r * a0 + kUp * yb, n * off + r * a1 + kUp * yb,
                 n * off + r * a1 + kUp * y0, plinthColor);
            y0 = yb;
            if (y1 - y0 < 1e-3f) return;
        }
        Quad(face, n * off + r * a0 + kUp * y0, n * off + r * a0 + kUp * y1, n * off + r * a1 + kUp * y1,
             n * off + r * a1 + kUp * y0, wf.color);
    };
    auto insideFace = [&](float a0, float a1, float y0, float y1) {
        y0 = std::max(y0, 0.0f);  // below the ground floor's slab nothing shows
        if (a1 - a0 < 1e-3f || y1 - y0 < 1e-3f) return;
        // Seen from inside its right is -r: corners from a1 to a0. Above a flat roof it is the
        // parapet's roof side, in the open.
        auto band = [&](float lo, float hi, const glm::vec4& c) {
            if (hi - lo < 1e-3f) return;
            Quad(face, n * inner + r * a1 + kUp * lo, n * inner + r * a1 + kUp * hi,
                 n * inner + r * a0 + kUp * hi, n * inner + r * a0 + kUp * lo, c);
        };
        // Split at the roof slab's top. On two floors with a flat roof that is 6.25 m, so a pier
        // is dim up to there and full colour to 7.15 m. For a strip wholly on one side, the other
        // band comes out empty or negative and is dropped.
        band(y0, std::min(y1, roofTop), innerColor);
        band(std::max(y0, roofTop), y1, wf.color);
    };
    auto both = [&](float a0, float a1, float y0, float y1) {
        outside(a0, a1, y0, y1);
        insideFace(a0, a1, y0, y1);
    };

    // The left end of the next pier, moved to each window's right edge in turn. A 10 m wall has
    // three windows, at -3.33, 0 and 3.33 m, so the first pier runs from -5 to -3.93 m.
    float from = -len * 0.5f;
    for (int i = 0; i < windows; ++i) {
        const float c = L::WindowAlong(len, i);
        const float w0 = c - L::kWindowWidth * 0.5f, w1 = c + L::kWindowWidth * 0.5f;
        both(from, w0, -L::kFoundation, top);
        // How far up this window's strip is filled. Each floor closes the wall up to its sill and
        // leaves the opening, and the next floor carries on from the head.
        float y = -L::kFoundation;
        for (int f = 0; f < b.floors; ++f) {
            // 1.25 and 2.45 m on the ground floor, 3 m more on each floor above. PlaceSpawn puts
            // its window soldiers by the same WindowAlong and FloorLevel, so openings must not be
            // moved here alone.
            const float sill = L::FloorLevel(f) + L::kSill, head = L::FloorLevel(f) + L::kWindowTop;
            both(w0, w1, y, sill);
            // The opening's reveals, through the wall's thickness.
            auto at = [&](float a, float yy, float depth) { return n * depth + r * a + kUp * yy; };
            QuadFacing(face, at(w0, sill, off), at(w0, head, off), at(w0, head, inner), at(w0, sill, inner),
                       r, revealColor);
            QuadFacing(face, at(w1, sill, off), at(w1, head, off), at(w1, head, inner), at(w1, sill, inner),
                       -r, revealColor);
            QuadFacing(face, at(w0, sill, off), at(w1, sill, off), at(w1, sill, inner), at(w0, sill, inner),
                       kUp, revealColor);
            QuadFacing(face, at(w0, head, off), at(w1, head, off), at(w1, head, inner), at(w0, head, inner),
                       -kUp, Shade(revealColor, 0.8f));
            // A sill that stands out under the opening.
            Mesh& small = piece.Of(Finish::Concrete, true);
            // The ledge is 8 cm high and centred 4 cm below the sill, so its top is level with the
            // opening; its back touches the wall, which is why that face is left out.
            const glm::vec3 ledge = n * (off + 0.06f) + r * c + kUp * (sill - 0.04f);
            // Sets a box's x along the wall, its y up and its z outwards, so the sizes below read
            // as width, height and depth on any of the four walls.
            const glm::mat4 turn = glm::mat4(glm::mat3(r, kUp, n));
            Box(small,
                glm::translate(glm::mat4(1), ledge) * turn *
                    glm::scale(glm::mat4(1), {L::kWindowWidth + 0.2f, 0.08f, 0.12f}),
                Shade(wf.color, 0.8f), kit::kAllFaces & ~kit::kBack);
            if (shutters) {
                Mesh& wood = piece.Of(Finish::Wood, true);
                for (const float side : {-1.0f, 1.0f}) {
                    // Each shutter covers 0.62 to 1.18 m from the window's middle, 2 cm clear of
                    // the opening. Windows on one wall are over 3 m apart, so neighbours' shutters
                    // cannot meet. The back stands 5 mm off the wall, which avoids flicker between
                    // the two surfaces.
                    const glm::vec3 at2 = n * (off + 0.03f) +
                                          r * (c + side * (L::kWindowWidth * 0.5f + 0.3f)) +
                                          kUp * ((sill + head) * 0.5f);
                    Box(wood,
                        glm::translate(glm::mat4(1), at2) * turn *
                            glm::scale(glm::mat4(1), {0.56f, head - sill, 0.05f}),
                        shutterColor, kit::kAllFaces & ~kit::kBack);
                }
            }
            y = head;
        }
        // What is left over the top window, including the parapet if there is one; with no floors
        // at all this would be the whole strip.
        both(w0, w1, y, top);
        from = w1;
    }
    both(from, len * 0.5f, -L::kFoundation, top);

    // A band where each floor meets the next, and the parapet's coping.
    Mesh& trim = piece.Of(Finish::Concrete);
    const glm::mat4 turn = glm::mat4(glm::mat3(r, kUp, n));
    for (int f = 1; f <= b.floors; ++f) {
        if (f == b.floors && !b.flatRoof) break;  // under the eaves
        // The band covers 3.0 to 3.2 m for the first floor, in front of the slab. It is 16 cm
        // longer than the wall, 8 cm at each end, which is as far as it stands out, so the bands
        // of two walls close at the corner.
        const float y = static_cast<float>(f) * L::kFloorHeight + 0.1f;
        Box(trim,
            glm::translate(glm::mat4(1), n * (off + 0.04f) + kUp * y) * turn *
                glm::scale(glm::mat4(1), {len + 0.16f, 0.2f, 0.08f}),
            Shade(wf.color, 0.78f), kit::kTop | kit::kBottom | kit::kFront | kit::kLeft | kit::kRight);
    }
    // Rests on the parapet's top and overhangs its outer and inner faces by 5 cm.
    if (b.flatRoof)
        Box(trim,
            glm::translate(glm::mat4(1), n * (off - L::kWall * 0.5f) + kUp * (top + 0.04f)) * turn *
                glm::scale(glm::mat4(1), {len + 0.1f, 0.08f, L::kWall + 0.1f}),
            Shade(wf.color, 0.7f),
            kit::kTop | kit::kFront | kit::kBack | kit::kLeft | kit::kRight | kit::kBottom);
}

// The ridge runs along the width and the slopes fall towards +Z and -Z. Heights are worked out for
// the underside, which passes exactly through the top edge of the long walls; the tiles lie
// `thick` above it, measured straight up. For a depth of 8 m the ridge is 2.31 m above the walls.
void AddGableRoof(Piece& piece, const LevelBuilding& b, const WallFinish& wf) {
    const float slope = std::tan(glm::radians(30.0f));
    const float y0 = L::RoofTop(b);
    const float overhang = 0.4f, gableOverhang = 0.3f, thick = 0.15f;
    const float halfD = b.depth * 0.5f, halfW = b.width * 0.5f + gableOverhang;
    const float ridge = y0 + halfD * slope;
    // The slope carries on past the wall, so the eave hangs lower than the wall's top: 0.4 m of
    // overhang drops it 0.23 m.
    const float eaveY = y0 - overhang * slope;
    const glm::vec4 tiles(0.58f, 0.27f, 0.18f, 1), under(0.42f, 0.34f, 0.28f, 1);
    Mesh& roof = piece.Of(Finish::RoofTiles);
    Mesh& trim = piece.Of(Finish::Concrete);
    // In metres, as u is, so the tiles keep their proportions: 4.4 m of depth is 5.08 m of slope.
    const float run = (halfD + overhang) / std::cos(glm::radians(30.0f));  // eave to ridge along the slope
    for (const float s : {1.0f, -1.0f}) {
        const float ez = s * (halfD + overhang);
        const glm::vec3 eaveL(-halfW, eaveY + thick, ez), eaveR(halfW, eaveY + thick, ez);
        const glm::vec3 ridgeL(-halfW, ridge + thick, 0), ridgeR(halfW, ridge + thick, 0);
        // Tiles: u along the ridge, v up the slope from the eave.
        const glm::vec2 uv[4] = {{-halfW, 0}, {-halfW, run}, {halfW, run}, {halfW, 0}};
        // The +Z slope lists its corners from the right so that it faces up and out, and its
        // coordinates start from the right too. In both cases u equals x.
        const glm::vec2 uvMirror[4] = {{halfW, 0}, {halfW, run}, {-halfW, run}, {-halfW, 0}};
        if (s > 0)
            Quad(roof, eaveR, ridgeR, ridgeL, eaveL, tiles, 0, uvMirror);
        else
            Quad(roof, eaveL, ridgeL, ridgeR, eaveR, tiles, 0, uv);
        const glm::vec3 down(0, -thick, 0);
        QuadFacing(trim, eaveL + down, ridgeL + down, ridgeR + down, eaveR + down, glm::vec3(0, -1, s * 0.5f),
                   under);
        QuadFacing(trim, eaveL, eaveL + down, eaveR + down, eaveR, glm::vec3(0, 0, s), Shade(under, 0.9f));
        for (const float x : {-halfW, halfW}) {
            const glm::vec3 e(x, eaveY + thick, ez), r0(x, ridge + thick, 0);
            QuadFacing(trim, e, r0, r0 + down, e + down, glm::vec3(x, 0, 0), under);
        }
    }
    // The ridge's cap.
    Box(roof, kit::Place({0, ridge + thick + 0.05f, 0}, {b.width + 2 * gableOverhang + 0.05f, 0.14f, 0.26f}),
        Shade(tiles, 0.75f), kit::kTop | kit::kFront | kit::kBack | kit::kLeft | kit::kRight);
    // The gable ends, in the wall's finish, outside and in.
    Mesh& face = piece.Of(wf.finish);
    // Brings the gable's tip to the height of the roof's underside at the ridge, so no sky shows
    // between them.
    const float wallRise = halfD * slope;
    for (const float x : {b.width * 0.5f, -b.width * 0.5f}) {
        // One wall's thickness towards the middle at either end: 5 becomes 4.7 and -5 becomes
        // -4.7.
        const float xi = x - std::copysign(L::kWall, x);
        const glm::vec3 a(x, y0, -halfD), c(x, y0, halfD), top(x, y0 + wallRise, 0);
        glm::vec3 p = a, q = top, rr = c;
        // The same three corners face opposite ways at the two ends, so the order is swapped when
        // the face would look into the house; the inner triangle is tested the other way round.
        if (glm::dot(glm::cross(q - p, rr - p), glm::vec3(x, 0, 0)) < 0) std::swap(q, rr);
        kit::Triangle(face, p, q, rr, wf.color);
        // Narrower by a wall at each side and lower at the tip by what the slope falls over that
        // thickness, about 0.17 m, so its edges still follow the roof.
        const glm::vec3 ai(xi, y0, -halfD + L::kWall), ci(xi, y0, halfD - L::kWall),
            ti(xi, y0 + wallRise - L::kWall * slope, 0);
        p = ai, q = ti, rr = ci;
        if (glm::dot(glm::cross(q - p, rr - p), glm::vec3(-x, 0, 0)) < 0) std::swap(q, rr);
        kit::Triangle(face, p, q, rr, Shade(wf.color, kInteriorShade));
    }
    // A chimney through the slope.
    Mesh& chimney = piece.Of(Finish::Brick, true);
    // Hashed from the position, so a house keeps its chimney's place from run to run. It stays
    // within a quarter of the width from the middle: at most 2.5 m on a 10 m house.
    const float cx =
        b.width * (kit::Hash01(static_cast<int>(b.position.x * 7 + b.position.y), 5) - 0.5f) * 0.5f;
    const float cz = -halfD * 0.45f;
    // The underside's height at the chimney. The box starts 0.2 m below that, more than the 0.16 m
    // the slope falls across half its width, so its open bottom never shows above the tiles.
    const float cy = y0 + (halfD - std::abs(cz)) * slope;
    Box(chimney, kit::Place({cx, cy + 0.6f, cz}, {0.55f, 1.6f, 0.55f}), glm::vec4(0.9f, 0.9f, 0.9f, 1),
        kit::kAllFaces & ~kit::kBottom);
}

glm::vec4 ShutterColour(int key) {
    static const glm::vec4 paints[] = {{0.26f, 0.40f, 0.30f, 1},
                                       {0.30f, 0.36f, 0.48f, 1},
                                       {0.45f, 0.30f, 0.20f, 1},
                                       {0.55f, 0.52f, 0.45f, 1}};
    // The hash picks one of the four paints; the remainder brings a hash of exactly 1, which would
    // give index 4, back to 0.
    return paints[static_cast<std::size_t>(kit::Hash01(key, 9) * 4) % 4];
}

// ---- props

void AddBag(Mesh& m, const glm::vec3& c, float yaw, float tone) {
    // A filled sack: a box whose top is drawn in, so that it reads as soft and round from afar.
    const glm::vec4 colour(0.60f * tone, 0.54f * tone, 0.38f * tone, 1);
    // `c` is the middle of the sack's underside, not of its volume. The rings of corners below are
    // the base, the widest part at 55 per cent of the height, and the drawn-in top.
    const glm::mat4 at = glm::rotate(glm::translate(glm::mat4(1), c), glm::radians(yaw), kUp);
    auto p = [&](float x, float y, float z) { return glm::vec3(at * glm::vec4(x, y, z, 1)); };
    const float hx = 0.30f, hz = 0.21f, h = 0.26f, ix = 0.24f, iz = 0.13f;
    const glm::vec3 b0 = p(-hx, 0, -hz), b1 = p(hx, 0, -hz), b2 = p(hx, 0, hz), b3 = p(-hx, 0, hz);
    const glm::vec3 m0 = p(-hx, h * 0.55f, -hz), m1 = p(hx, h * 0.55f, -hz), m2 = p(hx, h * 0.55f, hz),
                    m3 = p(-hx, h * 0.55f, hz);
    const glm::vec3 t0 = p(-ix, h, -iz), t1 = p(ix, h, -iz), t2 = p(ix, h, iz), t3 = p(-ix, h, iz);
    // A point inside the sack. As the shape is convex, the way from here to a face's middle is
    // always outwards, so the faces may list their corners in either order.
    const glm::vec3 centre = p(0, h * 0.4f, 0);
    auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 cc, glm::vec3 d) {
        QuadFacing(m, a, b, cc, d, (a + b + cc + d) * 0.25f - centre, colour);
    };
    face(b0, m0, m1, b1);
    face(b1, m1, m2, b2);
    face(b2, m2, m3, b3);
    face(b3, m3, m0, b0);
    face(m0, t0, t1, m1);
    face(m1, t1, t2, m2);
    face(m2, t2, t3, m3);
    face(m3, t3, t0, m0);
    // The last face is the top. The underside is left out, as it rests on the ground or on the
    // layer below.
    face(t0, t3, t2, t1);
}

// The axle runs along Z and `side` is +1 or -1 for the side of the vehicle the wheel is on. The
// tyre is centred on `c`; the hub starts 5 mm beyond its outer end, so a wrong sign would put it
// on the hidden side.
void AddWheel(Mesh& m, const glm::vec3& c, float radius, float width, float side) {
    kit::Prism(m, c - glm::vec3(0, 0, side * width * 0.5f), {0, 0, side}, width, radius, radius, 10,
               {0.09f, 0.09f, 0.09f, 1});
    kit::Prism(m, c + glm::vec3(0, 0, side * (width * 0.5f + 0.005f)), {0, 0, side}, 0.01f, radius * 0.55f,
               radius * 0.55f, 6, {0.28f, 0.30f, 0.24f, 1});
}

}  // namespace

// ---- terrain

TerrainMeshes MakeTerrainMeshes(const LevelLayout& layout) {
    TerrainMeshes out;
    const int n = layout.samples();
    const float size = layout.level().terrain.size;
    const glm::vec2 corner = layout.corner();
    // The loop below goes through the patches row by row along z and takes them by a running
    // count, so it depends on TerrainPatches giving them in that order.
    out.patches = Mesh::TerrainPatches(layout.heights(), n, n, glm::vec2(size), kTerrainPatchCells);
    int k = 0;
    for (int j0 = 0; j0 < n - 1; j0 += kTerrainPatchCells)
        for (int i0 = 0; i0 < n - 1; i0 += kTerrainPatchCells) {
            Mesh& m = *out.patches[static_cast<std::size_t>(k++)];
            // Samples, one more than the cells, since neighbours share their border samples. The
            // last patch may be smaller: with 10 cells to a patch and 26 samples, the third begins
            // at 20 and has 6 columns.
            const int columns = std::min(i0 + kTerrainPatchCells, n - 1) - i0 + 1;
            const int rows = std::min(j0 + kTerrainPatchCells, n - 1) - j0 + 1;
            m.name = "Teren";
            m.colors.resize(m.vertices.size());
            for (std::size_t v = 0; v < m.vertices.size(); ++v) {
                const glm::vec3 p = m.vertices[v];
                // Counted from the map's corner, not the patch's, so the picture runs on across
                // the borders; the corner is added below to get world places for the colours.
                m.uv[v] = {p.x, p.z};  // metres: the ground's picture tiles at its own scale
                m.colors[v] = GroundColour(layout, corner + glm::vec2(p.x, p.z), p.y, m.normals[v]);
            }
            // Every second and every fourth sample. This has to follow the loop above, since the
            // copies take over its colours and coordinates.
            out.coarse.push_back(Coarser(m, columns, rows, 2));
            out.far.push_back(Coarser(m, columns, rows, 4));
            m.RecalculateBounds();
            m.Touch();
        }
    return out;
}

// A closed ring of hills round the origin, three vertices to a spoke: foot, shoulder and peak. The
// heights must be given with the minimum not above the maximum, as the random distribution
// requires.
MeshPtr BackdropMesh(const LevelBackdrop& backdrop) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "KonecLevelu";
    std::mt19937 rng(backdrop.seed);
    std::uniform_real_distribution<float> height(backdrop.minHeight, backdrop.maxHeight);
    std::uniform_real_distribution<float> jitter(0, 20);
    // Fewer than 8 would hardly be a ring; it also keeps zero or negative counts away from the
    // divisions and remainders below.
    const int n = std::max(8, backdrop.segments);
    std::vector<float> peaks(static_cast<std::size_t>(n)), radii(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Height and distance are drawn in turn from one generator, so swapping these lines or
        // adding a draw between them changes the skyline of every seed.
        peaks[static_cast<std::size_t>(i)] = height(rng);
        radii[static_cast<std::size_t>(i)] = backdrop.radius + jitter(rng);
    }
    // Smooth the peaks a little so that the skyline reads as ranges, not teeth.
    std::vector<float> smooth(peaks);
    // Reads the raw peaks and writes elsewhere, so no smoothed value feeds the next one. The
    // remainders wrap round the ring, and adding n keeps the first index from going negative. A
    // peak of 100 between two of 40 becomes 70.
    for (int i = 0; i < n; ++i)
        smooth[static_cast<std::size_t>(i)] = 0.25f * peaks[static_cast<std::size_t>((i + n - 1) % n)] +
                                              0.5f * peaks[static_cast<std::size_t>(i)] +
                                              0.25f * peaks[static_cast<std::size_t>((i + 1) % n)];
    // Forest at the foot, bare rock above, snow on the highest ridges.
    const glm::vec4 low(0.24f, 0.31f, 0.24f, 1), rock(0.46f, 0.47f, 0.47f, 1), snow(0.86f, 0.88f, 0.92f, 1);
    // At 72 per cent of the height range: 112 for heights from 40 to 140. It is compared with the
    // smoothed peaks, which are lower than the sharpest raw ones, so snow is rarer than the raw
    // heights suggest.
    const float snowLine = backdrop.minHeight + (backdrop.maxHeight - backdrop.minHeight) * 0.72f;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const float r = radii[static_cast<std::size_t>(i)];
        const float top = smooth[static_cast<std::size_t>(i)];
        const glm::vec3 dir(std::cos(a), 0, std::sin(a));
        // The foot goes 40 m below zero so that the ring has no visible lower edge; the shoulder
        // and the peak lean outwards by 20 and 30 m.
        mesh->vertices.push_back(dir * r + glm::vec3(0, -40, 0));
        mesh->vertices.push_back(dir * (r + 20) + glm::vec3(0, top * 0.55f, 0));
        mesh->vertices.push_back(dir * (r + 30) + glm::vec3(0, top, 0));
        mesh->colors.push_back(low);
        mesh->colors.push_back(glm::mix(low, rock, 0.8f));
        mesh->colors.push_back(top > snowLine ? snow : rock);
        for (int k = 0; k < 3; ++k) {
            // Towards the middle, where the player is, so that the slopes are lit as seen from
            // inside.
            mesh->normals.push_back(-dir);
            mesh->uv.emplace_back(0);
        }
    }
    for (int i = 0; i < n; ++i) {
        // The last spoke joins the first by index, so the ring closes without a doubled spoke.
        const auto a = static_cast<std::uint32_t>(3 * i), b = static_cast<std::uint32_t>(3 * ((i + 1) % n));
        // Seen from inside; the material draws both sides.
        mesh->triangles.insert(mesh->triangles.end(),
                               {a, a + 1, b + 1, a, b + 1, b, a + 1, a + 2, b + 2, a + 1, b + 2, b + 1});
    }
    mesh->RecalculateBounds();
    return mesh;
}

// ---- buildings

MapPiece BuildingPiece(const LevelBuilding& b) {
    Piece piece;
    const WallFinish wf{b.brick ? Finish::Brick : Finish::Plaster, b.color};
    // Made from the place and the number of floors, so a house keeps its look when others are
    // added to or removed from the level, which its index in the list would not ensure.
    const int key = static_cast<int>(b.position.x * 31 + b.position.y * 17) + b.floors;
    // Brick houses never have shutters; a plaster one has them when its hash is under 0.6.
    const bool shutters = !b.brick && kit::Hash01(key, 3) < 0.6f;
    const glm::vec4 paint = ShutterColour(key);
    for (int wall = 0; wall < 4; ++wall) AddWall(piece, b, wall, wf, shutters, paint);
    // Floors inside (dim), and the flat roof's slab open to the sky.
    Mesh& slabs = piece.Of(Finish::Concrete);
    // The slabs fill the space between the inner faces of the walls, so they do not show on the
    // outside.
    const float iw = b.width - 2 * L::kWall, id = b.depth - 2 * L::kWall;
    const glm::vec4 floorColor(0.50f, 0.46f, 0.40f, 1);
    // One slab more than there are floors, the last being the roof's. A slab begins at a multiple
    // of 3 m and its top is FloorLevel(f), where soldiers stand.
    for (int f = 0; f <= b.floors; ++f) {
        const float y = static_cast<float>(f) * L::kFloorHeight;
        const bool roof = f == b.floors;
        unsigned faces = 0;
        // Faces nobody can see are left out: the top under a gable roof and the underside of the
        // ground floor.
        if (!(roof && !b.flatRoof)) faces |= kit::kTop;
        if (f > 0) faces |= kit::kBottom;
        const glm::vec4 c = roof ? Shade(b.color, 0.8f) : Shade(floorColor, kInteriorShade);
        // Drawn as two boxes with one face each because the colours differ: the top lies in
        // daylight, while the underside is a dim ceiling.
        if (roof && b.flatRoof) {
            Box(slabs, {0, y + L::kSlab * 0.5f, 0}, {iw, L::kSlab, id}, c, kit::kTop);
            Box(slabs, {0, y + L::kSlab * 0.5f, 0}, {iw, L::kSlab, id}, Shade(floorColor, 0.45f),
                kit::kBottom);
        } else if (faces) {
            Box(slabs, {0, y + L::kSlab * 0.5f, 0}, {iw, L::kSlab, id}, c, faces);
        }
    }
    // Rooms: a cross of inner walls on every floor, so that a window shows a room, not the sky through
    // the house. They stop no bullet.
    Mesh& rooms = piece.Of(Finish::Plaster, true);
    const glm::vec4 roomColor = Shade(b.color, kInteriorShade * 0.8f);
    for (int f = 0; f < b.floors; ++f) {
        // From the top of this floor's slab to the underside of the next: 0.25 to 3 m on the
        // ground floor. These walls have no thickness, so each is drawn twice, once facing each
        // way.
        const float y0 = L::FloorLevel(f), y1 = static_cast<float>(f + 1) * L::kFloorHeight;
        for (const float side : {1.0f, -1.0f}) {
            QuadFacing(rooms, {0, y0, -id * 0.5f}, {0, y1, -id * 0.5f}, {0, y1, id * 0.5f},
                       {0, y0, id * 0.5f}, {side, 0, 0}, roomColor);
            QuadFacing(rooms, {-iw * 0.5f, y0, 0}, {-iw * 0.5f, y1, 0}, {iw * 0.5f, y1, 0},
                       {iw * 0.5f, y0, 0}, {0, 0, side}, Shade(roomColor, 0.9f));
        }
    }
    if (!b.flatRoof) AddGableRoof(piece, b, wf);
    // The collider is made of the walls, slabs, trim and gable roof. Sills, shutters, room walls
    // and the chimney went into small meshes and are therefore not in it.
    return piece.Make(b.name, true);
}

MapPiece TowerPiece(const LevelTower& t) {
    Piece piece;
    Mesh& wood = piece.Of(Finish::Wood);
    const glm::vec4 timber(0.48f, 0.37f, 0.25f, 1), dark(0.34f, 0.26f, 0.18f, 1);
    const float h = t.height, s = 1.8f;
    // The legs are centred 1.8 m out and reach from 1 m below the ground up to the deck, so they
    // still touch ground that falls away.
    for (const float x : {-s, s})
        for (const float z : {-s, s}) Box(wood, {x, (h - 1) * 0.5f, z}, {0.3f, h + 1, 0.3f}, dark);
    // Cross braces on each side, at two heights.
    for (int side = 0; side < 4; ++side) {
        const float yaw = static_cast<float>(side) * 90;
        const glm::vec3 out = glm::vec3(std::sin(glm::radians(yaw)), 0, std::cos(glm::radians(yaw))) * s;
        for (const float y : {h * 0.3f, h * 0.7f}) {
            // Length and tilt of the diagonal of a panel 3.6 m wide and 0.4 h high: for h = 10 it
            // is 5.38 m at 48 degrees. Centred at 0.3 h and 0.7 h, the two braces of a side meet
            // in height at half the tower.
            const float len = std::sqrt(4 * s * s + (h * 0.4f) * (h * 0.4f));
            const float roll = glm::degrees(std::atan2(h * 0.4f, 2 * s));
            Box(wood, kit::Place(out + glm::vec3(0, y, 0), {len, 0.15f, 0.15f}, yaw + 90, 0, roll), timber);
        }
    }
    // The deck's top is h + kSlab, the same sum as in PlatformTop, which is where the player is
    // put; change one and he floats or sinks.
    Box(wood, {0, h + L::kSlab * 0.5f, 0}, {2 * s + 0.9f, L::kSlab, 2 * s + 0.9f}, timber);
    const float top = h + L::kSlab, edge = s + 0.4f;
    for (int side = 0; side < 4; ++side) {
        // Sides 0 and 1 are the railings along X, at +Z and -Z; 2 and 3 run along Z, at +X and -X.
        // Their outer faces are flush with the deck's edge, 2.25 m out.
        const bool alongX = side < 2;
        const float sign = (side % 2) ? -1.0f : 1.0f;
        const glm::vec3 c =
            alongX ? glm::vec3(0, top + 0.4f, sign * edge) : glm::vec3(sign * edge, top + 0.4f, 0);
        Box(wood, c, alongX ? glm::vec3(2 * edge, 0.8f, 0.1f) : glm::vec3(0.1f, 0.8f, 2 * edge), timber);
    }
    for (const float x : {-edge, edge})
        for (const float z : {-edge, edge}) Box(wood, {x, top + 1.2f, z}, {0.15f, 2.4f, 0.15f}, dark);
    // The posts end 1 cm inside this sheet, so no gap shows under it.
    Box(piece.Of(Finish::Metal), {0, top + 2.45f, 0}, {2 * edge + 1.0f, 0.12f, 2 * edge + 1.0f},
        {0.36f, 0.38f, 0.34f, 1});
    return piece.Make(t.name, true);
}

// The prop's length runs along X, as PlaceSpawn takes it when it puts a soldier behind one. No
// collider mesh is made here; PropColliders has to match these sizes.
MapPiece PropPiece(const LevelProp& p) {
    Piece piece;
    switch (p.kind) {
        case PropKind::Wall: {
            Mesh& m = piece.Of(Finish::Plaster);
            // Runs from 0.5 m below the ground to 2 m above it, so that uneven ground opens no gap
            // beneath.
            Box(m, {0, 0.75f, 0}, {p.length, 2.5f, 0.4f}, {0.66f, 0.63f, 0.58f, 1},
                kit::kAllFaces & ~kit::kBottom);
            Box(piece.Of(Finish::Concrete), {0, 2.05f, 0}, {p.length + 0.1f, 0.12f, 0.5f},
                {0.52f, 0.50f, 0.47f, 1}, kit::kAllFaces);
            break;
        }
        case PropKind::Sandbags: {
            Mesh& m = piece.Of(Finish::Burlap);
            // As many whole sacks as fit at 0.62 m each, and at least one: 4 m takes 6. The row
            // starts at the left end, and what is left over stays free on the right.
            const int per = std::max(1, static_cast<int>(p.length / 0.62f));
            for (int layer = 0; layer < kSandbagLayers; ++layer) {
                // Odd layers are moved by half a sack, as bricks are laid, and have one sack fewer
                // so that they do not stick out at the end. With a single sack to a layer, the odd
                // layers are empty.
                const float shift = (layer % 2) ? 0.31f : 0.0f;
                const int count = per - (layer % 2);
                for (int i = 0; i < count; ++i) {
                    const float x = -p.length * 0.5f + 0.31f + shift + static_cast<float>(i) * 0.62f;
                    // Different for each sack but the same in every wall of sandbags; it turns a
                    // sack by up to 5 degrees and varies its tone.
                    const int key = i * 7 + layer * 31;
                    AddBag(m, {x, static_cast<float>(layer) * 0.27f, 0}, (kit::Hash01(key, 1) - 0.5f) * 10,
                           0.88f + 0.16f * kit::Hash01(key, 2));
                }
            }
            // From afar, one block of burlap.
            Box(piece.CoarseOf(Finish::Burlap), {0, kSandbagLayers * 0.135f, 0},
                {p.length - 0.05f, kSandbagLayers * 0.27f, 0.4f}, {0.56f, 0.50f, 0.36f, 1},
                kit::kAllFaces & ~kit::kBottom);
            break;
        }
        case PropKind::Crates: {
            Mesh& m = piece.Of(Finish::Wood);
            const glm::vec4 wood(0.62f, 0.47f, 0.28f, 1);
            // For crates the length is a count, cut to a whole number and at least 1. They stand
            // 1.2 m apart, centred: three are at -1.2, 0 and 1.2.
            const int n = std::max(1, static_cast<int>(p.length));
            for (int i = 0; i < n; ++i)
                Box(m,
                    kit::Place({-static_cast<float>(n - 1) * 0.6f + static_cast<float>(i) * 1.2f, 0.6f, 0},
                               glm::vec3(1.15f), (kit::Hash01(i, 4) - 0.5f) * 8),
                    Shade(wood, 0.86f + 0.16f * kit::Hash01(i, 5)), kit::kAllFaces & ~kit::kBottom);
            // Its underside is at 1.175 m, exactly on the tops of the row. With an even count it
            // stands over the joint between the middle two.
            if (n > 1) Box(m, kit::Place({0, 1.75f, 0}, glm::vec3(1.15f), 15), Shade(wood, 0.8f));
            break;
        }
        case PropKind::Truck: {
            Mesh& body = piece.Of(Finish::Metal);
            const glm::vec4 olive(0.32f, 0.36f, 0.23f, 1), dark(0.12f, 0.13f, 0.12f, 1),
                glass(0.16f, 0.2f, 0.24f, 1);
            Box(body, {0, 0.95f, 0}, {7.0f, 0.4f, 2.3f}, Shade(olive, 0.7f));
            Box(body, {2.75f, 1.75f, 0}, {1.5f, 1.5f, 2.3f}, olive);                // the cab
            Box(body, {3.6f, 1.3f, 0}, {0.5f, 0.7f, 2.1f}, Shade(olive, 0.9f));     // the bonnet
            Box(body, {3.35f, 2.15f, 0}, {0.05f, 0.6f, 1.9f}, glass, kit::kRight);  // windscreen
            // The side windows lie 1 mm outside the cab's sides at 1.15 m; in the same plane they
            // would flicker.
            for (const float z : {1.151f, -1.151f})
                QuadFacing(body, {2.3f, 1.85f, z}, {2.3f, 2.35f, z}, {3.2f, 2.35f, z}, {3.2f, 1.85f, z},
                           {0, 0, z}, glass);
            Box(body, {3.87f, 0.85f, 0}, {0.12f, 0.25f, 2.4f}, dark);  // bumper
            Box(body, {-1.05f, 1.55f, 0}, {4.7f, 0.8f, 2.4f}, Shade(olive, 0.92f));
            // The canvas over the bed: two slopes and a flat top on hoops.
            Mesh& canvas = piece.Of(Finish::Plaster);
            const glm::vec4 cloth(0.42f, 0.44f, 0.31f, 1);
            // Starts at 1.95 m, where the sides of the bed end, and reaches 3.05 m, where the
            // narrower top piece sits on it.
            Box(canvas, {-1.05f, 2.5f, 0}, {4.7f, 1.1f, 2.4f}, cloth, kit::kAllFaces & ~kit::kBottom);
            Box(canvas, {-1.05f, 3.12f, 0}, {4.6f, 0.14f, 1.8f}, Shade(cloth, 1.05f),
                kit::kTop | kit::kLeft | kit::kRight);
            Mesh& wheels = piece.Of(Finish::Plain, true);
            for (const float x : {2.6f, -0.4f, -2.4f})
                for (const float z : {1.0f, -1.0f})
                    AddWheel(wheels, {x, 0.5f, z}, 0.5f, 0.38f, z > 0 ? 1.0f : -1.0f);
            break;
        }
        case PropKind::Jeep: {
            Mesh& body = piece.Of(Finish::Metal);
            const glm::vec4 paint(0.36f, 0.39f, 0.26f, 1), dark(0.12f, 0.12f, 0.12f, 1);
            Box(body, {0, 0.85f, 0}, {4.0f, 0.7f, 1.8f}, paint);
            Box(body, {1.35f, 1.3f, 0}, {1.3f, 0.2f, 1.7f}, Shade(paint, 0.92f));  // bonnet
            Box(body, {0.68f, 1.55f, 0}, {0.06f, 0.5f, 1.6f}, {0.2f, 0.25f, 0.3f, 1},
                kit::kAllFaces);                                                  // windscreen
            Box(body, {-0.5f, 1.4f, 0}, {0.5f, 0.4f, 1.5f}, Shade(paint, 0.7f));  // seats
            Box(body, {2.05f, 0.8f, 0}, {0.12f, 0.2f, 1.9f}, dark);               // bumper
            Mesh& wheels = piece.Of(Finish::Plain, true);
            for (const float x : {1.3f, -1.3f})
                for (const float z : {0.85f, -0.85f})
                    AddWheel(wheels, {x, 0.42f, z}, 0.42f, 0.3f, z > 0 ? 1.0f : -1.0f);
            kit::Prism(wheels, {-2.05f, 1.0f, 0}, {-1, 0, 0}, 0.25f, 0.38f, 0.38f, 10, dark);  // spare
            break;
        }
    }
    return piece.Make(p.name, false);
}

// Plain boxes in the prop's own frame, standing on its ground, in place of the drawn mesh: far
// cheaper to test, and small parts such as wheels cannot catch anything. They repeat PropPiece's
// measures by hand.
std::vector<PropBox> PropColliders(const LevelProp& p) {
    switch (p.kind) {
        case PropKind::Wall:
            return {{{0, 1.05f, 0}, {p.length, 2.1f, 0.4f}}};
        case PropKind::Sandbags:
            return {{{0, kSandbagLayers * 0.135f, 0}, {p.length, kSandbagLayers * 0.27f, 0.44f}}};
        case PropKind::Crates: {
            // Cut to a whole number just as PropPiece does it, so that the box ends where the
            // crates do: length 3.7 gives three crates and 3.6 m.
            const float n = std::max(1.0f, std::floor(p.length));
            // One box for the whole row, so the narrow gaps between the crates are closed here.
            std::vector<PropBox> boxes{{{0, 0.6f, 0}, {n * 1.2f, 1.2f, 1.2f}}};
            if (n > 1) boxes.push_back({{0, 1.75f, 0}, glm::vec3(1.15f), 15});  // the one on top
            return boxes;
        }
        case PropKind::Truck:
            // A single block from the ground to the top of the canvas, so the space under the
            // truck is closed as well.
            return {{{0, 1.6f, 0}, {7.0f, 3.2f, 2.4f}}};
        case PropKind::Jeep:
            return {{{0, 0.62f, 0}, {4.0f, 1.25f, 1.8f}}};  // the body; the windscreen frame is no cover
    }
    // Reached only for a value outside the listed kinds, which then has no collider.
    return {};
}

MapPiece TreePiece(int variant) {
    Piece piece;
    Mesh& bark = piece.Of(Finish::Plain);
    Mesh& leaves = piece.Of(Finish::Foliage);
    const glm::vec4 trunk(0.34f, 0.26f, 0.18f, 1);
    // Larger numbers wrap round the variants, but the name below keeps the number as given. In
    // each shape the trunk starts 0.3 m underground and ends inside the crown, so neither end
    // shows.
    switch (variant % kTreeVariants) {
        case 0:  // a round broadleaf
            kit::Prism(bark, {0, -0.3f, 0}, kUp, 4.0f, 0.26f, 0.16f, 5, trunk, 0, false);
            kit::Ball(leaves, {0, 5.0f, 0}, {2.4f, 2.1f, 2.4f}, {0.25f, 0.39f, 0.16f, 1});
            kit::Ball(leaves, {0.9f, 6.3f, 0.4f}, {1.5f, 1.3f, 1.5f}, {0.30f, 0.44f, 0.18f, 1});
            break;
        case 1:  // a fir: three tiers
            kit::Prism(bark, {0, -0.3f, 0}, kUp, 2.2f, 0.22f, 0.18f, 5, trunk, 0, false);
            for (int tier = 0; tier < 3; ++tier) {
                // The tiers start at 1.5, 3.4 and 5.3 m and are 3 m high, so each overlaps the
                // next by 1.1 m; their radii shrink from 2.2 to 1.1 m and the tip is at 8.3 m.
                const float y = 1.5f + static_cast<float>(tier) * 1.9f,
                            r = 2.2f - static_cast<float>(tier) * 0.55f;
                kit::Prism(leaves, {0, y, 0}, kUp, 3.0f, r, 0, 7,
                           {0.16f + 0.02f * static_cast<float>(tier), 0.31f, 0.18f, 1}, 0, true,
                           static_cast<float>(tier) * 0.4f);
            }
            break;
        case 2:  // a wide, low crown
            kit::Prism(bark, {0, -0.3f, 0}, kUp, 3.4f, 0.3f, 0.2f, 5, trunk, 0, false);
            kit::Ball(leaves, {0, 4.4f, 0}, {3.0f, 1.6f, 2.7f}, {0.34f, 0.43f, 0.18f, 1});
            break;
        default:  // a poplar
            kit::Prism(bark, {0, -0.3f, 0}, kUp, 2.0f, 0.2f, 0.15f, 5, trunk, 0, false);
            kit::Ball(leaves, {0, 5.2f, 0}, {1.2f, 4.2f, 1.2f}, {0.22f, 0.36f, 0.17f, 1});
            break;
    }
    // Trees get no collider here, neither trunk nor crown.
    return piece.Make("Strom" + std::to_string(variant), false);
}

}  // namespace rl
