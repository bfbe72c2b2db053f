#include "platform/backend/sdl_gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/sdl_gl/GlShaders.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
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
#include "platform/render/Texture.h"
#include "platform/ui/UiDrawList.h"

namespace rl {
namespace {

// GPU copies not used for this many frames are freed.
constexpr std::int64_t kEvictAfterFrames = 600;
// The longest EndFrame waits for the frame before (a stuck driver must not hang the game).
constexpr GLuint64 kFrameWaitNs = 1'000'000'000;
// Triangles a software rasterizer is handed at a time (about 2.5 MB of its set-up data).
constexpr int kSoftwareBatchTriangles = 8000;

struct Vertex {  // the mesh, line and particle vertex
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    glm::vec2 uv;
    float bone;
};

GLuint Compile(GLenum kind, const char* src, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader did not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program did not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

struct MeshProgram {
    GLuint id = 0;
    std::uint64_t cameraStamp = 0;  // the camera whose uniforms it holds
    GLint viewProj, model, normalMatrix, bones, uvScaleOffset, texture, tint, emission, mode, cameraPosition,
        sunDirection, sunColor, ambient, fogColor, fog;
    void Locate() {
        viewProj = glGetUniformLocation(id, "uViewProj");
        model = glGetUniformLocation(id, "uModel");
        normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
        bones = glGetUniformLocation(id, "uBones");
        uvScaleOffset = glGetUniformLocation(id, "uUvScaleOffset");
        texture = glGetUniformLocation(id, "uTexture");
        tint = glGetUniformLocation(id, "uTint");
        emission = glGetUniformLocation(id, "uEmission");
        mode = glGetUniformLocation(id, "uMode");
        cameraPosition = glGetUniformLocation(id, "uCameraPosition");
        sunDirection = glGetUniformLocation(id, "uSunDirection");
        sunColor = glGetUniformLocation(id, "uSunColor");
        ambient = glGetUniformLocation(id, "uAmbient");
        fogColor = glGetUniformLocation(id, "uFogColor");
        fog = glGetUniformLocation(id, "uFog");
    }
};

struct GpuTexture {
    GLuint name = 0;
    std::uint64_t version = 0;
    std::int64_t lastUsed = 0;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::int64_t lastUsed = 0;
};

struct Stream {  // a buffer refilled every frame
    GLuint vao = 0, vbo = 0, ibo = 0;
};

// Clip-space frustum planes (Gribb and Hartmann) for box tests.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes[0] = row(3) + row(0);
        planes[1] = row(3) - row(0);
        planes[2] = row(3) + row(1);
        planes[3] = row(3) - row(1);
        planes[4] = row(3) + row(2);
        planes[5] = row(3) - row(2);
    }
    bool Visible(const Bounds& b) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            if (glm::dot(n, b.center) + p.w < -glm::dot(glm::abs(n), b.extents)) return false;
        }
        return true;
    }
};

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

// One thing to draw for a camera.
struct DrawItem {
    GpuMesh* mesh = nullptr;       // a mesh renderer, or nullptr for a range of the frame's stream
    GLsizei first = 0, count = 0;  // stream: index range
    glm::mat4 model{1};
    const Material* material = nullptr;
    bool softDot = false;  // particles without a texture of their own
    int boneSet = -1;      // index into the frame's bone sets
    int queue = Material::kOpaqueQueue;
    float distance = 0;
    bool doubleSided = false;
};

}  // namespace

struct GlRenderer::Impl {
    // Mesh programs by variant: lit x 4 + textured x 2 + skinned; made on first use.
    MeshProgram programs[8];
    bool programFailed[8] = {};
    MeshProgram* current = nullptr;
    GLuint sky = 0, grading = 0, ui = 0;
    // What every mesh program gets for the camera being drawn.
    struct CameraUniforms {
        std::uint64_t stamp = 0;
        glm::mat4 viewProj{1};
        glm::vec3 position{0}, sunDirection{0, -1, 0}, sunColor{1}, ambient{0}, fogColor{0};
        glm::vec4 fog{0};
    } camera;
    GLuint emptyVao = 0;
    GLuint white = 0, dot = 0;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    Stream stream, uiStream;
    std::int64_t frame = 0;

    // The 3D image: drawn at the quality level's scale, resolved for grading and for the window.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    // The copy that grading reads (and that a multisampled image resolves into on its way to a window
    // of another size): made when first needed, freed when unused for kEvictAfterFrames.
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
    bool software = false;
    bool softwareMultisampling = false;
    // The fence after the last frame's commands (see EndFrame).
    GLsync lastFrame = nullptr;
    // A software rasterizer keeps every submitted triangle's set-up data until it has drawn them:
    // the frame goes to it in batches, one drawing while the next is made (see Submitted).
    int batchTriangles = 0;
    GLsync lastBatch = nullptr;

