// Rich-text markup, the baked fonts and label layout.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLabel.h"

using rltest::DrawnUiFixture;
using rltest::UiFixture;

namespace {

// Only ASCII survives: any other code point becomes a single "?", so the result has one byte per
// code point and its indexes match those of the char32_t string.
std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "?";
    return out;
}

// Runs as "text|color|size|bold" for compact comparison.
std::vector<std::string> Describe(const std::vector<rl::TextRun>& runs) {
    // A run without its own colour shows "-" and one without a size tag shows 0, so inherited
    // settings can be told from explicit ones. The text is narrowed by Utf8, so expected strings
    // in the table must be plain ASCII.
    std::vector<std::string> out;
    for (const auto& r : runs) {
        // Channels are floats from 0 to 1, scaled to 255 and truncated; `#00ff0080` therefore
        // reads "0,255,0,128", and a colour given without an alpha ends in 255.
        std::string c = r.color ? std::to_string(static_cast<int>(r.color->x * 255)) + "," +
                                      std::to_string(static_cast<int>(r.color->y * 255)) + "," +
                                      std::to_string(static_cast<int>(r.color->z * 255)) + "," +
                                      std::to_string(static_cast<int>(r.color->w * 255))
                                : "-";
        out.push_back(Utf8(r.text) + "|" + c + "|" + std::to_string(static_cast<int>(r.size)) + "|" +
                      (r.bold ? "b" : ""));
    }
    return out;
}

}  // namespace

TEST(UiRichText, TagsAndWhatIsShownAsText) {
    struct Case {
        const char* in;
        std::vector<std::string> runs;
    } cases[] = {
        {"YOU NEED AT LEAST <color=red>20</color> LIFE",
         {"YOU NEED AT LEAST |-|0|", "20|255,0,0,255|0|", " LIFE|-|0|"}},
        {"<size=60>+<color=#00ff0080>5</color></size>", {"+|-|60|", "5|0,255,0,128|60|"}},
        {"<color=#FFA500>a<color=blue>b</color>c</color>",
         {"a|255,165,0,255|0|", "b|0,0,255,255|0|", "c|255,165,0,255|0|"}},
        {"<b>bold</b> <i>it</i>", {"bold|-|0|b", " it|-|0|"}},
        // Unknown tags, unreadable values and closing tags with nothing open are text.
        {"a <blink>b</blink>", {"a <blink>b</blink>|-|0|"}},
        {"<color=nocolour>x</color>", {"<color=nocolour>x</color>|-|0|"}},
        {"<size=big>x", {"<size=big>x|-|0|"}},
        {"</color>x", {"</color>x|-|0|"}},
        {"1 < 2 > 0", {"1 < 2 > 0|-|0|"}},
        {"<color=red>open", {"open|255,0,0,255|0|"}},
    };
    // ParseRichText returns runs in text order. A nested tag splits its parent's run: `a`, `b`,
    // `c` come out separately, and the third has the outer orange again because closing the inner
    // tag restores the enclosing colour.
    for (const auto& c : cases) EXPECT_EQ(Describe(rl::ParseRichText(c.in)), c.runs) << c.in;
    // With the second argument false no tag is interpreted, so even a valid bold pair stays in the
    // text as a single plain run.
    EXPECT_EQ(Describe(rl::ParseRichText("<b>x</b>", false)), std::vector<std::string>{"<b>x</b>|-|0|"});
    EXPECT_EQ(rl::StripRichText("<color=red>Č</color>x"), "Čx");
    // The bytes C4 8D carry the bits 00100 and 001101, which join to U+010D. FF can never occur in
    // valid UTF-8, so it becomes one replacement character instead of being dropped or ending the
    // decoding.
    EXPECT_EQ(rl::DecodeUtf8("a\xC4\x8D\xFF"), (std::u32string{U'a', U'\u010D', U'\uFFFD'}));
}

