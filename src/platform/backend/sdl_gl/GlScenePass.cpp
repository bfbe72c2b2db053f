/*
 * Draws one camera's view of the scene through OpenGL. Collect gathers the visible meshes, skinned
 * meshes, lines and particles into sorted draw items, turning lines and particles into quads in
 * one shared stream. Draw then clears the target, uploads that stream and walks the items, with
 * the sky between the opaque and the blended ones. Mesh programs are built when first asked for,
 * one per variant, and take the camera's uniforms once per Draw by comparing stamps with camera_.
 * Init must come first, on a thread with a current GL context, and Shutdown releases what was
 * built.
 */
#include "platform/backend/sdl_gl/GlScenePass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/sdl_gl/GlShaders.h"
#include "platform/backend/sdl_gl/GlShadowPass.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace rl::gl {
namespace {

// Items whose queue is at or above this are drawn after the sky and sorted far to near. Those
// below it are grouped by material and drawn before the sky.
constexpr int kBlendedQueue = 2500;

// Clip-space frustum planes (Gribb and Hartmann) for box tests.
struct Frustum {
    // Each plane is a normal in xyz and an offset in w, with the inside on the positive side. They
    // are not normalized, which is fine as Visible scales both sides of its comparison by the same
    // length.
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores matrices by column, so a row has to be gathered across the four columns.
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        // A point is inside when -w <= x <= w in clip space. The left plane is thus w + x >= 0,
        // the sum of rows 3 and 0, and the right one w - x >= 0; y and z follow the same pattern.
        planes[0] = row(3) + row(0);
        planes[1] = row(3) - row(0);
        planes[2] = row(3) + row(1);
        planes[3] = row(3) - row(1);
        planes[4] = row(3) + row(2);
        planes[5] = row(3) - row(2);
    }
    // Rejects a box only when it lies wholly behind one plane, so a box near a corner of the
    // frustum may pass although it is outside. With normal (1,0,0), offset 10 and half size 2, a
    // centre at x = -11 gives -1, which is not below -2, and stays; x = -13 gives -3 and is
    // culled.
    bool Visible(const Bounds& b) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            if (glm::dot(n, b.center) + p.w < -glm::dot(glm::abs(n), b.extents)) return false;
        }
        return true;
    }
};

// The number handed to the shaders as uMode, so it must agree with their source. The return after
// the switch makes a value outside the enum count as Lit.
int ModeOf(ShaderKind k) {
    switch (k) {
        case ShaderKind::Lit:
            return 0;
        case ShaderKind::Unlit:
            return 1;
        case ShaderKind::Transparent:
            return 2;
        case ShaderKind::Additive:
            return 3;
        case ShaderKind::Glow:
            return 4;
    }
    return 0;
}

glm::vec3 Rgb(const glm::vec4& c) {
    return glm::vec3(c);
}

// The full-screen triangle (at z = 0 in clip space) pushed to the far plane, so that with the depth
// test it covers only where nothing opaque was drawn; writes no depth, blends nothing.
void DrawAtFarPlane(GLuint emptyVao) {
    // The triangle ends up at depth 1, the usual cleared value, and GL_LESS would reject a depth
    // equal to the stored one.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The core profile refuses to draw without a vertex array bound, even when no attributes are
    // read.
    glBindVertexArray(emptyVao);
    glDepthRange(1.0, 1.0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Puts back the depth range and comparison but not the depth mask or blending, so callers must
    // set those two again.
    glDepthRange(0.0, 1.0);
    glDepthFunc(GL_LESS);
}

}  // namespace

// Prepares the factor that turns real distances into the ones compared with a renderer's detail
// limits. A field of view of 60 degrees gives a zoom of 1; at 20 degrees it is tan 10 / tan 30,
// about 0.31, so something 100 away is judged as if 31 away and keeps its finer mesh. A
// detailDistance of 2 halves the result again.
DetailView DetailView::Of(const Camera& cam) {
    DetailView d;
    d.camera = cam.transform().position();
    // The clamp keeps the tangent finite and above zero, and the lower limit on the quality value
    // below prevents a division by zero.
    const float zoom = std::tan(glm::radians(std::clamp(cam.fieldOfView, 0.1f, 179.0f)) * 0.5f) /
                       std::tan(glm::radians(30.0f));
    d.scale = zoom / std::max(QualitySettings::detailDistance(), 0.05f);
    return d;
}

// Picks the mesh for the scaled distance; null means nothing is to be drawn. With drawDistance
// 200, farDistance 80 and lodDistance 30, a distance of 50 gives lodMesh, 100 gives farMesh and
// 250 gives null. The far mesh is tested before the middle one because a distance past the far
// limit is normally past the nearer limit too. The pointer is borrowed from the renderer.
const Mesh* DetailView::MeshOf(const MeshRenderer& r) const {
    const Mesh* m = r.mesh().get();
    // Renderers without distance settings leave here, before the bounds are asked for.
    if (!m || (r.drawDistance <= 0 && !r.lodMesh && !r.farMesh)) return m;
    const float d = glm::length(r.bounds().center - camera) * scale;
    if (r.drawDistance > 0 && d > r.drawDistance) return nullptr;
    if (r.farMesh && d > r.farDistance) return r.farMesh.get();
    if (r.lodMesh && d > r.lodDistance) return r.lodMesh.get();
    return m;
}

