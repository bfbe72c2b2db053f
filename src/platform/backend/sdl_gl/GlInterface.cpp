/*
 * Draws the interface's triangles with one program and one pair of vertex and index buffers that
 * are refilled for each use. Init records the vertex layout in the vertex array and must succeed
 * before anything is drawn. Draw and WarmUp both start from Begin, then upload their own data;
 * Draw takes the commands in list order, so later ones blend over earlier ones.
 */
#include "platform/backend/sdl_gl/GlInterface.h"

#include <algorithm>
#include <cstdint>

#include "platform/backend/sdl_gl/GlResources.h"
#include "platform/backend/sdl_gl/GlShaders.h"
#include "platform/ui/UiDrawList.h"

namespace rl::gl {

bool InterfacePass::Init(std::string& error) {
    program_ = Link(kUiVertex, kUiFragment, error);
    if (!program_) return false;
    screen_ = glGetUniformLocation(program_, "uScreen");
    texture_ = glGetUniformLocation(program_, "uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this binding, so Begin gets the index buffer back just by binding
    // the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    return true;
}

// GL ignores deletion of the name 0, so this also works after a failed Init or a second time.
void InterfacePass::Shutdown() {
    if (program_) glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    program_ = vao_ = vbo_ = ibo_ = 0;
}

void InterfacePass::Begin(int width, int height) {
    glEnable(GL_BLEND);
    // Straight alpha over the picture; the window's alpha becomes coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The vertex array does not hold this binding, and the glBufferData calls that follow Begin
    // need it.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void InterfacePass::Draw(const UiDrawList& list, int width, int height, Resources& resources,
                         GlRenderer::FrameStats& stats) {
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    Begin(width, height);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    const auto totalIndices = static_cast<std::uint32_t>(list.indices.size());
    for (const UiDrawCommand& c : list.commands) {
        if (c.indexCount == 0 || c.firstIndex >= totalIndices) continue;
        // Cuts a command off at the end of the list: with 90 indices, one that starts at 60 and
        // asks for 60 draws 30. The test above keeps the subtraction from wrapping around.
        const std::uint32_t count = std::min(c.indexCount, totalIndices - c.firstIndex);
        if (c.clip) {
            if (c.clipRect.z <= 0 || c.clipRect.w <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(c.clipRect.x, c.clipRect.y, c.clipRect.z, c.clipRect.w);
        } else {
            // The scissor test may still be on from the command before.
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, c.texture ? resources.TextureFor(c.texture) : resources.white());
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // glClear obeys the depth mask, so depth writes must be on again before the next frame clears.
    glDepthMask(GL_TRUE);
}

// Unlike Draw, this leaves framebuffer, viewport, depth test and scissor to the caller, and
// returns with the vertex array still bound.
void InterfacePass::WarmUp(GLuint texture, int width, int height) {
    const UiVertex v[3] = {
        {{0, 0}, {0, 0}, {1, 1, 1, 1}}, {{4, 0}, {1, 0}, {1, 1, 1, 1}}, {{0, 4}, {0, 1}, {1, 1, 1, 1}}};
    const std::uint32_t idx[3] = {0, 1, 2};
    Begin(width, height);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    glDisable(GL_BLEND);
}

}  // namespace rl::gl
