#pragma once
// UTF-8 text, one code point at a time. Decoding is lenient: a byte that does not start a whole
// sequence reads as invalid and is one byte long; overlong forms and surrogates are taken as they come.
#include <cstddef>
#include <string>
#include <string_view>

namespace rl {

struct Utf8Char {
    char32_t code = 0;       // the code point (0xFFFD when invalid)
    std::size_t length = 1;  // bytes it takes, 1 to 4; 1 when invalid
    bool valid = false;
};

// The code point that starts at byte `at` of `text` (at < text.size()).
Utf8Char DecodeUtf8At(std::string_view text, std::size_t at);
// Every code point of `text`; each invalid byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Appends `code` in one to four bytes.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace rl
