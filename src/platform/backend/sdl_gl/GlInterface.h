#pragma once
// The interface's draw list over the finished 3D image, in the window's own pixels.
#include <epoxy/gl.h>

#include <string>

#include "platform/backend/sdl_gl/GlRenderer.h"

namespace rl {

struct UiDrawList;

namespace gl {

class Resources;

class InterfacePass {
public:
    bool Init(std::string& error);
    void Shutdown();
    // Into the default framebuffer of `width` x `height` pixels.
    void Draw(const UiDrawList& list, int width, int height, Resources& resources,
              GlRenderer::FrameStats& stats);

    // The warm-up (GlRenderer::WarmUpNext): one triangle over the window's corner pixel with `texture`.
    void WarmUp(GLuint texture, int width, int height);

private:
    // The program, its blending and its buffers bound for a frame of `width` x `height` pixels; what
    // the frame's draws and the warm-up's both start from.
    void Begin(int width, int height);
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint screen_ = -1, texture_ = -1;
};

}  // namespace gl
}  // namespace rl
