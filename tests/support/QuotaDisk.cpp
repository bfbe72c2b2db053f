/*
 * Puts a layer over SQLite's default VFS that checks each write against a byte quota for one
 * folder. Opening a file builds a File with the default layer's own file right behind it, and
 * kMethods passes each I/O call on to that one; only Write looks at the quota first. Folder, quota
 * and refusal count live in Vfs, which a File reaches through its owner pointer. SQLite holds
 * pointers into the Vfs, so the QuotaDisk must exist before a database is opened and outlive its
 * connections.
 */
#include "support/QuotaDisk.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

namespace rl::test {

class QuotaDisk::Vfs {
public:
    explicit Vfs(std::filesystem::path folder) : folder_(std::move(folder)) {
        // Looked up before the registration below, so this is the previous default and not this
        // layer itself.
        base_ = sqlite3_vfs_find(nullptr);
        // Starts as a copy, so the entries not set below (deleting, existence checks, time) stay
        // the base layer's functions.
        vfs_ = *base_;
        // SQLite allocates szOsFile bytes for each open file: a File first, then the room the base
        // layer asks for.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.zName = "ridgeline-quota";
        vfs_.pAppData = this;
        vfs_.pNext = nullptr;
        vfs_.xOpen = &Open;
        // The 1 makes it the default, so databases opened without a VFS name use it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~Vfs() {
        // vfs_ is part of this object, so SQLite's list must let go of it before the memory goes;
        // the base layer then becomes the default again.
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    // SQLite keeps the address of vfs_, and pAppData points back here; a copy would have neither.
    Vfs(const Vfs&) = delete;
    Vfs& operator=(const Vfs&) = delete;

    // Bytes the regular files of the folder take now.
    std::uint64_t Used() const {
        std::uint64_t total = 0;
        std::error_code ec;
        // Subfolders are not entered, and a folder that cannot be opened counts as 0 bytes.
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
            if (entry.is_regular_file(ec)) total += entry.file_size(ec);
        return total;
    }
    // Leaves `bytes` free from now on (what the files take now, plus that much).
    void LeaveFree(std::uint64_t bytes) { quota_ = Used() + bytes; }
    // No 64-bit sum is greater than this, so the check in Write cannot refuse.
    void Unlimited() { quota_ = std::numeric_limits<std::uint64_t>::max(); }
    // Writes refused as a full disk so far.
    int Refusals() const { return refusals_; }

private:
    struct File {
        sqlite3_file base;  // first: SQLite sees a File as a sqlite3_file
        Vfs* owner;
        bool counted;  // in the folder
        sqlite3_file* Real() {
            // The base layer's file starts where this struct ends, in the same allocation.
            return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(this) + sizeof(File));
        }
    };

    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<Vfs*>(vfs->pAppData);
        File* f = Of(file);
        f->owner = self;
        f->counted = false;
        // SQLite passes a null name for some temporary files; those are not counted.
        if (name) {
            std::error_code ec;
            // Both sides are made canonical so that a relative or linked spelling of the folder
            // still matches. Only the parent is compared, so a journal or WAL beside the database
            // counts too.
            const auto parent =
                std::filesystem::weakly_canonical(std::filesystem::path(name).parent_path(), ec);
            f->counted = parent == std::filesystem::weakly_canonical(self->folder_, ec);
        }
        const int rc = self->base_->xOpen(self->base_, name, f->Real(), flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so it is set
        // only when there is a real file to forward to.
        f->base.pMethods = rc == SQLITE_OK && f->Real()->pMethods ? &kMethods : nullptr;
        return rc;
    }

    static int Close(sqlite3_file* f) { return Of(f)->Real()->pMethods->xClose(Of(f)->Real()); }
    static int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), b, n, o);
    }
    static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        File* file = Of(f);
        sqlite3_file* real = file->Real();
        if (file->counted) {
            sqlite3_int64 size = 0;
            real->pMethods->xFileSize(real, &size);
            // Only bytes past the present end need room. With 8192 bytes used by one file and
            // LeaveFree(4096), the quota is 12288: rewriting the first page has growth -4096 and
            // passes, appending 4096 just fits, and the next 4096 would make 16384 and is refused
            // with nothing written.
            const sqlite3_int64 growth = o + n - size;
            if (growth > 0 &&
                file->owner->Used() + static_cast<std::uint64_t>(growth) > file->owner->quota_) {
                ++file->owner->refusals_;
                return SQLITE_FULL;
            }
        }
        return real->pMethods->xWrite(real, b, n, o);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        // Needs no bookkeeping: Write measures the folder afresh, so the room given back counts at
        // once.
        return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), size);
    }
    static int Lock(sqlite3_file* f, int l) { return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), l); }
    static int Unlock(sqlite3_file* f, int l) { return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), l); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real()); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
    }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        const sqlite3_io_methods* m = Of(f)->Real()->pMethods;
        // kMethods announces version 3 whatever the base file offers, so the entries of later
        // versions are checked here before they are called.
        return m->iVersion >= 2 ? m->xShmMap(Of(f)->Real(), region, size, extend, out) : SQLITE_IOERR;
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        const sqlite3_io_methods* m = Of(f)->Real()->pMethods;
        return m->iVersion >= 2 ? m->xShmLock(Of(f)->Real(), offset, n, flags) : SQLITE_IOERR;
    }
    static void ShmBarrier(sqlite3_file* f) {
        const sqlite3_io_methods* m = Of(f)->Real()->pMethods;
        if (m->iVersion >= 2) m->xShmBarrier(Of(f)->Real());
    }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        const sqlite3_io_methods* m = Of(f)->Real()->pMethods;
        return m->iVersion >= 2 ? m->xShmUnmap(Of(f)->Real(), deleteFlag) : SQLITE_OK;
    }
    static int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
        const sqlite3_io_methods* m = Of(f)->Real()->pMethods;
        // Success with a null pointer means "not mapped", and SQLite then reads through xRead.
        if (m->iVersion >= 3) return m->xFetch(Of(f)->Real(), o, n, out);
        *out = nullptr;
        return SQLITE_OK;
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
        const sqlite3_io_methods* m = Of(f)->Real()->pMethods;
        return m->iVersion >= 3 ? m->xUnfetch(Of(f)->Real(), o, p) : SQLITE_OK;
    }

    static constexpr sqlite3_io_methods kMethods = {
        3,
        &Close,
        &Read,
        &Write,
        &Truncate,
        &Sync,
        &FileSize,
        &Lock,
        &Unlock,
        &CheckReservedLock,
        &FileControl,
        &SectorSize,
        &DeviceCharacteristics,
        &ShmMap,
        &ShmLock,
        &ShmBarrier,
        &ShmUnmap,
        &Fetch,
        &Unfetch,
    };

    std::filesystem::path folder_;
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    std::uint64_t quota_ = std::numeric_limits<std::uint64_t>::max();
    int refusals_ = 0;
};

QuotaDisk::QuotaDisk(std::filesystem::path folder) : vfs_(std::make_unique<Vfs>(std::move(folder))) {}
// Defined here because unique_ptr needs the complete Vfs to delete it.
QuotaDisk::~QuotaDisk() = default;
std::uint64_t QuotaDisk::Used() const {
    return vfs_->Used();
}
void QuotaDisk::LeaveFree(std::uint64_t bytes) {
    vfs_->LeaveFree(bytes);
}
void QuotaDisk::Unlimited() {
    vfs_->Unlimited();
}
int QuotaDisk::Refusals() const {
    return vfs_->Refusals();
}

}  // namespace rl::test
