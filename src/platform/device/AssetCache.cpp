/*
 * Keeps entries as files laid out as header, full key, payload length, checksum and payload. Write
 * puts these down in order and Read walks the same order, giving up at the first mismatch, so the
 * two have to change together. Both take the path from FileOf and the key from FullKey, which rest
 * on the folder and build key held in file-wide variables. Numbers are stored as they lie in
 * memory, in the machine's own byte order.
 */
#include "platform/device/AssetCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

namespace rl {
namespace {

// An entry: magic, format, key (length and bytes), payload length, payload checksum, payload.
constexpr char kMagic[8] = {'R', 'L', 'C', 'A', 'C', 'H', 'E', '\n'};
// Read accepts this value alone, so changing it turns away every entry already on disk.
constexpr std::uint32_t kFormat = 1;
constexpr std::uint32_t kLongestKey = 4096;

std::optional<std::filesystem::path> g_folder;
std::string g_buildKey;
std::atomic<bool> g_warned{false};  // a worker may write too

// A 64-bit checksum of the payload, eight bytes at a time: catches a damaged or cut file.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes) {
    // The size goes into the starting state because the tail is padded with zeros: {1} and {1, 0}
    // give the same tail but start from different states.
    std::uint64_t h = 0x243F6A8885A308D3ull ^ bytes.size();
    std::size_t i = 0;
    const auto mix = [&h](std::uint64_t w) {
        h ^= w;
        h *= 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    for (; i + 8 <= bytes.size(); i += 8) {
        // Copied rather than read through a cast pointer, since the payload need not be aligned
        // for 64-bit reads.
        std::uint64_t w = 0;
        std::memcpy(&w, bytes.data() + i, 8);
        mix(w);
    }
    // The last 0 to 7 bytes: a 20-byte payload gives two full words and a tail of 4.
    std::uint64_t tail = 0;
    if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    mix(tail ^ 0xFF);
    return h;
}

// The running executable's size and modification time: a new build has other ones.
std::string ExecutableKey() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "unknown build";
    struct stat st {};
    if (::stat(exe.c_str(), &st) != 0) return "unknown build";
    return "build " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

// Different names can share a file: "a b" and "a_b" both give "a_b.cache". FullKey holds the
// unaltered name, so they replace each other's entry but are never read as one another.
std::string FileName(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            c = '_';
    if (s.empty()) s = "_";
    return s + ".cache";
}

// The build, the entry's name and what it was made as.
std::string FullKey(std::string_view name, std::string_view key) {
    return g_buildKey + "|" + std::string(name) + "|" + std::string(key);
}

}  // namespace

void AssetCache::SetFolder(std::optional<std::filesystem::path> folder) {
    g_folder = std::move(folder);
    g_warned = false;
    // A key given earlier through SetBuildKey is kept.
    if (g_folder && g_buildKey.empty()) g_buildKey = ExecutableKey();
}

const std::optional<std::filesystem::path>& AssetCache::folder() {
    return g_folder;
}

void AssetCache::SetBuildKey(std::string key) {
    g_buildKey = std::move(key);
}

std::optional<std::filesystem::path> AssetCache::FileOf(std::string_view name) {
    if (!g_folder) return std::nullopt;
    return *g_folder / FileName(name);
}

std::optional<std::vector<std::uint8_t>> AssetCache::Read(std::string_view name, std::string_view key) {
    const std::optional<std::filesystem::path> file = FileOf(name);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> all;
    {
        // Opened at its end, so that tellg gives the size.
        std::ifstream in(*file, std::ios::binary | std::ios::ate);
        if (!in) return std::nullopt;
        const std::streamoff size = in.tellg();
        if (size <= 0) return std::nullopt;
        all.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(all.data()), size)) return std::nullopt;
    }
    const std::span<const std::uint8_t> file8(all);
    CacheReader r(file8);
    char magic[sizeof kMagic] = {};
    std::uint32_t format = 0, keyLength = 0;
    // Results can be ignored here: one failed Get makes the later Get of the format fail too.
    for (char& c : magic) r.Get(c);
    if (!r.Get(format) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || format != kFormat)
        return std::nullopt;
    const std::string wanted = FullKey(name, key);
    if (!r.Get(keyLength) || keyLength != wanted.size() || keyLength > kLongestKey) return std::nullopt;
    const std::size_t keyAt = sizeof kMagic + 2 * sizeof(std::uint32_t);
    // The size is checked first, so the comparison stays inside the buffer.
    if (all.size() < keyAt + keyLength || std::memcmp(all.data() + keyAt, wanted.data(), keyLength) != 0)
        return std::nullopt;
    CacheReader rest{file8.subspan(keyAt + keyLength)};
    std::uint64_t length = 0, sum = 0;
    if (!rest.Get(length) || !rest.Get(sum)) return std::nullopt;
    // With a 20-byte key the payload starts at 16 + 20 + 16 = 52. Both Gets above succeeded, so
    // the file reaches at least this far and the subtraction below cannot wrap. Requiring equality
    // refuses extra bytes as well as missing ones.
    const std::size_t payloadAt = keyAt + keyLength + 2 * sizeof(std::uint64_t);
    if (all.size() - payloadAt != length) return std::nullopt;
    const std::span<const std::uint8_t> payload = file8.subspan(payloadAt);
    if (Checksum(payload) != sum) return std::nullopt;
    // Reuses the buffer for the result; the spans taken above no longer match its contents
    // afterwards.
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(payloadAt));
    return all;
}

