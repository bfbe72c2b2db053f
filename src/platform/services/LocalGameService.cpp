/*
 * Stands in for an online game service with one local player, keeping best scores, achievement
 * progress and a generated player id in a SQLite file. The first Instance() reads settings and
 * catalogue from JSON; the database opens on demand through db(), unless Open was called before,
 * and falls back to memory when the file cannot be used. A report needs a successful Authenticate,
 * is looked up in the catalogue and writes a row only when it improves on the stored one.
 * Callbacks arrive later, through ServicePump. Views are text built from the catalogue and the
 * stored rows, with at most one on screen.
 */
#include "platform/services/LocalGameService.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/ContentFolder.h"
#include "platform/device/JsonFile.h"
#include "platform/services/LocalServiceView.h"
#include "platform/services/ServiceOverlay.h"
#include "platform/services/ServicePump.h"
#include "platform/store/MoveAside.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace rl {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// The stored layout; saved state, never to change.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT PRIMARY KEY NOT NULL, best INTEGER NOT NULL, "
    "reported INTEGER NOT NULL) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS achievements(achievement TEXT PRIMARY KEY NOT NULL, percent REAL NOT NULL, "
    "completed INTEGER) WITHOUT ROWID",
};

constexpr int kViewSortingOrder = 30000;

