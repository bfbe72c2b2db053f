/*
 * Converts between PNG file bytes and a CPU image of four bytes per pixel, held bottom row first.
 * Load hands the file's bytes to Decode, which flips the rows on the way in, and EncodePng flips
 * them back on the way out. Packed colours carry red in the top byte and alpha in the lowest.
 * SetPixel leaves `version` alone, so call Touch after a batch of edits to have renderers upload
 * again.
 */
#include "platform/render/Texture.h"

#include <fstream>
#include <iterator>

#include "stb_image.h"
#include "stb_image_write.h"

namespace rl {

std::shared_ptr<Texture> Texture::Solid(int w, int h, std::uint32_t c, std::string name) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = w;
    t->height = h;
    t->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < t->rgba.size(); i += 4) {
        // Each cast keeps the low eight bits of the shifted colour: 0x11223344 becomes the bytes
        // 11 22 33 44.
        t->rgba[i] = static_cast<std::uint8_t>(c >> 24);
        t->rgba[i + 1] = static_cast<std::uint8_t>(c >> 16);
        t->rgba[i + 2] = static_cast<std::uint8_t>(c >> 8);
        t->rgba[i + 3] = static_cast<std::uint8_t>(c);
    }
    return t;
}

std::shared_ptr<Texture> Texture::Decode(const std::vector<std::uint8_t>& bytes, std::string name) {
    if (bytes.empty()) return nullptr;
    int w = 0, h = 0, n = 0;
    // The flag persists on this thread, so it is set just around this one decode.
    stbi_set_flip_vertically_on_load_thread(1);  // rows bottom-up
    // The final 4 forces four channels whatever the file holds; `n` receives the file's own
    // channel count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    stbi_set_flip_vertically_on_load_thread(0);
    if (!data) return nullptr;
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = w;
    t->height = h;
    t->rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, file.stem().string());
}

std::vector<std::uint8_t> Texture::EncodePng() const {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return out;
    auto write = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        const auto* p = static_cast<const std::uint8_t*>(data);
        // The encoder may deliver its output in several pieces, so each one is appended.
        v->insert(v->end(), p, p + size);
    };
    // Rows are stored bottom-up; PNG wants the top row first: start at the last row, negative stride.
    const std::uint8_t* lastRow = rgba.data() + static_cast<std::size_t>(height - 1) * width * 4;
    // For a 2 by 3 image `lastRow` is at byte 16 and the stride is -8, so rows are read from bytes
    // 16, 8 and 0.
    stbi_write_png_to_func(write, &out, width, height, 4, lastRow, -width * 4);
    return out;
}

std::uint32_t Texture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void Texture::SetPixel(int x, int y, std::uint32_t c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    p[0] = static_cast<std::uint8_t>(c >> 24);
    p[1] = static_cast<std::uint8_t>(c >> 16);
    p[2] = static_cast<std::uint8_t>(c >> 8);
    p[3] = static_cast<std::uint8_t>(c);
}

}  // namespace rl