    std::vector<Vertex> streamVertices;
    std::vector<std::uint32_t> streamIndices;
    std::vector<std::vector<glm::mat4>> boneSets;
    std::vector<DrawItem> items;

    bool Init(std::string& error);
    MeshProgram* ProgramFor(bool lit, bool textured, bool skinned);
    void Use(MeshProgram& p);
    void Shutdown();
    GLuint TextureFor(const Texture* t);
    GpuMesh* MeshFor(const Mesh& m);
    void Evict();
    void EnsureScene(int width, int height);
    void EnsureResolve();
    void FreeResolve();
    void DrawCamera(RenderSystem& rs, Camera& cam, FrameStats& stats);
    void Submitted(int triangles);
    void WaitFor(GLsync& fence);
    static void Drop(GLsync& fence);
    void Grade(const ColorGrading& g, const glm::ivec4& vp);
    void DrawUi(const UiDrawList& list, int width, int height, FrameStats& stats);
    bool WarmUpNext(int width, int height);
    int warmUpStep = 0;
    bool warmingUp = true;
    GLuint warmUpPicture = 0, warmUpGlyphs = 0;
};

namespace {
void SetupVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, bone)));
}

// The smaller levels of an image of `channels` bytes a pixel, down to 1 x 1, each pixel the average of
// the 2 x 2 above it (a last odd row or column is left out), uploaded level by level: the chain the
// driver would make, without the drawing it does for it (which a software rasterizer pays for with a
// shader compiled at first use).
void UploadMipmaps(int w, int h, const std::uint8_t* pixels, int channels, GLint internalFormat,
                   GLenum format) {
    const auto n = static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> above, below;
    const std::uint8_t* src = pixels;
    for (int level = 1; w > 1 || h > 1; ++level) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        below.resize(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * n);
        for (int y = 0; y < nh; ++y) {
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const auto at = [&](int px, int py) {
                    return src + (static_cast<std::size_t>(py) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(px)) *
                                     n;
                };
                const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
                std::uint8_t* out = &below[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) +
                                            static_cast<std::size_t>(x)) *
                                           n];
                for (std::size_t k = 0; k < n; ++k)
                    out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
        glTexImage2D(GL_TEXTURE_2D, level, internalFormat, nw, nh, 0, format, GL_UNSIGNED_BYTE, below.data());
        above.swap(below);
        src = above.data();
        w = nw;
        h = nh;
    }
}

// `alpha`: `pixels` is one byte a pixel, the alpha of a white image (a glyph atlas), stored in a
// one-channel `internalFormat` and read back as white with that alpha.
GLuint MakeTexture(int w, int h, const std::uint8_t* pixels, bool linear, bool repeat, bool mipmaps,
                   GLenum internalFormat = GL_RGBA8, bool alpha = false) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (alpha) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), w, h, 0, GL_RED, GL_UNSIGNED_BYTE,
                     pixels);
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    }
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    linear ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
    if (linear && mipmaps && pixels)
        UploadMipmaps(w, h, pixels, alpha ? 1 : 4, static_cast<GLint>(internalFormat),
                      alpha ? GL_RED : GL_RGBA);
    else if (linear && mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}
}  // namespace

bool GlRenderer::Impl::Init(std::string& error) {
    sky = Link(gl::kSkyVertex, gl::kSkyFragment, error);
    grading = Link(gl::kFullscreenVertex, gl::kGradingFragment, error);
    ui = Link(gl::kUiVertex, gl::kUiFragment, error);
    if (!sky || !grading || !ui) return false;

    glGenVertexArrays(1, &emptyVao);
    for (Stream* s : {&stream, &uiStream}) {
        glGenVertexArrays(1, &s->vao);
        glGenBuffers(1, &s->vbo);
        glGenBuffers(1, &s->ibo);
    }
    glBindVertexArray(stream.vao);
    glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.ibo);
    SetupVertexLayout();
    glBindVertexArray(uiStream.vao);
    glBindBuffer(GL_ARRAY_BUFFER, uiStream.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiStream.ibo);
    const auto uiStride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white = MakeTexture(1, 1, whitePixel, false, false, false);
    // A soft round dot for particles without a texture.
    constexpr int kDot = 32;
    std::vector<std::uint8_t> d(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2 - 1,
                        dy = (static_cast<float>(y) + 0.5f) / kDot * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            std::uint8_t* p = &d[static_cast<std::size_t>(y * kDot + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * a * (3 - 2 * a) * 255));
        }
    dot = MakeTexture(kDot, kDot, d.data(), true, false, false);

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        const std::string name(r);
        software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                   name.find("SwiftShader") != std::string::npos;
    }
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
    // The common variant now, so that a driver that cannot take our shaders fails here.
    if (!ProgramFor(true, false, false)) {
        error = "the mesh shader did not build";
        return false;
    }
    return true;
}

