#include "foundation/Digest.h"

#include <openssl/evp.h>

#include "platform/core/Log.h"

namespace rl {
namespace {

class DigestEngine {
public:
    DigestEngine(const char* name, std::size_t bytes)
        : bytes_(bytes), md_(EVP_MD_fetch(nullptr, name, nullptr)), ctx_(EVP_MD_CTX_new()) {
        if (!md_ || !ctx_) Log::Error("{} is not available from libcrypto", name);
    }
    ~DigestEngine() {
        EVP_MD_CTX_free(ctx_);
        EVP_MD_free(md_);
    }
    DigestEngine(const DigestEngine&) = delete;
    DigestEngine& operator=(const DigestEngine&) = delete;

    bool Hex(std::string_view text, char* out) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!md_ || !ctx_ || EVP_DigestInit_ex2(ctx_, md_, nullptr) != 1 ||
            EVP_DigestUpdate(ctx_, text.data(), text.size()) != 1 ||
            EVP_DigestFinal_ex(ctx_, digest, &length) != 1 || length != bytes_) {
            return false;
        }
        constexpr char kDigits[] = "0123456789abcdef";
        for (unsigned int i = 0; i < length; ++i) {
            out[2 * i] = kDigits[digest[i] >> 4];
            out[2 * i + 1] = kDigits[digest[i] & 0xf];
        }
        return true;
    }

private:
    std::size_t bytes_;
    EVP_MD* md_;
    EVP_MD_CTX* ctx_;
};

DigestEngine& EngineFor(DigestKind kind) {
    if (kind == DigestKind::Md5) {
        static DigestEngine md5("MD5", Digest::HexLength(DigestKind::Md5) / 2);
        return md5;
    }
    static DigestEngine sha1("SHA1", Digest::HexLength(DigestKind::Sha1) / 2);
    return sha1;
}

}  // namespace

bool Digest::Hex(DigestKind kind, std::string_view bytes, char* out) {
    return EngineFor(kind).Hex(bytes, out);
}

std::string Digest::Hex(DigestKind kind, std::string_view bytes) {
    std::string out(HexLength(kind), '\0');
    if (!Hex(kind, bytes, out.data())) return {};
    return out;
}

}  // namespace rl
