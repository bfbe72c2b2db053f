#include "platform/backend/sdl_gl/GlRenderer.h"

#include <epoxy/gl.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/backend/sdl_gl/GlInterface.h"
#include "platform/backend/sdl_gl/GlResources.h"
#include "platform/backend/sdl_gl/GlScenePass.h"
#include "platform/backend/sdl_gl/GlShadowPass.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/render/UploadAhead.h"
#include "platform/ui/UiDrawList.h"

namespace rl {

using gl::MakeTexture;

namespace {

// A software rasterizer keeps its pictures, buffers, images and compiled programs in the process's
// heap. Large blocks get mappings of their own, returned to the system when freed (rather than the
// heap's top growing for good after the first large block is freed, as the allocator would otherwise
// arrange), and once a second the heap's free pages are handed back when it holds another megabyte
// free: what a level's building, its first frames and the programs compiled for a new view (the shader
// compiler's working memory above all) leave behind. A check costs microseconds, handing back about
// a millisecond.
constexpr int kOwnMappingBytes = 256 * 1024;
constexpr std::size_t kFreeHeapToReturn = 1024 * 1024;
constexpr int kFreeHeapCheckFrames = 60;
// The share of a frame given to GPU copies made ahead of a scene's first draw (UploadAhead): at least
// one a frame, more while the frame has spent less than this on them.
constexpr double kUploadAheadMs = 2.0;

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

// Bytes the heap holds free (0 where the allocator cannot tell).
std::size_t FreeHeap() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    return mallinfo2().fordblks;
#else
    return 0;
#endif
}

void ReturnFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

// The frame's passes and the 3D image they draw into.
struct GlRenderer::Impl {
    gl::Resources resources;
    gl::ShadowPass shadows;
    gl::ScenePass scene;
    gl::InterfacePass ui;

    // The 3D image: drawn at the quality level's scale, resolved for the window.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    // The copy that a multisampled image resolves into on its way to a window of another size: made
    // when first needed, freed when unused for Resources::kEvictAfterFrames.
    GLuint resolveFbo = 0, resolveTexture = 0;
    std::int64_t resolveUsed = 0;
    bool sceneReady = false;
    int sceneW = 0, sceneH = 0, samples = 0;
    // Full scale without multisampling draws straight into the window (no copies); else into the
    // scene framebuffer, copied to the window at the end.
    bool direct = false;
    bool windowHasDepth = false;
    // The window's colour format: the 3D image uses the same, so that its samples resolve straight
    // into the window.
    GLenum colourFormat = GL_RGBA8;
    bool resolveToWindow = true;  // cleared if the driver refuses
    GLuint target = 0;
    int maxSamples = 0;
    // A software rasterizer pays for every sample in full, in memory and in time, and offers no fewer
    // than four: it draws without multisampling unless told otherwise.
    bool softwareMultisampling = false;
    // What the heap held free after it last handed memory back (software rasterizers only).
    std::size_t freeHeapKept = 0;

    bool Init(std::string& error);
    void Shutdown();
    void EnsureScene(int width, int height);
    void EnsureResolve();
    void FreeResolve();
    void DrawCamera(RenderSystem& rs, Camera& cam, FrameStats& stats);
    bool WarmUpNext(int width, int height);
    int warmUpStep = 0;
    bool warmingUp = true;
    GLuint warmUpPicture = 0, warmUpGlyphs = 0, warmUpPalette = 0;
    void FreeWarmUp();
    bool takingUploads = false;
    void UploadAheadPieces();
    ~Impl() {
        if (takingUploads) UploadAhead::StopTaking();
    }
};

bool GlRenderer::Impl::Init(std::string& error) {
    if (!resources.Init(error) || !shadows.Init(error) || !scene.Init(error) || !ui.Init(error)) return false;
    if (resources.software()) KeepLargeBlocksApart();
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits);
    windowHasDepth = glGetError() == GL_NO_ERROR && depthBits >= 16;
    GLint alphaBits = 8;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                          &alphaBits);
    if (glGetError() == GL_NO_ERROR && alphaBits == 0) colourFormat = GL_RGB8;
    glFrontFace(GL_CW);  // front faces wind clockwise in our left-handed world
    UploadAhead::StartTaking();
    takingUploads = true;
    return true;
}

void GlRenderer::Impl::Shutdown() {
    if (takingUploads) UploadAhead::StopTaking();
    takingUploads = false;
    FreeWarmUp();
    ui.Shutdown();
    scene.Shutdown();
    shadows.Shutdown();
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    sceneFbo = sceneColor = sceneDepth = 0;
    FreeResolve();
    sceneReady = false;
    resources.Shutdown();
}

