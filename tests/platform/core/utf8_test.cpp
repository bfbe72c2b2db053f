// [core][Utf8] Encoding and decoding code points: every sequence length, and the bytes that start no
// whole sequence, each read as one invalid byte.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Utf8.h"

namespace {

TEST(Utf8, EachLengthEncodesAndDecodesBack) {
    const std::pair<char32_t, std::string> cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {U'\u010D', "\xC4\x8D"},  // č
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {U'\u2603', "\xE2\x98\x83"},  // ☃
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [code, bytes] : cases) {
        SCOPED_TRACE(static_cast<unsigned>(code));
        std::string out;
        rl::AppendUtf8(out, code);
        EXPECT_EQ(out, bytes);
        const rl::Utf8Char c = rl::DecodeUtf8At(bytes, 0);
        EXPECT_TRUE(c.valid);
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.length, bytes.size());
    }
}

TEST(Utf8, BrokenSequencesReadAsOneInvalidByteEach) {
    const std::pair<std::string, std::u32string> cases[] = {
        {"\xFF", U"\uFFFD"},  // no lead byte
        {"\x8D"
         "a",
         U"\uFFFDa"},         // a lone continuation byte
        {"\xC4", U"\uFFFD"},  // cut off at the end
        {"\xE2\x98"
         "a",
         U"\uFFFD\uFFFDa"},  // cut off before the next character
        {"\xC4"
         "a\xC4\x8D",
         U"\uFFFDa\u010D"},
    };
    for (const auto& [bytes, codes] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(rl::DecodeUtf8(bytes), codes);
    }
    const rl::Utf8Char c = rl::DecodeUtf8At("\xE2\x98", 0);
    EXPECT_FALSE(c.valid);
    EXPECT_EQ(c.length, 1u);
}

}  // namespace
