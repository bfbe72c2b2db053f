#pragma once
// MD5 and SHA-1 digests of bytes, as lower-case hexadecimal digits (libcrypto underneath). Each kind is
// fetched from libcrypto once, on its first use, and its context is kept, so a digest into a buffer
// allocates nothing. Main thread only, as the rest of the game.
#include <cstddef>
#include <string>
#include <string_view>

namespace rl {

enum class DigestKind { Md5, Sha1 };

class Digest {
public:
    // The digits of a digest: 32 for MD5, 40 for SHA-1.
    static constexpr std::size_t HexLength(DigestKind kind) { return kind == DigestKind::Md5 ? 32 : 40; }

    // Writes HexLength(kind) digits to `out`; false when libcrypto cannot make the digest (a kind it does
    // not have is logged once, on first use).
    static bool Hex(DigestKind kind, std::string_view bytes, char* out);
    // The digits; "" when libcrypto cannot make the digest.
    static std::string Hex(DigestKind kind, std::string_view bytes);
};

}  // namespace rl