MeshProgram* GlRenderer::Impl::ProgramFor(bool lit, bool textured, bool skinned) {
    const int i = (lit ? 4 : 0) + (textured ? 2 : 0) + (skinned ? 1 : 0);
    MeshProgram& p = programs[i];
    if (p.id) return &p;
    if (programFailed[i]) return nullptr;
    const std::string defines = std::string("#version 330 core\n#define LIT ") + (lit ? "1" : "0") +
                                "\n#define TEXTURED " + (textured ? "1" : "0") + "\n#define SKINNED " +
                                (skinned ? "1" : "0") + "\n";
    std::string error;
    p.id = Link((defines + gl::kMeshVertex).c_str(), (defines + gl::kMeshFragment).c_str(), error);
    if (!p.id) {
        programFailed[i] = true;
        Log::Error("renderer: {}", error);
        return nullptr;
    }
    p.Locate();
    glUseProgram(p.id);
    glUniform1i(p.texture, 0);
    current = nullptr;
    return &p;
}

void GlRenderer::Impl::Use(MeshProgram& p) {
    if (current != &p) {
        glUseProgram(p.id);
        current = &p;
    }
    if (p.cameraStamp == camera.stamp) return;
    p.cameraStamp = camera.stamp;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(camera.viewProj));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(camera.position));
    glUniform3fv(p.sunDirection, 1, glm::value_ptr(camera.sunDirection));
    glUniform3fv(p.sunColor, 1, glm::value_ptr(camera.sunColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(camera.ambient));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(camera.fogColor));
    glUniform4fv(p.fog, 1, glm::value_ptr(camera.fog));
}

void GlRenderer::Impl::Shutdown() {
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.name);
    textures.clear();
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes.clear();
    for (Stream* s : {&stream, &uiStream}) {
        glDeleteVertexArrays(1, &s->vao);
        glDeleteBuffers(1, &s->vbo);
        glDeleteBuffers(1, &s->ibo);
        *s = {};
    }
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &dot);
    for (GLuint* t : {&warmUpPicture, &warmUpGlyphs})
        if (*t) glDeleteTextures(1, t);
    warmUpPicture = warmUpGlyphs = 0;
    for (MeshProgram& p : programs) {
        if (p.id) glDeleteProgram(p.id);
        p = {};
    }
    current = nullptr;
    for (GLuint p : {sky, grading, ui})
        if (p) glDeleteProgram(p);
    sky = grading = ui = 0;
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    sceneFbo = sceneColor = sceneDepth = 0;
    FreeResolve();
    sceneReady = false;
    Drop(lastFrame);
    Drop(lastBatch);
}

GLuint GlRenderer::Impl::TextureFor(const Texture* t) {
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() < static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4)
        return white;
    GpuTexture& g = textures[t->id.value()];
    g.lastUsed = frame;
    if (g.name && g.version == t->version) return g.name;
    if (g.name) glDeleteTextures(1, &g.name);
    // A white image with only its alpha drawn (the font atlas) takes a quarter of the memory as one
    // channel.
    const std::size_t pixels = static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height);
    bool white = true;
    for (std::size_t i = 0; i < pixels && white; ++i)
        white = t->rgba[i * 4] == 255 && t->rgba[i * 4 + 1] == 255 && t->rgba[i * 4 + 2] == 255;
    if (white) {
        std::vector<std::uint8_t> alpha(pixels);
        for (std::size_t i = 0; i < pixels; ++i) alpha[i] = t->rgba[i * 4 + 3];
        g.name =
            MakeTexture(t->width, t->height, alpha.data(), t->filterLinear, t->repeat, true, GL_R8, true);
    } else {
        g.name = MakeTexture(t->width, t->height, t->rgba.data(), t->filterLinear, t->repeat, true);
    }
    g.version = t->version;
    return g.name;
}

