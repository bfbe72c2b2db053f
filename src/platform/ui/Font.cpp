/*
 * Bakes TrueType files into a single-texture glyph atlas with metrics, and keeps the default
 * fonts' atlases between runs. Load bakes from the file on each call, while Default asks
 * FontKeeper for a kept atlas first and, on a miss, loads the font and hands it back to FontKeeper
 * to write. Both ways give the same kind of Font: white texels with coverage in alpha, rows
 * running bottom up, and a white strip in the lowest rows. Find then looks glyphs up by code
 * point.
 */
#include "platform/ui/Font.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <span>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/device/AssetCache.h"

// The one translation unit with stb_truetype (and its rectangle packer), kept private to it.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include "stb_rect_pack.h"
#include "stb_truetype.h"
#pragma GCC diagnostic pop

namespace rl {
namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Punctuation beyond Latin-1 that texts use.
constexpr int kExtras[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122};

}  // namespace

class FontBaker {
public:
    // Packs three code point ranges into one coverage bitmap, copies it upside down into an RGBA
    // texture, then turns the packer's boxes into glyph quads and UVs. Returns null when
    // stb_truetype refuses the data or packing cannot begin.
    static std::shared_ptr<Font> Bake(const std::vector<unsigned char>& ttf, float size, std::string name) {
        stbtt_fontinfo info;
        if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return nullptr;
        auto font = std::make_shared<Font>();
        font->name_ = std::move(name);
        font->bakeSize_ = size;
        // Scales the em square to `size` pixels. STBTT_POINT_SIZE below asks the packer for the
        // same mapping, so the line metrics and the glyph advances agree.
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, size);
        int asc = 0, desc = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
        font->ascent_ = static_cast<float>(asc) * scale;
        font->descent_ = static_cast<float>(desc) * scale;
        font->lineGap_ = static_cast<float>(gap) * scale;

        // 95 characters from 32 end at 126 and 224 from 160 end at 383, which skips the control
        // codes between them. These counts recur in the ranges and in the loops that call add, so
        // change them together.
        std::vector<stbtt_packedchar> ascii(95), latin(224), extras(std::size(kExtras));
        stbtt_pack_range ranges[3] = {};
        ranges[0].font_size = STBTT_POINT_SIZE(size);
        ranges[0].first_unicode_codepoint_in_range = 32;
        ranges[0].num_chars = 95;
        ranges[0].chardata_for_range = ascii.data();
        ranges[1].font_size = STBTT_POINT_SIZE(size);
        ranges[1].first_unicode_codepoint_in_range = 160;
        ranges[1].num_chars = 224;  // Latin-1 Supplement and Latin Extended-A
        ranges[1].chardata_for_range = latin.data();
        ranges[2].font_size = STBTT_POINT_SIZE(size);
        ranges[2].array_of_unicode_codepoints = const_cast<int*>(kExtras);
        ranges[2].num_chars = static_cast<int>(std::size(kExtras));
        ranges[2].chardata_for_range = extras.data();

