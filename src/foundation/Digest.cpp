/*
 * Computes an MD5 or SHA-1 digest of a complete byte string in one call and writes it as hex
 * digits. HexOf drives both: it feeds the whole 64-byte blocks to Compress, then one or two padded
 * tail blocks, and last turns the state words into digits. Md5 and Sha1 supply the start state and
 * the block step, while kBytes and kBigEndian tell HexOf how many digits to write and in which
 * byte order. The state is a local of HexOf, so calls share nothing.
 */
#include "foundation/Digest.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace rl {
namespace {

using Block = const unsigned char*;  // 64 bytes

// Rotates left. n must lie in 1 to 31, because n = 0 would shift right by 32, which is undefined
// for a 32-bit value; the callers here use 1 to 30.
constexpr std::uint32_t Rotl(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// ---- MD5 (RFC 1321): little-endian words

struct Md5 {
    static constexpr std::size_t kBytes = 16;
    static constexpr bool kBigEndian = false;
    std::array<std::uint32_t, 4> h{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

    void Compress(Block p) {
        static constexpr std::uint32_t kK[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static constexpr int kShift[16] = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};
        std::uint32_t m[16];
        // Words are assembled from single bytes, so the result depends neither on the alignment of
        // p nor on the byte order of the machine.
        for (int i = 0; i < 16; ++i)
            m[i] = std::uint32_t{p[4 * i]} | std::uint32_t{p[4 * i + 1]} << 8 |
                   std::uint32_t{p[4 * i + 2]} << 16 | std::uint32_t{p[4 * i + 3]} << 24;
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        for (int i = 0; i < 64; ++i) {
            std::uint32_t f;
            int g;
            // Each group of 16 steps has its own mixing function f and its own order g of reading
            // the words. Step 17, for example, reads word (5 * 17 + 1) % 16 = 6.
            switch (i / 16) {
                case 0:
                    f = (b & c) | (~b & d), g = i;
                    break;
                case 1:
                    f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
                    break;
                case 2:
                    f = b ^ c ^ d, g = (3 * i + 5) % 16;
                    break;
                default:
                    f = c ^ (b | ~d), g = (7 * i) % 16;
                    break;
            }
            // The old d is saved first because d is overwritten next. c takes b before b changes,
            // so the sum still works on the old a and b.
            const std::uint32_t next = d;
            d = c;
            c = b;
            b += Rotl(a + f + kK[i] + m[g], kShift[(i / 16) * 4 + i % 4]);
            a = next;
        }
        // Adding to the previous state chains the blocks, so they must be compressed in order.
        // Unsigned overflow wraps modulo 2^32, which the algorithm relies on.
        h[0] += a, h[1] += b, h[2] += c, h[3] += d;
    }
};

// ---- SHA-1 (FIPS 180-4): big-endian words

struct Sha1 {
    static constexpr std::size_t kBytes = 20;
    static constexpr bool kBigEndian = true;
    std::array<std::uint32_t, 5> h{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u, 0xc3d2e1f0u};

    void Compress(Block p) {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t{p[4 * i]} << 24 | std::uint32_t{p[4 * i + 1]} << 16 |
                   std::uint32_t{p[4 * i + 2]} << 8 | std::uint32_t{p[4 * i + 3]};
        // Stretches the 16 words of the block to 80, each from four earlier ones, so this loop has
        // to run upwards.
        for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20)
                f = (b & c) | (~b & d), k = 0x5a827999u;
            else if (i < 40)
                f = b ^ c ^ d, k = 0x6ed9eba1u;
            else if (i < 60)
                f = (b & c) | (b & d) | (c & d), k = 0x8f1bbcdcu;
            else
                f = b ^ c ^ d, k = 0xca62c1d6u;
            const std::uint32_t t = Rotl(a, 5) + f + e + k + w[i];
            // The shift runs from e down to a so that each variable is read before it is replaced;
            // t holds the new a until the end.
            e = d;
            d = c;
            c = Rotl(b, 30);
            b = a;
            a = t;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
};

// Both share the padding: a one bit, zeros to 56 bytes of the last block, the length in bits in 8 bytes
// (in the digest's own byte order).
template <class D>
void HexOf(std::string_view text, char* out) {
    D d;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t whole = text.size() / 64;
    for (std::size_t i = 0; i < whole; ++i) d.Compress(bytes + 64 * i);
    unsigned char tail[128] = {};
    const std::size_t rest = text.size() % 64;
    // An empty text may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (rest) std::memcpy(tail, bytes + 64 * whole, rest);
    tail[rest] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 bytes after the rest. With 55 left over they
    // just fill 64; with 56 a second block is needed.
    const std::size_t tailBytes = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(text.size()) * 8;
    for (int i = 0; i < 8; ++i) {
        const auto b = static_cast<unsigned char>(bits >> (8 * i));
        // For a 3-byte text the length is 24 bits: the byte 24 lands in tail[63] for SHA-1 and in
        // tail[56] for MD5.
        tail[D::kBigEndian ? tailBytes - 1 - i : tailBytes - 8 + i] = b;
    }
    d.Compress(tail);
    if (tailBytes == 128) d.Compress(tail + 64);

    constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < D::kBytes; ++i) {
        const std::uint32_t word = d.h[i / 4];
        // Takes the bytes of a word in the digest's own order: byte 0 is the top one (shift 24)
        // for SHA-1 and the lowest (shift 0) for MD5.
        const int shift = D::kBigEndian ? 8 * (3 - static_cast<int>(i % 4)) : 8 * static_cast<int>(i % 4);
        const auto byte = static_cast<unsigned char>(word >> shift);
        out[2 * i] = kDigits[byte >> 4];
        out[2 * i + 1] = kDigits[byte & 0xf];
    }
}

}  // namespace

// The caller's buffer must hold HexLength(kind) characters; no terminating zero is written.
bool Digest::Hex(DigestKind kind, std::string_view bytes, char* out) {
    if (kind == DigestKind::Md5)
        HexOf<Md5>(bytes, out);
    else
        HexOf<Sha1>(bytes, out);
    return true;
}

std::string Digest::Hex(DigestKind kind, std::string_view bytes) {
    std::string out(HexLength(kind), '\0');
    Hex(kind, bytes, out.data());
    return out;
}

}  // namespace rl
