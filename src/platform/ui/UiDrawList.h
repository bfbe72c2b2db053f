#pragma once
// What the interface draws in one frame, in back-to-front order, in screen pixels from the bottom-left
// corner (y up). The canvas fills it headless; the OpenGL backend draws it over the 3D scene.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace rl {

struct UiVertex {
    glm::vec2 position;  // screen pixels
    glm::vec2 uv;        // 0..1 in the command's texture
    glm::vec4 color;     // straight (not premultiplied) RGBA 0..1
};

struct UiDrawCommand {
    const Texture* texture = nullptr;  // nullptr: plain colour (white texture)
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clip = false;       // scissor to clipRect
    glm::ivec4 clipRect{0};  // x, y, width, height in screen pixels
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    std::vector<UiDrawCommand> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace rl
