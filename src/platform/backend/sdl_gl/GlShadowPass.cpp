/*
 * Renders scene depth from the sun into a texture that surfaces are later compared against, and
 * redraws it as seldom as it can. Draw rounds the camera's view, has FitShadowView fit a light box
 * to it, shapes the texture to that box, and then either keeps the last drawing or culls and draws
 * the casters. The matrix and normal offset it stores at the end describe that drawing, so they
 * hold for the frames that reuse it. Bind comes after Draw and takes its result, falling back to a
 * one-texel map that shadows nothing.
 */
#include "platform/backend/sdl_gl/GlShadowPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/sdl_gl/GlResources.h"
#include "platform/backend/sdl_gl/GlScenePass.h"
#include "platform/backend/sdl_gl/GlShaders.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShadowFit.h"

namespace rl::gl {
namespace {

// Whether a renderer's material draws into the depth of the world (and so casts a shadow).
bool Opaque(const Renderer& r) {
    // A renderer without a material counts as opaque and casts a shadow.
    const Material* m = r.sharedMaterial().get();
    return !m || !m->blended();
}

// The light's view as box-test planes: a box whose every corner lies outside one plane is left out.
bool InLight(const glm::mat4& m, const Bounds& b) {
    // glm stores columns, so a row is gathered across all four. Row 3 plus or minus another row
    // gives a clip limit as a plane: row(3) + row(0) is w + x, which is negative left of the box.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 planes[6] = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                 row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        // The extents projected on the plane's normal give the box's reach towards it, so the box
        // is dropped only when even its nearest corner is outside. A box near an edge of the
        // light's view may pass without touching it, which costs a draw but loses no shadow.
        if (glm::dot(n, b.center) + p.w < -glm::dot(glm::abs(n), b.extents)) return false;
    }
    return true;
}

// A depth texture for sampling with comparison: outside it, everything is lit.
GLuint MakeShadowTexture(glm::ivec2 dims) {
    // The texture stays bound to the active unit on return; Init relies on that for its upload.
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, dims.x, dims.y, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering together with the compare mode blends the results of four comparisons,
    // which gives kMeshFragment its soft edge from one tap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // The border holds the farthest depth. With GL_LEQUAL any reference up to 1 passes against it,
    // and kMeshVertex caps its depth at 1 to match.
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return t;
}

}  // namespace

bool ShadowPass::Init(std::string&) {
    // Without a map the scene samples this one: depth 1 everywhere, all lit.
    unlit_ = MakeShadowTexture({1, 1});
    // The largest 16-bit value reads back as depth 1.
    const std::uint16_t far = 0xFFFF;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, &far);
    return true;
}

// Replaces the map and framebuffer when the size changes; a size of zero just frees them.
void ShadowPass::Ensure(glm::ivec2 dims) {
    if (dims == dims_) return;
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (map_) glDeleteTextures(1, &map_);
    fbo_ = map_ = 0;
    dims_ = dims;
    // A new texture has no contents yet, so Draw must not take it for a finished map.
    drawnFor_ = nullptr;
    if (dims.x <= 0 || dims.y <= 0) return;
    map_ = MakeShadowTexture(dims);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map_, 0);
    // There is no colour attachment, and in GL 3.3 the framebuffer is complete only if no colour
    // buffer is named for drawing or reading.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("renderer: the shadow map's framebuffer is incomplete ({}x{} texels)", dims.x, dims.y);
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &map_);
        fbo_ = map_ = 0;
        // Forgetting the size makes the next request for it try again instead of returning early.
        dims_ = glm::ivec2(0);
    }
}

