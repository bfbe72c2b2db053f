#pragma once
// One camera's view of the world: the renderers in its view (in the level of detail it sees them in),
// lit by the sun and the sky and shadowed by the sun's shadow map, the sky, then lines, particles and
// other blended surfaces, all fogged and graded as the camera says.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backend/sdl_gl/GlGrading.h"
#include "platform/backend/sdl_gl/GlRenderer.h"
#include "platform/backend/sdl_gl/GlResources.h"
#include "platform/render/Bounds.h"

namespace rl {

class Camera;
class ColorGrading;
class Material;
class Mesh;
class MeshRenderer;
class RenderSystem;

namespace gl {

class ShadowPass;

// How much of the world's detail a camera sees: a distance times `scale` is the distance a 60-degree
// view would see the thing at, less the quality level's reach (QualitySettings::detailDistance).
struct DetailView {
    glm::vec3 camera{0};
    float scale = 1;
    static DetailView Of(const Camera& cam);
    // What a renderer draws in this view: its lighter copy beyond lodDistance, nothing beyond
    // drawDistance (nullptr).
    const Mesh* MeshOf(const MeshRenderer& r) const;
};

// One thing to draw.
struct DrawItem {
    GpuMesh* mesh = nullptr;       // a renderer's mesh, or nullptr for a range of the frame's stream
    GLsizei first = 0, count = 0;  // stream: index range
    glm::mat4 model{1};
    const Material* material = nullptr;
    bool softDot = false;  // particles without a texture of their own
    int boneSet = -1;      // index into the frame's bone sets
    int queue = 2000;
    float distance = 0;
    // Opaque ones: the distance of the nearest opaque item of the same material (see Collect).
    float groupDistance = 0;
    bool doubleSided = false;
    Bounds bounds;  // world: renderers
};

class ScenePass {
public:
    bool Init(std::string& error);
    void Shutdown();

    // Draws `cam` into `target`'s viewport `vp` (clearing as the camera says); `shadows` when the sun's
    // map for this camera is ready.
    void Draw(RenderSystem& rs, Camera& cam, GLuint target, const glm::ivec4& vp, const ShadowPass* shadows,
              Resources& resources, GlRenderer::FrameStats& stats);
    // Frees the program variants that the quality level does not draw with once unused for
    // Resources::kEvictAfterFrames (the graded ones and the sky's two stay: thermal vision may come at
    // any time).
    void EvictUnused(const Resources& resources);

    // The warm-up (GlRenderer::WarmUpNext): use `step` of kWarmUpSteps drawn into the bound framebuffer
    // (its scissor leaves one pixel): each mesh program of the quality level plain and with a picture,
    // opaque, blended and added, graded and not; then the sky plain and graded. `picture` stands for a
    // surface's picture, `palette` for a grading's.
    static constexpr int kWarmUpSteps = 2 * 3 * 2 + 2;
    void WarmUp(int step, Resources& resources, GLuint picture, GLuint palette);
    // One triangle over the whole view in the stream's vertex array, which it leaves bound.
    void BindWarmUpTriangle();

private:
    // What a mesh program is compiled with.
    struct Variant {
        bool textured = false;
        bool shadowed = false;  // the quality level draws shadows (never graded)
        bool graded = false;    // the camera grades its picture (thermal vision); always textured
        int Index() const { return (textured ? 1 : 0) | (shadowed ? 2 : 0) | (graded ? 4 : 0); }
    };
    static constexpr int kVariants = 8;
    struct MeshProgram {
        GLuint id = 0;
        std::uint64_t cameraStamp = 0;  // the camera whose uniforms it holds
        std::int64_t lastUsed = 0;
        GLint viewProj, bones, lastBone, uvScaleOffset, cameraPosition, fog, fogSunSpread, sunDirection,
            shadowMatrix, shadowNormalOffset, texture, tint, mode, emission, sunColor, ambient, fogColor,
            fogSunColor, shadowMap, shadowStrength;
        GradingUniforms grading;
        void Locate();
    };
    struct SkyProgram {
        GLuint id = 0;
        std::int64_t lastUsed = 0;
        GLint inverseViewProj, top, horizon, ground, haze, hazeSun, hazeSpread, hazeAmount, sunDirection,
            sunColor, sunDisc, clouds, cloudMap, cloudScale, cloudColor, cloudOffset;
        GradingUniforms grading;
    };
    // What every program drawn for the camera is given.
    struct CameraState {
        std::uint64_t stamp = 0;
        Camera* camera = nullptr;
        glm::mat4 viewProj{1};
        const ShadowPass* shadows = nullptr;
        const ColorGrading* grading = nullptr;
    };
    struct Stream {  // a buffer refilled every camera
        GLuint vao = 0, vbo = 0, ibo = 0;
    };
    // Links and sets up a variant's program; false (with the driver's words) when it does not build.
    bool Make(const Variant& v, std::string& error);
    MeshProgram* ProgramFor(const Variant& v, Resources& resources);
    void Use(MeshProgram& p, Resources& resources);
    void Collect(RenderSystem& rs, Camera& cam, const glm::mat4& viewProj, Resources& resources,
                 GlRenderer::FrameStats& stats);
    void DrawSky(Resources& resources);
    SkyProgram* SkyFor(bool graded, Resources& resources);

    MeshProgram programs_[kVariants];
    bool failed_[kVariants] = {};
    SkyProgram skies_[2];  // plain, graded
    CameraState camera_;
    Stream stream_;
    std::vector<Vertex> streamVertices_;
    std::vector<std::uint32_t> streamIndices_;
    std::vector<std::vector<glm::mat4>> boneSets_;
    std::vector<DrawItem> items_;
    std::unordered_map<const Material*, float> groupNearest_;
};

}  // namespace gl
}  // namespace rl
