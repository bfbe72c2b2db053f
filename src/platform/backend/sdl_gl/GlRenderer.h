#pragma once
// Draws the World's render model with OpenGL 3.3 core: every enabled camera in depth order (the sun's
// shadow map for it, then meshes, skinned bodies, the sky, lines and particles, colour-graded as the
// camera says), then the interface's draw list on top. Needs a current GL context; knows nothing of
// windows. The passes live in GlResources (what they share), GlShadowPass, GlScenePass, GlGrading and
// GlInterface.
#include <cstdint>
#include <memory>
#include <string>

namespace rl {

class World;
struct Texture;
struct UiDrawList;

class GlRenderer {
public:
    struct FrameStats {
        int cameras = 0;  // drawn: a camera hidden under a later full-screen one that clears is not
        int drawCalls = 0;
        int triangles = 0;
        int culled = 0;           // renderers outside every camera's view (or beyond their draw distance)
        int shadowTriangles = 0;  // drawn into the sun's shadow maps
        int copiesMade = 0;       // GPU copies of meshes and textures made at their first draw
        int copiesMadeAhead = 0;  // made for later draws (UploadAhead)
    };

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and makes the fixed resources; false with the reason when it cannot.
    bool Init(std::string& error);
    // Frees every GL object (the context must still be current).
    void Shutdown();
    // One more use of the warm-up (Render does one a frame from the second frame on: every program
    // drawn once in every way a frame uses it, so that a driver that compiles at a program's first
    // draw does it then rather than in play); false once all are done. For a window of this size.
    bool WarmUpNext(int width, int height);

    // One frame into the default framebuffer of `width` x `height` pixels. `world` and `ui` may be null.
    void Render(World* world, const UiDrawList* ui, int width, int height);
    // After the buffer swap: waits until the frame before this one is drawn (on a software
    // rasterizer, this one), so that frames never pile up in the driver.
    void EndFrame();
    // The default framebuffer's back buffer as drawn by the last Render (rows bottom-up).
    bool ReadPixels(int width, int height, Texture& out) const;

    const FrameStats& stats() const { return stats_; }
    // Samples per pixel and size of the 3D image actually in use (after the quality level).
    int sceneSamples() const;
    int sceneWidth() const;
    int sceneHeight() const;
    // Whether the context draws on the CPU (llvmpipe and the like). Such a context draws without
    // multisampling at every quality level, unless allowed here.
    bool softwareRasterizer() const;
    void AllowSoftwareMultisampling(bool allow);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
};

}  // namespace rl
