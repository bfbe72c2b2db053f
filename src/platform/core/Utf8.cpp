/*
 * Converts between UTF-8 bytes and code points with bit masks; the string decoder calls the
 * single-character one repeatedly and advances by the length it returns, which is at least 1 even
 * on bad input, so its loop always ends.
 */
#include "platform/core/Utf8.h"

namespace rl {

Utf8Char DecodeUtf8At(std::string_view s, std::size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        len = 1;
        cp = c;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    }
    // A stray continuation byte matches no branch and leaves len at 0, and a sequence cut off by
    // the end of the text fails the size test, so the loop below reads nothing past the end.
    bool ok = len > 0 && at + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[at + k]);
        if ((cc & 0xC0) != 0x80) ok = false;
        // Bytes C3 A9 start with 0x03, then (0x03 << 6) | 0x29 gives 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) return {0xFFFD, 1, false};
    return {cp, len, true};
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Char c = DecodeUtf8At(s, i);
        out.push_back(c.code);
        i += c.length;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace rl