// Needs a linked program in id. A uniform that a variant's defines compiled out gets location -1,
// which glUniform calls silently ignore, so the other methods can set every field without checking
// the variant.
void ScenePass::MeshProgram::Locate() {
    auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
    viewProj = at("uViewProj");
    bones = at("uBones");
    lastBone = at("uLastBone");
    uvScaleOffset = at("uUvScaleOffset");
    cameraPosition = at("uCameraPosition");
    fog = at("uFog");
    fogSunSpread = at("uFogSunSpread");
    sunDirection = at("uSunDirection");
    shadowMatrix = at("uShadowMatrix");
    shadowNormalOffset = at("uShadowNormalOffset");
    texture = at("uTexture");
    tint = at("uTint");
    mode = at("uMode");
    emission = at("uEmission");
    sunColor = at("uSunColor");
    ambient = at("uAmbient");
    fogColor = at("uFogColor");
    fogSunColor = at("uFogSunColor");
    shadowMap = at("uShadowMap");
    shadowStrength = at("uShadowStrength");
    grading.Locate(id);
}

bool ScenePass::Init(std::string& error) {
    MakeVertexArray(stream_.vao, stream_.vbo, stream_.ibo);
    // The index buffer binding belongs to the bound vertex array, so unbinding keeps later buffer
    // calls from changing the stream's.
    glBindVertexArray(0);
    // The quality level's common variant now, so that a driver that cannot take our shaders fails
    // here.
    Variant v;
    v.shadowed = QualitySettings::shadowMapSize() > 0;
    std::string why;
    if (!Make(v, why)) {
        error = "the mesh shader did not build: " + why;
        return false;
    }
    glUseProgram(0);
    return true;
}

// Builds the program of one variant into its slot, with the variant's flags turned into defines
// ahead of the shared source. On failure the slot's id stays 0 and error holds the reason. On
// success the new program is left as the current one.
bool ScenePass::Make(const Variant& v, std::string& error) {
    MeshProgram& p = programs_[v.Index()];
    auto flag = [](const char* name, int value) {
        return std::string("#define ") + name + " " + std::to_string(value) + "\n";
    };
    // GLSL wants the version line before anything else, so the defines follow it.
    const std::string head = "#version 330 core\n" + flag("TEXTURED", v.textured) +
                             flag("SHADOWS", v.shadowed) + flag("GRADED", v.graded);
    p.id = Link(head + kGradeFunction + kMeshVertex, head + kMeshFragment, error);
    if (!p.id) return false;
    p.Locate();
    glUseProgram(p.id);
    // Sampler units are kept in the program, so setting them once here is enough; glUniform acts
    // on the current program, hence the call above.
    glUniform1i(p.texture, 0);
    glUniform1i(p.shadowMap, kShadowUnit);
    // Draw's stamps start at 1, so 0 matches no camera and the first Use sends the camera's
    // uniforms.
    p.cameraStamp = 0;
    return true;
}

// Needs the GL context still current. Clearing each slot also zeroes its id, so a deleted program
// cannot be taken for a built one.
void ScenePass::Shutdown() {
    for (MeshProgram& p : programs_) {
        if (p.id) glDeleteProgram(p.id);
        p = {};
    }
    for (SkyProgram& p : skies_) {
        if (p.id) glDeleteProgram(p.id);
        p = {};
    }
    glDeleteVertexArrays(1, &stream_.vao);
    glDeleteBuffers(1, &stream_.vbo);
    glDeleteBuffers(1, &stream_.ibo);
    stream_ = {};
}

// Frees mesh programs left over from another shadow setting once they have gone unused long
// enough. It looks only on every 120th frame, and a freed variant is simply built again by
// ProgramFor when next needed.
void ScenePass::EvictUnused(const Resources& resources) {
    if (resources.frame() % 120 != 0) return;
    auto stale = [&](std::int64_t lastUsed) {
        return resources.frame() - lastUsed > Resources::kEvictAfterFrames;
    };
    const bool shadowed = QualitySettings::shadowMapSize() > 0;
    // In the index, bit 4 marks a graded variant and bit 2 a shadowed one. With shadows on, index
    // 3 has bit 2 and stays, index 5 is graded and stays, and index 1 may go once it is stale.
    for (int i = 0; i < kVariants; ++i) {
        MeshProgram& p = programs_[i];
        // The graded ones stay, as the sky's: thermal vision may come at any time.
        const bool ofThisLevel = (i & 4) != 0 || ((i & 2) != 0) == shadowed;
        if (p.id && !ofThisLevel && stale(p.lastUsed)) {
            glDeleteProgram(p.id);
            p = {};
        }
    }
}