GpuMesh* GlRenderer::Impl::MeshFor(const Mesh& m) {
    if (m.vertices.empty() || m.triangles.size() < 3) return nullptr;
    GpuMesh& g = meshes[m.id.value()];
    g.lastUsed = frame;
    if (g.vao && g.version == m.version) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        SetupVertexLayout();
    }
    std::vector<glm::vec3> computedNormals;
    const std::vector<glm::vec3>* normals = &m.normals;
    if (m.normals.size() != m.vertices.size()) {
        Mesh copy;
        copy.vertices = m.vertices;
        copy.triangles = m.triangles;
        copy.RecalculateNormals();
        computedNormals = std::move(copy.normals);
        normals = &computedNormals;
    }
    std::vector<Vertex> v(m.vertices.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i].position = m.vertices[i];
        v[i].normal = (*normals)[i];
        v[i].color = i < m.colors.size() ? m.colors[i] : glm::vec4(1);
        v[i].uv = i < m.uv.size() ? m.uv[i] : glm::vec2(0);
        v[i].bone = i < m.boneIndices.size() ? static_cast<float>(m.boneIndices[i]) : 0.0f;
    }
    // Indices past the vertices would read outside the buffer: leave such triangles out.
    std::vector<std::uint32_t> idx;
    idx.reserve(m.triangles.size());
    for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        const std::uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
        if (a < v.size() && b < v.size() && c < v.size()) idx.insert(idx.end(), {a, b, c});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(idx.size());
    g.version = m.version;
    return g.indexCount > 0 ? &g : nullptr;
}

