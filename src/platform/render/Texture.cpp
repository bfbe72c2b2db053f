#include "platform/render/Texture.h"

namespace rl {

std::shared_ptr<Texture> Texture::Solid(int w, int h, std::uint32_t c, std::string name) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = w;
    t->height = h;
    t->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < t->rgba.size(); i += 4) {
        t->rgba[i] = static_cast<std::uint8_t>(c >> 24);
        t->rgba[i + 1] = static_cast<std::uint8_t>(c >> 16);
        t->rgba[i + 2] = static_cast<std::uint8_t>(c >> 8);
        t->rgba[i + 3] = static_cast<std::uint8_t>(c);
    }
    return t;
}

}  // namespace rl