// Returns the variant's program, building it at first request, or null if it cannot be built.
// Callers must skip their draw on null.
ScenePass::MeshProgram* ScenePass::ProgramFor(const Variant& v, Resources& resources) {
    const int i = v.Index();
    MeshProgram& p = programs_[i];
    p.lastUsed = resources.frame();
    if (p.id) return &p;
    // A failed build is remembered, so a broken shader is compiled and logged once instead of on
    // every frame.
    if (failed_[i]) return nullptr;
    std::string error;
    if (!Make(v, error)) {
        failed_[i] = true;
        Log::Error("renderer: {}", error);
        return nullptr;
    }
    return &p;
}

// Makes the program current and, the first time in a Draw, sends everything that depends on the
// camera or the scene's lighting. camera_ must be filled before.
void ScenePass::Use(MeshProgram& p, Resources& resources) {
    glUseProgram(p.id);
    // Uniform values stay with their program, so switching back to it within the same view needs
    // no second upload.
    if (p.cameraStamp == camera_.stamp) return;
    p.cameraStamp = camera_.stamp;
    Camera& cam = *camera_.camera;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(camera_.viewProj));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(cam.transform().position()));
    // Normalizing a zero vector would give NaN, so a missing direction becomes straight down.
    const glm::vec3 sun = glm::length(RenderSettings::sunDirection) > 0
                              ? glm::normalize(RenderSettings::sunDirection)
                              : glm::vec3(0, -1, 0);
    glUniform3fv(p.sunDirection, 1, glm::value_ptr(sun));
    const glm::vec3 sunColor = Rgb(RenderSettings::sunColor) * RenderSettings::sunIntensity;
    glUniform3fv(p.sunColor, 1, glm::value_ptr(sunColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(Rgb(RenderSettings::ambientLight)));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(Rgb(RenderSettings::fogColor)));
    glUniform3fv(p.fogSunColor, 1, glm::value_ptr(Rgb(RenderSettings::fogSunColor)));
    glUniform1f(p.fogSunSpread, std::max(RenderSettings::fogSunSpread, 0.0f));
    // The shader gets the fog mode as a float in the first component: 0 for no fog, 1 linear, 2
    // exponential and 3 for the remaining mode. Density, start and end fill the other three.
    const float fogMode = !RenderSettings::fog                              ? 0.0f
                          : RenderSettings::fogMode == FogMode::Linear      ? 1.0f
                          : RenderSettings::fogMode == FogMode::Exponential ? 2.0f
                                                                            : 3.0f;
    glUniform4f(p.fog, fogMode, RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                RenderSettings::fogEndDistance);
    glUniform1f(p.shadowStrength, std::clamp(RenderSettings::shadowStrength, 0.0f, 1.0f));
    if (const ShadowPass* shadows = camera_.shadows) {
        glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadows->shadowMatrix()));
        glUniform1f(p.shadowNormalOffset, shadows->normalOffset());
    }
    p.grading.Set(camera_.grading, resources);
}