// Without a connection the text comes from the code alone. With one it is the message of the
// latest failed call, so ask for it before making another call on that connection.
std::string SqliteError(sqlite3* db, int rc) {
    return fmt::format("{} ({})", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
}

// Start turns extended result codes on, and these keep the primary code in the low byte: 267 is 11
// + 256, a variant of SQLITE_CORRUPT (11). Comparing without the mask would miss such variants.
bool IsUnreadable(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The length is passed because a string_view need not end in a zero byte. SQLITE_TRANSIENT makes
// SQLite copy the text, so the view has to last only for this call.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Steps a statement that returns no rows, then resets it.
int Run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // The step's code is kept first, since it is what the caller checks. The reset ends the
    // statement's hold on the database and makes it ready for the next use.
    sqlite3_reset(stmt);
    // A reset leaves bound values in place; clearing them stops one from leaking into a later call
    // that binds less.
    sqlite3_clear_bindings(stmt);
    return rc;
}

// Two 32-bit draws fill the upper and lower half of 64 bits, printed as exactly 16 hex digits with
// leading zeros: the value 0x2a gives "local-000000000000002a".
std::string NewPlayerId() {
    std::random_device device;
    std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return fmt::format("local-{:016x}", bits);
}

// Sets an unreadable file aside and says so.
bool SetAside(const fs::path& file, std::string& error) {
    const std::optional<fs::path> aside = MoveAside(file, &error);
    if (!aside) return false;
    Log::Error("the game-service file {} is not a readable database; moved it aside to {} and started empty",
               file.string(), aside->string());
    return true;
}

// The "androidID" and "appleID" of an entry, those that are set.
std::vector<std::string> Ids(const Json& entry) {
    std::vector<std::string> ids;
    // The order matters: the first identifier found becomes ids.front(), which is the row key in
    // the database. Swapping the fields, or adding an "androidID" to an entry that had just an
    // "appleID", makes its stored score or progress unreachable under the new key.
    for (const char* field : {"androidID", "appleID"}) {
        const auto it = entry.find(field);
        if (it != entry.end() && it->is_string() && !it->get<std::string>().empty())
            ids.push_back(it->get<std::string>());
    }
    return ids;
}

// A missing field and one that is not a string both give "", so callers treat them alike, as not
// set.
std::string Text(const Json& entry, const char* field) {
    const auto it = entry.find(field);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Writes digits in groups of three. The magnitude is taken in unsigned arithmetic because the
// lowest 64-bit value has no positive counterpart, and negating it as signed would overflow.
std::string Grouped(std::int64_t value) {
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in wherever the digits still to come are a multiple of three: in "1234567"
        // that is before index 1 (six left) and index 4 (three left), giving "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- settings and catalogue

std::string LocalGameService::Settings::Load(const fs::path& file, Settings& out) {
    Json root;
    if (std::string error = ReadJsonObjectOrError(file, root); !error.empty()) return error;
    const auto it = root.find("services");
    // A settings file without "services" is valid and leaves every default in place.
    if (it == root.end()) return {};
    const Json& s = *it;
    if (!s.is_object()) return fmt::format("{}: \"services\" must be an object", file.string());
    // Copies one field into its setting, converting to the setting's own type. An absent field
    // keeps the default, and the check runs before the assignment, so a field with the wrong type
    // leaves its setting untouched.
    auto field = [&](const char* name, auto& value, auto check) -> std::string {
        const auto f = s.find(name);
        if (f == s.end()) return {};
        if (!check(*f)) return fmt::format("{}: services.{} has the wrong type", file.string(), name);
        value = f->template get<std::decay_t<decltype(value)>>();
        return {};
    };
    const auto isBool = [](const Json& j) { return j.is_boolean(); };
    const auto isText = [](const Json& j) { return j.is_string(); };
    const auto isNumber = [](const Json& j) {  // seconds, up to a minute
        return j.is_number() && j.get<double>() >= 0 && j.get<double>() <= 60;
    };
    // The braced list is built in full, left to right, before the loop looks at it. All valid
    // fields are therefore stored even when another is wrong, and the first error in this order is
    // the one returned.
    for (std::string error :
         {field("signInSucceeds", out.signInSucceeds, isBool), field("playerName", out.playerName, isText),
          field("playerIsUnderage", out.playerIsUnderage, isBool),
          field("completionDelaySeconds", out.completionDelaySeconds, isNumber)})
        if (!error.empty()) return error;
    out.completionDelaySeconds = std::max(0.0f, out.completionDelaySeconds);
    return {};
}

// Entries are appended to `out` as they are read, so after an error it holds those before the
// faulty one. The leaderboards come first: a fault there returns before the achievements file is
// opened. Instance() goes on with whatever was collected.
std::string LocalGameService::Catalogue::Load(const fs::path& leaderboardsFile,
                                              const fs::path& achievementsFile, Catalogue& out) {
    Json boards;
    if (std::string error = ReadJsonObjectOrError(leaderboardsFile, boards); !error.empty()) return error;
    const auto list = boards.find("leaderboards");
    if (list == boards.end() || !list->is_array())
        return fmt::format("{}: expected a \"leaderboards\" array", leaderboardsFile.string());
    for (const Json& entry : *list) {
        if (!entry.is_object())
            return fmt::format("{}: a leaderboard must be an object", leaderboardsFile.string());
        Leaderboard b;
        b.ids = Ids(entry);
        b.title = Text(entry, "title");
        // An absent scoreFormat and "integer" both leave the default format of the Leaderboard;
        // any other unknown word is an error and ends the load.
        const std::string format = Text(entry, "scoreFormat");
        if (format == "time") {
            b.format = Leaderboard::Format::Time;
        } else if (format == "decimal") {
            b.format = Leaderboard::Format::Decimal;
        } else if (!format.empty() && format != "integer") {
            return fmt::format("{}: unknown scoreFormat \"{}\" (integer, decimal or time)",
                               leaderboardsFile.string(), format);
        }
        // The limit of 6 keeps the power of ten that FormatScore builds at or below 1,000,000. A
        // value that is not an integer is ignored.
        if (const auto d = entry.find("scoreDecimals"); d != entry.end() && d->is_number_integer())
            b.decimals = std::clamp(d->get<int>(), 0, 6);
        // Anything but the exact word "lower", including no scoreOrder at all, means that higher
        // scores are better.
        b.lowerIsBetter = Text(entry, "scoreOrder") == "lower";
        // An entry without identifiers must not get into the catalogue: the reporting, reading and
        // view code calls ids.front() without checking for an empty list.
        if (b.ids.empty())
            return fmt::format("{}: leaderboard \"{}\" has no identifier", leaderboardsFile.string(),
                               b.title);
        out.leaderboards.push_back(std::move(b));
    }

    Json achievements;
    if (std::string error = ReadJsonObjectOrError(achievementsFile, achievements); !error.empty())
        return error;
    const auto alist = achievements.find("achievements");
    if (alist == achievements.end() || !alist->is_array())
        return fmt::format("{}: expected an \"achievements\" array", achievementsFile.string());
    for (const Json& entry : *alist) {
        if (!entry.is_object())
            return fmt::format("{}: an achievement must be an object", achievementsFile.string());
        Achievement a;
        a.ids = Ids(entry);
        a.title = Text(entry, "name");
        a.description = Text(entry, "description");
        if (a.ids.empty())
            return fmt::format("{}: achievement \"{}\" has no identifier", achievementsFile.string(),
                               a.title);
        out.achievements.push_back(std::move(a));
    }
    return {};
}

// ---------------------------------------------------------------- the database

struct LocalGameService::Db {
    sqlite3* db = nullptr;
    // Empty for a database in memory; FilePath() and the error text in Checked rely on that.
    fs::path file;
    // The six statements are prepared once by Start and then shared by all calls, so each use has
    // to end with a reset and cleared bindings.
    sqlite3_stmt* getMeta = nullptr;
    sqlite3_stmt* setMeta = nullptr;
    sqlite3_stmt* getScore = nullptr;
    sqlite3_stmt* setScore = nullptr;
    sqlite3_stmt* getProgress = nullptr;
    sqlite3_stmt* setProgress = nullptr;
    std::string playerId;

    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    // Also runs after a Start that stopped halfway: finalizing a null statement does nothing. The
    // statements go first because an unfinalized one would keep the connection open behind
    // sqlite3_close_v2.
    ~Db() {
        for (sqlite3_stmt* s : {getMeta, setMeta, getScore, setScore, getProgress, setProgress})
            sqlite3_finalize(s);
        if (db) sqlite3_close_v2(db);
    }

    // Opens `path` (":memory:" for memory) and prepares the statements; "" when ready, else the fault.
    // `unreadable` tells that the file is not a database of ours.
    std::string Start(const std::string& path, bool& unreadable) {
        unreadable = false;
        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // Even a failed open normally leaves a connection handle in `db`, which is where the
        // message comes from; the destructor closes it.
        auto fail = [&](int code) {
            unreadable = IsUnreadable(code);
            return SqliteError(db, code);
        };
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_extended_result_codes(db, 1);
        // Waits up to 200 ms for a lock held by another connection before a call gives up as busy.
        sqlite3_busy_timeout(db, 200);
        // Opening does not yet read the file, so content that is not a database first shows up
        // here, as an error code that `fail` turns into `unreadable`. With WAL, synchronous=NORMAL
        // may lose the latest commits at a power cut but keeps the database consistent.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
            rc = sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fail(rc);
        }
        // quick_check answers with the single row "ok" for a sound file and with descriptions of
        // the problems otherwise, so reading the first row is enough.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(check);
        const auto* verdict =
            rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
        // The compare has to come before the finalize, which frees the text that `verdict` points
        // to.
        const bool ok = verdict && std::strcmp(verdict, "ok") == 0;
        sqlite3_finalize(check);
        if (!ok) {
            unreadable = true;
            return rc == SQLITE_ROW ? "the integrity check failed" : SqliteError(db, rc);
        }
        for (const char* sql : kSchema) {
            rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fail(rc);
        }
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&getMeta, "SELECT value FROM meta WHERE key = ?1"},
            {&setMeta, "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)"},
            {&getScore, "SELECT best FROM scores WHERE leaderboard = ?1"},
            {&setScore, "INSERT OR REPLACE INTO scores(leaderboard, best, reported) VALUES(?1, ?2, ?3)"},
            {&getProgress, "SELECT percent FROM achievements WHERE achievement = ?1"},
            {&setProgress,
             "INSERT OR REPLACE INTO achievements(achievement, percent, completed) VALUES(?1, ?2, ?3)"},
        };
        // This has to follow the schema step, because preparing a statement fails while its table
        // does not exist.
        for (const auto& [stmt, sql] : statements) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            // A table of ours with other columns: not a file of ours.
            if (rc != SQLITE_OK) {
                unreadable = true;
                return SqliteError(db, rc);
            }
        }
        // The id belongs to the file: it is made once, then read back at each start. A fresh file
        // or a memory store gets a new one. Meta and SetMeta use prepared statements, so this step
        // must stay last.
        playerId = Meta("playerId").value_or("");
        if (playerId.empty()) {
            playerId = NewPlayerId();
            SetMeta("playerId", playerId);
        }
        return {};
    }

    std::optional<std::string> Meta(std::string_view key) {
        BindText(getMeta, 1, key);
        std::optional<std::string> out;
        if (sqlite3_step(getMeta) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(getMeta, 0));
            // The text is copied here because the reset below invalidates SQLite's pointer. No row
            // gives nullopt, while a null text gives "".
            out = text ? text : "";
        }
        sqlite3_reset(getMeta);
        sqlite3_clear_bindings(getMeta);
        return out;
    }
    bool SetMeta(std::string_view key, std::string_view value) {
        BindText(setMeta, 1, key);
        BindText(setMeta, 2, value);
        return Checked(Run(setMeta));
    }
    // Returns nullopt when no score is stored, which keeps "no score yet" apart from a real score
    // of 0. ReportScore needs the difference, above all on boards where lower is better.
    std::optional<std::int64_t> Score(std::string_view board) {
        BindText(getScore, 1, board);
        std::optional<std::int64_t> out;
        if (sqlite3_step(getScore) == SQLITE_ROW) out = sqlite3_column_int64(getScore, 0);
        sqlite3_reset(getScore);
        sqlite3_clear_bindings(getScore);
        return out;
    }
    // Replaces the whole row. As ReportScore calls this just for a first or better score,
    // `reported` is the time of the best score and not of the latest report.
    bool SetScore(std::string_view board, std::int64_t best) {
        BindText(setScore, 1, board);
        sqlite3_bind_int64(setScore, 2, best);
        sqlite3_bind_int64(setScore, 3, Clock::UnixNow());
        return Checked(Run(setScore));
    }
    // No row counts as 0 percent, so a first report of 0 is no improvement for ReportProgress and
    // leaves no row.
    double Progress(std::string_view achievement) {
        BindText(getProgress, 1, achievement);
        double out = 0;
        if (sqlite3_step(getProgress) == SQLITE_ROW) out = sqlite3_column_double(getProgress, 0);
        sqlite3_reset(getProgress);
        sqlite3_clear_bindings(getProgress);
        return out;
    }
    bool SetProgress(std::string_view achievement, double percent) {
        BindText(setProgress, 1, achievement);
        sqlite3_bind_double(setProgress, 2, percent);
        // The completion time is set at 100 and is null below it. ReportProgress writes only
        // increases up to 100, so a finished row is not rewritten by later reports and keeps its
        // first completion time.
        if (percent >= 100) {
            sqlite3_bind_int64(setProgress, 3, Clock::UnixNow());
        } else {
            sqlite3_bind_null(setProgress, 3);
        }
        return Checked(Run(setProgress));
    }
    // SQLITE_DONE is the success code of a step that returns no rows; SQLITE_OK would not be
    // expected here.
    bool Checked(int rc) {
        if (rc == SQLITE_DONE) return true;
        Log::Error("cannot write the game-service file {}: {}", file.empty() ? "(memory)" : file.string(),
                   SqliteError(db, rc));
        return false;
    }
};

