// [store][PreferenceStore] the plain preference store on SQLite.
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>

#include "platform/core/Log.h"
#include "platform/store/StoreTestSupport.h"
#include "support/QuotaDisk.h"

namespace rl {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::TempFolder;
using Status = PreferenceStore::OpenResult::Status;

// A second, read-only connection to the store file: what another reader (or the next start) would see.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        // Opened without the create flag, so looking at a store that is not there does not make an
        // empty file.
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    // A copy would close the same connection a second time in its destructor.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // "<type>|<typeof(value)>|<value as text>" of a key, or "" when absent.
    std::string Row(std::string_view key) {
        // The type column is what the store wrote; typeof gives the storage class SQLite really
        // used. Reading both shows whether they agree, as in "int|integer|-7".
        return First("SELECT type || '|' || typeof(value) || '|' || value FROM prefs WHERE key = ?1", key);
    }
    // Reads the number itself and not its text, so no decimal rounding gets between the file and
    // the comparison. An absent key gives NAN, which equals nothing and so fails any equality
    // check.
    double Real(std::string_view key) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const double v = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_double(stmt, 0) : NAN;
        sqlite3_finalize(stmt);
        return v;
    }
    // Gives the first column of the first row, or an empty string when there is no row or the
    // value is NULL. A statement that cannot be prepared returns its error as text, which then
    // shows up in the failed comparison.
    std::string First(const char* sql, std::string_view bind = {}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
            return "error: " + std::string(sqlite3_errmsg(db_));
        if (!bind.empty())
            sqlite3_bind_text(stmt, 1, bind.data(), static_cast<int>(bind.size()), SQLITE_TRANSIENT);
        std::string out;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // The text belongs to the statement, so it is copied before the statement is
            // finalized.
            out = text ? text : "";
        }
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

class PreferenceStoreTest : public ::testing::Test {
protected:
    // The store is static and outlives the fixture. It is closed here, before the members are
    // destroyed and the folder with them, and so that the next test starts without an open store.
    void TearDown() override { PreferenceStore::Close(); }
    fs::path File() const { return folder.Path() / "prefs.sqlite3"; }
    // After this, reads are answered from what reached the file, not from values left in memory.
    void Reopen() {
        PreferenceStore::Close();
        ASSERT_TRUE(PreferenceStore::Open(folder.Path()).Ok());
    }
    TempFolder folder;
};

TEST_F(PreferenceStoreTest, TypedValuesReadBackOnlyAsTheirOwnTypeAndSurviveReopening) {
    ASSERT_TRUE(PreferenceStore::Open(folder.Path()).Ok());
    PreferenceStore::SetInt("i", -42);
    PreferenceStore::SetFloat("f", 0.1f);
    // The length is given because the text holds a zero byte, where a plain literal would end:
    // four letters, two bytes for the accented one, a space, the zero and the x make 9.
    PreferenceStore::SetString("s", std::string("Zbra\xC5\x88 \0x", 9));
    PreferenceStore::SetInt("replaced", 5);
    PreferenceStore::SetString("replaced", "now a string");
    PreferenceStore::SetInt("deleted", 1);
    PreferenceStore::DeleteKey("deleted");

    // The first pass reads the store that took the writes; the Reopen at its end makes the second
    // read the same answers from the file. A value asked for as another type gives the default, be
    // it 0, an empty string or the one passed in.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
        EXPECT_EQ(PreferenceStore::GetInt("i"), -42);
        EXPECT_EQ(PreferenceStore::GetFloat("i"), 0.0f);
        EXPECT_EQ(PreferenceStore::GetString("i"), "");
        EXPECT_EQ(PreferenceStore::GetFloat("f"), 0.1f);
        EXPECT_EQ(PreferenceStore::GetInt("f"), 0);
        EXPECT_EQ(PreferenceStore::GetString("f", "d"), "d");
        EXPECT_EQ(PreferenceStore::GetString("s"), std::string("Zbra\xC5\x88 \0x", 9));
        EXPECT_EQ(PreferenceStore::GetInt("s", 7), 7);
        EXPECT_EQ(PreferenceStore::GetString("replaced"), "now a string");
        EXPECT_EQ(PreferenceStore::GetInt("replaced"), 0);
        EXPECT_EQ(PreferenceStore::TypeOf("replaced"), PreferenceStore::Type::String);
        EXPECT_FALSE(PreferenceStore::HasKey("deleted"));
        EXPECT_FALSE(PreferenceStore::HasKey("missing"));
        EXPECT_EQ(PreferenceStore::GetInt("missing"), 0);
        EXPECT_EQ(PreferenceStore::GetFloat("missing", 2.5f), 2.5f);
        EXPECT_TRUE(PreferenceStore::HasKey("s"));
        Reopen();
    }
}