// Rebuilds the item list and the streamed geometry for one view and leaves the items in drawing
// order. It only fills the CPU side of the stream; Draw uploads it. Items hold raw pointers to
// meshes and materials, so they are meant for the Draw that collected them.
void ScenePass::Collect(RenderSystem& rs, Camera& cam, const glm::mat4& viewProj, Resources& resources,
                        GlRenderer::FrameStats& stats) {
    const Frustum frustum(viewProj);
    const glm::vec3 camPos = cam.transform().position();
    const glm::vec3 camRight = cam.transform().right(), camUp = cam.transform().up();
    const std::uint32_t mask = cam.cullingMask;
    const DetailView detail = DetailView::Of(cam);
    auto layerVisible = [&](const Component& c) {
        const int layer = c.gameObject().layer;
        // Layers outside 0 to 31 have no bit in the mask, and shifting by such a number would be
        // undefined, so they count as visible.
        return layer < 0 || layer > 31 || (mask & (1u << static_cast<unsigned>(layer))) != 0;
    };
    auto queueOf = [](const Material* m) { return m ? m->renderQueue() : Material::kOpaqueQueue; };

    // Clearing keeps the vectors' capacity, so later frames reuse the memory.
    items_.clear();
    boneSets_.clear();
    streamVertices_.clear();
    streamIndices_.clear();

    for (MeshRenderer* mr : rs.meshRenderers()) {
        if (!mr->mesh() || !layerVisible(*mr)) continue;
        const Bounds b = mr->bounds();
        if (!frustum.Visible(b)) {
            ++stats.culled;
            continue;
        }
        const Mesh* mesh = detail.MeshOf(*mr);
        // The renderer has a mesh, as checked above, so null here means it is past its draw
        // distance.
        if (!mesh) {
            ++stats.culled;
            continue;
        }
        GpuMesh* g = resources.MeshFor(*mesh);
        if (!g) continue;
        DrawItem it;
        it.mesh = g;
        it.model = mr->transform().localToWorldMatrix();
        it.material = mr->sharedMaterial().get();
        it.queue = queueOf(it.material);
        // The plain distance to the middle of the bounds, used for sorting; unlike the one in
        // DetailView it is not scaled by zoom or quality.
        it.distance = glm::length(b.center - camPos);
        it.doubleSided = it.material && it.material->doubleSided;
        it.bounds = b;
        items_.push_back(it);
        stats.triangles += g->indexCount / 3;
    }
    for (SkinnedMeshRenderer* sr : rs.skinnedRenderers()) {
        if (!sr->sharedMesh() || !layerVisible(*sr)) continue;
        const Bounds b = sr->bounds();
        if (!frustum.Visible(b)) {
            ++stats.culled;
            continue;
        }
        GpuMesh* g = resources.MeshFor(*sr->sharedMesh());
        if (!g) continue;
        DrawItem it;
        it.mesh = g;
        it.material = sr->sharedMaterial().get();
        it.queue = queueOf(it.material);
        it.distance = glm::length(b.center - camPos);
        it.doubleSided = it.material && it.material->doubleSided;
        // Skinned items get their placement from bone matrices, so no model matrix is set. They
        // refer to their set by index because the vector may move its elements as it grows.
        boneSets_.emplace_back();
        sr->BoneMatrices(boneSets_.back());
        it.boneSet = static_cast<int>(boneSets_.size()) - 1;
        it.bounds = b;
        items_.push_back(it);
        stats.triangles += g->indexCount / 3;
    }
    // Takes the corners in order round the quad and adds two triangles that share the a-c
    // diagonal. Indices count from the start of the whole stream: the second quad has base 4 and
    // adds 4, 5, 6, 4, 6, 7.
    auto pushQuad = [&](const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
        const auto base = static_cast<std::uint32_t>(streamVertices_.size());
        streamVertices_.insert(streamVertices_.end(), {a, b, c, d});
        streamIndices_.insert(streamIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // Static, so that the raw pointer stored in the items stays valid and the material is created
    // once.
    static const MaterialPtr kLineDefault = Material::Create(ShaderKind::Transparent, glm::vec4(1), "Line");
    // Each line becomes a ribbon of quads, one per segment, turned towards the camera. Lines are
    // not tested against the frustum.
    for (LineRenderer* lr : rs.lineRenderers()) {
        if (lr->positionCount() < 2 || !layerVisible(*lr)) continue;
        const std::vector<glm::vec3> pts = lr->WorldPositions();
        float total = 0;
        for (std::size_t i = 1; i < pts.size(); ++i) total += glm::length(pts[i] - pts[i - 1]);
        // A line whose points all coincide has no length to divide by below.
        if (total <= 0) continue;
        DrawItem it;
        it.first = static_cast<GLsizei>(streamIndices_.size());
        it.material = lr->sharedMaterial() ? lr->sharedMaterial().get() : kLineDefault.get();
        it.queue = queueOf(it.material);
        it.doubleSided = true;
        float run = 0;
        glm::vec3 centre(0);
        // Width, colour and the u coordinate follow the length covered so far, not the point's
        // number. Points at 0, 3 and 4 give a total of 4, so the first segment runs from 0 to 0.75
        // and the second from 0.75 to 1, meeting without a jump.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const glm::vec3 a = pts[i], b = pts[i + 1];
            const float len = glm::length(b - a);
            const float ta = run / total, tb = (run + len) / total;
            run += len;
            // Summed before short segments are skipped, since the average below divides by the
            // number of segments, skipped ones included.
            centre += (a + b) * 0.5f;
            // Too short to have a usable direction; dividing by its length could give infinities
            // or NaN.
            if (len <= 1e-6f) continue;
            const glm::vec3 dir = (b - a) / len;
            // Perpendicular to both the segment and the view towards it, which makes the ribbon
            // face the camera. Looking straight along the segment makes this product vanish, so
            // the camera's up axis steps in.
            glm::vec3 side = glm::cross(dir, camPos - (a + b) * 0.5f);
            if (glm::length(side) < 1e-6f) side = glm::cross(dir, camUp);
            side = glm::normalize(side);
            const float wa = glm::mix(lr->startWidth, lr->endWidth, ta) * 0.5f;
            const float wb = glm::mix(lr->startWidth, lr->endWidth, tb) * 0.5f;
            const glm::vec4 ca = glm::mix(lr->startColor, lr->endColor, ta);
            const glm::vec4 cb = glm::mix(lr->startColor, lr->endColor, tb);
            // The tiny offset avoids normalizing a zero vector when the camera sits exactly on the
            // point.
            const glm::vec3 n = glm::normalize(camPos - a + glm::vec3(1e-6f));
            pushQuad({a - side * wa, n, ca, {ta, 0}, 0}, {a + side * wa, n, ca, {ta, 1}, 0},
                     {b + side * wb, n, cb, {tb, 1}, 0}, {b - side * wb, n, cb, {tb, 0}, 0});
        }
        it.count = static_cast<GLsizei>(streamIndices_.size()) - it.first;
        it.distance = glm::length(centre / static_cast<float>(pts.size() - 1) - camPos);
        // If each segment was too short, nothing was streamed and there is nothing to draw.
        if (it.count > 0) items_.push_back(it);
    }
    static const MaterialPtr kParticleDefault =
        Material::Create(ShaderKind::Transparent, glm::vec4(1), "Particle");
    for (ParticleEmitter* pe : rs.emitters()) {
        if (pe->particleCount() == 0 || !layerVisible(*pe)) continue;
        const Bounds b = pe->bounds();
        if (!frustum.Visible(b)) {
            ++stats.culled;
            continue;
        }
        DrawItem it;
        it.first = static_cast<GLsizei>(streamIndices_.size());
        it.material = pe->sharedMaterial() ? pe->sharedMaterial().get() : kParticleDefault.get();
        it.queue = queueOf(it.material);
        it.doubleSided = true;
        it.distance = glm::length(b.center - camPos);
        for (const Particle& p : pe->particles()) {
            const glm::vec3 c = pe->WorldPositionOf(p);
            const float h = pe->SizeOf(p) * 0.5f;
            const glm::vec4 col = pe->ColorOf(p);
            const float rot = glm::radians(p.rotation);
            const float cs = std::cos(rot), sn = std::sin(rot);
            // Half-size axes of the quad, turned within the camera's plane. At a rotation of 90
            // degrees the cosine is 0 and the sine 1, so rx becomes up and ry becomes left.
            const glm::vec3 rx = (camRight * cs + camUp * sn) * h, ry = (camUp * cs - camRight * sn) * h;
            const glm::vec3 n = -cam.transform().forward();
            pushQuad({c - rx - ry, n, col, {0, 0}, 0}, {c - rx + ry, n, col, {0, 1}, 0},
                     {c + rx + ry, n, col, {1, 1}, 0}, {c + rx - ry, n, col, {1, 0}, 0});
        }
        it.count = static_cast<GLsizei>(streamIndices_.size()) - it.first;
        // Particles without a main texture are marked to use the renderer's own dot picture
        // instead.
        it.softDot = !it.material->mainTexture;
        if (it.count > 0) items_.push_back(it);
        stats.triangles += it.count / 3;
    }
    // Opaque ones go by material, each material's items together (a software rasterizer spends more
    // on changing a draw's state than on the draw), the materials in the order of their nearest item
    // and each material's items near to far, so that the depth test still spares most hidden pixels.
    groupNearest_.clear();
    // Finds each material's nearest opaque item; a null material forms a group too. A second pass
    // hands the value out, as it is known only after all items were seen. With material A at 5 and
    // 40 and B at 10, the order becomes A 5, A 40, B 10.
    for (const DrawItem& it : items_) {
        if (it.queue >= kBlendedQueue) continue;
        auto [at, added] = groupNearest_.try_emplace(it.material, it.distance);
        if (!added) at->second = std::min(at->second, it.distance);
    }
    for (DrawItem& it : items_)
        if (it.queue < kBlendedQueue) it.groupDistance = groupNearest_[it.material];
    // Opaque first, then blended ones.
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool ab = a.queue >= kBlendedQueue, bb = b.queue >= kBlendedQueue;
        if (ab != bb) return !ab;
        // The queue outranks distance and material, for opaque and blended items alike.
        if (a.queue != b.queue) return a.queue < b.queue;
        // Blended far to near, each over what lies behind it.
        if (ab) return a.distance > b.distance;
        if (a.groupDistance != b.groupDistance) return a.groupDistance < b.groupDistance;
        // Two materials may share the same nearest distance, and without this their items would
        // mix. std::less gives a consistent order even for unrelated pointers, which a bare < does
        // not promise.
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        return a.distance < b.distance;
    });
}