TEST(UiFont, DefaultFontsAreBakedIntoAtlases) {
    const rl::FontPtr regular = rl::Font::Default(false);
    const rl::FontPtr bold = rl::Font::Default(true);
    ASSERT_TRUE(regular->texture());
    ASSERT_TRUE(bold->texture());
    EXPECT_NE(regular.get(), bold.get());
    EXPECT_GT(regular->ascent(), 0);
    // Ascent and descent are measured from the baseline with y upwards, so the part below it is
    // negative. Code that computes a line's height must subtract the descent, not add it.
    EXPECT_LT(regular->descent(), 0);
    for (char32_t c : {U'A', U'z', U'\u010D', U'\u0159', U'\u2026', U'\u20AC'})
        EXPECT_TRUE(regular->Has(c)) << static_cast<unsigned>(c);
    EXPECT_FALSE(regular->Has(U'\u4E2D'));
    // Has and Find differ on purpose: Has reports the gap, while Find still returns a drawable
    // glyph, so callers that only draw need no test for a missing one.
    EXPECT_EQ(regular->Find(U'\u4E2D'), regular->Find(U'?')) << "missing characters show as '?'";
    // The glyph's atlas rectangle holds its coverage; rows are bottom-up, so the top of an 'T' (its
    // bar) is in the upper rows of its rectangle.
    const rl::Glyph* t = regular->Find(U'T');
    // The lookup turns texture coordinates into whole pixel indexes by truncation and keeps the
    // lowest byte of the pixel, where the alpha is.
    const rl::Texture& tex = *regular->texture();
    auto alphaAt = [&](float u, float v) {
        return tex.Pixel(static_cast<int>(u * static_cast<float>(tex.width)),
                         static_cast<int>(v * static_cast<float>(tex.height))) &
               0xff;
    };
    auto at = [&](float x, float y) {  // fractions of the glyph's rectangle, from its lower-left corner
        return alphaAt(t->uvMin.x + (t->uvMax.x - t->uvMin.x) * x,
                       t->uvMin.y + (t->uvMax.y - t->uvMin.y) * y);
    };
    // The three samples fix the orientation. At 15% of the width there is ink near the top and
    // none near the bottom; an atlas stored upside down would swap these two results, while the
    // stem alone would look the same either way.
    EXPECT_GT(at(0.15f, 0.95f), 128u) << "the bar";
    EXPECT_EQ(at(0.15f, 0.1f), 0u) << "beside the stem";
    EXPECT_GT(at(0.5f, 0.1f), 128u) << "the stem";
}