// ---------------------------------------------------------------- the service

namespace {
LocalGameService* g_instance = nullptr;  // made by the first Instance()
}

// Goes through g_instance and not Instance(), which would build the whole service just to close
// it. The service object stays usable: the next db() call opens the store again.
void LocalGameService::CloseInstance() {
    if (g_instance) g_instance->Close();
}

LocalGameService& LocalGameService::Instance() {
    static LocalGameService* service = [] {
        auto* s = new LocalGameService();  // lives for the run
        const fs::path folder = ContentFolder::Path();
        Settings settings;
        // An error here is logged and not fatal; fields that were read before or beside the faulty
        // one still take effect through Configure.
        if (std::string error = Settings::Load(folder / "settings.json", settings); !error.empty())
            Log::Error("the local game service keeps its default settings: {}", error);
        s->Configure(settings);
        Catalogue catalogue;
        if (std::string error =
                Catalogue::Load(folder / "leaderboards.json", folder / "achievements.json", catalogue);
            !error.empty())
            Log::Error("the local game service catalogue is incomplete: {}", error);
        s->SetCatalogue(std::move(catalogue));
        g_instance = s;
        return s;
    }();
    return *service;
}

LocalGameService::LocalGameService() : alive_(std::make_shared<bool>(true)) {}

// A sign-in still waiting in ServicePump holds `alive_` weakly and drops itself once the flag is
// false or gone, so it does not touch a destroyed service.
LocalGameService::~LocalGameService() {
    *alive_ = false;
    CloseView();
}