        int w = 1024, h = 512;
        std::vector<unsigned char> alpha;
        // Each pass packs everything anew into a cleared bitmap, doubling the shorter side, or the
        // width when both are equal: 1024 x 512, 1024 x 1024, 2048 x 1024, then 2048 x 2048 as the
        // last try.
        for (;;) {
            alpha.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
            stbtt_pack_context pc;
            // No row stride padding, and one pixel between glyphs so that filtering does not pick
            // up a neighbour.
            if (!stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 1, nullptr)) return nullptr;
            stbtt_PackSetOversampling(&pc, 1, 1);
            const int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges, 3);
            stbtt_PackEnd(&pc);
            if (ok) break;
            if (h >= 2048) break;  // keep what fitted
            if (h < w)
                h *= 2;
            else
                w *= 2;
        }

        // The packed glyphs above an opaque white strip of kWhiteRows rows.
        constexpr int kWhiteRows = 4;
        const int th = h + kWhiteRows;
        auto tex = std::make_shared<Texture>();
        tex->name = font->name_ + " atlas";
        tex->width = w;
        tex->height = th;
        // Everything starts as opaque white. The loop below overwrites only alpha, and only above
        // the strip, so the strip stays opaque.
        tex->rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(th) * 4, 255);
        // The packer's row 0 is the top one, the texture's is the bottom one. With h = 512, source
        // row 0 lands in texture row 515 and source row 511 in row 4, just above the strip.
        for (int y = 0; y < h; ++y) {
            const unsigned char* src =
                &alpha[static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w)];
            std::uint8_t* dst =
                &tex->rgba[static_cast<std::size_t>(y + kWhiteRows) * static_cast<std::size_t>(w) * 4];
            for (int x = 0; x < w; ++x) dst[x * 4 + 3] = src[x];
        }
        font->texture_ = tex;
        // The point lies on the edge between strip rows 1 and 2, so linear filtering blends white
        // with white only.
        font->whiteUv_ = {2.5f / static_cast<float>(w), (kWhiteRows * 0.5f) / static_cast<float>(th)};

        const float fw = static_cast<float>(w), fh = static_cast<float>(th);
        auto add = [&](char32_t cp, const stbtt_packedchar& pc) {
            Glyph g;
            g.codepoint = cp;
            g.advance = pc.xadvance;
            // The packer measures y downwards from the baseline and the quad upwards, so signs
            // flip and top and bottom swap: yoff -20 and yoff2 4 become a quad from -4 to 20.
            g.quadMin = {pc.xoff, -pc.yoff2};
            g.quadMax = {pc.xoff2, -pc.yoff};
            // fh includes the strip, and since v is measured down from the top edge the strip
            // needs no offset: with h = 512, y0 = 0 gives v = 1 and y1 = 512 gives 4/516, the
            // strip's upper edge.
            g.uvMin = {static_cast<float>(pc.x0) / fw, 1.0f - static_cast<float>(pc.y1) / fh};
            g.uvMax = {static_cast<float>(pc.x1) / fw, 1.0f - static_cast<float>(pc.y0) / fh};
            // The packer gives a missing character the font's placeholder box. Leaving it out of
            // glyphs_ lets Find fall back to '?' instead. Space is kept regardless, for its
            // advance.
            if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0 && cp != ' ')
                return;  // not in the font
            font->glyphs_.emplace(cp, g);
        };
        for (int i = 0; i < 95; ++i) add(static_cast<char32_t>(32 + i), ascii[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 224; ++i) add(static_cast<char32_t>(160 + i), latin[static_cast<std::size_t>(i)]);
        for (std::size_t i = 0; i < std::size(kExtras); ++i)
            add(static_cast<char32_t>(kExtras[i]), extras[i]);
        return font;
    }
};

// ---- kept between runs: a baked font is read back while its file and this build stay the same

namespace {
// Part of every key. Change it whenever the fields FontKeeper writes, their order or the baking
// change, so that new keys differ from those of entries kept earlier.
constexpr std::string_view kKeptAs = "font atlas a8 1";
// Bounds what Read accepts. Bake itself makes at most 2048 x 2052, strip included.
constexpr int kLargestAtlas = 4096;

// Names the font file as it is now: another file (or the same one changed) bakes again.
std::string FileKey(const std::filesystem::path& file, float size) {
    // With an error code these calls do not throw: a missing file yields fixed error values, and a
    // key is still formed.
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    const auto time = std::filesystem::last_write_time(file, ec);
    return std::string(kKeptAs) + " " + file.string() + " " + std::to_string(bytes) + " " +
           std::to_string(time.time_since_epoch().count()) + " " + std::to_string(size);
}

// Only the stem goes in, so files of the same name in two folders share an entry name; the path in
// FileKey tells them apart.
std::string EntryName(const std::filesystem::path& file) {
    return "font-" + file.stem().string();
}
}  // namespace

