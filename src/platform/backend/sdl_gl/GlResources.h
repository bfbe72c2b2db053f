#pragma once
// What every pass of the desktop renderer shares: the GPU copies of meshes and textures (made on first
// use, made again when their version changes, freed when unused for a while), shader building, the
// fixed little resources, and the pacing of a software rasterizer. Needs a current GL context.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace rl {

class Mesh;
struct Texture;

namespace gl {

// The mesh, line and particle vertex, packed to 32 bytes (a software rasterizer keeps every mesh's
// copy in the same memory as the game): the normal and the bone as shorts, the colour as bytes.
struct Vertex {
    glm::vec3 position{0};
    std::int16_t normal[3] = {0, 0, 0};  // normalised
    std::int16_t bone = 0;
    std::uint8_t color[4] = {255, 255, 255, 255};  // 0..1, clamped
    glm::vec2 uv{0};

    Vertex() = default;
    Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c, const glm::vec2& t, float b);
};
static_assert(sizeof(Vertex) == 32);
// The attribute layout of Vertex on the bound vertex array and buffer.
void SetupVertexLayout();
// A vertex array with its vertex and index buffers, in Vertex's layout, left bound.
void MakeVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo);

// A program from vertex and fragment sources; 0 with the reason in `error`.
GLuint Link(const std::string& vertex, const std::string& fragment, std::string& error);

// `alpha`: `pixels` is one byte a pixel, the alpha of a white image (a glyph atlas), stored in a
// one-channel `internalFormat` and read back as white with that alpha.
GLuint MakeTexture(int w, int h, const std::uint8_t* pixels, bool linear, bool repeat, bool mipmaps,
                   GLenum internalFormat = GL_RGBA8, bool alpha = false, bool nearestMipLevel = false);

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::int64_t lastUsed = 0;
    bool kept = false;  // made ahead of its first draw: not freed as unused until drawn
};

class Resources {
public:
    // GPU copies not used for this many frames are freed.
    static constexpr std::int64_t kEvictAfterFrames = 600;

    bool Init(std::string& error);
    void Shutdown();

    // Once a frame, before anything is drawn.
    void BeginFrame() { ++frame_; }
    // GPU copies of meshes and textures made (or made again) since the start.
    std::int64_t copiesMade() const { return copiesMade_; }
    std::int64_t frame() const { return frame_; }
    // Every 120 frames: frees the copies not used for kEvictAfterFrames (but those made ahead and not
    // yet drawn).
    void EvictUnused();

    // The GPU copy of a texture (white for none or an empty one), of a mesh (nullptr for an empty one).
    GLuint TextureFor(const Texture* t);
    GpuMesh* MeshFor(const Mesh& m);
    // The GPU copy made ahead of its first draw (UploadAhead), kept until TextureFor or MeshFor first
    // asks for it. Changes the bound texture, vertex array and buffers.
    void MakeAhead(const Texture& t);
    void MakeAhead(const Mesh& m);
    GLuint white() const { return white_; }
    GLuint dot() const { return dot_; }  // a soft round dot for particles without a texture
    GLuint emptyVao() const { return emptyVao_; }

    // Whether the context draws on the CPU (llvmpipe and the like).
    bool software() const { return software_; }

    // A software rasterizer keeps every submitted triangle's set-up data until it has drawn them: the
    // frame goes to it in batches, one drawing while the next is made. Passes report what they submit.
    void Submitted(int triangles);
    // After the swap: the frame before this one is finished (on a software rasterizer, this one).
    void EndFrame();

private:
    struct GpuTexture {
        GLuint name = 0;
        std::uint64_t version = 0;
        std::int64_t lastUsed = 0;
        bool kept = false;
    };
    void WaitFor(GLsync& fence);
    static void Drop(GLsync& fence);

    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::int64_t frame_ = 0;
    std::int64_t copiesMade_ = 0;
    GLuint white_ = 0, dot_ = 0, emptyVao_ = 0;
    bool software_ = false;
    GLsync lastFrame_ = nullptr;
    int batchTriangles_ = 0;
    GLsync lastBatch_ = nullptr;
};

}  // namespace gl
}  // namespace rl