// Returns true when the file itself is in use. On failure it logs, switches to a memory store and
// returns false, so the caller need not arrange a fallback. Any store open before is closed first.
bool LocalGameService::Open(const fs::path& folder) {
    Close();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        // The owner-only mode below is applied just to a folder created here; an existing folder
        // keeps its permissions.
        fs::create_directories(folder, ec);
        if (ec) {
            Log::Error("cannot create the data folder {}: {}; game-service data stays in memory",
                       folder.string(), ec.message());
            OpenInMemory();
            return false;
        }
        ::chmod(folder.c_str(), 0700);
    }
    const fs::path file = folder / kFileName;
    // Creates the file with owner-only access before SQLite sees it, since SQLite would use wider
    // default permissions; an empty file is a valid new database. The descriptor is closed before
    // SQLite opens the file, because closing it later would drop the process's POSIX locks on that
    // file.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("cannot create {}: {}; game-service data stays in memory", file.string(),
                   std::strerror(errno));
        OpenInMemory();
        return false;
    }
    ::close(fd);

    // The second pass exists for one case: the first found the file unreadable and moved it aside,
    // so a new one can be created in its place. If that one fails too, the loop ends and memory is
    // used.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto db = std::make_unique<Db>();
        db->file = file;
        bool unreadable = false;
        const std::string error = db->Start(file.string(), unreadable);
        if (error.empty()) {
            db_ = std::move(db);
            return true;
        }
        // The connection has to be gone before the file is moved, or it would still hold the file
        // being set aside.
        db.reset();
        std::string moveError;
        if (attempt == 0 && unreadable && SetAside(file, moveError)) continue;
        Log::Error("cannot open the game-service file {}: {}{}; game-service data stays in memory",
                   file.string(), error,
                   moveError.empty() ? "" : " (cannot move it aside: " + moveError + ")");
        break;
    }
    OpenInMemory();
    return false;
}

