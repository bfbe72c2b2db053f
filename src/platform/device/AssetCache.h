#pragma once
// What a game makes once in code (pictures drawn pixel by pixel, baked fonts, synthesised sounds),
// kept on disk between runs so that a later start reads it instead of making it again.
//
// Each entry is one file in the cache folder (the application sets it: a folder in the data folder),
// stored under a key that names everything it was made from: the entry's name, the caller's own
// description of the asset and its format, and this build of the program (the executable's size and
// time), so that a new build makes everything again. An entry is trusted only when its header, key, length
// and checksum all match; a missing, stale, short or damaged one reads as nothing, and the caller makes the
// asset and writes the entry anew. Files are written whole to a temporary name and then renamed into place,
// so a crash leaves the old entry or none, never half of one.
//
// Without a folder (tests, benchmarks) nothing is read or written. The folder and the build key are set
// on the main thread before any worker starts; Read and Write (without its warning) may then run on a
// worker thread too, each entry written by one thread only.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rl {

class AssetCache {
public:
    // The folder of the entries, or none. Also reads this build's key (see SetBuildKey).
    static void SetFolder(std::optional<std::filesystem::path> folder);
    static const std::optional<std::filesystem::path>& folder();
    // The part of every key that names the build; by default the running executable's size and
    // modification time (tests give their own).
    static void SetBuildKey(std::string key);

    // The bytes stored as `name` under `key`; none when there is no folder, no entry, or the entry was
    // made under another key or is damaged. `name` is a file name of letters, digits, '-' and '_'
    // (anything else becomes '_').
    static std::optional<std::vector<std::uint8_t>> Read(std::string_view name, std::string_view key);
    // Stores `bytes` as `name` under `key`; false (and nothing kept) when it cannot be written, with a
    // warning the first time (Warn::No leaves it to the caller: a worker thread, see WarnNotWritten).
    enum class Warn { Yes, No };
    static bool Write(std::string_view name, std::string_view key, std::span<const std::uint8_t> bytes,
                      Warn warn = Warn::Yes);
    // The warning of a write that failed, once per folder. Main thread only.
    static void WarnNotWritten();

    // The file an entry lives in (for tests); none without a folder.
    static std::optional<std::filesystem::path> FileOf(std::string_view name);
};

// Builds the bytes of an entry.
class CacheWriter {
public:
    template <class T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof(T));
    }
    void PutString(std::string_view s) {
        Put(static_cast<std::uint32_t>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    template <class T>
    void PutArray(std::span<const T> values) {
        static_assert(std::is_trivially_copyable_v<T>);
        Put(static_cast<std::uint64_t>(values.size()));
        const auto* p = reinterpret_cast<const std::uint8_t*>(values.data());
        bytes_.insert(bytes_.end(), p, p + values.size_bytes());
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads the bytes of an entry back; every read past the end fails and leaves ok() false for good.
class CacheReader {
public:
    explicit CacheReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    template <class T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!ok_ || bytes_.size() - at_ < sizeof(T)) return ok_ = false;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool GetString(std::string& s) {
        std::uint32_t n = 0;
        if (!Get(n) || bytes_.size() - at_ < n) return ok_ = false;
        s.assign(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return true;
    }
    // At most `limit` values.
    template <class T>
    bool GetArray(std::vector<T>& values, std::uint64_t limit) {
        static_assert(std::is_trivially_copyable_v<T>);
        std::uint64_t n = 0;
        if (!Get(n) || n > limit || (bytes_.size() - at_) / sizeof(T) < n) return ok_ = false;
        values.resize(static_cast<std::size_t>(n));
        if (n > 0) std::memcpy(values.data(), bytes_.data() + at_, static_cast<std::size_t>(n) * sizeof(T));
        at_ += static_cast<std::size_t>(n) * sizeof(T);
        return true;
    }
    bool ok() const { return ok_; }
    // Everything was read, and nothing was left over.
    bool done() const { return ok_ && at_ == bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace rl