void GlRenderer::Impl::EnsureScene(int width, int height) {
    const float scale = QualitySettings::renderScale();
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    const int s = std::min(QualitySettings::antiAliasing(),
                           resources.software() && !softwareMultisampling ? 1 : maxSamples);
    const bool wantDirect = windowHasDepth && s <= 1 && w == width && h == height;
    if (sceneReady && w == sceneW && h == sceneH && s == samples && wantDirect == direct) return;
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    sceneFbo = sceneColor = sceneDepth = 0;
    FreeResolve();
    sceneReady = true;
    sceneW = w;
    sceneH = h;
    samples = s;
    direct = wantDirect;
    target = 0;
    if (direct) return;

    glGenFramebuffers(1, &sceneFbo);
    target = sceneFbo;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glGenRenderbuffers(1, &sceneColor);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    if (s > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, colourFormat, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, colourFormat, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    if (s > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("renderer: the 3D image's framebuffer is incomplete ({}x{}, {} samples)", w, h, s);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Impl::EnsureResolve() {
    resolveUsed = resources.frame();
    if (resolveFbo) return;
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    resolveTexture = MakeTexture(sceneW, sceneH, nullptr, true, false, false, colourFormat);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Impl::FreeResolve() {
    if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
    if (resolveTexture) glDeleteTextures(1, &resolveTexture);
    resolveFbo = resolveTexture = 0;
}

void GlRenderer::Impl::DrawCamera(RenderSystem& rs, Camera& cam, FrameStats& stats) {
    const glm::vec4 r = glm::clamp(cam.rect, glm::vec4(0), glm::vec4(1));
    const glm::ivec4 vp(static_cast<int>(std::lround(r.x * sceneW)),
                        static_cast<int>(std::lround(r.y * sceneH)),
                        std::max(1, static_cast<int>(std::lround(r.z * sceneW))),
                        std::max(1, static_cast<int>(std::lround(r.w * sceneH))));
    const bool shadowed =
        shadows.Draw(rs, cam, gl::DetailView::Of(cam), resources, stats.drawCalls, stats.shadowTriangles);
    shadows.Bind(shadowed);
    scene.Draw(rs, cam, target, vp, shadowed ? &shadows : nullptr, resources, stats);
}

// The warm-up: every program the renderer has draws one pixel, in each way a frame draws with it, into
// the image it draws into (the 3D image, the shadow map, the window), before the frame draws over it. A
// driver that makes a program's code for each use at its first draw (a software rasterizer compiles one
// for each, tens of milliseconds) makes it here, one use a frame from the second frame on (in the menu,
// where a few milliseconds more go unnoticed), and not in the middle of a mission, at the first thermal
// image or at the first guided bullet. Returns false once every use has been drawn.
bool GlRenderer::Impl::WarmUpNext(int width, int height) {
    constexpr int kSceneSteps = gl::ScenePass::kWarmUpSteps;
    constexpr int kSteps = kSceneSteps + 1 + 3;  // the scene, the shadow map, the interface
    if (warmUpStep >= kSteps) return false;
    const int step = warmUpStep++;
    if (!warmUpPicture) {
        // Pictures of the kinds the frame draws: a tiling surface's with smaller levels, a palette
        // ramp, one channel (glyphs).
        const std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
        warmUpPicture = MakeTexture(4, 4, pixels.data(), true, true, true);
        warmUpPalette = MakeTexture(4, 4, pixels.data(), true, false, false);
        warmUpGlyphs = MakeTexture(4, 4, pixels.data(), true, false, true, GL_R8, true);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glActiveTexture(GL_TEXTURE0);
    if (step < kSceneSteps) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, sceneW, sceneH);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        shadows.Bind(false);
        scene.WarmUp(step, resources, warmUpPicture, warmUpPalette);
    } else if (step == kSceneSteps) {
        scene.BindWarmUpTriangle();
        shadows.WarmUp();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        const int use = step - kSceneSteps - 1;
        ui.WarmUp(use == 0 ? resources.white() : use == 1 ? warmUpPicture : warmUpGlyphs, width, height);
    }
    // The pixel as it was before, whatever the frame then draws there.
    if (step != kSceneSteps) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (warmUpStep < kSteps) return true;
    FreeWarmUp();
    return false;
}

void GlRenderer::Impl::UploadAheadPieces() {
    if (UploadAhead::waiting() == 0) return;
    const auto start = std::chrono::steady_clock::now();
    glActiveTexture(GL_TEXTURE0);
    MeshPtr mesh;
    TexturePtr texture;
    while (UploadAhead::Next(mesh, texture)) {
        if (mesh) resources.MakeAhead(*mesh);
        if (texture) resources.MakeAhead(*texture);
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >=
            kUploadAheadMs)
            break;
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::Impl::FreeWarmUp() {
    for (GLuint* t : {&warmUpPicture, &warmUpGlyphs, &warmUpPalette})
        if (*t) glDeleteTextures(1, t);
    warmUpPicture = warmUpGlyphs = warmUpPalette = 0;
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

void GlRenderer::EndFrame() {
    impl_->resources.EndFrame();
}

bool GlRenderer::softwareRasterizer() const {
    return impl_->resources.software();
}
void GlRenderer::AllowSoftwareMultisampling(bool allow) {
    impl_->softwareMultisampling = allow;
}

bool GlRenderer::Init(std::string& error) {
    return impl_->Init(error);
}
void GlRenderer::Shutdown() {
    impl_->Shutdown();
}
bool GlRenderer::WarmUpNext(int width, int height) {
    return impl_->WarmUpNext(std::max(width, 1), std::max(height, 1));
}

void GlRenderer::Render(World* world, const UiDrawList* ui, int width, int height) {
    Impl& m = *impl_;
    stats_ = {};
    m.resources.BeginFrame();
    const std::int64_t copiesBefore = m.resources.copiesMade();
    width = std::max(width, 1);
    height = std::max(height, 1);
    m.EnsureScene(width, height);
    // After the first frame, one use of the warm-up a frame (before this frame draws over its pixel).
    if (m.resources.frame() > 1 && m.warmingUp) m.warmingUp = m.WarmUpNext(width, height);

    RenderSystem* rs = world ? world->FindSystem<RenderSystem>() : nullptr;
    std::vector<Camera*> cams;
    if (rs) {
        cams = rs->cameras();
        std::stable_sort(cams.begin(), cams.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        // A camera that fills the screen and clears it hides every camera drawn before it.
        const auto hidesBelow = [](const Camera* c) {
            const glm::vec4 r = c->rect;
            return (c->clearFlags == CameraClearFlags::Skybox ||
                    c->clearFlags == CameraClearFlags::SolidColor) &&
                   r.x <= 0 && r.y <= 0 && r.x + r.z >= 1 && r.y + r.w >= 1;
        };
        const auto top = std::find_if(cams.rbegin(), cams.rend(), hidesBelow);
        if (top != cams.rend()) cams.erase(cams.begin(), std::prev(top.base()));
    }
    if (cams.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, m.target);
        glViewport(0, 0, m.sceneW, m.sceneH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cams) m.DrawCamera(*rs, *c, stats_);
    stats_.cameras = static_cast<int>(cams.size());

    // To the window: resolve the samples, then scale to the window's size.
    glDisable(GL_SCISSOR_TEST);
    if (!m.direct && m.samples > 1 && m.resolveToWindow && m.sceneW == width && m.sceneH == height) {
        glGetError();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (glGetError() != GL_NO_ERROR) {
            Log::Warning(
                "renderer: the multisampled image does not resolve into the window; resolving in two steps");
            m.resolveToWindow = false;
        }
    }
    if (!m.direct && !(m.samples > 1 && m.resolveToWindow && m.sceneW == width && m.sceneH == height)) {
        GLuint from = m.sceneFbo;
        if (m.samples > 1) {  // samples resolve only between images of one size
            m.EnsureResolve();
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m.sceneFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.resolveFbo);
            glBlitFramebuffer(0, 0, m.sceneW, m.sceneH, 0, 0, m.sceneW, m.sceneH, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            from = m.resolveFbo;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m.sceneW, m.sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          (m.sceneW == width && m.sceneH == height) ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    if (ui) m.ui.Draw(*ui, width, height, m.resources, stats_);
    stats_.copiesMade = static_cast<int>(m.resources.copiesMade() - copiesBefore);
    m.UploadAheadPieces();
    stats_.copiesMadeAhead = static_cast<int>(m.resources.copiesMade() - copiesBefore) - stats_.copiesMade;
    m.resources.EvictUnused();
    m.scene.EvictUnused(m.resources);
    if (m.resolveFbo && m.resources.frame() - m.resolveUsed > gl::Resources::kEvictAfterFrames)
        m.FreeResolve();
    if (m.resources.software() && m.resources.frame() % kFreeHeapCheckFrames == 0) {
        const std::size_t free = FreeHeap();
        if (free > m.freeHeapKept + kFreeHeapToReturn) {
            ReturnFreeHeap();
            m.freeHeapKept = FreeHeap();
        } else {
            m.freeHeapKept = std::min(m.freeHeapKept, free);
        }
    }
}

bool GlRenderer::ReadPixels(int width, int height, Texture& out) const {
    if (width <= 0 || height <= 0) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // The window's alpha is whatever the blending left; a picture is opaque.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    out.Touch();
    return glGetError() == GL_NO_ERROR;
}

int GlRenderer::sceneSamples() const {
    return impl_->samples;
}
int GlRenderer::sceneWidth() const {
    return impl_->sceneW;
}
int GlRenderer::sceneHeight() const {
    return impl_->sceneH;
}

}  // namespace rl
