#pragma once
// A CPU-side RGBA8 image that renderers upload on first use and again whenever `version` changes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/UniqueId.h"

namespace rl {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows bottom-up (OpenGL order)
    std::uint64_t version = 1;       // raise after changing the pixels
    bool filterLinear = true;
    // With filterLinear: from the nearest mip level only, not a blend of two (half the work for a
    // software rasterizer; right for tiling detail, whose levels differ little).
    bool nearestMipLevel = false;
    bool repeat = false;  // wrap (tiling) rather than clamp at the edges
    UniqueId id;          // keys the GPU copy

    static std::shared_ptr<Texture> Solid(int w, int h, std::uint32_t rgbaColour, std::string name = {});
    // PNG (or any format stb_image reads) from memory or a file; nullptr when it cannot be read.
    static std::shared_ptr<Texture> Decode(const std::vector<std::uint8_t>& fileBytes, std::string name = {});
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file);
    // The image as PNG file bytes (top row first, as PNG wants); empty for an empty texture.
    std::vector<std::uint8_t> EncodePng() const;

    // RGBA at a pixel, 0xRRGGBBAA; (0, 0) is the bottom-left corner. 0 outside the image.
    std::uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint32_t rgbaColour);
    void Touch() { ++version; }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace rl
