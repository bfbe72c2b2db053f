/*
 * Splits marked-up UTF-8 into runs of decoded text, each with one style. ParseRichText collects
 * bytes until ApplyTag recognises a tag, which ends the current run; whatever is not recognised
 * stays as literal text. Colours, sizes and bold are tracked separately, so tags of different
 * kinds may close in any order, and an unclosed tag lasts to the end. StripRichText uses the same
 * parser, so both agree on what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <utility>

namespace rl {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters for bytes above 0x7F: tolower is undefined for negative values other than
    // EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

glm::vec4 FromHex(std::uint32_t rgba) {
    return glm::vec4(static_cast<float>((rgba >> 24) & 0xFF), static_cast<float>((rgba >> 16) & 0xFF),
                     static_cast<float>((rgba >> 8) & 0xFF), static_cast<float>(rgba & 0xFF)) /
           255.0f;
}

std::string_view Unquote(std::string_view v) {
    // The length check stops a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

std::optional<glm::vec4> ParseRichTextColor(std::string_view value) {
    value = Unquote(value);
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        std::uint32_t v = 0;
        const auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        // Parsing must use up all digits, so "#12345G" is rejected although its length fits.
        if (ec != std::errc() || p != hex.data() + hex.size()) return std::nullopt;
        // Six digits get full alpha: "#FF8000" becomes 0xFF8000FF, or about (1, 0.5, 0, 1).
        if (hex.size() == 6) v = (v << 8) | 0xFF;
        return FromHex(v);
    }
    static const std::array<std::pair<const char*, std::uint32_t>, 24> kNames{{
        {"aqua", 0x00FFFFFF},    {"black", 0x000000FF},     {"blue", 0x0000FFFF},
        {"brown", 0xA52A2AFF},   {"cyan", 0x00FFFFFF},      {"darkblue", 0x0000A0FF},
        {"fuchsia", 0xFF00FFFF}, {"green", 0x008000FF},     {"grey", 0x808080FF},
        {"gray", 0x808080FF},    {"lightblue", 0xADD8E6FF}, {"lime", 0x00FF00FF},
        {"magenta", 0xFF00FFFF}, {"maroon", 0x800000FF},    {"navy", 0x000080FF},
        {"olive", 0x808000FF},   {"orange", 0xFFA500FF},    {"purple", 0x800080FF},
        {"red", 0xFF0000FF},     {"silver", 0xC0C0C0FF},    {"teal", 0x008080FF},
        {"white", 0xFFFFFFFF},   {"yellow", 0xFFFF00FF},    {"transparent", 0x00000000},
    }};
    const std::string name = Lower(value);
    for (const auto& [n, v] : kNames)
        if (name == n) return FromHex(v);
    return std::nullopt;
}

namespace {

enum class TagKind { Color, Size, Bold, Italic };

// Colours and sizes are stacks so that a closing tag brings back the enclosing value; bold and
// italic only need a nesting depth.
struct Style {
    std::vector<glm::vec4> colors;
    std::vector<float> sizes;
    int bold = 0;
    int italic = 0;
};

// Applies a tag to the style; false when it is not a tag this markup knows (then it is text).
bool ApplyTag(std::string_view tag, Style& st) {
    const std::string lower = Lower(tag);
    if (lower == "b") {
        ++st.bold;
        return true;
    }
    if (lower == "/b") {
        // A closing tag with nothing open is refused and so appears as text.
        if (st.bold == 0) return false;
        --st.bold;
        return true;
    }
    if (lower == "i") {
        ++st.italic;
        return true;
    }
    if (lower == "/i") {
        if (st.italic == 0) return false;
        --st.italic;
        return true;
    }
    if (lower == "/color") {
        if (st.colors.empty()) return false;
        st.colors.pop_back();
        return true;
    }
    if (lower == "/size") {
        if (st.sizes.empty()) return false;
        st.sizes.pop_back();
        return true;
    }
    if (lower.rfind("color=", 0) == 0) {
        const auto c = ParseRichTextColor(tag.substr(6));
        if (!c) return false;
        st.colors.push_back(*c);
        return true;
    }
    if (lower.rfind("size=", 0) == 0) {
        std::string_view v = Unquote(std::string_view(lower).substr(5));
        // "24px" becomes "24", while a bare "px" is left whole and fails as a number.
        if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
        float size = 0;
        const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
        // Written as a negation so that NaN, which from_chars can parse, is refused along with
        // zero and negative sizes.
        if (ec != std::errc() || p != v.data() + v.size() || !(size > 0)) return false;
        st.sizes.push_back(size);
        return true;
    }
    return false;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view utf8, bool rich) {
    std::vector<TextRun> runs;
    if (!rich) {
        // Plain text gives one run even when empty, whereas empty rich text gives none.
        runs.push_back({DecodeUtf8(utf8), std::nullopt, 0, false});
        return runs;
    }
    Style st;
    // Size 0 stands for no size tag. Italic is not copied to the run, so "a<i>b</i>" comes out as
    // the single run "ab".
    auto current = [&] {
        TextRun r;
        if (!st.colors.empty()) r.color = st.colors.back();
        r.size = st.sizes.empty() ? 0 : st.sizes.back();
        r.bold = st.bold > 0;
        return r;
    };
    TextRun run = current();
    std::string pending;  // UTF-8 of the run being built
    auto flush = [&] {
        if (pending.empty()) return;
        // Tags start and end with ASCII characters, which never occur inside a multi-byte UTF-8
        // sequence, so a run's bytes can be decoded on their own.
        const std::u32string text = DecodeUtf8(pending);
        pending.clear();
        if (!runs.empty() && runs.back().color == run.color && runs.back().size == run.size &&
            runs.back().bold == run.bold) {
            runs.back().text += text;  // a tag that changed nothing visible
            return;
        }
        run.text = text;
        runs.push_back(run);
    };
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (utf8[i] == '<') {
            const std::size_t close = utf8.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = utf8.substr(i + 1, close - i - 1);
                Style next = st;
                // A '<' inside the candidate means the first one was plain text. In "1 < 2
                // <b>x</b>" the first '<' is kept and the scan goes on to find the real tag.
                if (!tag.empty() && tag.find('<') == std::string_view::npos && ApplyTag(tag, next)) {
                    // Flush before `run` changes, because the pending text belongs to the style in
                    // force before this tag.
                    flush();
                    st = std::move(next);
                    run = current();
                    i = close + 1;
                    continue;
                }
            }
        }
        pending.push_back(utf8[i]);
        ++i;
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view utf8) {
    std::string out;
    for (const TextRun& r : ParseRichText(utf8, true))
        for (char32_t c : r.text) AppendUtf8(out, c);
    return out;
}

}  // namespace rl