TEST_F(PreferenceStoreTest, FileKeepsTheStableLayout) {
    ASSERT_TRUE(PreferenceStore::Open(folder.Path()).Ok());
    PreferenceStore::SetInt("i", -7);
    PreferenceStore::SetFloat("f", 0.1f);
    PreferenceStore::SetString("s", "text");
    PreferenceStore::Close();  // the open store holds the file's locks

    RawDb raw(File());
    // SQLite keeps the text of the statement that made the table, so even a change of spacing in
    // it fails here. Files already written have this layout.
    EXPECT_EQ(raw.First("SELECT sql FROM sqlite_schema WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
              "('int','float','string')), value NOT NULL) WITHOUT ROWID");
    EXPECT_EQ(raw.Row("i"), "int|integer|-7");
    EXPECT_EQ(raw.Row("s"), "string|text|text");
    // The first 11 characters are exactly "float|real|". The digits after them are left out, since
    // the number is compared as a double on the next line.
    EXPECT_EQ(raw.Row("f").substr(0, 11), "float|real|");
    EXPECT_EQ(raw.Real("f"), static_cast<double>(0.1f));  // widened exactly, not 0.1
    EXPECT_EQ(raw.First("PRAGMA journal_mode"), "wal");
}

// What a kill leaves on disk is what was committed.
TEST_F(PreferenceStoreTest, WritesAreCommittedWhenSetReturnsAndBatchesAtTheOutermostEnd) {
    // The writer runs in its own process so that it can be killed without closing the store or
    // ending its open batch. If it cannot open the store it returns without calling ready, and the
    // wait below fails.
    ChildProcess writer([&](const ChildProcess::Ready& ready) {
        if (!PreferenceStore::Open(folder.Path()).Ok()) return;
        PreferenceStore::SetInt("single", 1);
        PreferenceStore::SetInt("deleted", 1);
        PreferenceStore::DeleteKey("deleted");
        {
            PreferenceStore::Batch outer;
            PreferenceStore::SetInt("outer", 1);
            {
                PreferenceStore::Batch inner;
                PreferenceStore::SetInt("inner", 2);
            }
            PreferenceStore::SetInt("outer", 3);
        }
        // Its scope is never left, because the loop below does not end, so this batch is still
        // open at the kill. The inner batch does end, but that must not commit anything while the
        // outer one is open.
        PreferenceStore::Batch unfinished;
        PreferenceStore::SetInt("pending", 4);
        {
            PreferenceStore::Batch inner;
            PreferenceStore::SetInt("pendingInner", 5);
        }
        ready();
        // pause returns after a handled signal, hence the loop.
        for (;;) ::pause();
    });
    ASSERT_TRUE(writer.WaitUntilReady());
    writer.Kill();

    ASSERT_TRUE(PreferenceStore::Open(folder.Path()).Ok());
    EXPECT_EQ(PreferenceStore::GetInt("single"), 1);
    EXPECT_FALSE(PreferenceStore::HasKey("deleted"));
    // Written as 1 and then as 3 in the same batch: the later value is the one committed.
    EXPECT_EQ(PreferenceStore::GetInt("outer"), 3);
    EXPECT_EQ(PreferenceStore::GetInt("inner"), 2);
    EXPECT_FALSE(PreferenceStore::HasKey("pending"))
        << "nothing is committed before the outermost batch ends";
    EXPECT_FALSE(PreferenceStore::HasKey("pendingInner")) << "an inner batch joins the outer one";
}

TEST_F(PreferenceStoreTest, LargeBatchIsWrittenWhole) {
    ASSERT_TRUE(PreferenceStore::Open(folder.Path()).Ok());
    PreferenceStore::SetInt("gone", 1);
    {
        PreferenceStore::Batch batch;
        // 70 rounds of three writes are 210 writes to 140 keys, with the three types taking turns.
        // The second write to a key within the batch must win, so k5_again ends as -5.
        for (int i = 0; i < 70; ++i) {
            const std::string key = "k" + std::to_string(i);
            switch (i % 3) {
                case 0:
                    PreferenceStore::SetInt(key, i);
                    break;
                case 1:
                    // A quarter has an exact binary form, so the value read back can be compared
                    // for equality.
                    PreferenceStore::SetFloat(key, static_cast<float>(i) + 0.25f);
                    break;
                default:
                    PreferenceStore::SetString(key, std::to_string(i));
            }
            PreferenceStore::SetInt(key + "_again", i);
            PreferenceStore::SetInt(key + "_again", -i);
        }
        PreferenceStore::DeleteKey("gone");
    }
    Reopen();
    for (int i = 0; i < 70; ++i) {
        const std::string key = "k" + std::to_string(i);
        switch (i % 3) {
            case 0:
                EXPECT_EQ(PreferenceStore::GetInt(key), i);
                break;
            case 1:
                EXPECT_EQ(PreferenceStore::GetFloat(key), static_cast<float>(i) + 0.25f);
                break;
            default:
                EXPECT_EQ(PreferenceStore::GetString(key), std::to_string(i));
        }
        EXPECT_EQ(PreferenceStore::GetInt(key + "_again"), -i);
    }
    EXPECT_FALSE(PreferenceStore::HasKey("gone"));
}

TEST_F(PreferenceStoreTest, FolderAndFilesAreCreatedPrivate) {
    // With the mask at 0 the system takes no permission bits away, so the modes checked below are
    // the store's own doing. The mask belongs to the whole process and is put back before the
    // first ASSERT can leave the test.
    const mode_t old = ::umask(0);
    const fs::path nested = folder.Path() / "xdg" / "ridgeline";
    const auto result = PreferenceStore::Open(nested);
    // The write makes sure there is a write-ahead log whose mode can be checked.
    PreferenceStore::SetInt("k", 1);
    ::umask(old);
    ASSERT_TRUE(result.Ok()) << result.message;
    auto mode = [](const fs::path& p) {
        struct stat st {};
        // When the file is missing this gives a value that matches none of the expected modes.
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 07777u;
    };
    EXPECT_EQ(mode(nested), 0700u);
    EXPECT_EQ(mode(nested / "prefs.sqlite3"), 0600u);
    EXPECT_EQ(mode(nested / "prefs.sqlite3-wal"), 0600u);
    EXPECT_EQ(mode(nested / "prefs.lock"), 0600u);
    EXPECT_EQ(PreferenceStore::FilePath(), nested / "prefs.sqlite3");
}

// One way to spoil a closed store file. The name becomes part of the test's name, where GoogleTest
// accepts only letters, digits and underscores.
struct Damage {
    const char* name;
    std::function<void(const fs::path& file)> apply;
};

class PreferenceStoreCorruptTest : public PreferenceStoreTest,
                                   public ::testing::WithParamInterface<Damage> {};

TEST_P(PreferenceStoreCorruptTest, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    ASSERT_TRUE(PreferenceStore::Open(folder.Path()).Ok());
    // 300 values of 100 bytes are about 30000 bytes, so the table covers several pages and there
    // is something beyond the first one to damage.
    for (int i = 0; i < 300; ++i)
        PreferenceStore::SetString("key" + std::to_string(i), std::string(100, 'v'));
    PreferenceStore::Close();
    GetParam().apply(File());
    // Taken after the damage, to prove further down that the file set aside still has exactly
    // these bytes.
    const std::string damaged = test::ReadAll(File());

    LogCapture log;
    const auto result = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(result.Ok()) << result.message;
    EXPECT_FALSE(PreferenceStore::HasKey("key1"));

    fs::path aside;
    // A write-ahead log may be set aside next to the database under the same prefix; it is skipped
    // so that the path found is the database itself.
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-") &&
            !entry.path().string().ends_with("-wal"))
            aside = entry.path();
    ASSERT_FALSE(aside.empty()) << "the damaged file is kept";
    EXPECT_EQ(result.setAside, aside);
    EXPECT_EQ(PreferenceStore::SetAsideFile(), aside);
    EXPECT_EQ(test::ReadAll(aside), damaged);
    EXPECT_TRUE(log.Contains(File().string()));
    EXPECT_TRUE(log.Contains(aside.string()));
    // Losing sight of the player's values is logged as an error, unlike single odd rows, which
    // only give a warning.
    EXPECT_EQ(log.Lines().front().level, LogLevel::Error);

    PreferenceStore::SetInt("fresh", 3);
    // The store begun in place of the damaged file must be a working one on disk, not just in
    // memory.
    Reopen();
    EXPECT_EQ(PreferenceStore::GetInt("fresh"), 3);
}