// Returns the plain or the graded sky program, built and its uniforms located at first use, or
// null if the build fails. Here the grading function goes into the fragment stage, while the mesh
// programs have it in the vertex stage.
ScenePass::SkyProgram* ScenePass::SkyFor(bool grade, Resources& resources) {
    SkyProgram& p = skies_[grade ? 1 : 0];
    p.lastUsed = resources.frame();
    if (!p.id) {
        const std::string head =
            std::string("#version 330 core\n#define GRADE ") + (grade ? "1" : "0") + "\n";
        std::string error;
        p.id = Link(kSkyVertex, head + kGradeFunction + kSkyFragment, error);
        if (!p.id) {
            Log::Error("renderer: {}", error);
            return nullptr;
        }
        auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
        p.inverseViewProj = at("uInverseViewProj");
        p.top = at("uTop");
        p.horizon = at("uHorizon");
        p.ground = at("uGround");
        p.haze = at("uHaze");
        p.hazeSun = at("uHazeSun");
        p.hazeSpread = at("uHazeSpread");
        p.hazeAmount = at("uHazeAmount");
        p.sunDirection = at("uSunDirection");
        p.sunColor = at("uSunColor");
        p.sunDisc = at("uSunDisc");
        p.clouds = at("uClouds");
        p.cloudMap = at("uCloudMap");
        p.cloudScale = at("uCloudScale");
        p.cloudColor = at("uCloudColor");
        p.cloudOffset = at("uCloudOffset");
        p.grading.Locate(p.id);
    }
    return &p;
}

