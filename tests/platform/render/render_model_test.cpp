// [Render] The render model kept headless: materials, meshes, renderers, particles, grading, textures.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace rl {
namespace {

// One step at 60 frames per second. ParticleFixture::Run turns seconds into steps with the same
// 60, so the two must change together.
constexpr float kFrame = 1.0f / 60.0f;

TEST(RenderMaterial, NamedColoursAndOwnCopies) {
    auto shared = Material::Create(ShaderKind::Lit);
    // An unset colour still has a value: white for the two that multiply into the tint, zero for
    // _TintColor.
    EXPECT_EQ(shared->GetColor("_Color"), glm::vec4(1));
    EXPECT_EQ(shared->GetColor("_MainColor"), glm::vec4(1));
    EXPECT_EQ(shared->GetColor("_TintColor"), glm::vec4(0));
    shared->SetColor("_MainColor", {1, 0.5f, 0.25f, 0.5f});
    shared->SetColor("_Color", {0.5f, 1, 1, 1});
    // The tint is the product of both colours, channel by channel: red 1 x 0.5, green 0.5 x 1,
    // blue 0.25 x 1, alpha 0.5 x 1.
    EXPECT_EQ(shared->tint(), glm::vec4(0.5f, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(shared->renderQueue(), Material::kOpaqueQueue);
    EXPECT_EQ(Material(ShaderKind::Additive).renderQueue(), Material::kTransparentQueue);

    World world;
    auto* a = world.CreateObject("a")->AddComponent<MeshRenderer>();
    auto* b = world.CreateObject("b")->AddComponent<MeshRenderer>();
    a->SetMaterial(shared);
    b->SetMaterial(shared);
    // A tween fading one renderer must not fade the other.
    a->material().SetColor("_Color", {1, 1, 1, 0});
    // Asking for material() gave this renderer its own copy and put it in place of the shared one;
    // b still points at the original.
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(shared->GetColor("_Color").w, 1);
    // The copy starts with the shared material's values, so a colour that was not touched
    // afterwards still matches.
    EXPECT_EQ(a->sharedMaterial()->GetColor("_MainColor"), shared->GetColor("_MainColor"));
    Material& own = a->material();
    EXPECT_EQ(&own, a->sharedMaterial().get()) << "the copy is made once";
    // Thermal vision's swap and restore of the kept material.
    auto glow = Material::Create(ShaderKind::Unlit, {1, 0.9f, 0.6f, 1});
    // Read through sharedMaterial(), since material() could put a copy in place and the identity
    // check after the restore would then fail.
    const MaterialPtr kept = b->sharedMaterial();
    b->SetMaterial(glow);
    EXPECT_EQ(b->sharedMaterial(), glow);
    b->SetMaterial(kept);
    EXPECT_EQ(b->sharedMaterial(), shared);
}

// Every builder's triangles face the way their normals point (clockwise from the front) and the
// bounds hold every vertex.
TEST(RenderMesh, BuildersWindFrontFacesOutward) {
    std::vector<float> heights(16 * 12);
    // Uneven heights give slopes in many directions, so the winding and the bounds are not tested
    // on flat ground alone.
    for (std::size_t i = 0; i < heights.size(); ++i) heights[i] = std::sin(static_cast<float>(i) * 0.37f) * 3;
    const std::vector<std::pair<const char*, std::function<MeshPtr()>>> builders{
        {"box",
         [] {
             return Mesh::Box({2, 1, 3});
         }},
        {"sphere", [] { return Mesh::Sphere(0.7f, 12, 8); }},
        {"capsule", [] { return Mesh::Capsule(0.3f, 1.8f, 10); }},
        {"cylinder", [] { return Mesh::Cylinder(0.5f, 2, 10); }},
        {"plane",
         [] {
             return Mesh::Plane({10, 6}, 4);
         }},
        {"quad",
         [] {
             return Mesh::Quad({2, 1});
         }},
        {"terrain",
         [&] {
             return Mesh::Terrain(heights, 16, 12, {150, 110});
         }},
    };
    for (const auto& [name, make] : builders) {
        const MeshPtr m = make();
        ASSERT_GT(m->triangleCount(), 0) << name;
        ASSERT_EQ(m->normals.size(), m->vertices.size()) << name;
        int faced = 0, degenerate = 0;
        for (std::size_t i = 0; i < m->triangles.size(); i += 3) {
            const glm::vec3 a = m->vertices[m->triangles[i]], b = m->vertices[m->triangles[i + 1]],
                            c = m->vertices[m->triangles[i + 2]];
            // The cross product points out of the front face for this winding, and its length is
            // twice the triangle's area.
            const glm::vec3 n = glm::cross(b - a, c - a);
            // A triangle collapsed to a line or point has no facing. It is counted apart, so the
            // sum below still has to account for every triangle.
            if (glm::length(n) < 1e-7f) {
                ++degenerate;
                continue;
            }
            const glm::vec3 avg = m->normals[m->triangles[i]] + m->normals[m->triangles[i + 1]] +
                                  m->normals[m->triangles[i + 2]];
            // The sum of the three corner normals is not divided by three, because the sign of the
            // dot product is all that counts.
            faced += glm::dot(n, avg) > 0 ? 1 : 0;
        }
        EXPECT_EQ(faced + degenerate, m->triangleCount()) << name;
        // Grown by a tenth of a millimetre, so a vertex lying right on the bounds does not fail
        // through rounding.
        const Bounds loose{m->bounds.center, m->bounds.extents + 1e-4f};
        for (const glm::vec3& v : m->vertices) EXPECT_TRUE(loose.Contains(v)) << name;
    }
    const MeshPtr box = Mesh::Box({2, 1, 3});
    // Six faces with four corners each: corners are not shared between faces, as each face needs
    // its own normal.
    EXPECT_EQ(box->vertexCount(), 24);
    EXPECT_EQ(box->bounds.size(), glm::vec3(2, 1, 3));
    // The quad faces a camera that looks along +Z; the plane faces up.
    EXPECT_EQ(Mesh::Quad()->normals[0], glm::vec3(0, 0, -1));
    EXPECT_EQ(Mesh::Plane()->normals[0], glm::vec3(0, 1, 0));
    const MeshPtr t = Mesh::Terrain(heights, 16, 12, {150, 110});
    // The last sample lies at the full size: 15 cells of 10 m make 150 and 11 cells of 10 m make
    // 110.
    EXPECT_NEAR(t->vertices.back().x, 150, 1e-3f);
    EXPECT_NEAR(t->vertices.back().z, 110, 1e-3f);
}

// The patches are the whole field cut up: the same triangles, and where two patches meet their shared
// samples have the same place and normal (no cracks, no seams in the light).
TEST(RenderMesh, TerrainPatchesCoverTheFieldWithoutSeams) {
    constexpr int kColumns = 16, kRows = 12;
    std::vector<float> heights(kColumns * kRows);
    for (std::size_t i = 0; i < heights.size(); ++i) heights[i] = std::sin(static_cast<float>(i) * 0.37f) * 3;
    const glm::vec2 size{150, 110};
    // The colour depends on the height, so a patch that passed the wrong height to the callback
    // would show up in the colour comparison.
    const auto colour = [](float h, const glm::vec3&) { return glm::vec4(h, 0, 0, 1); };
    const MeshPtr whole = Mesh::Terrain(heights, kColumns, kRows, size, colour);
    const std::vector<MeshPtr> patches = Mesh::TerrainPatches(heights, kColumns, kRows, size, 5, colour);
    ASSERT_EQ(patches.size(), 9u);  // 15 x 11 cells in patches of 5: 3 x 3, the last row 1 cell deep

    // Rounds x and z to hundredths, which makes them usable as map keys. Samples are 10 m apart,
    // so no two share a key.
    auto key = [](const glm::vec3& p) {
        return std::make_pair(std::lround(p.x * 100), std::lround(p.z * 100));
    };
    std::map<std::pair<long, long>, std::size_t> wholeAt;
    for (std::size_t i = 0; i < whole->vertices.size(); ++i) wholeAt[key(whole->vertices[i])] = i;
    int triangles = 0;
    for (const MeshPtr& p : patches) {
        // Triangles are summed because each cell must appear in one patch. A vertex total would
        // not match the whole, since samples on a seam are repeated in each patch that meets
        // there.
        triangles += p->triangleCount();
        ASSERT_EQ(p->colors.size(), p->vertices.size());
        for (std::size_t i = 0; i < p->vertices.size(); ++i) {
            const auto it = wholeAt.find(key(p->vertices[i]));
            ASSERT_NE(it, wholeAt.end());
            // Exact equality is intended: two patches that each match the whole mesh bit for bit
            // also match each other along their seam, while a tolerance would let hairline cracks
            // through.
            EXPECT_EQ(p->vertices[i], whole->vertices[it->second]);
            EXPECT_EQ(p->normals[i], whole->normals[it->second]);
            EXPECT_EQ(p->uv[i], whole->uv[it->second]);
            EXPECT_EQ(p->colors[i], whole->colors[it->second]);
        }
        // Five cells of 10 m make a patch 50 m wide, below half of 150 m.
        EXPECT_LT(p->bounds.size().x, size.x / 2);  // small enough to be left out of a view
    }
    EXPECT_EQ(triangles, whole->triangleCount());
    EXPECT_TRUE(Mesh::TerrainPatches(heights, 1, kRows, size, 5).empty());  // not a field
}

TEST(RenderMesh, AppendPlacesTintsAndBindsParts) {
    Mesh body;
    // The unit box is centred on its origin, so raising it by 1 puts its top at 1.5, which the
    // bounds check below expects. The last two arguments are the bone index and the tint.
    body.Append(*Mesh::Box({1, 1, 1}), glm::translate(glm::mat4(1), {0, 1, 0}), 0, {1, 0, 0, 1});
    body.Append(*Mesh::Box({1, 1, 1}), glm::scale(glm::mat4(1), {-1, 1, 1}), 3);  // mirrored: winding kept
    // Two boxes of 24 vertices: indices 0 to 23 belong to the first part and 24 to 47 to the
    // second, which is why the checks look at both ends.
    ASSERT_EQ(body.vertexCount(), 48);
    EXPECT_EQ(body.boneIndices[0], 0);
    EXPECT_EQ(body.boneIndices[47], 3);
    EXPECT_EQ(body.colors[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(body.colors[47], glm::vec4(1));
    EXPECT_NEAR(body.bounds.max().y, 1.5f, 1e-5f);
    // The first box takes 12 triangles, or 36 indices, so this loop starts at the mirrored one. A
    // mirroring matrix reverses the winding, so Append has to reorder the corners to keep the
    // faces outward.
    for (std::size_t i = 36; i < body.triangles.size(); i += 3) {
        const glm::vec3 a = body.vertices[body.triangles[i]], b = body.vertices[body.triangles[i + 1]],
                        c = body.vertices[body.triangles[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), body.normals[body.triangles[i]]), 0);
    }
}

TEST(RenderSkinned, PartsFollowTheirBones) {
    World world;
    auto* root = world.CreateObject("Enemy");
    auto* arm = world.CreateObject("Arm", root);
    arm->transform().SetLocalPosition({1, 2, 3});
    auto* r = root->AddComponent<SkinnedMeshRenderer>();
    r->bones = {Ref<SceneObject>(root), Ref<SceneObject>(arm)};
    auto mesh = std::make_shared<Mesh>();
    // A bind pose takes a vertex from mesh space into its bone's space. The arm's one moves (0, 2,
    // 0) to the bone's origin, so the transformed vertex must land wherever the arm is.
    mesh->bindposes = {glm::mat4(1), glm::translate(glm::mat4(1), {0, -2, 0})};
    r->SetSharedMesh(mesh);
    std::vector<glm::mat4> m;
    r->BoneMatrices(m);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(glm::vec3(m[1] * glm::vec4(0, 2, 0, 1)), glm::vec3(1, 2, 3));
    // A ragdolled arm moves its part; a destroyed bone falls back to the renderer's own object.
    arm->transform().SetPosition({5, 0, 0});
    r->BoneMatrices(m);
    EXPECT_EQ(glm::vec3(m[1] * glm::vec4(0, 2, 0, 1)), glm::vec3(5, 0, 0));
    world.Destroy(arm);
    // Destroy takes effect during the step, so the bone's reference is empty from here on.
    world.Step(kFrame);
    root->transform().SetPosition({0, 0, 7});
    r->BoneMatrices(m);
    // The bind pose still applies in the fallback: (0, 2, 0) goes to the origin and then to the
    // root's place. Without it the result would be (0, 2, 7).
    EXPECT_EQ(glm::vec3(m[1] * glm::vec4(0, 2, 0, 1)), glm::vec3(0, 0, 7));
    // A mesh swap keeps the bones.
    r->SetSharedMesh(Mesh::Box());
    // The destroyed arm's slot still counts, so the indices stored in a mesh keep pointing at the
    // same bones.
    EXPECT_EQ(r->bones.size(), 2u);
}

// The lighter copy belongs to the mesh it was made for: a body with a part shot off is never drawn whole
// from afar, and the copy comes back with the whole body.
TEST(RenderSkinned, TheDistantCopyGoesWithItsOwnMesh) {
    World world;
    auto* r = world.CreateObject("Enemy")->AddComponent<SkinnedMeshRenderer>();
    // The three boxes have equal geometry, so the checks can pass just by telling the mesh objects
    // apart.
    const MeshPtr whole = Mesh::Box(), far = Mesh::Box(), hurt = Mesh::Box();
    EXPECT_EQ(r->lod(), nullptr);
    r->SetSharedMesh(whole);
    // The copy is tied to the mesh set at this moment, so SetSharedMesh has to come first.
    r->SetLod(far, 60);
    EXPECT_EQ(r->lod(), far.get());
    EXPECT_EQ(r->lodDistance(), 60);
    r->SetSharedMesh(hurt);
    EXPECT_EQ(r->lod(), nullptr);
    // Setting the first mesh again is enough to bring the copy back; SetLod is not called a second
    // time.
    r->SetSharedMesh(whole);
    EXPECT_EQ(r->lod(), far.get());
    r->SetLod(nullptr, 0);
    EXPECT_EQ(r->lod(), nullptr);
}

TEST(RenderSystemRegistry, EnabledRenderersAreDrawn) {
    World world;
    auto* o = world.CreateObject("thing");
    auto* mr = o->AddComponent<MeshRenderer>();
    auto* lr = o->AddComponent<LineRenderer>();
    auto& rs = world.System<RenderSystem>();
    EXPECT_EQ(rs.meshRenderers().size(), 1u);
    EXPECT_EQ(rs.lineRenderers().size(), 1u);
    mr->SetEnabled(false);
    EXPECT_TRUE(rs.meshRenderers().empty());
    mr->SetEnabled(true);
    // Both components are enabled here, yet the inactive object takes them both off the lists.
    o->SetActive(false);
    EXPECT_TRUE(rs.meshRenderers().empty());
    EXPECT_TRUE(rs.lineRenderers().empty());
    o->SetActive(true);
    world.Destroy(o);
    // The step carries out the destruction, after which the list must not hold a pointer to the
    // dead renderer.
    world.Step(kFrame);
    EXPECT_TRUE(rs.meshRenderers().empty());
    (void)lr;
}

TEST(RenderLine, PointsInOwnSpaceAndIndexEdges) {
    World world;
    auto* o = world.CreateObject("laser");
    o->transform().SetPosition({0, 10, 0});
    auto* l = o->AddComponent<LineRenderer>();
    l->SetPositionCount(2);
    l->SetPosition(0, {0, 0, 0});
    l->SetPosition(1, {0, 0, 100});
    l->SetPosition(2, {9, 9, 9});  // out of range: ignored
    // Reading past the end gives zero, so neither the ignored write nor a stale value shows up.
    EXPECT_EQ(l->GetPosition(5), glm::vec3(0));
    // Positions count as world space by default, so the object's height of 10 is not added until
    // useWorldSpace is cleared.
    EXPECT_EQ(l->WorldPositions()[1], glm::vec3(0, 0, 100));
    l->useWorldSpace = false;
    EXPECT_EQ(l->WorldPositions()[1], glm::vec3(0, 10, 100));
}

struct ParticleFixture : ::testing::Test {
    World world;
    ParticleEmitter* e = nullptr;
    // Each test starts from a stopped emitter and starts it itself. Ranges with equal ends leave
    // no spread, so every particle lives one second and leaves at 2 m/s, which makes counts and
    // positions predictable.
    void SetUp() override {
        auto* o = world.CreateObject("blood");
        e = o->AddComponent<ParticleEmitter>();
        e->Stop(true);
        e->startLifetime = {1, 1};
        e->startSpeed = {2, 2};
    }
    void Run(float seconds) {
        // Rounded, since a float product just under a whole number would lose a frame if cut off:
        // 1.05 s must give 63 steps.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) world.Step(kFrame);
    }
};

TEST_F(ParticleFixture, BurstRateLifetimeAndCycles) {
    e->burstCount = 20;
    e->rateOverTime = 30;
    e->duration = 0.5f;
    e->looping = false;
    e->Play();
    world.Step(kFrame);
    // At 30 per second one frame earns 30 / 60 = 0.5 of a particle, which is carried over instead
    // of being rounded up.
    EXPECT_EQ(e->particleCount(), 20);  // the burst, and half a particle owed
    Run(0.5f);                          // the cycle ends: 15 from the rate
    EXPECT_FALSE(e->isPlaying());
    // The burst of 20 plus 0.5 s x 30 = 15; the margin of one covers the fraction at the cycle's
    // end.
    EXPECT_NEAR(e->particleCount(), 35, 1);
    Run(1.05f);  // all older than their one-second life
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_FALSE(e->isAlive());

    e->looping = true;
    e->Play();
    Run(0.9f);  // into the second cycle: two bursts
    EXPECT_TRUE(e->isPlaying());
    // Bursts fall at 0 and 0.5 s, and 0.9 s x 30 adds 27, so 67 in all. None has reached its one
    // second yet.
    EXPECT_NEAR(e->particleCount(), 2 * 20 + 27, 2);
    e->SetEmission(false);
    EXPECT_FALSE(e->isEmitting());
    // With emission off, neither the rate nor the bursts of further cycles add particles, so 63
    // frames outlast the old ones while the emitter goes on playing.
    Run(1.05f);
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_TRUE(e->isPlaying());
}

TEST_F(ParticleFixture, MotionColourSizeAndGameTime) {
    e->gravityModifier = 1;
    // No cone means no random direction: the particle leaves exactly along the object's forward
    // axis, +Z here.
    e->coneAngle = 0;
    e->startColor = {1, 0, 0, 1};
    e->endColor = {0.2f, 0, 0, 0};
    e->endSize = 3;
    e->startSize = {0.5f, 0.5f};
    e->transform().SetPosition({0, 5, 0});
    e->Emit(1);  // also when not playing
    ASSERT_EQ(e->particleCount(), 1);
    Run(0.5f);
    const Particle& p = e->particles()[0];
    // Forward at 2 m/s, falling under gravity (explicit steps land slightly below the exact curve).
    EXPECT_NEAR(p.position.z, 1.0f, 1e-3f);
    // The exact fall is 1.23 m. Updating speed before position over 30 frames gives 9.81 / 3600 x
    // 465, about 1.27 m, which the margin of 0.06 allows.
    EXPECT_NEAR(p.position.y, 5 - 0.5f * 9.81f * 0.25f, 0.06f);
    // At half its life the colour is halfway between start and end: red (1 + 0.2) / 2 = 0.6, alpha
    // (1 + 0) / 2 = 0.5.
    EXPECT_NEAR(e->ColorOf(p).x, 0.6f, 1e-3f);
    EXPECT_NEAR(e->ColorOf(p).w, 0.5f, 1e-3f);
    // endSize multiplies the start size: halfway from 1 to 3 is 2, and 2 x 0.5 = 1. Taken as a
    // size in metres it would give 1.75.
    EXPECT_NEAR(e->SizeOf(p), 1.0f, 1e-3f);
    // A copy, not a reference, or the comparison after the paused second would be between the
    // particle and itself.
    const glm::vec3 before = p.position;
    world.SetTimeScale(0);  // paused game: particles stand still
    Run(1.0f);
    EXPECT_EQ(e->particles()[0].position, before);
    world.SetTimeScale(1);
    e->maxParticles = 5;
    e->Emit(100);
    // The limit counts living particles, so the one already there leaves room for four of the
    // hundred.
    EXPECT_EQ(e->particleCount(), 5);
}

TEST_F(ParticleFixture, RemovesItsObjectWhenDone) {
    e->destroyWhenDone = true;
    e->looping = false;
    e->duration = 0.2f;
    e->rateOverTime = 0;
    e->burstCount = 3;
    // The reference turns empty when the object is destroyed, whereas e would dangle; e must not
    // be used after the last Run.
    Ref<SceneObject> obj(&e->gameObject());
    e->Play();
    // Emission ended at 0.2 s, but the burst lives for one second, so the object has to stay. The
    // next Run reaches 1.5 s, past the last particle's end.
    Run(0.5f);
    EXPECT_TRUE(obj) << "particles still alive";
    Run(1.0f);
    EXPECT_FALSE(obj);
}

TEST(RenderColorGrading, IdentityGreyAndPalette) {
    World world;
    auto* g = world.CreateObject("cam")->AddComponent<ColorGrading>();
    for (const glm::vec3& c : {glm::vec3(0), glm::vec3(1), glm::vec3(0.2f, 0.5f, 0.9f)})
        EXPECT_LT(glm::length(g->Apply(c) - c), 1e-5f);
    g->saturation = 0;
    const glm::vec3 grey = g->Apply({1, 0, 0});
    // Full red turns into its brightness weight, 0.299, and the same value goes to every channel.
    EXPECT_NEAR(grey.x, 0.299f, 1e-5f);
    EXPECT_EQ(grey.x, grey.z);

    // A palette recolours by brightness: black to the left end, white to the right, grey between.
    const ColorGrading::PaletteStop stops[] = {{0, {0, 0, 1}}, {0.5f, {1, 0, 0}}, {1, {1, 1, 0}}};
    // Colour is restored first, so the checks that follow measure the palette alone.
    g->saturation = 1;
    g->palette = ColorGrading::PaletteRamp(stops, "ramp");
    EXPECT_LT(glm::length(g->Apply(glm::vec3(0)) - glm::vec3(0, 0, 1)), 0.01f);
    EXPECT_LT(glm::length(g->Apply(glm::vec3(1)) - glm::vec3(1, 1, 0)), 0.01f);
    // Mid grey falls between two texels of the 256 wide ramp, hence the wider margin than at the
    // ends.
    EXPECT_LT(glm::length(g->Apply(glm::vec3(0.5f)) - glm::vec3(1, 0, 0)), 0.02f);
    // A brightness of 0.25 is halfway between the blue stop at 0 and the red stop at 0.5.
    EXPECT_LT(glm::length(g->Apply(glm::vec3(0.25f)) - glm::vec3(0.5f, 0, 0.5f)), 0.02f);
    g->paletteBlend = 0.5f;
    // Half the blend mixes the input with its palette colour: black and blue give (0, 0, 0.5).
    EXPECT_LT(glm::length(g->Apply(glm::vec3(0)) - glm::vec3(0, 0, 0.5f)), 0.01f);
}

TEST(RenderColorGrading, PaletteRampRunsThroughItsStops) {
    const ColorGrading::PaletteStop stops[] = {{0, {0, 0, 0}}, {0.2f, {1, 0, 0}}, {1, {1, 1, 1}}};
    const TexturePtr ramp = ColorGrading::PaletteRamp(stops, "ramp");
    ASSERT_EQ(ramp->width, 256);
    EXPECT_EQ(ramp->height, 1);
    EXPECT_EQ(ramp->name, "ramp");
    EXPECT_TRUE(ramp->filterLinear);
    // Pixels are packed with red in the top byte and alpha in the lowest, so opaque black is
    // 0x000000FF.
    EXPECT_EQ(ramp->Pixel(0, 0), 0x000000FFu);
    EXPECT_EQ(ramp->Pixel(51, 0), 0xFF0000FFu);  // 0.2 of the way
    EXPECT_EQ(ramp->Pixel(255, 0), 0xFFFFFFFFu);
    EXPECT_EQ(ramp->Pixel(153, 0) >> 24, 0xFFu);  // past the red stop, red stays full
    // Texel 153 is at 153 / 255 = 0.6, halfway from the stop at 0.2 to the one at 1, so green is
    // about half of 255.
    EXPECT_NEAR(static_cast<int>((ramp->Pixel(153, 0) >> 16) & 255), 128, 1);
    // One stop is one colour all along.
    const ColorGrading::PaletteStop one[] = {{0, {0, 1, 0}}};
    const TexturePtr flat = ColorGrading::PaletteRamp(one, "flat");
    EXPECT_EQ(flat->Pixel(0, 0), 0x00FF00FFu);
    EXPECT_EQ(flat->Pixel(255, 0), 0x00FF00FFu);
}

TEST(RenderTexture, PngRoundTripKeepsBottomUpRows) {
    auto t = Texture::Solid(3, 2, 0x000000FF, "t");
    // PNG stores its top row first while row 0 here is the bottom one. Marking two opposite
    // corners shows a flip made in one direction but not in the other.
    t->SetPixel(0, 0, 0xFF0000FF);  // bottom-left: red
    t->SetPixel(2, 1, 0x00FF0080);  // top-right: half-transparent green
    const auto png = t->EncodePng();
    ASSERT_GT(png.size(), 8u);
    // The 8-byte PNG signature has the letters PNG from its second byte on.
    EXPECT_EQ(png[1], 'P');
    auto back = Texture::Decode(png, "back");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->Pixel(0, 0), 0xFF0000FFu);
    // The half alpha comes back with full green, so the colour is not multiplied by alpha on the
    // way.
    EXPECT_EQ(back->Pixel(2, 1), 0x00FF0080u);
    // Reading outside the image gives zero instead of reaching past the pixels.
    EXPECT_EQ(back->Pixel(5, 5), 0u);
    EXPECT_FALSE(Texture::Decode({1, 2, 3}));
    EXPECT_FALSE(Texture::Load("/nonexistent/file.png"));
    EXPECT_TRUE(Texture{}.EncodePng().empty());
    EXPECT_NE(t->id.value(), Texture(*t).id.value()) << "a copy is another texture to the GPU";
}

TEST(RenderQuality, LevelsClampAndNameThemselves) {
    // The level is static and shared with the other tests in the process, so it is put back at the
    // end. The checks are all EXPECT, which do not return early and skip that.
    const int saved = QualitySettings::GetQualityLevel();
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    const auto v = QualitySettings::version();
    QualitySettings::SetQualityLevel(7);
    // Three levels make 0 to 2 the valid range, so 7 becomes 2, and -3 below becomes 0.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::antiAliasing(), 4);
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_LT(QualitySettings::renderScale(), 1);
    // Whatever level was saved, going to 2 and then to 0 changes it at least once, so the version
    // must have grown.
    EXPECT_GT(QualitySettings::version(), v);
    QualitySettings::SetQualityLevel(saved);
}

}  // namespace
}  // namespace rl