void AssetCache::WarnNotWritten() {
    // exchange tests and sets the flag in one step, so of several threads only one gets to warn.
    if (!g_folder || g_warned.exchange(true)) return;
    Log::Warning("cannot keep what was made in {}", g_folder->string());
}

bool AssetCache::Write(std::string_view name, std::string_view key, std::span<const std::uint8_t> bytes,
                       Warn warn) {
    const std::optional<std::filesystem::path> file = FileOf(name);
    if (!file) return false;
    std::error_code ec;
    if (!std::filesystem::is_directory(*g_folder, ec)) {
        std::filesystem::create_directories(*g_folder, ec);
        // Only a folder made here is closed to other users; an existing one keeps its permissions.
        // If making it fails, opening the file below fails too and the write reports false.
        if (!ec) ::chmod(g_folder->c_str(), 0700);
    }
    const std::string fullKey = FullKey(name, key);
    CacheWriter header;
    for (char c : kMagic) header.Put(c);
    header.Put(kFormat);
    header.Put(static_cast<std::uint32_t>(fullKey.size()));
    const std::vector<std::uint8_t>& h = header.bytes();
    CacheWriter lengths;
    lengths.Put(static_cast<std::uint64_t>(bytes.size()));
    lengths.Put(Checksum(bytes));

    // The process id keeps two running copies of the program from writing the same temporary file.
    // It lies beside the entry, so the rename stays within one folder.
    const std::filesystem::path temporary =
        file->string() + ".tmp" + std::to_string(static_cast<long long>(::getpid()));
    bool ok = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(h.size()));
        out.write(fullKey.data(), static_cast<std::streamsize>(fullKey.size()));
        out.write(reinterpret_cast<const char*>(lengths.bytes().data()),
                  static_cast<std::streamsize>(lengths.bytes().size()));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may fail to reach the file only now, so the stream is tested after
        // closing. An earlier failed open or write also still shows in its state.
        out.close();
        ok = static_cast<bool>(out);
    }
    if (ok) {
        std::filesystem::rename(temporary, *file, ec);
        ok = !ec;
    }
    if (!ok) {
        // The result is already decided, so an error from removing a file that was never created
        // does no harm.
        std::filesystem::remove(temporary, ec);
        if (warn == Warn::Yes) WarnNotWritten();
    }
    return ok;
}

}  // namespace rl