// Relies on Draw having filled camera_ and bound the target. It changes the program, depth mask,
// blending and culling, which Draw has to allow for afterwards.
void ScenePass::DrawSky(Resources& resources) {
    SkyProgram* sky = SkyFor(camera_.grading != nullptr, resources);
    if (!sky) return;
    SkyProgram& p = *sky;
    glUseProgram(p.id);
    // Takes clip-space positions back to world space.
    const glm::mat4 inv = glm::inverse(camera_.viewProj);
    glUniformMatrix4fv(p.inverseViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(p.top, 1, glm::value_ptr(Rgb(RenderSettings::skyTopColor)));
    glUniform3fv(p.horizon, 1, glm::value_ptr(Rgb(RenderSettings::skyHorizonColor)));
    glUniform3fv(p.ground, 1, glm::value_ptr(Rgb(RenderSettings::skyGroundColor)));
    // The haze uses the same fog colour, sun tint and spread that Use gives the meshes, so sky and
    // fogged geometry share one setting.
    glUniform3fv(p.haze, 1, glm::value_ptr(Rgb(RenderSettings::fogColor)));
    glUniform3fv(p.hazeSun, 1, glm::value_ptr(Rgb(RenderSettings::fogSunColor)));
    glUniform1f(p.hazeSpread, std::max(RenderSettings::fogSunSpread, 0.0f));
    glUniform1f(p.hazeAmount, RenderSettings::fog ? 1.0f : 0.0f);
    const glm::vec3 sun = glm::length(RenderSettings::sunDirection) > 0
                              ? glm::normalize(RenderSettings::sunDirection)
                              : glm::vec3(0, -1, 0);
    glUniform3fv(p.sunDirection, 1, glm::value_ptr(sun));
    glUniform3fv(p.sunColor, 1, glm::value_ptr(Rgb(RenderSettings::sunColor)));
    glUniform1i(p.sunDisc, RenderSettings::sunDiscVisible ? 1 : 0);
    // Heat vision sees no clouds: graded by the palette, their white would glow as the hottest thing
    // in the sky.
    const Texture* clouds = camera_.grading ? nullptr : RenderSettings::skyClouds.get();
    glUniform1i(p.clouds, clouds ? 1 : 0);
    glUniform1i(p.cloudMap, 3);
    if (clouds) {
        glUniform1f(p.cloudScale, RenderSettings::skyCloudScale);
        glUniform3fv(p.cloudColor, 1, glm::value_ptr(Rgb(RenderSettings::skyCloudColor)));
        const glm::vec2 drift = RenderSettings::skyCloudDrift * static_cast<float>(GameTime::UnscaledTime());
        // Only the fraction of a tile matters while the texture repeats: a drift of 12.25 becomes
        // 0.25, and -0.25 becomes 0.75.
        glUniform2fv(p.cloudOffset, 1, glm::value_ptr(glm::fract(drift)));
        // Unit 3 matches the sampler value set above. Unit 0 is made active again afterwards
        // because Draw binds its pictures without choosing a unit.
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, resources.TextureFor(clouds));
        glActiveTexture(GL_TEXTURE0);
    }
    if (camera_.grading) p.grading.Set(camera_.grading, resources);
    glDisable(GL_CULL_FACE);
    DrawAtFarPlane(resources.emptyVao());
}

