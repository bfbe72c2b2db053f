#pragma once
// A text label: UTF-8 text in the element's rectangle at a font size (canvas units), aligned at one of
// nine positions, wrapped at spaces (words longer than a line break anywhere) unless it may overflow,
// and with rich-text tags (RichText.h) unless `richText` is off. While the vertical overflow truncates,
// the lines after the first that do not fit the height are dropped. The font size is the em size;
// lines are the font's line height apart (about 1.16 em for DejaVu Sans), times lineSpacing.
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace rl {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A text laid out in a rectangle: glyph quads in the rectangle's units.
struct TextLayout {
    struct Quad {
        char32_t codepoint = 0;
        glm::vec2 min{0}, max{0};      // local units
        glm::vec2 uvMin{0}, uvMax{0};  // in the atlas of `bold`'s font
        glm::vec4 color{1};            // the run's colour, or the label's when the run has none
        bool fromLabelColor = true;    // colour comes from the label (multiplied at draw time)
        bool bold = false;
    };
    struct Line {
        std::u32string text;  // the characters shown on the line
        float width = 0;      // units
        float height = 0;     // units, from this line's baseline to the next
        float baseline = 0;   // y of the baseline, local units
    };
    std::vector<Quad> quads;
    std::vector<Line> lines;
    glm::vec2 size{0};  // width of the widest line, height of all lines
};

class TextLabel : public Graphic {
public:
    std::string text;
    float fontSize = 32;  // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;  // times the font's line height
    FontPtr font;           // empty: DejaVu Sans (bold: DejaVu Sans Bold)
    FontPtr boldFont;       // for bold runs; empty: DejaVu Sans Bold

    // Width of the text without wrapping (its widest line), in units.
    float preferredWidth() const;
    // Height of the text wrapped at the current rectangle's width (all lines, none dropped), in units.
    float preferredHeight() const;
    // The layout in the current rectangle, made again when the text, its settings or the size changed.
    const TextLayout& layout() const;
    // The text with its tags removed.
    std::string plainText() const;

    void Populate(UiMesh& mesh, const UiRect& rect, const glm::vec4& modulate) const override;

    // Lays out text in a rectangle (local units) for these settings.
    TextLayout Layout(const UiRect& rect, bool wrap, bool truncate) const;

private:
    struct Key {
        std::string text;
        float fontSize = 0;
        bool bold = false;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool richText = true;
        HorizontalWrapMode h = HorizontalWrapMode::Wrap;
        VerticalWrapMode v = VerticalWrapMode::Truncate;
        float lineSpacing = 1;
        const Font* font = nullptr;
        const Font* boldFont = nullptr;
        UiRect rect;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey(const UiRect& rect) const;
    // The layout in `rect` for the label's own settings, made again when they or the rectangle changed.
    const TextLayout& CachedLayout(const UiRect& rect) const;
    FontPtr RegularFont() const;
    FontPtr BoldFont() const;  // for bold runs
    mutable Key cachedKey_;
    mutable TextLayout cached_;
    mutable bool hasCache_ = false;
};

}  // namespace rl
