/*
 * Keeps the preferences in a hash map in memory and mirrors changes to one SQLite table, so
 * getters read the map and not the disk. Open locks the folder, loads the rows into the map and
 * prepares the statements. Setters and deletes change the map first, note the key in `pending` and
 * commit at once unless a Batch is alive. A commit writes the present state of the noted keys in
 * one transaction; a failed one leaves them noted for the next. The state is global and has no
 * mutex, so calls must not overlap between threads.
 */
#include "platform/store/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/store/MoveAside.h"

namespace rl {
namespace {
namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;  // index order matches PreferenceStore::Type

// Together with std::equal_to<>, the transparent hash lets the map be searched by string_view
// without building a std::string for each lookup.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

// The stored layout; saved state, never to change.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
    "('int','float','string')), value NOT NULL) WITHOUT ROWID";

// Indexed by Value::index(), so the order must stay that of the variant: a float has index 1 and
// is stored with the word "float".
constexpr std::string_view kTypeWords[] = {"int", "float", "string"};

std::string SqliteError(sqlite3* db, int rc) {
    return fmt::format("{} ({})", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
}

// The low byte of an extended result code is its primary code: 267 (SQLITE_CORRUPT_VTAB) is 256 +
// 11, and 11 is SQLITE_CORRUPT. A busy file or a full disk is not unreadable.
bool IsUnreadable(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Steps a prepared statement that returns no rows, then resets it.
int Run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // Clearing the bindings as well drops the pointers bound with SQLITE_STATIC, which are good
    // only until the map or the pending list changes.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

// Rows written by one statement when a commit holds many; fewer rows go one statement each, which is
// quicker for them.
constexpr size_t kMaxRowsPerStatement = 32;
constexpr size_t kMinRowsPerStatement = 8;

// Owns the connection, its prepared statements and the descriptor that holds the folder lock. In
// memory `db` stays null and `lockFd` stays -1.
struct Store {
    ValueMap values;
    // On disk only:
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    // Slot 0 stays null, since a statement writes at least one row.
    std::array<sqlite3_stmt*, kMaxRowsPerStatement + 1> upserts{};  // by number of rows, made on first use
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    int lockFd = -1;
    fs::path file;
    // Keys changed since the last commit; their current state is in `values` (absent = deleted).
    std::vector<std::string> pending;
    // Points at entries inside `values`, so it may be read only until one of them is erased.
    std::vector<const ValueMap::value_type*> rows;  // scratch of Commit
    bool pendingDeleteAll = false;
    bool failing = false;  // the last commit failed and was logged

    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // The order matters. A connection closed with sqlite3_close_v2 stays half alive until its last
    // statement is finalized, so the statements go first. The lock goes last, so that no other
    // process gets the folder while this one still has the database open. Finalizing a null
    // statement does nothing, which covers those that were not prepared.
    ~Store() {
        for (sqlite3_stmt* s : {begin, commit, rollback, erase, eraseAll}) sqlite3_finalize(s);
        for (sqlite3_stmt* s : upserts) sqlite3_finalize(s);
        if (db) sqlite3_close_v2(db);
        if (lockFd >= 0) ::close(lockFd);
    }
};

std::optional<Store> g_store;
// Counted apart from the store, so the depth stays balanced when a store is closed or opened while
// a Batch is alive.
int g_batchDepth = 0;
bool g_warnedUnopened = false;
std::uint64_t g_commits = 0;
fs::path g_setAside;  // where the last Open moved an unreadable file

// Gives the open store or makes one in memory, so getters and setters need not handle a closed
// store. The warning comes once per process, even when the store is closed and used again.
Store& Current() {
    if (!g_store) {
        if (!g_warnedUnopened) {
            Log::Warning("the preference store is used before it was opened; values are kept in memory only");
            g_warnedUnopened = true;
        }
        g_store.emplace();
    }
    return *g_store;
}

// The statement that writes `rows` rows (1 to kMaxRowsPerStatement), prepared on first use.
sqlite3_stmt* UpsertStatement(Store& s, size_t rows) {
    sqlite3_stmt*& stmt = s.upserts[rows];
    if (!stmt) {
        // REPLACE rather than an upsert clause: the same result for this table, a third less time.
        std::string sql = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)";
        for (size_t i = 1; i < rows; ++i) sql += ", (?, ?, ?)";
        // On failure SQLite sets `stmt` to null, so the caller can tell, and a later call tries
        // again.
        sqlite3_prepare_v3(s.db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    }
    return stmt;
}

// Parameters count from 1, three to a row: row 0 takes 1 to 3, row 2 takes 7 to 9. Texts are bound
// without a copy, so key and value must stay unchanged until the statement has run.
void BindRow(sqlite3_stmt* stmt, int row, const std::string& key, const Value& value) {
    const int base = 3 * row;
    sqlite3_bind_text(stmt, base + 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const std::string_view word = kTypeWords[value.index()];
    sqlite3_bind_text(stmt, base + 2, word.data(), static_cast<int>(word.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int64(stmt, base + 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // A finite float widens to a double exactly, so narrowing it on loading gives the same
        // number.
        sqlite3_bind_double(stmt, base + 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(stmt, base + 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

// One attempt to write every pending change in one transaction. Returns SQLITE_OK, or the failing
// result code with `failure` set; a failed attempt is rolled back and leaves the changes pending.
int TryCommit(Store& s, std::string& failure) {
    int failed = SQLITE_OK;
    auto check = [&](int rc) {
        if (rc == SQLITE_DONE || rc == SQLITE_OK) return true;
        failed = rc;
        failure = SqliteError(s.db, rc);
        return false;
    };
    if (check(Run(s.begin))) {
        // The wipe comes before the rows, so values set after DeleteAll survive it.
        bool ok = !s.pendingDeleteAll || check(Run(s.eraseAll));
        s.rows.clear();
        for (size_t i = 0; ok && i < s.pending.size(); ++i) {
            const std::string& key = s.pending[i];
            // The map decides what happens to a key, not the history of its changes: set and then
            // deleted in one batch, it ends as a DELETE; deleted and then set, as a single write.
            const auto it = s.values.find(key);
            if (it != s.values.end()) {
                s.rows.push_back(&*it);
                continue;
            }
            sqlite3_bind_text(s.erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = check(Run(s.erase));
        }
        // 7 rows run as 7 statements of one row; 40 rows run as one statement of 32 and one of 8.
        const size_t perStatement = s.rows.size() >= kMinRowsPerStatement ? kMaxRowsPerStatement : 1;
        for (size_t start = 0; ok && start < s.rows.size(); start += perStatement) {
            const size_t n = std::min(perStatement, s.rows.size() - start);
            sqlite3_stmt* stmt = UpsertStatement(s, n);
            if (!stmt) {
                // The failed prepare left its code on the connection; reading it turns the missing
                // statement into a failed attempt.
                ok = check(sqlite3_errcode(s.db));
                break;
            }
            for (size_t k = 0; k < n; ++k)
                BindRow(stmt, static_cast<int>(k), s.rows[start + k]->first, s.rows[start + k]->second);
            ok = check(Run(stmt));
        }
        // COMMIT can fail like a row can, and is then recorded and rolled back in the same way.
        if (ok) check(Run(s.commit));
    }
    // SQLite rolls back by itself after some errors, a full disk among them. Autocommit is then on
    // again, and a further ROLLBACK would only fail.
    if (failed != SQLITE_OK && !sqlite3_get_autocommit(s.db)) Run(s.rollback);
    return failed;
}

// Copies the write-ahead log into the file and empties it.
void CheckpointAndTruncate(Store& s) {
    // The result is not needed: after a failed checkpoint the committed changes are still in the
    // log, and SQLite reads them from there.
    sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// Writes every pending change in one transaction. A disk that is full gets a second try after the log
// is emptied. On failure the changes stay pending (and in memory) for the next commit; the first
// failure of a run of failures is logged.
bool Commit(Store& s) {
    // Having nothing to write is a success and is not counted as a commit.
    if (s.pending.empty() && !s.pendingDeleteAll) return true;
    ++g_commits;
    // Without a file the map is the whole store, so the changes are done as soon as they are made.
    if (!s.db) {
        s.pending.clear();
        s.pendingDeleteAll = false;
        return true;
    }
    if (s.pending.size() > 1) {
        // A key changed five times in a batch is listed five times; sorting puts the copies side
        // by side so that unique leaves one, and the key is written once.
        std::sort(s.pending.begin(), s.pending.end());
        s.pending.erase(std::unique(s.pending.begin(), s.pending.end()), s.pending.end());
    }

    std::string failure;
    int rc = TryCommit(s, failure);
    // Emptying the log can give back disk space. The first attempt was rolled back and kept its
    // pending list, so the second starts from the same changes.
    if ((rc & 0xff) == SQLITE_FULL) {
        CheckpointAndTruncate(s);
        failure.clear();
        rc = TryCommit(s, failure);
    }
    if (rc != SQLITE_OK) {
        if (!s.failing) {
            Log::Error(
                "cannot write the preference store {}: {}; the values are kept and written again with the "
                "next change",
                s.file.string(), failure);
            s.failing = true;
        }
        return false;
    }
    // A burst of rows leaves a long log behind: fold it into the file now.
    if (s.rows.size() >= kMaxRowsPerStatement) CheckpointAndTruncate(s);
    // Forgotten only here, after the transaction went through; the failure path above returns with
    // both still set.
    s.pending.clear();
    s.pendingDeleteAll = false;
    if (s.failing) {
        Log::Info("the preference store {} is written again", s.file.string());
        s.failing = false;
    }
    return true;
}

// Whether `stored` already is `value`: the same type and the same value (floats bit for bit, so that
// -0 replaces 0 and a NaN is not written twice).
template <class T>
bool Holds(const Value& stored, const T& value) {
    if constexpr (std::is_same_v<std::decay_t<T>, float>) {
        const float* f = std::get_if<float>(&stored);
        return f && std::memcmp(f, &value, sizeof value) == 0;
    } else {
        const auto* v = std::get_if<std::decay_t<T>>(&stored);
        return v && *v == value;
    }
}

// The common path of the three setters. Setting a value the key already holds returns before
// anything is noted, so it costs no commit. When a commit fails, the new value stays in the map
// and later reads see it; SavesFailing tells of the failure.
template <class T>
void Write(std::string_view key, T&& value) {
    Store& s = Current();
    if (auto it = s.values.find(key); it != s.values.end()) {
        if (Holds(it->second, value)) return;
        it->second = std::forward<T>(value);
    } else {
        s.values.emplace(std::string(key), std::forward<T>(value));
    }
    // Noted after the map has changed, because the commit takes the value from there.
    s.pending.emplace_back(key);
    if (g_batchDepth == 0) Commit(s);
}

// Sees changes that are not committed yet. The pointer holds until the key is deleted or the store
// is emptied or closed; a write to the key changes the value behind it.
const Value* Find(std::string_view key) {
    const Store& s = Current();
    const auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : &it->second;
}

// --- Opening -------------------------------------------------------------------------------------------

struct Opened {
    sqlite3* db = nullptr;
    ValueMap values;
    std::string problem;      // empty when opened
    bool unreadable = false;  // the file is not a readable database of ours: move it aside
};

// Sets the connection up, checks the pages and loads the table, in that order, so that a damaged
// file is found before its rows are trusted. The file must exist already, since the open flags do
// not create one. On failure the connection is closed and `db` stays null.
Opened OpenDatabase(const fs::path& file) {
    Opened out;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The text is already built when this runs, so closing the connection cannot take the error
    // message away.
    auto fail = [&](int code, std::string text) {
        out.problem = std::move(text);
        out.unreadable = IsUnreadable(code);
        sqlite3_close_v2(db);
        return std::move(out);
    };
    if (rc != SQLITE_OK) return fail(rc, SqliteError(db, rc));
    // Results carry extended codes from here on, so a comparison with a primary code has to mask
    // with 0xff first.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 200);

    // Reads one text column of every row of `sql`; the first row goes to `firstRow`.
    auto query = [&](const char* sql, std::string* firstRow) {
        sqlite3_stmt* stmt = nullptr;
        int code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        bool first = true;
        // SQLITE_OK from the prepare enters the loop and SQLITE_ROW keeps it going, so it ends
        // with SQLITE_DONE or an error. A failed prepare skips it and returns its own code.
        while (code == SQLITE_OK || code == SQLITE_ROW) {
            code = sqlite3_step(stmt);
            if (code == SQLITE_ROW && first && firstRow) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                *firstRow = text ? text : "";
                first = false;
            }
        }
        sqlite3_finalize(stmt);
        return code;
    };

    // The folder lock already keeps every other process out; holding the file's locks for the whole session
    // spares two lock calls per lock level on every commit, and keeps the WAL index in memory.
    if (rc = query("PRAGMA locking_mode=EXCLUSIVE", nullptr); rc != SQLITE_DONE)
        return fail(rc, SqliteError(db, rc));
    std::string mode;
    if (rc = query("PRAGMA journal_mode=WAL", &mode); rc != SQLITE_DONE) return fail(rc, SqliteError(db, rc));
    if (mode != "wal")
        Log::Warning("the preference store {} runs in journal mode {}, not wal", file.string(), mode);
    // In WAL mode, NORMAL syncs at checkpoints rather than at each commit: a power cut may cost
    // the last commits but leaves the database consistent.
    for (const std::string& pragma :
         {std::string("PRAGMA synchronous=NORMAL"),
          fmt::format("PRAGMA wal_autocheckpoint={}", PreferenceStore::kWalCheckpointPages),
          fmt::format("PRAGMA journal_size_limit={}", PreferenceStore::kJournalSizeLimit)}) {
        if (rc = query(pragma.c_str(), nullptr); rc != SQLITE_DONE && rc != SQLITE_ROW)
            return fail(rc, SqliteError(db, rc));
    }
    // The check is of the pages; a row whose type word breaks the table's CHECK is a row the game does
    // not understand, skipped below, not a reason to set the whole store aside.
    std::string integrity;
    if (rc = query("PRAGMA ignore_check_constraints=ON", nullptr); rc != SQLITE_DONE)
        return fail(rc, SqliteError(db, rc));
    if (rc = query("PRAGMA integrity_check", &integrity); rc != SQLITE_DONE)
        return fail(rc, SqliteError(db, rc));
    // The statement itself succeeds even when it finds damage. Passing SQLITE_CORRUPT marks the
    // file as unreadable, so Open moves it aside.
    if (integrity != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + integrity);
    if (rc = query("PRAGMA ignore_check_constraints=OFF", nullptr); rc != SQLITE_DONE)
        return fail(rc, SqliteError(db, rc));
    // Does nothing when a table of this name exists, whatever its columns; the SELECT below finds
    // out about those.
    if (rc = query(kCreateTable, nullptr); rc != SQLITE_DONE) return fail(rc, SqliteError(db, rc));

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        // A table of this name with other columns: not a store of ours.
        return fail(SQLITE_NOTADB, "the prefs table has another layout: " + SqliteError(db, rc));
    }
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        // Read with its byte count, so a key with a zero byte inside stays whole.
        const auto* keyText = static_cast<const char*>(sqlite3_column_blob(select, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        const std::string_view type = typeText ? typeText : "";
        // Asked before the value is read, because reading may convert the value, and its type is
        // undefined after that.
        const int kind = sqlite3_column_type(select, 2);
        if (type == "int" && kind == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(select, 2);
            // A number outside the range of int is clamped: 3000000000 loads as 2147483647. The
            // row keeps its number until the key is written.
            out.values[std::move(key)] = static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
        } else if (type == "float" && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
            // An integer under the word "float" is accepted too: 2 loads as 2.0f.
            out.values[std::move(key)] = static_cast<float>(sqlite3_column_double(select, 2));
        } else if (type == "string" && kind == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            out.values[std::move(key)] =
                std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 2)));
        } else if (++skipped <= 20) {
            // Left in the file untouched: a later write of the key replaces it.
            Log::Warning(
                "the preference store {} has a row the game does not understand (key \"{}\", type "
                "\"{}\"); it is skipped and left in place",
                file.string(), key, type);
        }
    }
    // The first 20 such rows are named one by one; beyond that only the total is logged, so a long
    // table cannot flood the log.
    if (skipped > 20)
        Log::Warning("the preference store {} has {} rows the game does not understand in all", file.string(),
                     skipped);
    // Finalized before `fail` can close the connection. `rc` still tells whether the loop ended
    // after the last row or on an error.
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc, SqliteError(db, rc));
    out.db = db;
    return out;
}

// Creates `file` with mode 0600 when missing.
bool CreateFile(const fs::path& file, std::string* error) {
    // Without O_TRUNC an existing file keeps its content, and the mode applies only to a file made
    // here.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

PreferenceStore::OpenResult Failure(std::string message) {
    return {PreferenceStore::OpenResult::Status::Failed, std::move(message), {}};
}

}  // namespace

// Closes the earlier store first, even if this call then fails; the next getter or setter would in
// that case start a store in memory. The folder lock is taken before the database is touched, so
// two processes cannot both load, write or move aside the same file.
PreferenceStore::OpenResult PreferenceStore::Open(const std::filesystem::path& folder) {
    Close();
    g_setAside.clear();
    if (folder.empty()) return Failure("no data folder is named (the program names it at start-up)");
    std::error_code ec;
    // Only a folder made here gets mode 0700; an existing one keeps its own.
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec)
            return Failure(
                fmt::format("cannot create the data folder {}: {}", folder.string(), ec.message()));
        ::chmod(folder.c_str(), 0700);
    }

    const fs::path lockPath = folder / kLockFileName;
    const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return Failure(fmt::format("cannot open {}: {}", lockPath.string(), std::strerror(errno)));
    // The lock belongs to the open descriptor, so it lasts until that is closed and goes by itself
    // if the process dies. A lock file left behind therefore blocks nobody. LOCK_NB makes a second
    // copy fail at once instead of waiting.
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because closing the descriptor may change errno.
        const int err = errno;
        ::close(lockFd);
        if (err == EWOULDBLOCK) {
            const std::string& program = AppInfo::Get().name;
            std::string message = fmt::format(
                "the data folder {} is in use by another {}; close that one first, or choose another folder "
                "with --data-dir",
                folder.string(), program.empty() ? "copy of this program" : program);
            return {OpenResult::Status::Locked, std::move(message), {}};
        }
        return Failure(fmt::format("cannot lock {}: {}", lockPath.string(), std::strerror(err)));
    }

    const fs::path file = folder / kFileName;
    std::string error;
    // Until the Store takes the descriptor over, a failure has to close it here, or the folder
    // would stay locked for as long as the process runs.
    auto fileFailure = [&](std::string message) {
        ::close(lockFd);
        return Failure(std::move(message));
    };
    if (!CreateFile(file, &error))
        return fileFailure(fmt::format("cannot create {}: {}", file.string(), error));
    Opened opened = OpenDatabase(file);
    // A file that is merely busy or may not be opened stays where it is and ends in the failure
    // below.
    if (opened.unreadable) {
        const auto aside = MoveAside(file, &error);
        if (!aside) {
            return fileFailure(
                fmt::format("the preference store {} is not a readable database ({}) and cannot be "
                            "moved aside: {}",
                            file.string(), opened.problem, error));
        }
        Log::Error(
            "the preference store {} is not a readable database ({}); moved it aside to {} and started "
            "with an empty store",
            file.string(), opened.problem, aside->string());
        g_setAside = *aside;
        // The second attempt gets a new, empty file. If it fails too, Open gives up, and
        // SetAsideFile still names where the old data went.
        if (!CreateFile(file, &error))
            return fileFailure(fmt::format("cannot create {}: {}", file.string(), error));
        opened = OpenDatabase(file);
    }
    if (!opened.db)
        return fileFailure(
            fmt::format("cannot open the preference store {}: {}", file.string(), opened.problem));

    // The Store owns the connection and the lock from here on, so resetting it releases both.
    Store& s = g_store.emplace();
    s.values = std::move(opened.values);
    s.db = opened.db;
    s.lockFd = lockFd;
    s.file = file;
    // BEGIN IMMEDIATE asks for the write lock at the start, so a busy file shows before any row is
    // written.
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&s.begin, "BEGIN IMMEDIATE"},      {&s.commit, "COMMIT"},
        {&s.rollback, "ROLLBACK"},          {&s.erase, "DELETE FROM prefs WHERE key = ?1"},
        {&s.eraseAll, "DELETE FROM prefs"},
    };
    for (const auto& [stmt, sql] : statements) {
        const int rc = sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            // Built before the reset, which closes the connection the message is read from.
            std::string message =
                fmt::format("cannot open the preference store {}: {}", file.string(), SqliteError(s.db, rc));
            g_store.reset();
            return Failure(std::move(message));
        }
    }
    return {OpenResult::Status::Ok, {}, g_setAside};
}

void PreferenceStore::OpenInMemory() {
    Close();
    g_setAside.clear();
    g_store.emplace();
}

// Commits what is pending even while a Batch is alive. Changes that still cannot be written are
// logged and go with the store.
void PreferenceStore::Close() {
    if (!g_store) return;
    if (!Commit(*g_store)) {
        Log::Error("closing the preference store {} with {} changes that could not be written",
                   g_store->file.string(), g_store->pending.size() + (g_store->pendingDeleteAll ? 1 : 0));
    }
    g_store.reset();
}

std::filesystem::path PreferenceStore::SetAsideFile() {
    return g_setAside;
}

bool PreferenceStore::SavesFailing() {
    return g_store && g_store->failing;
}

// Works inside a Batch without ending it: what the batch changes afterwards goes into another
// transaction. A closed store has nothing to write and gives true.
bool PreferenceStore::Flush() {
    return !g_store || Commit(*g_store);
}

// Counts commits that had something to write, including failed ones and those in memory. The
// second try after a full disk is not counted separately.
std::uint64_t PreferenceStore::CommitCount() {
    return g_commits;
}

// Also true for a store in memory, including the one made by using the store unopened.
bool PreferenceStore::IsOpen() {
    return g_store.has_value();
}

std::filesystem::path PreferenceStore::FilePath() {
    return g_store ? g_store->file : fs::path{};
}

// A value of another type counts as missing and is not converted: after SetFloat(key, 2),
// GetInt(key, 7) gives 7.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    const Value* v = Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    return std::string(FindString(key).value_or(defaultValue));
}

// The view points into the stored string, so it must not be kept across a write or delete of the
// key or a close of the store. GetString returns a copy instead.
std::optional<std::string_view> PreferenceStore::FindString(std::string_view key) {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    if (!s) return std::nullopt;
    return std::string_view(*s);
}

std::optional<PreferenceStore::Type> PreferenceStore::TypeOf(std::string_view key) {
    const Value* v = Find(key);
    if (!v) return std::nullopt;
    // Works because the variant lists its types in the order of Type; changing one order means
    // changing the other.
    return static_cast<Type>(v->index());
}

bool PreferenceStore::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Write(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    Store& s = Current();
    const auto it = s.values.find(key);
    // Deleting a missing key notes nothing and causes no commit.
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.pending.emplace_back(key);
    if (g_batchDepth == 0) Commit(s);
}

// Changes noted earlier are dropped, since the wipe covers them. In a batch, setting a, calling
// DeleteAll and setting b leaves only b, in memory and in the file. An empty store still commits,
// which also removes rows that were skipped on loading.
void PreferenceStore::DeleteAll() {
    Store& s = Current();
    s.values.clear();
    s.pending.clear();
    s.pendingDeleteAll = true;
    if (g_batchDepth == 0) Commit(s);
}

PreferenceStore::Batch::Batch() {
    ++g_batchDepth;
}

PreferenceStore::Batch::~Batch() {
    // Only the outermost batch commits: with two nested, the depth goes from 2 to 1 without a
    // write and then to 0 with one. A failed commit cannot be returned from here; its changes stay
    // pending.
    if (g_batchDepth > 0 && --g_batchDepth == 0 && g_store) Commit(*g_store);
}

void PreferenceStore::LimitFileSizeForTests(int pages) {
    if (!g_store || !g_store->db) return;
    // A negative count lifts the limit again. SQLite does not go below the file's present size, so
    // a small count means that the file cannot grow.
    const long long limit = pages < 0 ? 4294967294LL : pages;
    const std::string sql = fmt::format("PRAGMA max_page_count = {}", limit);
    sqlite3_exec(g_store->db, sql.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace rl
