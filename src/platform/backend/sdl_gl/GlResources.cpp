/*
 * Builds shaders, textures and vertex arrays, and keeps GPU copies of meshes and textures in two
 * maps keyed by asset id. TextureFor and MeshFor stamp a copy with the current frame and build it
 * again when the asset's version differs; EvictUnused compares those stamps with the frame counter
 * to free stale copies. MakeAhead goes through the same two functions, then marks the copy as kept
 * so that eviction passes it over until its first real use. Submitted and EndFrame hold fences
 * that limit how much work can queue up in the driver. Init must run before TextureFor, which
 * falls back on the white texture made there.
 */
#include "platform/backend/sdl_gl/GlResources.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace rl::gl {
namespace {

// The longest EndFrame waits for the frame before (a stuck driver must not hang the game).
constexpr GLuint64 kFrameWaitNs = 1'000'000'000;
// Triangles a software rasterizer is handed at a time (about 2.5 MB of its set-up data).
constexpr int kSoftwareBatchTriangles = 8000;

// Returns 0 with the driver's log in `error` on failure, with the shader object already deleted,
// so the caller has nothing to free. A log longer than the buffer is cut short.
GLuint Compile(GLenum kind, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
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

}  // namespace

// Packs floats into the small vertex fields. The bone is clamped to 0..255 and its fraction
// dropped; normals and colours are scaled and rounded, so a normal component of 0.5 becomes 16384
// (of 32767) and a colour channel of 0.5 becomes 128 (of 255).
Vertex::Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c, const glm::vec2& t, float b)
    : position(p), bone(static_cast<std::int16_t>(std::clamp(b, 0.0f, 255.0f))), uv(t) {
    const float len = glm::length(n);
    // A normal of almost no length can't be normalised without dividing by nearly zero, so it
    // becomes straight up.
    const glm::vec3 u = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    for (int i = 0; i < 3; ++i)
        normal[i] = static_cast<std::int16_t>(std::lround(std::clamp(u[i], -1.0f, 1.0f) * 32767));
    for (int i = 0; i < 4; ++i)
        color[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
}

void MakeVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The index buffer binding is recorded in the bound vertex array, so the array has to be bound
    // first. MeshFor relies on this: it binds the vertex array and fills the index buffer without
    // binding it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    SetupVertexLayout();
}

// Locations 0 to 4 are position, normal, colour, uv and bone; vertex shaders fed from this layout
// must declare the same ones. Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at
// that moment, so the vertex buffer must be bound beforehand.
void SetupVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    // GL_TRUE turns the shorts back into -1..1 for the shader, undoing the scaling in Vertex's
    // constructor.
    glVertexAttribPointer(1, 3, GL_SHORT, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(4);
    // Not normalised, unlike the normal: bone 7 reaches the shader as 7.0, usable as an index.
    glVertexAttribPointer(4, 1, GL_SHORT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, bone)));
}

GLuint Link(const std::string& vs, const std::string& fs, std::string& error) {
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
    // Deleting an attached shader just marks it: GL frees it together with the program, so no one
    // has to keep the shader names.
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

// Leaves the new texture bound on the active unit. `mipmaps` has an effect only together with
// `linear`; a nearest-filtered texture gets one level.
GLuint MakeTexture(int w, int h, const std::uint8_t* pixels, bool linear, bool repeat, bool mipmaps,
                   GLenum internalFormat, bool alpha, bool nearestMipLevel) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel image 5 pixels wide
    // would be read as 8 bytes a row, skewing the picture and running past its end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (alpha) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), w, h, 0, GL_RED, GL_UNSIGNED_BYTE,
                     pixels);
        // Sampling gives 1, 1, 1 and the stored byte as alpha, so shaders need no special case for
        // one-channel textures.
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
                    linear ? (mipmaps ? (nearestMipLevel ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                                      : GL_LINEAR)
                           : GL_NEAREST);
    if (linear && mipmaps && pixels) {
        // The smaller levels, each the average of four texels of the one above, made here: a software
        // rasterizer's own mipmap making holds on to half a megabyte for every texture it makes them for.
        const int channels = alpha ? 1 : 4;
        const GLenum format = alpha ? GL_RED : GL_RGBA;
        std::vector<std::uint8_t> above(pixels, pixels + static_cast<std::size_t>(w) * h * channels), below;
        int lw = w, lh = h;
        // Goes on until both sides are 1, since a mipmapped filter needs the complete chain: 5x3
        // gives 2x1, then 1x1.
        for (int level = 1; lw > 1 || lh > 1; ++level) {
            const int nw = std::max(1, lw / 2), nh = std::max(1, lh / 2);
            below.assign(static_cast<std::size_t>(nw) * nh * channels, 0);
            for (int y = 0; y < nh; ++y)
                for (int x = 0; x < nw; ++x)
                    for (int c = 0; c < channels; ++c) {
                        int sum = 0;
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx) {
                                // Once one side has shrunk to 1 there is no second row or column
                                // to read; the clamp takes the same texel twice, which keeps the
                                // divisor at 4.
                                const int sx = std::min(x * 2 + dx, lw - 1),
                                          sy = std::min(y * 2 + dy, lh - 1);
                                sum += above[(static_cast<std::size_t>(sy) * lw + sx) * channels + c];
                            }
                        // Adding 2 rounds to nearest: texels 255, 255, 0, 0 sum to 510 and give
                        // 128. The largest sum, 1020, still gives 255 and fits the byte.
                        below[(static_cast<std::size_t>(y) * nw + x) * channels + c] =
                            static_cast<std::uint8_t>((sum + 2) / 4);
                    }
            glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internalFormat), nw, nh, 0, format,
                         GL_UNSIGNED_BYTE, below.data());
            above.swap(below);
            lw = nw;
            lh = nh;
        }
    } else if (linear && mipmaps) {
        // Reached when there are no pixels to average on the CPU; GL then allocates the smaller
        // levels itself.
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    return t;
}

