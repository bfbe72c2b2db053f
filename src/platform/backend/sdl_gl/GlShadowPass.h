#pragma once
// The sun's shadow map for one camera: fitted to what the camera sees of the shadow area
// (RenderSettings, FitShadowView), the opaque renderers that cast shadows drawn into it as depth alone.
// The scene pass then compares each lit surface's place in the map. Its size follows the quality level
// (none at Low); the map is made when first needed and freed when the level draws none.
//
// The map is fitted to the camera's view in steps (its direction, field and place rounded, the view
// widened by a step), so a view that sways or turns a little keeps its map: the map is drawn again
// when its box moves, and otherwise every kRedrawFrames frames for the bodies that move in it. A camera
// that flies has its place rounded more coarsely, the faster it goes (ShadowViewRequest::cell).
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Bounds.h"

namespace rl {

class Camera;
class RenderSystem;

namespace gl {

class Resources;
struct DetailView;

// Texture unit of the shadow map.
inline constexpr int kShadowUnit = 1;

class ShadowPass {
public:
    static constexpr int kRedrawFrames = 4;
    static constexpr float kLargestCell = 32;  // metres: the cube a flying camera's place is taken in

    bool Init(std::string& error);
    void Shutdown();

    // Draws the map for `cam`: every opaque renderer that casts shadows and stands in the light's box,
    // in the level of detail the camera sees it in. False when no shadows fall in this view (none at
    // this quality level, nothing of the area in view). Leaves the map's framebuffer bound.
    bool Draw(RenderSystem& rs, const Camera& cam, const DetailView& detail, Resources& resources,
              int& drawCalls, int& triangles);
    // Of the last Draw that returned true.
    const glm::mat4& shadowMatrix() const { return shadowMatrix_; }  // world to the map: xy 0..1, depth 0..1
    float normalOffset() const { return normalOffset_; }             // metres
    // Binds the map if `drawn` (the last Draw returned true), else a map that leaves everything lit, to
    // kShadowUnit.
    void Bind(bool drawn) const;
    // The warm-up (GlRenderer::WarmUpNext): at a quality level with shadows, the depth program draws
    // the bound vertex array's first triangle once into a map of its own, as Draw would.
    void WarmUp();
    // Texels across and up: as many as a square map of the quality level's size, shaped like the box
    // they cover (up to 4 : 1), so that a long, narrow view keeps fine texels both ways.
    glm::ivec2 dims() const { return dims_; }

private:
    // The bound framebuffer cleared and set up for depth from the light (`dims` texels), the program in
    // use; what the map's draws and the warm-up's both start from.
    void Begin(glm::ivec2 dims, const glm::mat4& lightViewProj);
    void Ensure(glm::ivec2 dims);
    bool EnsureProgram();

    GLuint program_ = 0;  // made when first needed
    GLint lightViewProjAt_ = -1, bones_ = -1, lastBone_ = -1;
    GLuint fbo_ = 0, map_ = 0, unlit_ = 0;
    glm::ivec2 dims_{0};
    glm::mat4 lightViewProj_{1};
    glm::mat4 shadowMatrix_{1};
    const Camera* drawnFor_ = nullptr;  // the camera and frame of the map's last drawing
    std::int64_t drawnAt_ = 0;
    const Camera* trackedFor_ = nullptr;  // the camera and place of the last Draw, for its speed
    glm::vec3 trackedAt_{0};
    float normalOffset_ = 0;
};

}  // namespace gl
}  // namespace rl
