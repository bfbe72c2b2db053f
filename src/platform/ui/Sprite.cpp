/*
 * Builds sprites over a shared texture and converts their pixel rectangle to texture coordinates.
 */
#include "platform/ui/Sprite.h"

namespace rl {

std::shared_ptr<Sprite> Sprite::FromTexture(TexturePtr texture, std::string name) {
    // Measured before the texture pointer is moved away below; a null texture gives an empty
    // rectangle.
    const UiRect r{0, 0, texture ? static_cast<float>(texture->width) : 0.0f,
                   texture ? static_cast<float>(texture->height) : 0.0f};
    return Create(std::move(texture), r, glm::vec4(0), std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, UiRect rect, glm::vec4 border, std::string name) {
    auto s = std::make_shared<Sprite>();
    // An empty name falls back to the texture's, read before the next line moves the pointer.
    s->name = name.empty() && texture ? texture->name : std::move(name);
    s->texture = std::move(texture);
    s->rect = rect;
    s->border = border;
    return s;
}

glm::vec2 Sprite::uvMin() const {
    if (!texture || texture->width <= 0 || texture->height <= 0) return glm::vec2(0);
    // On a texture 128 pixels wide, x = 32 becomes 0.25.
    return rect.min() / glm::vec2(static_cast<float>(texture->width), static_cast<float>(texture->height));
}

glm::vec2 Sprite::uvMax() const {
    // Without a usable size, uvMin's 0 and this 1 span the full range.
    if (!texture || texture->width <= 0 || texture->height <= 0) return glm::vec2(1);
    return rect.max() / glm::vec2(static_cast<float>(texture->width), static_cast<float>(texture->height));
}

}  // namespace rl