bool Resources::Init(std::string&) {
    // The core profile refuses to draw without a bound vertex array, even when a shader takes no
    // attributes.
    glGenVertexArrays(1, &emptyVao_);
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, whitePixel, false, false, false);
    constexpr int kDot = 32;
    std::vector<std::uint8_t> d(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            // Texel centres mapped to -1..1: column 0 lies at -0.96875 and column 31 at 0.96875,
            // so the dot is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2 - 1,
                        dy = (static_cast<float>(y) + 0.5f) / kDot * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            std::uint8_t* p = &d[static_cast<std::size_t>(y * kDot + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // A smoothstep of the distance from the rim, without a hard edge: 1 at the centre, 0
            // from radius 1 outwards, and at radius 0.5 an alpha of 128.
            p[3] = static_cast<std::uint8_t>(std::lround(a * a * (3 - 2 * a) * 255));
        }
    dot_ = MakeTexture(kDot, kDot, d.data(), true, false, false);
    if (const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        const std::string name(r);
        // This flag turns on the batching in Submitted and the extra wait in EndFrame.
        software_ = name.find("llvmpipe") != std::string::npos ||
                    name.find("softpipe") != std::string::npos ||
                    name.find("SwiftShader") != std::string::npos;
    }
    return true;
}

void Resources::Shutdown() {
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
    textures_.clear();
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &dot_);
    // Zeroed names make a repeated call harmless, as GL ignores deletion of name 0.
    emptyVao_ = white_ = dot_ = 0;
    Drop(lastFrame_);
    Drop(lastBatch_);
}

GLuint Resources::TextureFor(const Texture* t) {
    // Also catches a pixel array shorter than the size claims, which the upload would read past.
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() < static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4)
        return white_;
    GpuTexture& g = textures_[t->id.value()];
    g.lastUsed = frame_;
    // A real request ends the protection given by MakeAhead; from here on the copy ages like the
    // others.
    g.kept = false;
    if (g.name && g.version == t->version) return g.name;
    // MakeTexture creates a new name, so the outdated one is freed first. Names from earlier calls
    // therefore must not be held across a version change.
    if (g.name) glDeleteTextures(1, &g.name);
    ++copiesMade_;
    // A white image with only its alpha drawn (the font atlas) takes a quarter of the memory as one
    // channel.
    const std::size_t pixels = static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height);
    // The scan stops at the first pixel that isn't white, so coloured images usually cost little
    // here. Alpha isn't looked at: a fully opaque white image also takes the one-channel path.
    bool white = true;
    for (std::size_t i = 0; i < pixels && white; ++i)
        white = t->rgba[i * 4] == 255 && t->rgba[i * 4 + 1] == 255 && t->rgba[i * 4 + 2] == 255;
    if (white) {
        std::vector<std::uint8_t> alpha(pixels);
        for (std::size_t i = 0; i < pixels; ++i) alpha[i] = t->rgba[i * 4 + 3];
        g.name = MakeTexture(t->width, t->height, alpha.data(), t->filterLinear, t->repeat, true, GL_R8, true,
                             t->nearestMipLevel);
    } else {
        g.name = MakeTexture(t->width, t->height, t->rgba.data(), t->filterLinear, t->repeat, true, GL_RGBA8,
                             false, t->nearestMipLevel);
    }
    g.version = t->version;
    return g.name;
}