INSTANTIATE_TEST_SUITE_P(Damages, PreferenceStoreCorruptTest,
                         ::testing::Values(Damage{"NotADatabase",
                                                  [](const fs::path& file) {
                                                      test::WriteAll(file, std::string(5000, 'x'));
                                                  }},
                                           Damage{"DamagedTablePage",
                                                  [](const fs::path& file) {
                                                      std::string bytes = test::ReadAll(file);
                                                      // Makes sure the file really has the page that is
                                                      // about to be overwritten.
                                                      ASSERT_GT(bytes.size(), 3 * 4096u);
                                                      // Overwrites bytes 4096 to 8191, the second page of
                                                      // 4096 bytes. The first, with the file header, stays
                                                      // whole, so the file still looks like a database and
                                                      // the damage lies further in.
                                                      for (size_t i = 4096; i < 2 * 4096; ++i)
                                                          bytes[i] = static_cast<char>(i * 7);
                                                      test::WriteAll(file, bytes);
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, RefusedWritesStayInMemoryAreLoggedOnceAndAreWrittenByTheNextCommit) {
    ASSERT_TRUE(PreferenceStore::Open(folder.Path()).Ok());
    PreferenceStore::SetInt("before", 1);
    LogCapture log;
    PreferenceStore::LimitFileSizeForTests(1);  // the file cannot grow: a full disk
    // Larger than a 4096-byte page, so it cannot be fitted into space the file already has.
    const std::string big(20000, 'b');
    PreferenceStore::SetString("big1", big);
    PreferenceStore::SetString("big2", big);
    // Two writes were refused but one line is logged: the message marks the start of the trouble,
    // not each write.
    EXPECT_EQ(log.Count("cannot write the preference store"), 1);
    EXPECT_EQ(PreferenceStore::GetString("big1"), big);

    PreferenceStore::LimitFileSizeForTests(-1);  // space again
    // This small write is the next commit, and it takes the two refused values along with it.
    PreferenceStore::SetInt("after", 2);
    EXPECT_TRUE(log.Contains("is written again"));
    Reopen();
    EXPECT_EQ(PreferenceStore::GetInt("before"), 1);
    EXPECT_EQ(PreferenceStore::GetString("big1"), big);
    EXPECT_EQ(PreferenceStore::GetString("big2"), big);
    EXPECT_EQ(PreferenceStore::GetInt("after"), 2);
}

TEST_F(PreferenceStoreTest, WritingTheStoredValueAgainCommitsNothing) {
    ASSERT_TRUE(PreferenceStore::Open(folder.Path()).Ok());
    PreferenceStore::SetInt("i", 5);
    PreferenceStore::SetFloat("f", 0.0f);
    PreferenceStore::SetString("s", "text");
    const std::uint64_t before = PreferenceStore::CommitCount();
    PreferenceStore::SetInt("i", 5);
    PreferenceStore::SetFloat("f", 0.0f);
    PreferenceStore::SetString("s", "text");
    {
        // A batch in which nothing differs from the stored values commits nothing when it ends,
        // and deleting an absent key is no change either.
        PreferenceStore::Batch batch;
        PreferenceStore::SetInt("i", 5);
        PreferenceStore::DeleteKey("missing");
    }
    EXPECT_EQ(PreferenceStore::CommitCount(), before);

    struct Change {
        const char* what;
        std::function<void()> write;
    };
    // Run in this order, each entry differs from what is stored in one respect only. The key "i"
    // is already 6 when it is written as a float, so just the type changes. -0.0f == 0.0f is true
    // in C++, so a plain comparison of values would miss the change of sign.
    const Change changes[] = {
        {"another int", [] { PreferenceStore::SetInt("i", 6); }},
        {"negative zero for zero", [] { PreferenceStore::SetFloat("f", -0.0f); }},
        {"the same number as another type", [] { PreferenceStore::SetFloat("i", 6.0f); }},
        {"another text", [] { PreferenceStore::SetString("s", "text "); }},
    };
    for (const Change& c : changes) {
        const std::uint64_t n = PreferenceStore::CommitCount();
        c.write();
        EXPECT_EQ(PreferenceStore::CommitCount(), n + 1) << c.what;
    }
    Reopen();
    EXPECT_EQ(PreferenceStore::GetFloat("i"), 6.0f);
    // An equality check would accept either zero; only the sign bit shows that the negative one
    // was stored.
    EXPECT_TRUE(std::signbit(PreferenceStore::GetFloat("f")));
}

// Many small commits, as a long session makes: the write-ahead log is folded into the file and cut back
// instead of growing to megabytes.
TEST_F(PreferenceStoreTest, TheWriteAheadLogStaysSmall) {
    ASSERT_TRUE(PreferenceStore::Open(folder.Path()).Ok());
    // Fills the table first, so that the loop below rewrites rows that exist and growth of the log
    // comes from the commits.
    for (int i = 0; i < 200; ++i)
        PreferenceStore::SetString("key" + std::to_string(i), std::string(200, 'v'));
    std::uintmax_t largest = 0;
    for (int i = 0; i < 3000; ++i) {
        // No batch is open, so each round is a commit of its own. The value differs from the
        // stored one every time, or it would commit nothing.
        PreferenceStore::SetInt("key" + std::to_string(i % 200), i);
        std::error_code ec;
        // On an error file_size does not throw here but returns the largest possible number, so a
        // missing log would fail the limit below and not pass unnoticed.
        largest = std::max(largest, fs::file_size(folder.Path() / "prefs.sqlite3-wal", ec));
    }
    // The allowance over the limit is 32 pages of 4096 bytes, 131072 bytes, because the log grows
    // past its limit before it is folded in and cut.
    EXPECT_LE(largest, static_cast<std::uintmax_t>(PreferenceStore::kJournalSizeLimit + 32 * 4096));

    // A burst (a first launch writes a hundred keys at once) leaves no long log behind it.
    {
        PreferenceStore::Batch batch;
        for (int i = 0; i < 200; ++i)
            PreferenceStore::SetString("key" + std::to_string(i), std::string(300, 'w'));
    }
    // About 60000 bytes of values went through the log in that batch, and it must be empty as soon
    // as the batch has ended.
    EXPECT_EQ(fs::file_size(folder.Path() / "prefs.sqlite3-wal"), 0u);
    Reopen();
    EXPECT_EQ(PreferenceStore::GetString("key7"), std::string(300, 'w'));
}

// A disk without room: the store makes its own by emptying the log and tries once more; when the disk
// stays full the changes wait in memory, the store says so, and a Flush writes them once there is room.
TEST_F(PreferenceStoreTest, AFullDiskGetsASecondTryAfterTheLogIsEmptiedAndChangesWaitUntilThereIsRoom) {
    test::QuotaDisk disk(folder.Path());
    ASSERT_TRUE(PreferenceStore::Open(folder.Path()).Ok());
    const std::string big(60000, 'a');
    PreferenceStore::SetString("big", big);
    Reopen();  // the value is in the file itself now, the log empty
    PreferenceStore::SetString("big", std::string(60000, 'b'));  // the same pages again, in the log
    // Confirms that the log holds the whole value. Emptying it has to free enough room for the
    // second try, or the next step would prove nothing.
    ASSERT_GT(fs::file_size(folder.Path() / "prefs.sqlite3-wal"), 60000u);

    LogCapture log;
    disk.LeaveFree(0);
    // The first try finds no room. The pages waiting in the log already have their place in the
    // file, so folding them in needs no further space, and the emptied log then has room for this
    // small change.
    PreferenceStore::SetInt("gold", 55);
    EXPECT_GT(disk.Refusals(), 0) << "the first try met a full disk";
    EXPECT_FALSE(PreferenceStore::SavesFailing());
    EXPECT_FALSE(log.Contains("cannot write the preference store")) << "the second try found room";

    // Now the log is nearly empty and there is no room at all.
    disk.LeaveFree(0);
    // A new key with a large value needs pages the file does not have, so this time emptying the
    // log cannot help. The value waits in memory and the failure is logged.
    PreferenceStore::SetString("more", big);
    EXPECT_TRUE(PreferenceStore::SavesFailing());
    EXPECT_EQ(log.Count("cannot write the preference store"), 1);
    PreferenceStore::SetInt("gold", 60);
    EXPECT_EQ(PreferenceStore::GetInt("gold"), 60) << "reads see the values that wait";
    // False for as long as changes are still waiting, so a caller can tell that its values are not
    // on disk.
    EXPECT_FALSE(PreferenceStore::Flush());

    disk.Unlimited();
    EXPECT_TRUE(PreferenceStore::Flush());
    EXPECT_FALSE(PreferenceStore::SavesFailing());
    Reopen();
    EXPECT_EQ(PreferenceStore::GetInt("gold"), 60);
    EXPECT_EQ(PreferenceStore::GetString("more"), big);
    EXPECT_EQ(PreferenceStore::GetString("big"), std::string(60000, 'b'));
}

// A row edited in by hand that the game has no type for: the rest of the store is kept, the row is left
// where it is, and nothing is set aside.
TEST_F(PreferenceStoreTest, RowsTheGameDoesNotUnderstandAreSkippedAndLeftInPlace) {
    ASSERT_TRUE(PreferenceStore::Open(folder.Path()).Ok());
    PreferenceStore::SetInt("menaGold", 5);
    PreferenceStore::SetString("freeGold", "");
    // Closed so that the plain connection below can write to the file, which the open store keeps
    // locked.
    PreferenceStore::Close();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        // The table's own check would refuse the type 'bool', so checks are switched off for this
        // connection. The other two rows pass that check, but their values do not fit the type
        // beside them: a word for an int and a blob for a string.
        const char* sql =
            "PRAGMA ignore_check_constraints=ON;"
            "INSERT INTO prefs VALUES('odd', 'bool', 1);"
            "INSERT INTO prefs VALUES('wordForNumber', 'int', 'five');"
            "INSERT INTO prefs VALUES('blob', 'string', x'0102');";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    LogCapture log;
    const auto result = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(result.Ok()) << result.message;
    EXPECT_TRUE(result.setAside.empty());
    EXPECT_EQ(PreferenceStore::GetInt("menaGold"), 5);
    // A stored empty string is a value like any other and must not be taken for a missing key or a
    // bad row.
    EXPECT_TRUE(PreferenceStore::HasKey("freeGold"));
    for (const char* key : {"odd", "wordForNumber", "blob"}) {
        EXPECT_FALSE(PreferenceStore::HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(std::string("key \"") + key + "\"")) << key;
    }
    EXPECT_EQ(log.Lines().front().level, LogLevel::Warning);
    PreferenceStore::SetInt("wordForNumber", 5);  // a write of the key replaces the row
    PreferenceStore::Close();

    RawDb raw(File());
    // Still there after an opening, a write to another key and a closing, so skipping a row does
    // not delete it.
    EXPECT_EQ(raw.Row("odd"), "bool|integer|1");
    EXPECT_EQ(raw.Row("wordForNumber"), "int|integer|5");
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) << entry.path();
}

TEST_F(PreferenceStoreTest, SecondProcessIsRefusedWhileTheFirstHoldsTheFolder) {
    // The child keeps the store open, and with it the folder's lock, until it is killed. It writes
    // a value first so that the parent can later tell it has opened the same store.
    ChildProcess holder([&](const ChildProcess::Ready& ready) {
        if (!PreferenceStore::Open(folder.Path()).Ok()) return;
        PreferenceStore::SetInt("fromChild", 9);
        ready();
        for (;;) ::pause();
    });
    ASSERT_TRUE(holder.Started());
    ASSERT_TRUE(holder.WaitUntilReady());

    const auto refused = PreferenceStore::Open(folder.Path());
    EXPECT_EQ(refused.status, Status::Locked);
    // The message names the folder, so the player can see which one is in use.
    EXPECT_NE(refused.message.find(folder.Path().string()), std::string::npos) << refused.message;
    EXPECT_FALSE(PreferenceStore::IsOpen());

    // The game itself: refused with the message, exit code 2.
    TempFolder out;
    const int game = test::RunProgram(
        {RIDGELINE_BINARY, "--headless", "--frames", "1", "--data-dir", folder.Path().string()},
        out.Path() / "err");
    // The status is a wait status, not the exit code itself: it must first show a normal exit,
    // since a program ended by a signal has no exit code to compare.
    EXPECT_TRUE(WIFEXITED(game) && WEXITSTATUS(game) == PreferenceStore::kLockedExitCode)
        << "status " << game;
    EXPECT_NE(test::ReadAll(out.Path() / "err").find(folder.Path().string()), std::string::npos);

    holder.Kill();  // the lock goes with its process, however it ends
    // The same folder opens right after the kill, without any clean-up of the lock file, and the
    // child's committed value is there.
    ASSERT_TRUE(PreferenceStore::Open(folder.Path()).Ok());
    EXPECT_EQ(PreferenceStore::GetInt("fromChild"), 9);
}

TEST_F(PreferenceStoreTest, InMemoryStoreTouchesNoDiskAndDeleteAllClears) {
    PreferenceStore::OpenInMemory();
    PreferenceStore::SetInt("a", 1);
    {
        PreferenceStore::Batch batch;
        PreferenceStore::SetString("b", "x");
        EXPECT_EQ(PreferenceStore::GetString("b"), "x") << "reads see a batch's writes at once";
    }
    EXPECT_EQ(PreferenceStore::GetInt("a"), 1);
    // An empty path is how the store shows that no file stands behind it.
    EXPECT_TRUE(PreferenceStore::FilePath().empty());
    PreferenceStore::DeleteAll();
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_FALSE(PreferenceStore::HasKey("b"));

    // Opened straight after the in-memory store, without a Close between them. The same clearing
    // is then checked against a file.
    ASSERT_TRUE(PreferenceStore::Open(folder.Path()).Ok());
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::DeleteAll();
    // Written after the clearing, to show that DeleteAll removes what was there before it and
    // leaves the store usable.
    PreferenceStore::SetInt("c", 3);
    Reopen();
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_EQ(PreferenceStore::GetInt("c"), 3);
}

}  // namespace
}  // namespace rl