// Renders the view into the rectangle vp of the target: collect, clear, upload, opaque items, sky,
// blended items. It returns with depth writes on and blending, scissor test and vertex array off,
// but leaves the target bound.
void ScenePass::Draw(RenderSystem& rs, Camera& cam, GLuint target, const glm::ivec4& vp,
                     const ShadowPass* shadows, Resources& resources, GlRenderer::FrameStats& stats) {
    const glm::mat4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    Collect(rs, cam, viewProj, resources, stats);
    // Shared by all passes and raised before use, so each Draw gets a new number, the first being
    // 1. That is what makes programs refresh their camera uniforms.
    static std::uint64_t stamps = 0;
    camera_ = {++stamps, &cam, viewProj, shadows, GradingUniforms::Of(cam)};

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(vp.x, vp.y, vp.z, vp.w);
    // glClear ignores the viewport but respects the scissor box, so without it a view covering
    // part of the target would wipe the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    // glClear also respects the write masks; with depth writes still off from earlier drawing, the
    // depth would not be cleared.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
            // This colour remains visible behind the scene if the sky program cannot be built.
            glClearColor(RenderSettings::skyHorizonColor.x, RenderSettings::skyHorizonColor.y,
                         RenderSettings::skyHorizonColor.z, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.x, cam.backgroundColor.y, cam.backgroundColor.z, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours already in the target, so this view is laid over what was drawn
        // before.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    if (!streamVertices_.empty()) {
        // Binding the vertex array also brings its index buffer, so only the vertex buffer needs a
        // bind of its own.
        glBindVertexArray(stream_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, stream_.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamVertices_.size() * sizeof(Vertex)),
                     streamVertices_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(streamIndices_.size() * sizeof(std::uint32_t)),
                     streamIndices_.data(), GL_STREAM_DRAW);
    }

    // The starting state that the loop's "last" variables assume; changing one here means changing
    // its variable too.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);

    bool skyDone = cam.clearFlags != CameraClearFlags::Skybox;
    // With the quality's shadows every lit surface compares the map (the lit one when this view has
    // none); a graded view is worked out per vertex, without shadows or detail.
    const bool graded = camera_.grading != nullptr;
    const bool detail = QualitySettings::surfaceDetail() && !graded;
    const bool shadowVariant = QualitySettings::shadowMapSize() > 0;
    const glm::mat4 identity(1);
    // Null is a real value here, an item without a material, so address 1 stands for "none yet".
    // It is only compared, never dereferenced.
    const Material* lastMaterial = reinterpret_cast<const Material*>(1);
    const MeshProgram* lastProgram = nullptr;
    GLuint lastPicture = 0;
    bool lastDoubleSided = false;  // back faces culled, as set above
    for (const DrawItem& it : items_) {
        const bool blended = it.queue >= kBlendedQueue;
        // The sky waits for the opaque items so that it fills just the pixels they left free, and
        // must precede the blended ones, which mix with what lies behind them. It alters program,
        // blending, depth mask and culling, so the trackers are reset to make the next item set
        // its own.
        if (blended && !skyDone) {
            DrawSky(resources);
            ++stats.drawCalls;
            skyDone = true;
            lastProgram = nullptr;
            lastMaterial = reinterpret_cast<const Material*>(1);
            lastDoubleSided = true;  // the sky draws both sides
        }
        const Material* m = it.material;
        const ShaderKind kind = m ? m->shader : ShaderKind::Lit;
        const Texture* tex = m ? m->mainTexture.get() : nullptr;
        // Scale in the first two components and offset in the last two; without a material the
        // coordinates stay as they are.
        glm::vec4 uv = m ? glm::vec4(m->mainTextureScale, m->mainTextureOffset) : glm::vec4(1, 1, 0, 0);
        // A mesh without a main texture may show its material's detail texture, with that
        // texture's own scale and no offset.
        if (!tex && m && detail && m->detailTexture && it.mesh) {
            tex = m->detailTexture.get();
            uv = glm::vec4(m->detailScale, 0, 0);
        }
        // Graded, everything takes a picture (white for none): one program less for thermal vision.
        Variant v;
        v.textured = graded || ((tex || it.softDot) && kind != ShaderKind::Glow);
        v.shadowed = shadowVariant && !graded;
        v.graded = graded;
        MeshProgram* prog = ProgramFor(v, resources);
        if (!prog) continue;
        // Must come before the uniforms below, as glUniform writes to the current program.
        if (prog != lastProgram) Use(*prog, resources);
        // Values are stored per program, so a new program needs them even when the material is
        // unchanged.
        if (m != lastMaterial || prog != lastProgram) {
            // Lines and particles with a Lit material are drawn in mode 1, the unlit one.
            glUniform1i(prog->mode, ModeOf(kind) == 0 && !it.mesh ? 1 : ModeOf(kind));
            glUniform4fv(prog->tint, 1, glm::value_ptr(m ? m->tint() : glm::vec4(1)));
            const glm::vec3 emission = m ? glm::vec3(m->GetColor("_EmissionColor")) : glm::vec3(0);
            glUniform3fv(prog->emission, 1, glm::value_ptr(emission));
            glUniform4fv(prog->uvScaleOffset, 1, glm::value_ptr(uv));
            if (kind == ShaderKind::Transparent) {
                glEnable(GL_BLEND);
                // Colour is mixed by source alpha, while the target's alpha builds up as coverage:
                // 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Blended surfaces are still tested against the opaque depth, but must not write
                // their own and hide others drawn later.
                glDepthMask(GL_FALSE);
            } else if (kind == ShaderKind::Additive) {
                glEnable(GL_BLEND);
                // Adds light to the colour and leaves the target's alpha as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        lastMaterial = m;
        lastProgram = prog;
        if (v.textured) {
            const GLuint picture = kind == ShaderKind::Glow ? resources.white()
                                   : tex                    ? resources.TextureFor(tex)
                                   : it.softDot             ? resources.dot()
                                                            : resources.white();
            if (picture != lastPicture) glBindTexture(GL_TEXTURE_2D, picture);
            lastPicture = picture;
        }
        if (it.doubleSided != lastDoubleSided) {
            if (it.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            lastDoubleSided = it.doubleSided;
        }
        if (it.mesh) {
            if (it.boneSet >= 0) {
                const auto& bones = boneSets_[static_cast<std::size_t>(it.boneSet)];
                // One matrix per bone, with the highest valid index sent alongside: 24 bones give
                // 23.
                glUniformMatrix4fv(prog->bones, static_cast<GLsizei>(bones.size()), GL_FALSE,
                                   glm::value_ptr(bones.front()));
                glUniform1i(prog->lastBone, static_cast<GLint>(bones.size()) - 1);
            } else {
                // A rigid mesh is treated as having a single bone, its model matrix, so the same
                // program serves rigid and skinned meshes.
                glUniformMatrix4fv(prog->bones, 1, GL_FALSE, glm::value_ptr(it.model));
                glUniform1i(prog->lastBone, 0);
            }
            glBindVertexArray(it.mesh->vao);
            glDrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            resources.Submitted(it.mesh->indexCount / 3);
        } else {
            // Streamed quads were built in world space, so they need no further transform.
            glUniformMatrix4fv(prog->bones, 1, GL_FALSE, glm::value_ptr(identity));
            glUniform1i(prog->lastBone, 0);
            glBindVertexArray(stream_.vao);
            // The item counts in indices but GL expects a byte offset: first = 12 becomes 48.
            glDrawElements(
                GL_TRIANGLES, it.count, GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(it.first) * sizeof(std::uint32_t)));
        }
        ++stats.drawCalls;
    }
    // With no blended items the loop never reached the sky, so it is drawn here.
    if (!skyDone) {
        DrawSky(resources);
        ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

// Fills the stream buffers with a triangle covering the whole clip square and leaves the vertex
// array bound for the caller's draw. The corners reach 3 and the coordinates 2, so the visible
// part, up to 1, spans exactly 0 to 1 in the picture. It overwrites the stream, so it must not run
// between Draw's upload and its draw calls.
void ScenePass::BindWarmUpTriangle() {
    const Vertex v[3] = {Vertex({-1, -1, 0.5f}, {0, 0, -1}, glm::vec4(1), {0, 0}, 0),
                         Vertex({-1, 3, 0.5f}, {0, 0, -1}, glm::vec4(1), {0, 2}, 0),
                         Vertex({3, -1, 0.5f}, {0, 0, -1}, glm::vec4(1), {2, 0}, 0)};
    const std::uint32_t idx[3] = {0, 1, 2};
    glBindVertexArray(stream_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, stream_.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STREAM_DRAW);
}

// Draws one triangle per step with one combination of program and blend state, since drivers may
// put off work until a program is first drawn with. Below 12, bit 1 chooses the picture, bit 2
// grading and step / 4 the kind: step 7 is textured, graded and Transparent. Step 12 is the plain
// sky and 13 the graded one. The caller provides the target; steps out of range do nothing.
void ScenePass::WarmUp(int step, Resources& resources, GLuint picture, GLuint palette) {
    if (step < 0 || step >= kWarmUpSteps) return;
    const glm::mat4 identity(1);
    glActiveTexture(GL_TEXTURE0 + kPaletteUnit);
    glBindTexture(GL_TEXTURE_2D, palette);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    if (step < 12) {
        const bool textured = (step & 1) != 0, graded = (step & 2) != 0;
        const int use = step / 4;
        Variant v;
        // The flags follow Draw's rules, graded meaning textured and without shadows, so that the
        // variants built are ones Draw asks for.
        v.textured = textured || graded;
        v.shadowed = QualitySettings::shadowMapSize() > 0 && !graded;
        v.graded = graded;
        MeshProgram* p = ProgramFor(v, resources);
        if (!p) return;
        glUseProgram(p->id);
        p->cameraStamp = 0;  // the next camera sets its own
        // With identity matrices the triangle's positions are already clip coordinates, so no
        // camera is needed. That is also why the program is bound directly instead of through Use.
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(identity));
        glUniformMatrix4fv(p->bones, 1, GL_FALSE, glm::value_ptr(identity));
        glUniform1i(p->lastBone, 0);
        glUniform4f(p->uvScaleOffset, 1, 1, 0, 0);
        glUniform4f(p->tint, 1, 1, 1, 1);
        glUniform4f(p->fog, 0, 0, 0, 1);
        const ShaderKind kind = use == 0   ? ShaderKind::Lit
                                : use == 1 ? ShaderKind::Transparent
                                           : ShaderKind::Additive;
        glUniform1i(p->mode, ModeOf(kind));
        glUniform1i(glGetUniformLocation(p->id, "uGradeUsePalette"), graded ? 1 : 0);
        glUniform1i(glGetUniformLocation(p->id, "uGradePalette"), kPaletteUnit);
        // Blending and depth writes repeat what Draw sets for the same kinds; a change there
        // belongs here too.
        if (kind == ShaderKind::Lit) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        } else {
            glEnable(GL_BLEND);
            if (kind == ShaderKind::Transparent)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
        }
        glBindTexture(GL_TEXTURE_2D, textured ? picture : resources.white());
        BindWarmUpTriangle();
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    } else {
        const bool graded = step == 13;
        SkyProgram* p = SkyFor(graded, resources);
        if (!p) return;
        glUseProgram(p->id);
        glUniformMatrix4fv(p->inverseViewProj, 1, GL_FALSE, glm::value_ptr(identity));
        // As in DrawSky, the graded sky goes without clouds.
        glUniform1i(p->clouds, graded ? 0 : 1);
        glUniform1i(p->cloudMap, 3);
        glUniform1i(glGetUniformLocation(p->id, "uGradeUsePalette"), graded ? 1 : 0);
        glUniform1i(glGetUniformLocation(p->id, "uGradePalette"), kPaletteUnit);
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, picture);
        glActiveTexture(GL_TEXTURE0);
        DrawAtFarPlane(resources.emptyVao());
    }
    // Culling stays off on return; Draw turns it on again itself.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace rl::gl