void LocalGameService::OpenInMemory() {
    Close();
    auto db = std::make_unique<Db>();
    bool unreadable = false;
    if (std::string error = db->Start(":memory:", unreadable); !error.empty()) {
        Log::Error("cannot start the game-service store in memory: {}", error);
        return;
    }
    db_ = std::move(db);
}

// Destroying the Db finalizes its statements and closes the connection. A reference obtained from
// db() earlier is dangling afterwards.
void LocalGameService::Close() {
    db_.reset();
}

fs::path LocalGameService::FilePath() const {
    return db_ ? db_->file : fs::path{};
}

// Opens the store on first use, in the folder of the preference file, or in memory when there is
// no such path. Open does its own fallback, so its result is not looked at.
LocalGameService::Db& LocalGameService::db() {
    if (!db_) {
        const fs::path prefs = PreferenceStore::FilePath();
        if (!prefs.empty()) {
            Open(prefs.parent_path());
        } else {
            OpenInMemory();
        }
    }
    return *db_;
}

void LocalGameService::SignOutForTests() {
    *alive_ = false;  // completions still pending are dropped
    // A new flag is needed because the old one stays false for the calls that refer to it;
    // sign-ins started from now on watch this one. The store and its data are left as they are.
    alive_ = std::make_shared<bool>(true);
    activated_ = false;
    authenticated_ = false;
    CloseView();
}

// The outcome is already decided when this is called; just the callback waits for the delay. An
// empty callback posts nothing.
void LocalGameService::Complete(Completion onDone, bool success) {
    if (!onDone) return;
    ServicePump::Post([fn = std::move(onDone), success] { fn(success); }, settings_.completionDelaySeconds);
}

void LocalGameService::Activate() {
    activated_ = true;
}

void LocalGameService::Authenticate(Completion onDone) {
    // The outcome is fixed at the time of the call, so a Configure during the delay does not
    // change it. A failed sign-in leaves `authenticated_` as it was.
    const bool success = settings_.signInSucceeds;
    std::weak_ptr<bool> alive = alive_;
    ServicePump::Post(
        [this, alive, success, fn = std::move(onDone)] {
            const auto a = alive.lock();
            if (!a || !*a) return;
            if (success) {
                authenticated_ = true;
                // Opening the store before the callback runs means that LocalUserId() already has
                // an id to return inside it.
                db();  // the player id is made with the first sign-in
            }
            if (fn) fn(success);
        },
        settings_.completionDelaySeconds);
}

std::string LocalGameService::LocalUserName() const {
    return authenticated_ ? settings_.playerName : std::string();
}

// Being const, this does not open the store; it gives "" when signed out or while the store is
// closed.
std::string LocalGameService::LocalUserId() const {
    return authenticated_ && db_ ? db_->playerId : std::string();
}