// The pointer leads into the map, where it stays valid while other meshes are added, until
// EvictUnused or Shutdown removes this entry.
GpuMesh* Resources::MeshFor(const Mesh& m) {
    if (m.vertices.empty() || m.triangles.size() < 3) return nullptr;
    GpuMesh& g = meshes_[m.id.value()];
    g.lastUsed = frame_;
    g.kept = false;
    // A mesh whose triangles were all left out is remembered with a count of 0, so it isn't
    // rebuilt on later calls with the same version.
    if (g.vao && g.version == m.version) return g.indexCount > 0 ? &g : nullptr;
    ++copiesMade_;
    // A new version refills the existing buffers; unlike textures, the GL names stay the same.
    if (!g.vao) MakeVertexArray(g.vao, g.vbo, g.ibo);
    std::vector<glm::vec3> computedNormals;
    const std::vector<glm::vec3>* normals = &m.normals;
    // Normals that don't match the vertices one for one are replaced as a whole, computed on a
    // temporary mesh because `m` is const.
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
        // Colours, uvs and bones may be shorter than the vertices: the rest get white, (0, 0) and
        // bone 0.
        v[i] = Vertex(m.vertices[i], (*normals)[i], i < m.colors.size() ? m.colors[i] : glm::vec4(1),
                      i < m.uv.size() ? m.uv[i] : glm::vec2(0),
                      i < m.boneIndices.size() ? static_cast<float>(m.boneIndices[i]) : 0.0f);
    }
    // Indices past the vertices would read outside the buffer: leave such triangles out.
    std::vector<std::uint32_t> idx;
    idx.reserve(m.triangles.size());
    // Stops before an incomplete last triangle: with 7 indices, two triangles are read and the
    // seventh index is ignored.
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

void Resources::MakeAhead(const Texture& t) {
    const auto it = textures_.find(t.id.value());
    if (it != textures_.end() && it->second.name && it->second.version == t.version) return;  // made
    // White means the texture has no usable pixels and no map entry was made; going on would
    // insert an empty one.
    if (TextureFor(&t) == white_) return;
    // Set after TextureFor, which clears the mark.
    textures_[t.id.value()].kept = true;
}

void Resources::MakeAhead(const Mesh& m) {
    const auto it = meshes_.find(m.id.value());
    if (it != meshes_.end() && it->second.vao && it->second.version == m.version) return;  // made
    // Nothing drawable came out, so there is no copy worth keeping.
    if (!MeshFor(m)) return;
    meshes_[m.id.value()].kept = true;
}

void Resources::EvictUnused() {
    if (frame_ % 120 != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Copies can outlive the limit by up to one interval: one last used in frame 120 is
        // exactly 600 old in frame 720 and stays, then goes in frame 840.
        if (frame_ - it->second.lastUsed > kEvictAfterFrames && !it->second.kept) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kEvictAfterFrames && !it->second.kept) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Counts up to a batch, then fences it and waits for the batch before it, so about two batches are
// outstanding at most. Two submissions of 5000 close a batch at the second; the count restarts
// from 0, with the extra 2000 not carried over.
void Resources::Submitted(int triangles) {
    if (!software_) return;
    batchTriangles_ += triangles;
    if (batchTriangles_ < kSoftwareBatchTriangles) return;
    batchTriangles_ = 0;
    GLsync batch = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sends the new batch off before the wait below, so that it can be drawn while the next one is
    // prepared.
    glFlush();
    WaitFor(lastBatch_);
    lastBatch_ = batch;
}

void Resources::EndFrame() {
    // A driver that doesn't block on the swap (a software rasterizer, an offscreen surface) would
    // queue frame after frame, each holding its own copy of the frame's commands and data. A GPU may
    // work on one frame while the next is made; a software rasterizer shares the processor with the
    // game, so its frame is finished before the next begins. The frame's last batch is done once the
    // frame is.
    Drop(lastBatch_);
    // The frame's fence covers what is left of an unfinished batch, so counting starts afresh.
    batchTriangles_ = 0;
    WaitFor(lastFrame_);
    lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // This also clears the fence, so on a software rasterizer the wait at the start of the next
    // EndFrame has nothing to do.
    if (software_) WaitFor(lastFrame_);
}

// The flush bit makes sure the fence itself has been sent, as an unsent one could never signal.
// The result is ignored: after a timeout the fence is dropped and the game carries on. An empty
// fence returns at once, as for the first batch and first frame.
void Resources::WaitFor(GLsync& fence) {
    if (fence) glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
    Drop(fence);
}

// Takes the fence by reference and nulls it, so that a member never keeps a deleted name.
void Resources::Drop(GLsync& fence) {
    if (fence) glDeleteSync(fence);
    fence = nullptr;
}

}  // namespace rl::gl
