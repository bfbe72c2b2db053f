#pragma once
// Rich-text markup of labels: <color=name>, <color=#rrggbb>, <color=#rrggbbaa>, <size=n>, <b>, <i>
// and their closing tags (</color>, </size>, </b>, </i>). Tags nest; a closing tag ends the innermost
// open tag of its kind. Anything else in angle brackets, a tag with a value it cannot read, and a
// closing tag with nothing open are shown as plain text. <i> is accepted and drawn upright.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Utf8.h"  // DecodeUtf8, for the labels

namespace rl {

struct TextRun {
    std::u32string text;
    std::optional<glm::vec4> color;  // none: the label's colour
    float size = 0;                  // <= 0: the label's font size
    bool bold = false;               // <b> (or the label's bold)
};

// Splits UTF-8 text into runs of one style. With `rich` false the whole text is one plain run.
// Invalid UTF-8 bytes become U+FFFD.
std::vector<TextRun> ParseRichText(std::string_view utf8, bool rich = true);
// "red", "#ff0000", "#ff0000ff" (case-insensitive names and digits); nullopt when not a colour.
std::optional<glm::vec4> ParseRichTextColor(std::string_view value);
// The text without its tags (what a plain label would show).
std::string StripRichText(std::string_view utf8);

}  // namespace rl
