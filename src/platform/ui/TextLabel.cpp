#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <limits>

#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

namespace rl {
namespace {

struct Char {
    char32_t cp;
    float size;
    bool bold;
    const Font* font;
    const Glyph* glyph;
    float advance;  // units
    std::optional<glm::vec4> color;
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

TextLabel::Key TextLabel::CurrentKey(const UiRect& rect) const {
    Key k;
    k.text = text;
    k.fontSize = fontSize;
    k.bold = bold;
    k.alignment = alignment;
    k.richText = richText;
    k.h = horizontalOverflow;
    k.v = verticalOverflow;
    k.lineSpacing = lineSpacing;
    k.font = font.get();
    k.boldFont = boldFont.get();
    k.rect = rect;
    return k;
}

TextLayout TextLabel::Layout(const UiRect& rect, bool wrap, bool truncate) const {
    const FontPtr regular = font ? font : Font::Default(false);
    const FontPtr heavy = boldFont ? boldFont : (font ? font : Font::Default(true));
    const float limit = wrap ? rect.width : std::numeric_limits<float>::infinity();

    // The characters with their style.
    std::vector<Char> chars;
    for (const TextRun& run : ParseRichText(text, richText)) {
        const float size = run.size > 0 ? run.size : fontSize;
        const bool b = bold || run.bold;
        const Font* f = b ? heavy.get() : regular.get();
        const float scale = size / f->bakeSize();
        for (char32_t cp : run.text) {
            if (cp == U'\r') continue;
            Char c{cp, size, b, f, nullptr, 0, run.color};
            if (cp != U'\n') {
                c.glyph = f->Find(cp == U'\t' ? U' ' : cp);
                c.advance = c.glyph ? c.glyph->advance * scale * (cp == U'\t' ? 4.0f : 1.0f) : 0;
            }
            chars.push_back(c);
        }
    }

    // Lines: [begin, end) of chars, breaking at newlines and, when wrapping, at the last space that
    // fits (a word longer than the line breaks where it overflows).
    struct Span {
        std::size_t begin, end;
    };
    std::vector<Span> spans;
    std::size_t begin = 0;
    while (begin <= chars.size()) {
        float width = 0;
        std::size_t i = begin;
        std::size_t lastSpace = std::numeric_limits<std::size_t>::max();
        std::size_t end = chars.size(), next = chars.size() + 1;
        for (; i < chars.size(); ++i) {
            const Char& c = chars[i];
            if (c.cp == U'\n') {
                end = i;
                next = i + 1;
                break;
            }
            if (IsSpace(c.cp)) {
                lastSpace = i;
                width += c.advance;  // spaces may hang past the edge
                continue;
            }
            if (width + c.advance > limit + 1e-3f && i > begin) {
                if (lastSpace != std::numeric_limits<std::size_t>::max() && lastSpace >= begin) {
                    end = lastSpace;
                    next = lastSpace + 1;
                } else {
                    end = i;
                    next = i;
                }
                break;
            }
            width += c.advance;
        }
        spans.push_back({begin, end});
        if (next > chars.size()) break;
        begin = next;
        // Spaces at the start of a wrapped line are dropped.
        if (end != next - 1 || chars[end].cp != U'\n')
            while (begin < chars.size() && IsSpace(chars[begin].cp) && wrap && end != begin) ++begin;
    }

    TextLayout out;
    const float baseLine = regular->LineHeight(fontSize) * lineSpacing;
    float total = 0;
    for (const Span& s : spans) {
        TextLayout::Line line;
        float ascent = 0, height = 0, width = 0, trailing = 0;
        for (std::size_t i = s.begin; i < s.end; ++i) {
            const Char& c = chars[i];
            const float scale = c.size / c.font->bakeSize();
            ascent = std::max(ascent, c.font->ascent() * scale);
            height = std::max(height, c.font->LineHeight(c.size) * lineSpacing);
            width += c.advance;
            trailing = IsSpace(c.cp) ? trailing + c.advance : 0;
            line.text.push_back(c.cp);
        }
        if (s.begin == s.end) {
            ascent = regular->ascent() * fontSize / regular->bakeSize();
            height = baseLine;
        }
        line.width = width - trailing;
        line.height = height;
        line.baseline = ascent;  // from the line's top for now
        total += height;
        out.lines.push_back(std::move(line));
    }
    // Drop the lines after the first that do not fit the height.
    std::size_t shown = out.lines.size();
    if (truncate) {
        float h = 0;
        for (std::size_t i = 0; i < out.lines.size(); ++i) {
            h += out.lines[i].height;
            if (i > 0 && h > rect.height + 1e-3f) {
                shown = i;
                break;
            }
        }
        out.lines.resize(shown);
        total = 0;
        for (const auto& l : out.lines) total += l.height;
    }
    for (const auto& l : out.lines) out.size.x = std::max(out.size.x, l.width);
    out.size.y = total;

    const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + total * 0.5f : rect.y + total;
    for (std::size_t li = 0; li < out.lines.size(); ++li) {
        TextLayout::Line& line = out.lines[li];
        const float x0 = col == 0   ? rect.x
                         : col == 1 ? rect.center().x - line.width * 0.5f
                                    : rect.xMax() - line.width;
        line.baseline = top - line.baseline;
        float pen = x0;
        for (std::size_t i = spans[li].begin; i < spans[li].end; ++i) {
            const Char& c = chars[i];
            if (c.glyph && !IsSpace(c.cp) && c.glyph->quadMax.x > c.glyph->quadMin.x) {
                const float scale = c.size / c.font->bakeSize();
                TextLayout::Quad q;
                q.codepoint = c.cp;
                q.min = {pen + c.glyph->quadMin.x * scale, line.baseline + c.glyph->quadMin.y * scale};
                q.max = {pen + c.glyph->quadMax.x * scale, line.baseline + c.glyph->quadMax.y * scale};
                q.uvMin = c.glyph->uvMin;
                q.uvMax = c.glyph->uvMax;
                q.fromLabelColor = !c.color;
                q.color = c.color.value_or(glm::vec4(1));
                q.bold = c.bold;
                out.quads.push_back(q);
            }
            pen += c.advance;
        }
        top -= line.height;
    }
    return out;
}

const TextLayout& TextLabel::layout() const {
    const RectTransform* rt = rectTransform();
    const UiRect rect = rt ? rt->rect() : UiRect{};
    const Key k = CurrentKey(rect);
    if (!hasCache_ || !(k == cachedKey_)) {
        cached_ = Layout(rect, horizontalOverflow == HorizontalWrapMode::Wrap,
                         verticalOverflow == VerticalWrapMode::Truncate);
        cachedKey_ = k;
        hasCache_ = true;
    }
    return cached_;
}

float TextLabel::preferredWidth() const {
    return Layout(UiRect{}, false, false).size.x;
}

float TextLabel::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const UiRect rect = rt ? rt->rect() : UiRect{};
    return Layout(rect, horizontalOverflow == HorizontalWrapMode::Wrap, false).size.y;
}

std::string TextLabel::plainText() const {
    return richText ? StripRichText(text) : text;
}

void TextLabel::Populate(UiMesh& mesh, const UiRect& rect, const glm::vec4& modulate) const {
    const Key k = CurrentKey(rect);
    if (!hasCache_ || !(k == cachedKey_)) {
        cached_ = Layout(rect, horizontalOverflow == HorizontalWrapMode::Wrap,
                         verticalOverflow == VerticalWrapMode::Truncate);
        cachedKey_ = k;
        hasCache_ = true;
    }
    const FontPtr regular = font ? font : Font::Default(false);
    const FontPtr heavy = boldFont ? boldFont : (font ? font : Font::Default(true));
    const glm::vec4 label = color * modulate;
    // Regular glyphs, then bold ones: each weight has its own atlas.
    for (const bool weight : {false, true}) {
        const Font& f = weight ? *heavy : *regular;
        mesh.SetTexture(f.texture(), f.whiteUv());
        for (const auto& q : cached_.quads) {
            if (q.bold != weight) continue;
            const glm::vec4 c =
                q.fromLabelColor ? label
                                 : glm::vec4(glm::vec3(q.color) * glm::vec3(modulate), q.color.w * label.w);
            mesh.AddQuad(q.min, q.max, q.uvMin, q.uvMax, c);
        }
    }
}

}  // namespace rl
