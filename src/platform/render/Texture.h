#pragma once
// A CPU-side RGBA8 image that renderers upload on first use and again whenever `version` changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rl {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows bottom-up (OpenGL order)
    std::uint64_t version = 1;       // raise after changing the pixels
    bool filterLinear = true;

    static std::shared_ptr<Texture> Solid(int w, int h, std::uint32_t rgbaColour, std::string name = {});
    void Touch() { ++version; }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace rl
