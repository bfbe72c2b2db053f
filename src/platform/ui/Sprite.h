#pragma once
// A part of a texture shown by an Image: its rectangle in texture pixels (from the bottom-left corner)
// and, for sliced images, the border that keeps its size (left, bottom, right, top, in pixels).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"
#include "platform/ui/UiRect.h"

namespace rl {

struct Sprite {
    std::string name;
    TexturePtr texture;
    UiRect rect;          // texture pixels
    glm::vec4 border{0};  // left, bottom, right, top, texture pixels
    // A sliced border is border * 100 / pixelsPerUnit canvas units (100: a pixel is a unit).
    float pixelsPerUnit = 100;

    // The whole texture.
    static std::shared_ptr<Sprite> FromTexture(TexturePtr texture, std::string name = {});
    // A rectangle of a texture, with an optional border.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, UiRect rect, glm::vec4 border = glm::vec4(0),
                                          std::string name = {});
    glm::vec2 uvMin() const;
    glm::vec2 uvMax() const;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace rl
