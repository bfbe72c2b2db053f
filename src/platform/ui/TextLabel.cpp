#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

namespace rl {
namespace {

// One character of the text with its style.
struct Char {
    char32_t cp;
    float size;
    bool bold;
    const Font* font;
    const Glyph* glyph;
    float advance;  // units
    std::optional<glm::vec4> color;
};

// A line of the text: the characters [begin, end).
struct Span {
    std::size_t begin, end;
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// The characters of the runs with their style: the run's size and weight, else the label's. Carriage
// returns go; a tab is as wide as four spaces; a line break keeps no glyph and no width.
std::vector<Char> StyledChars(const std::vector<TextRun>& runs, float fontSize, bool bold,
                              const Font& regular, const Font& heavy) {
    std::vector<Char> chars;
    for (const TextRun& run : runs) {
        const float size = run.size > 0 ? run.size : fontSize;
        const bool b = bold || run.bold;
        const Font* f = b ? &heavy : &regular;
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
    return chars;
}

// The lines, breaking at line breaks and, where a line would be wider than `limit`, at its last space
// that fits (a word longer than the line breaks where it overflows). Spaces may hang past the edge;
// those at the start of a wrapped line are dropped.
std::vector<Span> BreakLines(const std::vector<Char>& chars, float limit, bool wrap) {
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
                width += c.advance;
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
        if (end != next - 1 || chars[end].cp != U'\n')
            while (begin < chars.size() && IsSpace(chars[begin].cp) && wrap && end != begin) ++begin;
    }
    return spans;
}

// A line's text, width (without trailing spaces) and height (its tallest character's line, times the
// spacing), and for now in `baseline` its ascent below the line's top. An empty line is as tall as a
// line of the label's own font.
TextLayout::Line MeasureLine(const std::vector<Char>& chars, const Span& s, const Font& regular,
                             float fontSize, float lineSpacing) {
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
        ascent = regular.ascent() * fontSize / regular.bakeSize();
        height = regular.LineHeight(fontSize) * lineSpacing;
    }
    line.width = width - trailing;
    line.height = height;
    line.baseline = ascent;
    return line;
}

// Drops the lines after the first that do not fit `height`.
void DropLinesBelow(std::vector<TextLayout::Line>& lines, float height) {
    float h = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        h += lines[i].height;
        if (i > 0 && h > height + 1e-3f) {
            lines.resize(i);
            return;
        }
    }
}

// Places the measured lines in `rect` at the alignment: each line's baseline, and a quad for every
// character that shows a glyph.
void PlaceLines(TextLayout& out, const std::vector<Char>& chars, const std::vector<Span>& spans,
                const UiRect& rect, TextAnchor alignment) {
    const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float total = out.size.y;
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

FontPtr TextLabel::RegularFont() const {
    return font ? font : Font::Default(false);
}

FontPtr TextLabel::BoldFont() const {
    return boldFont ? boldFont : (font ? font : Font::Default(true));
}

TextLayout TextLabel::Layout(const UiRect& rect, bool wrap, bool truncate) const {
    const FontPtr regular = RegularFont();
    const FontPtr heavy = BoldFont();
    const std::vector<Char> chars =
        StyledChars(ParseRichText(text, richText), fontSize, bold, *regular, *heavy);
    const std::vector<Span> spans =
        BreakLines(chars, wrap ? rect.width : std::numeric_limits<float>::infinity(), wrap);

    TextLayout out;
    for (const Span& s : spans) out.lines.push_back(MeasureLine(chars, s, *regular, fontSize, lineSpacing));
    if (truncate) DropLinesBelow(out.lines, rect.height);
    for (const auto& l : out.lines) {
        out.size.x = std::max(out.size.x, l.width);
        out.size.y += l.height;
    }
    PlaceLines(out, chars, spans, rect, alignment);
    return out;
}

const TextLayout& TextLabel::CachedLayout(const UiRect& rect) const {
    const Key k = CurrentKey(rect);
    if (!hasCache_ || !(k == cachedKey_)) {
        cached_ = Layout(rect, horizontalOverflow == HorizontalWrapMode::Wrap,
                         verticalOverflow == VerticalWrapMode::Truncate);
        cachedKey_ = k;
        hasCache_ = true;
    }
    return cached_;
}

const TextLayout& TextLabel::layout() const {
    const RectTransform* rt = rectTransform();
    return CachedLayout(rt ? rt->rect() : UiRect{});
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
    const TextLayout& laidOut = CachedLayout(rect);
    const FontPtr regular = RegularFont();
    const FontPtr heavy = BoldFont();
    const glm::vec4 label = color * modulate;
    // Regular glyphs, then bold ones: each weight has its own atlas.
    for (const bool weight : {false, true}) {
        const Font& f = weight ? *heavy : *regular;
        mesh.SetTexture(f.texture(), f.whiteUv());
        for (const auto& q : laidOut.quads) {
            if (q.bold != weight) continue;
            const glm::vec4 c =
                q.fromLabelColor ? label
                                 : glm::vec4(glm::vec3(q.color) * glm::vec3(modulate), q.color.w * label.w);
            mesh.AddQuad(q.min, q.max, q.uvMin, q.uvMax, c);
        }
    }
}

}  // namespace rl