TEST_F(UiFixture, UiTextLabelMeasuresWrapsAndAligns) {
    rl::RectTransform* rt = Element("Label", {0, 0}, {300, 200});
    auto* label = rt->gameObject().AddComponent<rl::TextLabel>();
    label->text = "HELLO";
    // Width at the label's initial font size, kept as the unit for the next checks. Doubling the
    // size to 64 must double it exactly, which holds only if widths scale linearly without
    // rounding per glyph.
    const float w32 = label->preferredWidth();
    label->fontSize = 64;
    EXPECT_NEAR(label->preferredWidth(), 2 * w32, 1e-3f);
    label->fontSize = 32;
    label->text = "<size=64>HELLO</size>";
    EXPECT_NEAR(label->preferredWidth(), 2 * w32, 1e-3f) << "size tags count";
    label->richText = false;
    EXPECT_GT(label->preferredWidth(), 2 * w32) << "tags shown as text";
    label->richText = true;

    // Wrapping at spaces; a word longer than the line breaks inside.
    label->text = "one two three four five six";
    const rl::TextLayout& wrapped = label->layout();
    ASSERT_GE(wrapped.lines.size(), 2u);
    for (const auto& line : wrapped.lines) {
        EXPECT_LE(line.width, 300 + 1e-3f);
        // The space at which a line breaks must not be carried over to the start of the next line,
        // where it would shift left-aligned text.
        EXPECT_NE(line.text.front(), U' ');
    }
    // Each line holds as many words as fit.
    const std::string first = Utf8(wrapped.lines[0].text), next = Utf8(wrapped.lines[1].text);
    // Joins the first line with the first word of the second; if that also fitted into 300, the
    // wrapping would have broken too early. When the second line is a single word, find returns
    // npos and substr takes all of it.
    label->text = first + " " + next.substr(0, next.find(' '));
    EXPECT_GT(label->preferredWidth(), 300);
    label->text = "one two three four five six";
    label->text = "WWWWWWWWWWWWWWWWWWWWWWWW";
    EXPECT_GE(label->layout().lines.size(), 2u);
    label->horizontalOverflow = rl::HorizontalWrapMode::Overflow;
    EXPECT_EQ(label->layout().lines.size(), 1u);

    // Truncation drops the lines that do not fit the height, the first always stays.
    label->horizontalOverflow = rl::HorizontalWrapMode::Wrap;
    label->text = "a\nb\nc\nd\ne\nf\ng";
    const float line = rl::Font::Default()->LineHeight(32);
    // The cast rounds down to whole lines: with a line height of 38, for example, 200 / 38 = 5.26
    // keeps 5 of the 7 lines.
    EXPECT_EQ(label->layout().lines.size(), static_cast<std::size_t>(200 / line));
    // The preferred height counts all seven lines even though the layout has just dropped some, so
    // a caller can use it to size the rectangle to the text.
    EXPECT_NEAR(label->preferredHeight(), 7 * line, 1e-3f);
    rt->SetSizeDelta({300, 10});
    EXPECT_EQ(label->layout().lines.size(), 1u);
    label->verticalOverflow = rl::VerticalWrapMode::Overflow;
    EXPECT_EQ(label->layout().lines.size(), 7u);

    // Alignment: the middle of a centred line is the rectangle's centre.
    rt->SetSizeDelta({300, 200});
    label->text = "mid";
    label->alignment = rl::TextAnchor::MiddleCenter;
    const rl::TextLayout& mid = label->layout();
    ASSERT_EQ(mid.lines.size(), 1u);
    // Quad coordinates are relative to the rectangle, here with its centre at 0, so x runs from
    // -150 to 150 and y from -100 to 100. The quads bound glyph shapes, not advance widths, hence
    // the tolerance of a few units.
    const float left = mid.quads.front().min.x, right = mid.quads.back().max.x;
    EXPECT_NEAR((left + right) * 0.5f, 0, 2.0f);
    label->alignment = rl::TextAnchor::LowerRight;
    EXPECT_NEAR(label->layout().quads.back().max.x, 150, 3.0f);
    EXPECT_LT(label->layout().quads.back().min.y, -100 + line);
}

TEST_F(DrawnUiFixture, UiTextLabelDrawsColouredGlyphsFromBothAtlases) {
    rl::RectTransform* rt = Element("Label", {0, 0}, {600, 100});
    auto* label = rt->gameObject().AddComponent<rl::TextLabel>();
    label->color = {1, 1, 1, 0.5f};
    label->text = "ab <color=red>c</color> <b>d</b>";
    Step();
    const rl::UiDrawList& dl = ui().drawList();
    // Each quad has four vertices in text order: a has 0 to 3, b 4 to 7, c 8 to 11 and d 12 to 15.
    // Index 8 below is thus the first vertex of the red letter.
    ASSERT_EQ(dl.vertices.size(), 16u);  // four glyph quads; spaces draw nothing
    // A command holds one texture, so the list splits where the text changes from the regular
    // atlas to the bold one. The red letter does not split it, because colour is stored per
    // vertex.
    ASSERT_EQ(dl.commands.size(), 2u);
    EXPECT_EQ(dl.commands[0].texture, rl::Font::Default(false)->texture().get());
    EXPECT_EQ(dl.commands[1].texture, rl::Font::Default(true)->texture().get());
    EXPECT_EQ(dl.vertices[0].color, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(dl.vertices[8].color, glm::vec4(1, 0, 0, 0.5f)) << "the tag's colour, the label's alpha";
}