bool LocalGameService::LocalUserIsUnderage() const {
    return authenticated_ && settings_.playerIsUnderage;
}

// Any identifier of an entry matches, whichever platform it belongs to. The pointer leads into
// `catalogue_`, so do not keep it across a change of the catalogue.
const LocalGameService::Leaderboard* LocalGameService::FindLeaderboard(std::string_view id) const {
    for (const Leaderboard& b : catalogue_.leaderboards)
        if (std::find(b.ids.begin(), b.ids.end(), id) != b.ids.end()) return &b;
    return nullptr;
}

const LocalGameService::Achievement* LocalGameService::FindAchievement(std::string_view id) const {
    for (const Achievement& a : catalogue_.achievements)
        if (std::find(a.ids.begin(), a.ids.end(), id) != a.ids.end()) return &a;
    return nullptr;
}

void LocalGameService::ReportScore(std::int64_t score, const std::string& leaderboardId, Completion onDone) {
    const Leaderboard* board = FindLeaderboard(leaderboardId);
    if (!authenticated_ || !board) {
        Log::Warning("local game service: score for {} refused ({})", leaderboardId,
                     authenticated_ ? "no such leaderboard" : "not signed in");
        Complete(std::move(onDone), false);
        return;
    }
    Db& d = db();
    // Using the first identifier as key makes reports under either identifier of a board share one
    // row.
    const std::string& key = board->ids.front();
    const std::optional<std::int64_t> best = d.Score(key);
    bool ok = true;
    // With 5000 stored, a report of 4200 is written where lower is better and ignored elsewhere;
    // an equal score is not written. A report that does not improve still completes with success,
    // as `ok` turns false just for a failed write.
    if (!best || (board->lowerIsBetter ? score < *best : score > *best)) ok = d.SetScore(key, score);
    Complete(std::move(onDone), ok);
}

void LocalGameService::ReportProgress(const std::string& achievementId, double percent, Completion onDone) {
    const Achievement* achievement = FindAchievement(achievementId);
    // The finite check is needed because std::clamp lets a NaN through. Infinite values are
    // refused as well, not clamped to 100.
    if (!authenticated_ || !achievement || !std::isfinite(percent)) {
        Log::Warning("local game service: progress of {} refused ({})", achievementId,
                     !authenticated_ ? "not signed in"
                     : achievement   ? "not a number"
                                     : "no such achievement");
        Complete(std::move(onDone), false);
        return;
    }
    Db& d = db();
    const std::string& key = achievement->ids.front();
    const double clamped = std::clamp(percent, 0.0, 100.0);
    bool ok = true;
    // Progress does not go down: with 40 stored, a report of 25 changes nothing, while 130 is
    // clamped to 100 and stored as completed. Both complete with success.
    if (clamped > d.Progress(key)) ok = d.SetProgress(key, clamped);
    Complete(std::move(onDone), ok);
}

// Needs no sign-in, unlike reporting, and may open the store. An unknown board and a board without
// a score both give nullopt.
std::optional<std::int64_t> LocalGameService::BestScore(std::string_view leaderboardId) {
    const Leaderboard* board = FindLeaderboard(leaderboardId);
    return board ? db().Score(board->ids.front()) : std::nullopt;
}

// An unknown achievement gives 0, the same as one not started.
double LocalGameService::Progress(std::string_view achievementId) {
    const Achievement* achievement = FindAchievement(achievementId);
    return achievement ? db().Progress(achievement->ids.front()) : 0.0;
}

// ---------------------------------------------------------------- views