class FontKeeper {
public:
    // Null means bake again. The fields are read in exactly the order Write puts them, and both
    // sides are checked against their bounds before their product sizes the array.
    static std::shared_ptr<Font> Read(const std::filesystem::path& file, float size) {
        const auto bytes = AssetCache::Read(EntryName(file), FileKey(file, size));
        if (!bytes) return nullptr;
        CacheReader r(*bytes);
        auto font = std::make_shared<Font>();
        std::int32_t w = 0, h = 0;
        std::vector<std::uint8_t> alpha;
        std::vector<Glyph> glyphs;
        if (!r.GetString(font->name_) || !r.Get(font->bakeSize_) || !r.Get(font->ascent_) ||
            !r.Get(font->descent_) || !r.Get(font->lineGap_) || !r.Get(font->whiteUv_) || !r.Get(w) ||
            !r.Get(h) || w <= 0 || h <= 0 || w > kLargestAtlas || h > kLargestAtlas ||
            !r.GetArray(alpha, static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h)) ||
            alpha.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) ||
            !r.GetArray(glyphs, 1u << 16) || !r.done())
            return nullptr;
        auto tex = std::make_shared<Texture>();
        tex->name = font->name_ + " atlas";
        tex->width = w;
        tex->height = h;
        tex->rgba.assign(alpha.size() * 4, 255);
        for (std::size_t i = 0; i < alpha.size(); ++i) tex->rgba[i * 4 + 3] = alpha[i];
        font->texture_ = tex;
        for (const Glyph& g : glyphs) font->glyphs_.emplace(g.codepoint, g);
        return font;
    }

    // Stores alpha alone, since Bake leaves red, green and blue at 255 and Read fills them in
    // again. The height includes the white strip, so the stored UVs stay valid.
    static void Write(const std::filesystem::path& file, float size, const Font& font) {
        if (!AssetCache::folder() || !font.texture_) return;
        const Texture& t = *font.texture_;
        std::vector<std::uint8_t> alpha(static_cast<std::size_t>(t.width) *
                                        static_cast<std::size_t>(t.height));
        for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = t.rgba[i * 4 + 3];
        std::vector<Glyph> glyphs;
        glyphs.reserve(font.glyphs_.size());
        for (const auto& [cp, g] : font.glyphs_) glyphs.push_back(g);
        CacheWriter w;
        w.PutString(font.name_);
        w.Put(font.bakeSize_);
        w.Put(font.ascent_);
        w.Put(font.descent_);
        w.Put(font.lineGap_);
        w.Put(font.whiteUv_);
        w.Put(static_cast<std::int32_t>(t.width));
        w.Put(static_cast<std::int32_t>(t.height));
        w.PutArray(std::span<const std::uint8_t>(alpha));
        w.PutArray(std::span<const Glyph>(glyphs));
        AssetCache::Write(EntryName(file), FileKey(file, size), w.bytes());
    }
};

std::shared_ptr<const Font> Font::Load(const std::filesystem::path& file, float bakePixelSize) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Font: cannot read {}", file.string());
        return nullptr;
    }
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    // A size of zero or less means the default size.
    auto font =
        FontBaker::Bake(ttf, bakePixelSize > 0 ? bakePixelSize : kDefaultBakeSize, file.stem().string());
    if (!font) Log::Error("Font: {} is not a TrueType font", file.string());
    return font;
}

std::shared_ptr<const Font> Font::Default(bool bold) {
    static std::shared_ptr<const Font> fonts[2];
    static std::once_flag once[2];
    const int i = bold ? 1 : 0;
    // Each weight is prepared once, even with several threads asking; later callers wait for it.
    // The result is never replaced, so a font file that failed is not tried again, and callers get
    // an empty font rather than null.
    std::call_once(once[i], [&] {
        const std::filesystem::path file = bold ? kBoldPath : kRegularPath;
        fonts[i] = FontKeeper::Read(file, kDefaultBakeSize);
        if (fonts[i]) return;
        fonts[i] = Load(file);
        if (fonts[i])
            FontKeeper::Write(file, kDefaultBakeSize, *fonts[i]);
        else
            fonts[i] = std::make_shared<Font>();  // empty: metrics only
    });
    return fonts[i];
}

// Null only when neither the character nor '?' has a glyph, as in the empty font from Default. The
// pointer leads into glyphs_, so it must not outlive the font.
const Glyph* Font::Find(char32_t c) const {
    auto it = glyphs_.find(c);
    if (it == glyphs_.end()) it = glyphs_.find(U'?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

}  // namespace rl
