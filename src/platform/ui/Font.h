#pragma once
// A TrueType font baked at one pixel size into a glyph atlas (white, coverage in alpha, rows bottom-up).
// Labels scale the baked glyphs to their font size. Baked: printable ASCII, Latin-1 and Latin
// Extended-A (Czech included) and a few punctuation marks; other characters show as '?'.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace rl {

struct Glyph {
    char32_t codepoint = 0;
    float advance = 0;  // pen advance, baked pixels
    // The quad relative to the pen on the baseline, baked pixels, y up.
    glm::vec2 quadMin{0};
    glm::vec2 quadMax{0};
    glm::vec2 uvMin{0};
    glm::vec2 uvMax{0};
};

class Font {
public:
    Font() = default;
    static constexpr float kDefaultBakeSize = 48;

    // Reads and bakes a .ttf file; nullptr (and a logged error) when it cannot.
    static std::shared_ptr<const Font> Load(const std::filesystem::path& file,
                                            float bakePixelSize = kDefaultBakeSize);
    // DejaVu Sans or DejaVu Sans Bold, baked on first use and kept for the run (and in the asset
    // cache, platform/device/AssetCache.h, from where a later run reads it while the font file and the
    // build stay the same). When the file is missing, an empty font (no glyphs, metrics of a 48 px
    // font) so that layout still works.
    static std::shared_ptr<const Font> Default(bool bold = false);

    const std::string& name() const { return name_; }
    float bakeSize() const { return bakeSize_; }
    // Baked pixels: ascent above the baseline (> 0), descent below it (< 0), gap between lines.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    // Distance between baselines for a font size, in the same units as the size.
    float LineHeight(float fontSize) const { return (ascent_ - descent_ + lineGap_) * fontSize / bakeSize_; }

    // The glyph of a character: its own, else '?', else nullptr (empty font).
    const Glyph* Find(char32_t c) const;
    bool Has(char32_t c) const { return glyphs_.count(c) != 0; }
    const TexturePtr& texture() const { return texture_; }
    // A point of the atlas that is opaque white (a strip along its bottom edge), so that plain-colour
    // quads can share the text's texture and draw call. Negative for the empty font.
    glm::vec2 whiteUv() const { return whiteUv_; }

private:
    friend class FontBaker;
    friend class FontKeeper;
    std::string name_;
    float bakeSize_ = kDefaultBakeSize;
    float ascent_ = kDefaultBakeSize * 0.76f;
    float descent_ = -kDefaultBakeSize * 0.24f;
    float lineGap_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    TexturePtr texture_;
    glm::vec2 whiteUv_{-1, -1};
};

using FontPtr = std::shared_ptr<const Font>;

}  // namespace rl