std::string LocalGameService::FormatScore(const Leaderboard& board, std::int64_t score) {
    switch (board.format) {
        case Leaderboard::Format::Integer:
            return Grouped(score);
        case Leaderboard::Format::Decimal: {
            if (board.decimals <= 0) return Grouped(score);
            std::int64_t scale = 1;
            for (int i = 0; i < board.decimals; ++i) scale *= 10;
            // Division truncates toward zero, so whole and rest carry the sign of the score. With
            // two decimals, 123456 gives "1 234.56". For -5 the whole part is 0 and would lose the
            // sign, so the minus is added by hand: "-0.05".
            const std::int64_t whole = score / scale;
            const std::int64_t part = score % scale;
            return fmt::format("{}{}.{:0{}}", score < 0 && whole == 0 ? "-" : "", Grouped(whole),
                               part < 0 ? -part : part, board.decimals);
        }
        case Leaderboard::Format::Time: {
            // Scores are milliseconds, and negative ones show as zero. 3723004 splits into 1 hour,
            // 62 % 60 = 2 minutes, 3 seconds and 4 ms, shown as "1:02:03.004"; 83450 has no hours
            // and shows as "1:23.450".
            const std::int64_t ms = score < 0 ? 0 : score;
            const std::int64_t hours = ms / 3'600'000;
            const std::int64_t minutes = ms / 60'000 % 60;
            const std::int64_t seconds = ms / 1000 % 60;
            if (hours > 0) return fmt::format("{}:{:02}:{:02}.{:03}", hours, minutes, seconds, ms % 1000);
            return fmt::format("{}:{:02}.{:03}", minutes, seconds, ms % 1000);
        }
    }
    // Reached just for a format value outside the enum.
    return Grouped(score);
}

// The store knows one player, so the list is a single line at rank 1. The name is empty when
// signed out, which is why the views check sign-in first.
std::string LocalGameService::LeaderboardLines(const Leaderboard& board) {
    const std::optional<std::int64_t> best = db().Score(board.ids.front());
    if (!best) return "   No score yet.";
    return fmt::format("   1.   {}   {}", LocalUserName(), FormatScore(board, *best));
}

void LocalGameService::OpenView(std::string title, std::string body) {
    // The old view goes first, since `view_` can track just one. This happens even when there is
    // no world to build a new one in.
    CloseView();
    if (!World::CurrentOrNull()) return;
    ServiceOverlay overlay =
        BuildServiceOverlay("GameServiceView", kViewSortingOrder, {0.06f, 0.09f, 0.12f, 0.97f});
    overlay.title->text = std::move(title);
    overlay.body->text = std::move(body);
    auto* view = overlay.root->AddComponent<LocalServiceView>();
    // The listener holds a Ref, not the raw pointer, so a click that comes after the view is gone
    // finds it empty and does nothing.
    Ref<LocalServiceView> viewRef = view;
    overlay.close->onClick.AddListener([viewRef] {
        if (viewRef) viewRef->Close();
    });
    view_ = overlay.root;
}

// Can be called with no view open, or after the close button already removed it. A root without
// the component is destroyed directly, unless its destruction is already pending.
void LocalGameService::CloseView() {
    if (SceneObject* v = view_.Get()) {
        if (auto* component = v->GetComponent<LocalServiceView>()) {
            component->Close();
        } else if (!v->destroyPending()) {
            Destroy(v);
        }
    }
    view_.Reset();
}

void LocalGameService::ShowLeaderboardUI(const std::string& leaderboardId) {
    const Leaderboard* board = FindLeaderboard(leaderboardId);
    if (!authenticated_ || !board) {
        Log::Warning("local game service: no leaderboard view for {} ({})", leaderboardId,
                     authenticated_ ? "no such leaderboard" : "not signed in");
        return;
    }
    OpenView("LEADERBOARD", board->title + "\n\n" + LeaderboardLines(*board));
}

void LocalGameService::ShowLeaderboardUI() {
    if (!authenticated_) {
        Log::Warning("local game service: no leaderboard view (not signed in)");
        return;
    }
    std::string body;
    for (const Leaderboard& board : catalogue_.leaderboards)
        body += board.title + "\n" + LeaderboardLines(board) + "\n\n";
    if (body.empty()) body = "No leaderboards.";
    OpenView("LEADERBOARDS", std::move(body));
}

void LocalGameService::ShowAchievementsUI() {
    if (!authenticated_) {
        Log::Warning("local game service: no achievements view (not signed in)");
        return;
    }
    std::string body;
    int unlocked = 0;
    for (const Achievement& a : catalogue_.achievements) {
        // The same limit of 100 at which SetProgress records a completion time; anything below it
        // shows as locked.
        const bool done = db().Progress(a.ids.front()) >= 100;
        unlocked += done ? 1 : 0;
        body += fmt::format("{}  {}{}\n", done ? "[x]" : "[  ]", a.title,
                            a.description.empty() ? "" : "  -  " + a.description);
    }
    if (body.empty()) body = "No achievements.";
    OpenView(fmt::format("ACHIEVEMENTS   {} / {}", unlocked, catalogue_.achievements.size()),
             std::move(body));
}

}  // namespace rl
