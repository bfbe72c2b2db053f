#pragma once
// A nearly full disk for the store tests, without root or a small file system: SQLite's default file
// layer with one change. A write that would make the files of one folder take more than a quota fails
// as a write to a full disk does (SQLITE_FULL); shrinking a file gives its room back. While alive it is
// SQLite's default layer, so a store opened in that folder uses it.
#include <cstdint>
#include <filesystem>
#include <memory>

namespace rl::test {

class QuotaDisk {
public:
    explicit QuotaDisk(std::filesystem::path folder);
    ~QuotaDisk();
    QuotaDisk(const QuotaDisk&) = delete;
    QuotaDisk& operator=(const QuotaDisk&) = delete;

    // Bytes the regular files of the folder take now.
    std::uint64_t Used() const;
    // Leaves `bytes` free from now on (what the files take now, plus that much).
    void LeaveFree(std::uint64_t bytes);
    void Unlimited();
    // Writes refused as a full disk so far.
    int Refusals() const;

private:
    class Vfs;
    std::unique_ptr<Vfs> vfs_;
};

}  // namespace rl::test