void GlRenderer::Impl::Evict() {
    if (resolveFbo && frame - resolveUsed > kEvictAfterFrames) FreeResolve();
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.name);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::Impl::EnsureScene(int width, int height) {
    const float scale = QualitySettings::renderScale();
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    const int s =
        std::min(QualitySettings::antiAliasing(), software && !softwareMultisampling ? 1 : maxSamples);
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
    resolveUsed = frame;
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
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
            glClearColor(RenderSettings::skyHorizonColor.x, RenderSettings::skyHorizonColor.y,
                         RenderSettings::skyHorizonColor.z, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.x, cam.backgroundColor.y, cam.backgroundColor.z, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    const glm::mat4 view = cam.worldToCameraMatrix();
    const glm::mat4 proj = cam.projectionMatrix();
    const glm::mat4 viewProj = proj * view;
    const Frustum frustum(viewProj);
    const glm::vec3 camPos = cam.transform().position();
    const glm::vec3 camRight = cam.transform().right(), camUp = cam.transform().up();
    const std::uint32_t mask = cam.cullingMask;
    auto layerVisible = [&](const Component& c) {
        const int layer = c.gameObject().layer;
        return layer < 0 || layer > 31 || (mask & (1u << static_cast<unsigned>(layer))) != 0;
    };
    auto queueOf = [](const Material* m) { return m ? m->renderQueue() : Material::kOpaqueQueue; };

    items.clear();
    boneSets.clear();
    streamVertices.clear();
    streamIndices.clear();

    for (MeshRenderer* mr : rs.meshRenderers()) {
        if (!mr->mesh() || !layerVisible(*mr)) continue;
        const Bounds b = mr->bounds();
        if (!frustum.Visible(b)) {
            ++stats.culled;
            continue;
        }
        GpuMesh* g = MeshFor(*mr->mesh());
        if (!g) continue;
        DrawItem it;
        it.mesh = g;
        it.model = mr->transform().localToWorldMatrix();
        it.material = mr->sharedMaterial().get();
        it.queue = queueOf(it.material);
        it.distance = glm::length(b.center - camPos);
        it.doubleSided = it.material && it.material->doubleSided;
        items.push_back(it);
        stats.triangles += g->indexCount / 3;
    }
    for (SkinnedMeshRenderer* sr : rs.skinnedRenderers()) {
        if (!sr->sharedMesh() || !layerVisible(*sr)) continue;
        const Bounds b = sr->bounds();
        if (!frustum.Visible(b)) {
            ++stats.culled;
            continue;
        }
        GpuMesh* g = MeshFor(*sr->sharedMesh());
        if (!g) continue;
        DrawItem it;
        it.mesh = g;
        it.material = sr->sharedMaterial().get();
        it.queue = queueOf(it.material);
        it.distance = glm::length(b.center - camPos);
        it.doubleSided = it.material && it.material->doubleSided;
        boneSets.emplace_back();
        sr->BoneMatrices(boneSets.back());
        it.boneSet = static_cast<int>(boneSets.size()) - 1;
        items.push_back(it);
        stats.triangles += g->indexCount / 3;
    }
    auto pushQuad = [&](const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
        const auto base = static_cast<std::uint32_t>(streamVertices.size());
        streamVertices.insert(streamVertices.end(), {a, b, c, d});
        streamIndices.insert(streamIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    static const MaterialPtr kLineDefault = Material::Create(ShaderKind::Transparent, glm::vec4(1), "Line");
    for (LineRenderer* lr : rs.lineRenderers()) {
        if (lr->positionCount() < 2 || !layerVisible(*lr)) continue;
        const std::vector<glm::vec3> pts = lr->WorldPositions();
        float total = 0;
        for (std::size_t i = 1; i < pts.size(); ++i) total += glm::length(pts[i] - pts[i - 1]);
        if (total <= 0) continue;
        DrawItem it;
        it.first = static_cast<GLsizei>(streamIndices.size());
        it.material = lr->sharedMaterial() ? lr->sharedMaterial().get() : kLineDefault.get();
        it.queue = queueOf(it.material);
        it.doubleSided = true;
        float run = 0;
        glm::vec3 centre(0);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const glm::vec3 a = pts[i], b = pts[i + 1];
            const float len = glm::length(b - a);
            const float ta = run / total, tb = (run + len) / total;
            run += len;
            centre += (a + b) * 0.5f;
            if (len <= 1e-6f) continue;
            const glm::vec3 dir = (b - a) / len;
            glm::vec3 side = glm::cross(dir, camPos - (a + b) * 0.5f);
            if (glm::length(side) < 1e-6f) side = glm::cross(dir, camUp);
            side = glm::normalize(side);
            const float wa = glm::mix(lr->startWidth, lr->endWidth, ta) * 0.5f;
            const float wb = glm::mix(lr->startWidth, lr->endWidth, tb) * 0.5f;
            const glm::vec4 ca = glm::mix(lr->startColor, lr->endColor, ta);
            const glm::vec4 cb = glm::mix(lr->startColor, lr->endColor, tb);
            const glm::vec3 n = glm::normalize(camPos - a + glm::vec3(1e-6f));
            pushQuad({a - side * wa, n, ca, {ta, 0}, 0}, {a + side * wa, n, ca, {ta, 1}, 0},
                     {b + side * wb, n, cb, {tb, 1}, 0}, {b - side * wb, n, cb, {tb, 0}, 0});
        }
        it.count = static_cast<GLsizei>(streamIndices.size()) - it.first;
        it.distance = glm::length(centre / static_cast<float>(pts.size() - 1) - camPos);
        if (it.count > 0) items.push_back(it);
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
        it.first = static_cast<GLsizei>(streamIndices.size());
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
            const glm::vec3 rx = (camRight * cs + camUp * sn) * h, ry = (camUp * cs - camRight * sn) * h;
            const glm::vec3 n = -cam.transform().forward();
            pushQuad({c - rx - ry, n, col, {0, 0}, 0}, {c - rx + ry, n, col, {0, 1}, 0},
                     {c + rx + ry, n, col, {1, 1}, 0}, {c + rx - ry, n, col, {1, 0}, 0});
        }
        it.count = static_cast<GLsizei>(streamIndices.size()) - it.first;
        it.softDot = !it.material->mainTexture;
        if (it.count > 0) items.push_back(it);
        stats.triangles += it.count / 3;
    }
    // Opaque first, then blended ones.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool ab = a.queue >= 2500, bb = b.queue >= 2500;
        if (ab != bb) return !ab;
        if (a.queue != b.queue) return a.queue < b.queue;
        // Opaque near to far, so that the depth test spares hidden pixels; blended far to near.
        return ab ? a.distance > b.distance : a.distance < b.distance;
    });

    if (!streamVertices.empty()) {
        glBindVertexArray(stream.vao);
        glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamVertices.size() * sizeof(Vertex)),
                     streamVertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(streamIndices.size() * sizeof(std::uint32_t)),
                     streamIndices.data(), GL_STREAM_DRAW);
    }

    current = nullptr;  // other programs ran since the last camera
    static std::uint64_t cameraStamps = 0;
    camera.stamp = ++cameraStamps;
    camera.viewProj = viewProj;
    camera.position = camPos;
    camera.sunDirection = glm::length(RenderSettings::sunDirection) > 0
                              ? glm::normalize(RenderSettings::sunDirection)
                              : glm::vec3(0, -1, 0);
    camera.sunColor = glm::vec3(RenderSettings::sunColor) * RenderSettings::sunIntensity;
    camera.ambient = glm::vec3(RenderSettings::ambientLight);
    camera.fogColor = glm::vec3(RenderSettings::fogColor);
    const float fogMode = !RenderSettings::fog                              ? 0.0f
                          : RenderSettings::fogMode == FogMode::Linear      ? 1.0f
                          : RenderSettings::fogMode == FogMode::Exponential ? 2.0f
                                                                            : 3.0f;
    camera.fog = {fogMode, RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                  RenderSettings::fogEndDistance};
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    bool skyDone = cam.clearFlags != CameraClearFlags::Skybox;
    auto drawSky = [&] {
        skyDone = true;
        // Only where nothing opaque was drawn: at the far plane with the depth test.
        glUseProgram(sky);
        current = nullptr;
        const glm::mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(glGetUniformLocation(sky, "uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(glGetUniformLocation(sky, "uTop"), 1,
                     glm::value_ptr(glm::vec3(RenderSettings::skyTopColor)));
        glUniform3fv(glGetUniformLocation(sky, "uHorizon"), 1,
                     glm::value_ptr(glm::vec3(RenderSettings::skyHorizonColor)));
        glUniform3fv(glGetUniformLocation(sky, "uGround"), 1,
                     glm::value_ptr(glm::vec3(RenderSettings::skyGroundColor)));
        glUniform3fv(glGetUniformLocation(sky, "uSunDirection"), 1, glm::value_ptr(camera.sunDirection));
        glUniform3fv(glGetUniformLocation(sky, "uSunColor"), 1,
                     glm::value_ptr(glm::vec3(RenderSettings::sunColor)));
        glUniform1i(glGetUniformLocation(sky, "uSunDisc"), RenderSettings::sunDiscVisible ? 1 : 0);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao);
        // The full-screen triangle sits at z = 0 in clip space; push it to the far plane.
        glDepthRange(1.0, 1.0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthRange(0.0, 1.0);
        ++stats.drawCalls;
        glDepthFunc(GL_LESS);
    };

    const Material* lastMaterial = reinterpret_cast<const Material*>(1);
    const MeshProgram* lastProgram = nullptr;
    for (const DrawItem& it : items) {
        const bool blended = it.queue >= 2500;
        if (blended && !skyDone) drawSky();
        const Material* m = it.material;
        const ShaderKind kind = m ? m->shader : ShaderKind::Lit;
        const Texture* tex = m ? m->mainTexture.get() : nullptr;
        MeshProgram* prog = ProgramFor(kind == ShaderKind::Lit && it.mesh,
                                       (tex || it.softDot) && kind != ShaderKind::Glow, it.boneSet >= 0);
        if (!prog) continue;
        Use(*prog);
        if (m != lastMaterial || prog != lastProgram) {
            glUniform1i(prog->mode, ModeOf(kind));
            const glm::vec4 tint = m ? m->tint() : glm::vec4(1);
            glUniform4fv(prog->tint, 1, glm::value_ptr(tint));
            const glm::vec3 emission = m ? glm::vec3(m->GetColor("_EmissionColor")) : glm::vec3(0);
            glUniform3fv(prog->emission, 1, glm::value_ptr(emission));
            const glm::vec4 st =
                m ? glm::vec4(m->mainTextureScale, m->mainTextureOffset) : glm::vec4(1, 1, 0, 0);
            glUniform4fv(prog->uvScaleOffset, 1, glm::value_ptr(st));
        }
        if (m != lastMaterial) {
            if (kind == ShaderKind::Transparent) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else if (kind == ShaderKind::Additive) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        lastMaterial = m;
        lastProgram = prog;
        if (tex || it.softDot) glBindTexture(GL_TEXTURE_2D, tex ? TextureFor(tex) : dot);
        if (it.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        if (it.mesh) {
            if (it.boneSet >= 0) {
                const auto& bones = boneSets[static_cast<std::size_t>(it.boneSet)];
                glUniformMatrix4fv(prog->bones, static_cast<GLsizei>(bones.size()), GL_FALSE,
                                   glm::value_ptr(bones.front()));
            } else {
                glUniformMatrix4fv(prog->model, 1, GL_FALSE, glm::value_ptr(it.model));
                const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
                glUniformMatrix3fv(prog->normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
            }
            glBindVertexArray(it.mesh->vao);
            glDrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            Submitted(it.mesh->indexCount / 3);
        } else {
            const glm::mat4 identity(1);
            glUniformMatrix4fv(prog->model, 1, GL_FALSE, glm::value_ptr(identity));
            glBindVertexArray(stream.vao);
            glDrawElements(
                GL_TRIANGLES, it.count, GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(it.first) * sizeof(std::uint32_t)));
        }
        ++stats.drawCalls;
    }
    if (!skyDone) drawSky();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);

    if (auto* g = cam.GetComponent<ColorGrading>(); g && g->isActiveAndEnabled()) {
        Grade(*g, vp);
        ++stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::Impl::Submitted(int triangles) {
    if (!software) return;
    batchTriangles += triangles;
    if (batchTriangles < kSoftwareBatchTriangles) return;
    batchTriangles = 0;
    GLsync batch = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    WaitFor(lastBatch);
    lastBatch = batch;
}

void GlRenderer::Impl::WaitFor(GLsync& fence) {
    if (fence) glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
    Drop(fence);
}

void GlRenderer::Impl::Drop(GLsync& fence) {
    if (fence) glDeleteSync(fence);
    fence = nullptr;
}

void GlRenderer::Impl::Grade(const ColorGrading& g, const glm::ivec4& vp) {
    // Copy what the camera drew out of the (multisampled) image, then draw it back graded.
    EnsureResolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(vp.x, vp.y, vp.x + vp.z, vp.y + vp.w, vp.x, vp.y, vp.x + vp.z, vp.y + vp.w,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(grading);
    current = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resolveTexture);
    glUniform1i(glGetUniformLocation(grading, "uScene"), 0);
    glActiveTexture(GL_TEXTURE1);
    const bool usePalette = g.palette && g.palette->width > 0;
    glBindTexture(GL_TEXTURE_2D, usePalette ? TextureFor(g.palette.get()) : white);
    if (usePalette) {
        // The palette is a ramp: clamp at its ends and never blend mip levels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glUniform1i(glGetUniformLocation(grading, "uPalette"), 1);
    glUniform1i(glGetUniformLocation(grading, "uUsePalette"), usePalette ? 1 : 0);
    glUniform3fv(glGetUniformLocation(grading, "uLift"), 1, glm::value_ptr(g.lift));
    glUniform3fv(glGetUniformLocation(grading, "uGamma"), 1, glm::value_ptr(g.gamma));
    glUniform3fv(glGetUniformLocation(grading, "uGain"), 1, glm::value_ptr(g.gain));
    glUniform1f(glGetUniformLocation(grading, "uContrast"), g.contrast);
    glUniform1f(glGetUniformLocation(grading, "uSaturation"), g.saturation);
    glUniform3fv(glGetUniformLocation(grading, "uTint"), 1, glm::value_ptr(glm::vec3(g.tint)));
    glUniform1f(glGetUniformLocation(grading, "uPaletteBlend"), g.paletteBlend);
    glUniform3fv(glGetUniformLocation(grading, "uPaletteWeights"), 1, glm::value_ptr(g.paletteWeights));
    glUniform4f(glGetUniformLocation(grading, "uRect"), static_cast<float>(vp.x) / sceneW,
                static_cast<float>(vp.y) / sceneH, static_cast<float>(vp.z) / sceneW,
                static_cast<float>(vp.w) / sceneH);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::DrawUi(const UiDrawList& list, int width, int height, FrameStats& stats) {
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight alpha over the picture; the window's alpha becomes coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui);
    current = nullptr;
    glUniform2f(glGetUniformLocation(ui, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(glGetUniformLocation(ui, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiStream.vao);
    glBindBuffer(GL_ARRAY_BUFFER, uiStream.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    const auto totalIndices = static_cast<std::uint32_t>(list.indices.size());
    for (const UiDrawCommand& c : list.commands) {
        if (c.indexCount == 0 || c.firstIndex >= totalIndices) continue;
        const std::uint32_t count = std::min(c.indexCount, totalIndices - c.firstIndex);
        if (c.clip) {
            if (c.clipRect.z <= 0 || c.clipRect.w <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(c.clipRect.x, c.clipRect.y, c.clipRect.z, c.clipRect.w);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, c.texture ? TextureFor(c.texture) : white);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// The warm-up: every program the renderer has draws one pixel, in each way a frame draws with it, into
// the image it draws into (the 3D image, the window), before the frame draws over it. A driver that
// makes a program's code for each use at its first draw (a software rasterizer compiles one for each,
// tens of milliseconds) makes it here, one use a frame from the second frame on (in the menu, where a
// few milliseconds more go unnoticed), and not in the middle of a mission, at the first thermal image
// or at the first guided bullet. Returns false once every use has been drawn.
bool GlRenderer::Impl::WarmUpNext(int width, int height) {
    constexpr int kMeshUses = 8 * 3;  // each mesh program opaque, transparent and additive
    constexpr int kSteps = kMeshUses + 1 + 2 + 3;
    if (warmUpStep >= kSteps) return false;
    const int step = warmUpStep++;
    if (!warmUpPicture) {
        // Pictures of the kinds the frame draws: colour with smaller levels, one channel (glyphs).
        const std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
        warmUpPicture = MakeTexture(4, 4, pixels.data(), true, false, true);
        warmUpGlyphs = MakeTexture(4, 4, pixels.data(), true, false, true, GL_R8, true);
    }
    const std::uint32_t idx[3] = {0, 1, 2};
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glActiveTexture(GL_TEXTURE0);
    if (step < kMeshUses + 3) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, sceneW, sceneH);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
    }
    if (step < kMeshUses) {
        const int variant = step / 3, use = step % 3;
        const bool lit = variant & 4, textured = variant & 2, skinned = variant & 1;
        if (MeshProgram* p = ProgramFor(lit, textured, skinned)) {
            const Vertex v[3] = {{{-1, -1, 0}, {0, 0, -1}, {1, 1, 1, 1}, {0, 0}, 0},
                                 {{3, -1, 0}, {0, 0, -1}, {1, 1, 1, 1}, {2, 0}, 0},
                                 {{-1, 3, 0}, {0, 0, -1}, {1, 1, 1, 1}, {0, 2}, 0}};
            const glm::mat4 identity(1);
            const glm::mat3 identity3(1);
            glBindVertexArray(stream.vao);
            glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
            glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STREAM_DRAW);
            glUseProgram(p->id);
            glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(identity));
            glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(identity));
            glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(identity3));
            if (skinned) glUniformMatrix4fv(p->bones, 1, GL_FALSE, glm::value_ptr(identity));
            glBindTexture(GL_TEXTURE_2D, textured ? warmUpPicture : white);
            const ShaderKind kind = use == 0   ? ShaderKind::Lit
                                    : use == 1 ? ShaderKind::Transparent
                                               : ShaderKind::Additive;
            glUniform1i(p->mode, ModeOf(kind));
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
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        }
    } else if (step == kMeshUses) {  // the sky, behind everything
        glUseProgram(sky);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glBindVertexArray(emptyVao);
        glDepthRange(1.0, 1.0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthRange(0.0, 1.0);
        glDepthFunc(GL_LESS);
    } else if (step < kMeshUses + 3) {  // colour grading (thermal vision): the copy read with a palette
        const bool palette = step == kMeshUses + 2;
        EnsureResolve();
        // The copy out of the image is a draw of its own to a software rasterizer.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        glBlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(grading);
        glUniform1i(glGetUniformLocation(grading, "uScene"), 0);
        glUniform1i(glGetUniformLocation(grading, "uPalette"), 1);
        glUniform1i(glGetUniformLocation(grading, "uUsePalette"), palette ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, resolveTexture);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, palette ? warmUpPicture : white);
        if (palette) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glActiveTexture(GL_TEXTURE0);
    } else {  // the interface over the window: plain, a picture, glyphs
        const int use = step - (kMeshUses + 3);
        const UiVertex v[3] = {
            {{0, 0}, {0, 0}, {1, 1, 1, 1}}, {{4, 0}, {1, 0}, {1, 1, 1, 1}}, {{0, 4}, {0, 1}, {1, 1, 1, 1}}};
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(ui);
        glUniform2f(glGetUniformLocation(ui, "uScreen"), static_cast<float>(width),
                    static_cast<float>(height));
        glUniform1i(glGetUniformLocation(ui, "uTexture"), 0);
        glBindVertexArray(uiStream.vao);
        glBindBuffer(GL_ARRAY_BUFFER, uiStream.vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STREAM_DRAW);
        glBindTexture(GL_TEXTURE_2D, use == 0 ? white : use == 1 ? warmUpPicture : warmUpGlyphs);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    }
    // The pixel as it was before, whatever the frame then draws there.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    current = nullptr;
    if (warmUpStep < kSteps) return true;
    glDeleteTextures(1, &warmUpPicture);
    glDeleteTextures(1, &warmUpGlyphs);
    warmUpPicture = warmUpGlyphs = 0;
    return false;
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

void GlRenderer::EndFrame() {
    Impl& m = *impl_;
    // A driver that doesn't block on the swap (a software rasterizer, an offscreen surface) would
    // queue frame after frame, each holding its own copy of the frame's commands and data. A GPU may
    // work on one frame while the next is made; a software rasterizer shares the processor with the
    // game, so its frame is finished before the next begins.
    // The frame's last batch is done once the frame is.
    m.Drop(m.lastBatch);
    m.batchTriangles = 0;
    m.WaitFor(m.lastFrame);
    m.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (m.software) m.WaitFor(m.lastFrame);
}

bool GlRenderer::softwareRasterizer() const {
    return impl_->software;
}
void GlRenderer::AllowSoftwareMultisampling(bool allow) {
    impl_->softwareMultisampling = allow;
}

bool GlRenderer::Init(std::string& error) {
    return impl_->Init(error);
}
bool GlRenderer::WarmUpNext(int width, int height) {
    return impl_->WarmUpNext(std::max(width, 1), std::max(height, 1));
}
void GlRenderer::Shutdown() {
    impl_->Shutdown();
}

void GlRenderer::Render(World* world, const UiDrawList* ui, int width, int height) {
    Impl& m = *impl_;
    stats_ = {};
    ++m.frame;
    width = std::max(width, 1);
    height = std::max(height, 1);
    m.EnsureScene(width, height);

    // After the first frame, one use of the warm-up a frame (before this frame draws over its pixel).
    if (m.frame > 1 && m.warmingUp) m.warmingUp = m.WarmUpNext(width, height);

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

    if (ui) m.DrawUi(*ui, width, height, stats_);
    if (m.frame % 120 == 0) m.Evict();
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
