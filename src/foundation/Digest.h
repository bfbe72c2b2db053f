#pragma once
// MD5 and SHA-1 digests of bytes, as lower-case hexadecimal digits: checksums of the stored values, not
// protection (both are long broken as such). Made here, without a crypto library: a digest into a buffer
// allocates nothing and touches no shared state.
#include <cstddef>
#include <string>
#include <string_view>

namespace rl {

enum class DigestKind { Md5, Sha1 };

class Digest {
public:
    // The digits of a digest: 32 for MD5, 40 for SHA-1.
    static constexpr std::size_t HexLength(DigestKind kind) { return kind == DigestKind::Md5 ? 32 : 40; }

    // Writes HexLength(kind) digits to `out`; always true (callers written for a library that could
    // lack a kind keep their check).
    static bool Hex(DigestKind kind, std::string_view bytes, char* out);
    // The digits.
    static std::string Hex(DigestKind kind, std::string_view bytes);
};

}  // namespace rl
