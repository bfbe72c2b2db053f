#pragma once
// The platform's plain key-value preference store: typed int, float and string values under string keys.
//
// On disk it is one SQLite file, prefs.sqlite3, in the data folder. Its layout is saved state and never
// changes:
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
//                      type TEXT NOT NULL CHECK(type IN ('int','float','string')),
//                      value NOT NULL) WITHOUT ROWID
// ints are stored as INTEGER, floats as REAL (the single-precision value widened exactly), strings as TEXT.
//
// Reads come from an in-memory copy loaded by Open(). Writes are write-through: every set or delete is
// committed (WAL, synchronous=NORMAL) before it returns, unless a Batch is alive, in which case the
// outermost Batch commits all of its writes in one transaction when it ends. A set of the value a key
// already holds (same type, same value; floats bit for bit) changes nothing and commits nothing.
//
// The write-ahead log stays small: it is checkpointed every kWalCheckpointPages pages and after a commit
// of many rows, and cut back to kJournalSizeLimit bytes. A commit the disk refuses as full is tried once
// more after a checkpoint that empties the log. A write the disk still refuses stays in memory, is logged
// once, and is written again with the next commit or Flush(); SavesFailing() tells the game so that it
// can tell the player.
//
// One process at a time: Open() holds an exclusive lock on prefs.lock in the folder for as long as the
// store is open, and a second process is refused (Status::Locked). The open store also keeps the SQLite
// file locked, so other programs can read it only once the store is closed.
//
// Main thread only. Used before any Open(), the store works in memory only (a warning is logged once).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rl {

class PreferenceStore {
public:
    enum class Type { Int, Float, String };

    struct OpenResult {
        enum class Status {
            Ok,      // open; values loaded (or a fresh store after an unreadable file was moved aside)
            Locked,  // another process holds the folder; `message` names it
            Failed,  // the folder or file cannot be used; `message` says why. The store stays closed.
        };
        Status status = Status::Failed;
        std::string message;
        // Ok after an unreadable file was moved aside: where it is now (see SetAsideFile).
        std::filesystem::path setAside;
        bool Ok() const { return status == Status::Ok; }
    };

    // The exit code of the program when the data folder is locked by another process.
    static constexpr int kLockedExitCode = 2;

    // The names of the files in the data folder.
    static constexpr std::string_view kFileName = "prefs.sqlite3";
    static constexpr std::string_view kLockFileName = "prefs.lock";

    // The write-ahead log's bounds: pages between automatic checkpoints, and the bytes it is cut back to.
    static constexpr int kWalCheckpointPages = 64;
    static constexpr long long kJournalSizeLimit = 256 * 1024;

    // Opens (creating with mode 0700 when missing) `folder` and the store file in it (created 0600).
    // Closes a store already open first. A file that is not a readable database, or fails its integrity
    // check, is moved aside to prefs.sqlite3.corrupt-<UTC time> (never deleted; an error names both
    // paths) and the store starts empty. Rows the game does not understand (an unknown type word, or a
    // value of another kind than its type word) in a file that is otherwise sound are logged, skipped
    // and left in the file. A result other than Ok is not logged: its message is for the caller to show.
    static OpenResult Open(const std::filesystem::path& folder);
    // A store that lives in memory only and starts empty (tests). Closes a store already open first.
    static void OpenInMemory();
    // Commits pending writes, then closes the file and releases the folder. Values are dropped.
    static void Close();
    static bool IsOpen();
    // The open store file; empty when closed or in memory.
    static std::filesystem::path FilePath();
    // Where the last Open() moved an unreadable store file; empty when it moved none (or the store was last
    // opened in memory). Kept after Close().
    static std::filesystem::path SetAsideFile();

    // Whether changes wait in memory because the disk refused them (the last commit failed).
    static bool SavesFailing();
    // Commits the changes that wait, if any; returns whether nothing waits any more.
    static bool Flush();
    // Transactions with changes committed since the program started (in memory: those that would have
    // been). Tests count writes with it.
    static std::uint64_t CommitCount();

    // Typed reads. A missing key, or a key holding another type, gives `defaultValue`.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // The stored string without a copy; nullopt when missing or of another type. The view is valid until
    // the next write to the store.
    static std::optional<std::string_view> FindString(std::string_view key);
    static std::optional<Type> TypeOf(std::string_view key);
    static bool HasKey(std::string_view key);

    // Typed writes. A key holding another type is replaced.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    // Removes every key (tests, and the platform's own clearing).
    static void DeleteAll();

    // Groups the writes made while it lives into one transaction, committed when the outermost Batch
    // ends. Nested batches join the outer one.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Test hook: limits the store file to `pages` database pages so that writes beyond it fail as on a
    // full disk; a negative value lifts the limit. No effect in memory.
    static void LimitFileSizeForTests(int pages);
};

}  // namespace rl