void ShadowPass::Shutdown() {
    Ensure(glm::ivec2(0));
    if (unlit_) glDeleteTextures(1, &unlit_);
    unlit_ = 0;
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

bool ShadowPass::Draw(RenderSystem& rs, const Camera& cam, const DetailView& detail, Resources& resources,
                      int& drawCalls, int& triangles) {
    const int side = QualitySettings::shadowMapSize();
    if (side <= 0) {
        Ensure(glm::ivec2(0));
        return false;
    }
    // The view in steps: the field rounded up by tenths, the direction to an eighth of it (more than a
    // scope's sway), the place to half a metre; widened by two steps so that the real view, within a
    // step, lies inside.
    const float fov =
        std::pow(1.1f, std::ceil(std::log(std::clamp(cam.fieldOfView, 0.5f, 170.0f)) / std::log(1.1f)));
    // A field of 60 degrees rounds up to about 60.2, so a step is about 7.5 degrees. A yaw of 20
    // then becomes about 22.6, and the widened field below is about 75.3.
    const float step = fov / 8;
    const glm::vec3 f = cam.transform().forward();
    const float yaw = std::round(glm::degrees(std::atan2(f.x, f.z)) / step) * step;
    const float pitch = std::round(glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f))) / step) * step;
    const glm::vec3 forward(std::cos(glm::radians(pitch)) * std::sin(glm::radians(yaw)),
                            std::sin(glm::radians(pitch)),
                            std::cos(glm::radians(pitch)) * std::cos(glm::radians(yaw)));
    // World up with its part along the view removed. Looking straight up or down leaves almost
    // nothing to normalize, so a fixed axis stands in.
    glm::vec3 up = glm::vec3(0, 1, 0) - forward * forward.y;
    up = glm::length(up) > 1e-3f ? glm::normalize(up) : glm::vec3(0, 0, 1);
    // A camera that flies (a bullet's) would move the map every frame: its place is taken in cubes it
    // crosses in no fewer than kRedrawFrames frames, so that it keeps one map as long as one that
    // stands. Slower, the place to half a metre.
    const glm::vec3 position = cam.transform().position();
    // Metres since the last Draw, taken as zero when that Draw was for another camera.
    const float moved = trackedFor_ == &cam ? glm::distance(position, trackedAt_) : 0.0f;
    trackedFor_ = &cam;
    trackedAt_ = position;
    // Doubles until the camera needs kRedrawFrames frames to cross it: 3 metres a frame asks for
    // 12, so the cell grows to 16. It stops at kLargestCell.
    float cell = 0.5f;
    while (cell < moved * kRedrawFrames && cell < kLargestCell) cell *= 2;
    ShadowViewRequest request;
    request.cameraPosition = glm::round(position * 2.0f) * 0.5f;
    if (cell > 0.5f) {
        request.cameraPosition = position;
        request.cell = cell;
    }
    request.cameraForward = forward;
    request.cameraUp = up;
    request.fieldOfView = std::min(fov + 2 * step, 175.0f);
    request.aspect = cam.aspect();
    request.nearPlane = cam.nearClipPlane;
    request.farPlane = cam.farClipPlane;
    request.distance = RenderSettings::shadowDistance;
    request.sunDirection = RenderSettings::sunDirection;
    request.area = RenderSettings::shadowArea;
    // The first fit uses the current map's size, or a square before there is one; its box then
    // decides the shape.
    request.resolution = dims_.x > 0 ? dims_ : glm::ivec2(side);
    std::optional<ShadowView> view = FitShadowView(request);
    if (!view) return false;
    // The map's shape follows the box's: 1 : 1, 2 : 1 or 4 : 1 either way.
    const float stretch = view->extent.y / std::max(view->extent.x, 1e-3f);
    const float ratio = stretch >= 3          ? 4
                        : stretch >= 1.5f     ? 2
                        : stretch <= 1 / 3.0f ? 0.25f
                        : stretch <= 1 / 1.5f ? 0.5f
                                              : 1;
    // Dividing one side and multiplying the other by the root keeps the texel count: a side of
    // 2048 at ratio 4 gives 1024 x 4096, at ratio 2 about 1448 x 2896.
    const glm::ivec2 want(static_cast<int>(std::lround(static_cast<float>(side) / std::sqrt(ratio))),
                          static_cast<int>(std::lround(static_cast<float>(side) * std::sqrt(ratio))));
    if (want != dims_) {
        Ensure(want);
        if (!map_) return false;
        // The fit takes the resolution as input, so a reshaped map needs its box fitted again.
        request.resolution = dims_;
        view = FitShadowView(request);
        if (!view) return false;
    }
    // Exact equality works because the view was rounded first. A map drawn in frame 100 serves
    // through 103 and is redrawn in 104, so that moving bodies keep up.
    if (drawnFor_ == &cam && view->viewProj == lightViewProj_ && resources.frame() - drawnAt_ < kRedrawFrames)
        return true;
    drawnFor_ = &cam;
    drawnAt_ = resources.frame();
    lightViewProj_ = view->viewProj;

    if (!EnsureProgram()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    Begin(dims_, view->viewProj);

    const std::uint32_t mask = cam.cullingMask;
    auto layerVisible = [&](const Component& c) {
        const int layer = c.gameObject().layer;
        // Layers outside 0 to 31 have no bit in the mask and count as visible; shifting by them
        // would be undefined.
        return layer < 0 || layer > 31 || (mask & (1u << static_cast<unsigned>(layer))) != 0;
    };
    auto cullFor = [](const Renderer& r) {
        if (r.sharedMaterial() && r.sharedMaterial()->doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
    };
    // With the last bone at 0 the shader clamps every vertex to uBones[0], the model matrix. The
    // skinned loop changes this uniform, so static meshes go first.
    glUniform1i(lastBone_, 0);
    for (MeshRenderer* mr : rs.meshRenderers()) {
        if (!mr->castShadows || !mr->mesh() || !layerVisible(*mr) || !Opaque(*mr)) continue;
        if (!InLight(view->viewProj, mr->bounds())) continue;
        // The camera's own choice of detail: a mesh it no longer draws at this distance gives
        // nullptr and casts no shadow.
        const Mesh* mesh = detail.MeshOf(*mr);
        GpuMesh* g = mesh ? resources.MeshFor(*mesh) : nullptr;
        if (!g) continue;
        cullFor(*mr);
        const glm::mat4 model = mr->transform().localToWorldMatrix();
        glUniformMatrix4fv(bones_, 1, GL_FALSE, glm::value_ptr(model));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        resources.Submitted(g->indexCount / 3);
        ++drawCalls;
        triangles += g->indexCount / 3;
    }
    std::vector<glm::mat4> bones;
    for (SkinnedMeshRenderer* sr : rs.skinnedRenderers()) {
        if (!sr->castShadows || !sr->sharedMesh() || !layerVisible(*sr) || !Opaque(*sr)) continue;
        const Bounds b = sr->bounds();
        if (!InLight(view->viewProj, b)) continue;
        GpuMesh* g = resources.MeshFor(*detail.MeshOf(*sr, b));
        if (!g) continue;
        cullFor(*sr);
        sr->BoneMatrices(bones);
        // The index of the last bone, not the count: 20 bones give 19. The shader's array holds
        // 32.
        glUniform1i(lastBone_, static_cast<GLint>(bones.size()) - 1);
        glUniformMatrix4fv(bones_, static_cast<GLsizei>(bones.size()), GL_FALSE,
                           glm::value_ptr(bones.front()));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        resources.Submitted(g->indexCount / 3);
        ++drawCalls;
        triangles += g->indexCount / 3;
    }
    // Begin turned the offset on; left on, it would shift the depth of later draws too.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);

    // From clip space (-1..1) to the map's texture space and depth (0..1).
    glm::mat4 bias(0.5f);
    // Replacing the whole column also sets w back to 1, which the diagonal constructor had made
    // 0.5.
    bias[3] = glm::vec4(0.5f, 0.5f, 0.5f, 1);
    shadowMatrix_ = bias * view->viewProj;
    // One and a half texels of the coarser side; kMeshVertex moves its lookup this far along the
    // normal, so a surface does not shadow itself.
    normalOffset_ = 1.5f * std::max(view->texel.x, view->texel.y);
    return true;
}

// Links on first use. A failure leaves program_ at zero, so the next call tries again.
bool ShadowPass::EnsureProgram() {
    if (program_) return true;
    std::string error;
    program_ = Link(kDepthVertex, kDepthFragment, error);
    if (!program_) {
        Log::Error("renderer: {}", error);
        return false;
    }
    lightViewProjAt_ = glGetUniformLocation(program_, "uLightViewProj");
    bones_ = glGetUniformLocation(program_, "uBones");
    lastBone_ = glGetUniformLocation(program_, "uLastBone");
    return true;
}

void ShadowPass::Begin(glm::ivec2 dims, const glm::mat4& lightViewProj) {
    glViewport(0, 0, dims.x, dims.y);
    // Scissoring also limits glClear, and the depth mask below must be on for the clear to write.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Slope-scaled: surfaces the light grazes push their depth the furthest back.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(program_);
    glUniformMatrix4fv(lightViewProjAt_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
}

void ShadowPass::WarmUp() {
    if (QualitySettings::shadowMapSize() <= 0 || !EnsureProgram()) return;
    // A throwaway map leaves map_ and the record of its last drawing untouched.
    const GLuint map = MakeShadowTexture({1, 1});
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        const glm::mat4 identity(1);
        Begin({1, 1}, identity);
        glEnable(GL_CULL_FACE);
        glUniformMatrix4fv(bones_, 1, GL_FALSE, glm::value_ptr(identity));
        glUniform1i(lastBone_, 0);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // The default framebuffer is left bound, so a caller drawing elsewhere must bind its own
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &map);
}

void ShadowPass::Bind(bool drawn) const {
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, drawn && map_ ? map_ : unlit_);
    // Back to unit 0, since texture binds act on whichever unit is active and would otherwise
    // replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace rl::gl
