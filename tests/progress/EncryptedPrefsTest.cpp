// [progress][EncryptedPrefs] the protected preference store.
#include "progress/EncryptedPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/ContentFolder.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTestSupport.h"
#include "progress/Keys.h"

namespace rl {
namespace {

namespace fs = std::filesystem;

// Known secrets, so that check values can be computed outside the game.
constexpr std::string_view kTestSettings = R"({
  "prefsPrivateKey": "TestPrivateKey0123456789abcdefghijklm",
  "prefsKeys": ["Key0AAAA", "Key1BBBB", "Key2CCCC", "Key3DDDD", "Key4EEEE"]
})";

// Runs each test on an in-memory store with known secrets. Tests write through EncryptedPrefs and
// then inspect or alter the raw entries through PreferenceStore, using Check and UsedKey for the
// two companion entries that go with a value.
class EncryptedPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::OpenInMemory();
        // A number left in the queue by an earlier test would be taken as the key index of this
        // test's first write, so the queue is emptied both before and after.
        Random::ClearQueues();
        test::WriteAll(folder.Path() / "settings.json", kTestSettings);
        // LoadSettings returns an empty string on success and a message otherwise. The assertion
        // stops the test here, since without the known keys the digests in the tables could not
        // match.
        ASSERT_EQ(EncryptedPrefs::LoadSettings(folder.Path() / "settings.json"), "");
    }
    void TearDown() override {
        Random::ClearQueues();
        EncryptedPrefs::ForgetSettingsForTests();  // the next user loads the game's own settings
        PreferenceStore::Close();
    }
    static std::string Check(std::string_view key) {
        return PreferenceStore::GetString(Keys::EncryptionCheck(key));
    }
    // The default of -100 lies outside the valid indexes 0 to 4 and differs from the bad ones the
    // tests store, so a missing entry cannot pass for a written one.
    static int UsedKey(std::string_view key) { return PreferenceStore::GetInt(Keys::UsedKey(key), -100); }

    test::TempFolder folder;
};

// The inputs cover the empty text, short texts, one of 80 bytes that needs more than one 64-byte
// MD5 block, and non-ASCII text, which is hashed as its UTF-8 bytes.
TEST_F(EncryptedPrefsTest, Md5MatchesReferenceDigests) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88",  // UTF-8
         "7f940131395ca5cd8dab278f23293d20"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(EncryptedPrefs::Md5(text), digest) << text;
}

// Check values computed outside the game, as MD5 of key_type_privateKey_keys[index]_valueText, for each
// kind of value text.
TEST_F(EncryptedPrefsTest, StoredCheckValuesMatchIndependentlyComputedDigests) {
    struct Case {
        std::function<void()> set;
        std::string_view key;
        std::string_view type;
        int index;
        std::string_view valueText;
        std::string_view digest;
    };
    // A float's value text is the value times 1000, rounded down: 1.2345 gives 1234, and -0.0015
    // gives -1.5 and then -2. Negative zero is written as "0", very large results take an
    // exponent, and 3e38 overflows a float when multiplied, giving "Infinity". Changing any of
    // these texts would make values that are already stored fail their check.
    const Case cases[] = {
        {[] { EncryptedPrefs::SetInt("menaGold", 12); }, "menaGold", "int", 2, "12",
         "babf6668b3d0c7dc9d2f5b03c74bb5a5"},
        {[] { EncryptedPrefs::SetInt("x", std::numeric_limits<int>::min()); }, "x", "int", 0, "-2147483648",
         "eeb24bf32a20cd5ef6491ef35fac0a4d"},
        {[] { EncryptedPrefs::SetFloat("zivoty1", 87.5f); }, "zivoty1", "float", 4, "87500",
         "074210b2f1dcd48eab61c0e4b4968a99"},
        {[] { EncryptedPrefs::SetFloat("f", 1.2345f); }, "f", "float", 1, "1234",
         "746036c0d913b0c65229f50895d72eaa"},
        {[] { EncryptedPrefs::SetFloat("f", -0.0015f); }, "f", "float", 3, "-2",
         "3b771e8c15911a5f6f6f5855139aa686"},
        {[] { EncryptedPrefs::SetFloat("f", -0.0f); }, "f", "float", 0, "0",
         "9df0d0ddbb62ff9021e737c89fc106e9"},
        {[] { EncryptedPrefs::SetFloat("big", 12345.678f); }, "big", "float", 2, "12345678",
         "0f5c16383150a426ff619e03625f5801"},
        {[] { EncryptedPrefs::SetFloat("big", 2e13f); }, "big", "float", 1, "2E+16",
         "4e561c52c02c6fba463f2ee965186a06"},
        {[] { EncryptedPrefs::SetFloat("inf", 3e38f); }, "inf", "float", 3, "Infinity",
         "69fffaaa7d40ae390d3c22771bf77f05"},
        {[] { EncryptedPrefs::SetString("freeGold", "1766476861"); }, "freeGold", "string", 0, "1766476861",
         "b5e59a45fffb30a0fc7ae2b8ee2fe9d4"},
        {[] { EncryptedPrefs::SetString("s", ""); }, "s", "string", 4, "",
         "6bda6636abeb1466b0ab2ce43b5f06d2"},
        {[] { EncryptedPrefs::SetString("s", "Zbra\xC5\x88 \xE2\x98\x83"); }, "s", "string", 2,
         "Zbra\xC5\x88 \xE2\x98\x83", "5b0ab48fbc1de752607d9effd17b7e52"},
    };
    // Must hold the same keys in the same order as kTestSettings, because the index stored with a
    // value selects from that list.
    constexpr std::string_view kKeys[] = {"Key0AAAA", "Key1BBBB", "Key2CCCC", "Key3DDDD", "Key4EEEE"};
    for (const Case& c : cases) {
        const std::string checkText = std::string(c.key) + "_" + std::string(c.type) +
                                      "_TestPrivateKey0123456789abcdefghijklm_" +
                                      std::string(kKeys[c.index]) + "_" + std::string(c.valueText);
        SCOPED_TRACE(checkText);
        // Checks the table against the hash before the store is involved, so a mistyped digest
        // stops here instead of looking like a fault in the write.
        ASSERT_EQ(EncryptedPrefs::Md5(checkText), c.digest);
        // The next draw returns the queued number, which makes the choice of key predictable. It
        // has to be queued before the write, as the write is what draws it.
        Random::QueueInt(c.index);
        c.set();
        EXPECT_EQ(Check(c.key), c.digest);
        EXPECT_EQ(UsedKey(c.key), c.index);
        // The check can also be verified from the outside, given the type name and the value text
        // in exactly the form that was hashed.
        EXPECT_TRUE(EncryptedPrefs::CheckEncryption(c.key, c.type, c.valueText));
    }
    // Extreme values survive the round trip. For "inf" only the check text overflowed: the stored
    // float is still 3e38. The key "s" was written twice, and the later text is the one that reads
    // back.
    EXPECT_EQ(EncryptedPrefs::GetInt("x"), std::numeric_limits<int>::min());
    EXPECT_EQ(EncryptedPrefs::GetFloat("inf"), 3e38f);
    EXPECT_EQ(EncryptedPrefs::GetString("s"), "Zbra\xC5\x88 \xE2\x98\x83");
}

TEST_F(EncryptedPrefsTest, ValuesReadBackAndMissingKeysReadAsDefaults) {
    EncryptedPrefs::SetInt(Keys::MenaGold, 12);
    EncryptedPrefs::SetFloat(Keys::Zivoty1, 87.25f);
    EncryptedPrefs::SetString(Keys::KdyPridatDalsiZivoty, "2026-12-23T08:01:01");
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaGold), 12);
    // The thousandths matter only to the check text; the value itself goes into the store as the
    // full float, so an exact comparison is right here.
    EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::Zivoty1), 87.25f);  // stored at full precision
    EXPECT_EQ(EncryptedPrefs::GetString(Keys::KdyPridatDalsiZivoty), "2026-12-23T08:01:01");

    EXPECT_EQ(EncryptedPrefs::GetString(Keys::FreeGold), "");
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::NastavenaZbran), 0);
    EXPECT_EQ(EncryptedPrefs::GetFloat(Keys::Armor1), 0.0f);
    // A caller's default replaces the built-in one of 0 when the key is missing; the tampering
    // test below shows the same for a value whose check fails.
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::NastavenaZbran, 3), 3);
}

TEST_F(EncryptedPrefsTest, TamperedEntriesReadAsTheDefaultAndAreLeftAsTheyAre) {
    const std::string key(Keys::MenaGold);
    struct Tamper {
        const char* name;
        std::function<void()> apply;
    };
    // Every case alters one of the three entries kept for a key: the value, the check or the key
    // index. The lambdas refer to the local key, so they may be called only while this test runs.
    const Tamper tampers[] = {
        {"value edited", [&] { PreferenceStore::SetInt(key, 999); }},
        {"value of another type", [&] { PreferenceStore::SetFloat(key, 12.0f); }},
        {"check edited",
         [&] {
             std::string check = Check(key);
             // Swaps the first digit for a different one that is still a lower-case hex digit, so
             // the check keeps its length and form and only its content is wrong.
             check[0] = check[0] == 'a' ? 'b' : 'a';
             PreferenceStore::SetString(Keys::EncryptionCheck(key), check);
         }},
        {"check in upper case",
         [&] {
             std::string check = Check(key);
             // The cast to unsigned char is needed because toupper is undefined for negative
             // values, which a plain char can have.
             for (char& c : check) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             PreferenceStore::SetString(Keys::EncryptionCheck(key), check);
         }},
        {"check deleted", [&] { PreferenceStore::DeleteKey(Keys::EncryptionCheck(key)); }},
        {"key index 7", [&] { PreferenceStore::SetInt(Keys::UsedKey(key), 7); }},
        {"key index -1", [&] { PreferenceStore::SetInt(Keys::UsedKey(key), -1); }},
        {"key index changed", [&] { PreferenceStore::SetInt(Keys::UsedKey(key), 3); }},
        {"key index deleted (reads as 0)", [&] { PreferenceStore::DeleteKey(Keys::UsedKey(key)); }},
    };
    for (const Tamper& t : tampers) {
        SCOPED_TRACE(t.name);
        // The index has to be something other than 0 and 3. Deleting the entry makes it read as 0,
        // and another case sets it to 3; if the value had been written with that index, the case
        // would change nothing that the check can notice.
        Random::QueueInt(2);
        EncryptedPrefs::SetInt(key, 12);
        ASSERT_EQ(EncryptedPrefs::GetInt(key), 12);
        t.apply();
        // Taken after the tampering, so the comparisons below show that the two reads in between
        // left both the altered value and its check alone.
        const int plain = PreferenceStore::GetInt(key);
        const std::string check = Check(key);
        EXPECT_EQ(EncryptedPrefs::GetInt(key), 0);
        EXPECT_EQ(EncryptedPrefs::GetInt(key, 42), 42);
        EXPECT_EQ(PreferenceStore::GetInt(key), plain) << "a protected read repairs nothing";
        EXPECT_EQ(Check(key), check);
        // Writing 13 has to renew whichever entry was altered, and the next pass then starts from
        // a valid state. As 12 and 13 alternate, none of these writes can be skipped as a repeat
        // of the stored value.
        EncryptedPrefs::SetInt(key, 13);
        EXPECT_EQ(EncryptedPrefs::GetInt(key), 13) << "the next protected write makes it valid again";
    }
    EXPECT_EQ(PreferenceStore::GetInt(key), 13);
}

TEST_F(EncryptedPrefsTest, FloatCheckCoversWholeThousandthsOnly) {
    struct Case {
        float stored;
        float edited;
        bool passes;
    };
    // Follows from rounding down. 1.2345 and 1.2349 both give 1234, but 1.2351 gives 1235 and
    // fails. For negatives the bounds lie the other way: -1.2341 and -1.2348 both give -1235,
    // while -1.2339 gives -1234.
    const Case cases[] = {
        {1.2345f, 1.2342f, true},    {1.2345f, 1.2349f, true},    {1.2345f, 1.2351f, false},
        {1.2345f, 1.2330f, false},   {-1.2345f, -1.2348f, true},  {-1.2345f, -1.2341f, true},
        {-1.2345f, -1.2339f, false}, {-1.2345f, -1.2356f, false}, {87.5f, 87.5004f, true},
        {87.5f, 87.499f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " edited to " << c.edited);
        EncryptedPrefs::SetFloat("f", c.stored);
        PreferenceStore::SetFloat("f", c.edited);
        // An edit within the same thousandth is returned as edited, not as first stored, because
        // the check cannot tell the two apart. The default of -99 is far from every value in the
        // table, so a refused read is unmistakable.
        EXPECT_EQ(EncryptedPrefs::GetFloat("f", -99.0f), c.passes ? c.edited : -99.0f);
    }
}

TEST_F(EncryptedPrefsTest, DeleteKeyRemovesTheValueAndItsCompanions) {
    EncryptedPrefs::SetString(Keys::FreeGold, "1766476861");
    ASSERT_TRUE(EncryptedPrefs::HasKey(Keys::FreeGold));
    // The value, its check and its key index go together. The last two lines look in the raw
    // store, because HasKey on the protected store says nothing about companions left behind.
    EncryptedPrefs::DeleteKey(Keys::FreeGold);
    EXPECT_EQ(EncryptedPrefs::GetString(Keys::FreeGold), "");
    EXPECT_FALSE(EncryptedPrefs::HasKey(Keys::FreeGold));
    EXPECT_FALSE(PreferenceStore::HasKey(Keys::EncryptionCheck(Keys::FreeGold)));
    EXPECT_FALSE(PreferenceStore::HasKey(Keys::UsedKey(Keys::FreeGold)));
}

TEST_F(EncryptedPrefsTest, HasKeyIsTrueForAPlainWriteThatNoProtectedReadAccepts) {
    PreferenceStore::SetInt(Keys::MenaNormalni, 500);
    // HasKey looks for the value without verifying it, so true does not promise that a read will
    // return what is stored. Here the raw 500 has no check, and the protected read gives the
    // default.
    EXPECT_TRUE(EncryptedPrefs::HasKey(Keys::MenaNormalni));
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaNormalni), 0);
}

TEST_F(EncryptedPrefsTest, EachWriteDrawsAKeyIndexOfItsOwn) {
    Random::QueueInt(1);
    EncryptedPrefs::SetInt(Keys::MenaNormalni, 100);
    const std::string firstCheck = Check(Keys::MenaNormalni);
    Random::QueueInt(3);
    EncryptedPrefs::SetInt(Keys::MenaNormalni, 101);
    EXPECT_EQ(UsedKey(Keys::MenaNormalni), 3);
    EXPECT_NE(Check(Keys::MenaNormalni), firstCheck);
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaNormalni), 101);

    std::set<int> drawn;
    // The value changes on every pass because rewriting an equal one would leave the old index in
    // the store. With even draws, the chance that 200 of them miss one of the five indexes is
    // about 5 × 0.8^200, so the test does not fail by bad luck.
    for (int i = 0; i < 200; ++i) {
        EncryptedPrefs::SetInt("k", i);
        drawn.insert(UsedKey("k"));
        ASSERT_EQ(EncryptedPrefs::GetInt("k"), i);
    }
    // Equality of the sets proves two things: all five keys get used, and no index outside 0 to 4
    // is ever stored.
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4}));
}

// The menu rewrites the current-weapon stats and the health due time every second: a value the store
// already holds, with a check that holds, must not reach the disk again.
TEST_F(EncryptedPrefsTest, WritingTheValueAlreadyStoredWritesNothingUnlessItsCheckFails) {
    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"int", [] { EncryptedPrefs::SetInt(Keys::MenaGold, 12); }},
        {"float", [] { EncryptedPrefs::SetFloat(Keys::Handling, 0.25f); }},
        {"string", [] { EncryptedPrefs::SetString(Keys::FreeGold, "1766476861"); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        Random::QueueInt(1);
        w.write();
        const std::uint64_t commits = PreferenceStore::CommitCount();
        // Two numbers are queued to count the draws. The repeated write should take the 3 even
        // though it stores nothing, leaving the 4 for Range below; a write that drew nothing would
        // leave the 3 there instead.
        Random::QueueInt(3);
        Random::QueueInt(4);
        w.write();
        // The commit count is compared rather than the content, since rewriting an equal value
        // would leave the content the same and go unnoticed.
        EXPECT_EQ(PreferenceStore::CommitCount(), commits);
        EXPECT_EQ(Random::Range(0, 5), 4) << "the key index is drawn all the same";
    }
    // The index is still the 1 of the first write. The 3 drawn by the skipped write was discarded;
    // storing it without a new check would have made the value unreadable.
    EXPECT_EQ(UsedKey(Keys::MenaGold), 1);
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaGold), 12);

    // The same value over a tampered check is written, and reads as itself again.
    PreferenceStore::SetString(Keys::EncryptionCheck(Keys::MenaGold), std::string(32, '0'));
    // Makes sure that the check really fails before the rewrite. Otherwise the write below would
    // be a skipped repeat, and the test would pass without showing any repair.
    ASSERT_EQ(EncryptedPrefs::GetInt(Keys::MenaGold), 0);
    EncryptedPrefs::SetInt(Keys::MenaGold, 12);
    EXPECT_EQ(EncryptedPrefs::GetInt(Keys::MenaGold), 12);
    // A float that differs only below the check's thousandths is a new value, and is written.
    EncryptedPrefs::SetFloat(Keys::Handling, std::nextafter(0.25f, 1.0f));
    // The next float above 0.25 is only about 3e-8 larger, so both give the check text 250. The
    // comparison that decides whether to skip a write must therefore use the stored value, not the
    // check.
    EXPECT_EQ(PreferenceStore::GetFloat(Keys::Handling), std::nextafter(0.25f, 1.0f));
}

TEST_F(EncryptedPrefsTest, BadSettingsFilesNameTheFileAndTheFieldAndKeepTheSettingsLoaded) {
    // Written with the good settings. Reading it after each failed load shows that the old keys
    // are still in use, because its check can only be verified with them.
    EncryptedPrefs::SetInt("kept", 5);
    const std::string key37 = "\"prefsPrivateKey\": \"TestPrivateKey0123456789abcdefghijklm\"";
    const std::string keys5 = R"("prefsKeys": ["Key0AAAA", "Key1BBBB", "Key2CCCC", "Key3DDDD", "Key4EEEE"])";
    struct Case {
        const char* text;  // nullptr: no file
        std::string_view expected;
    };
    const std::string noPrivate = "{" + keys5 + "}";
    const std::string shortPrivate = R"({"prefsPrivateKey": "short", )" + keys5 + "}";
    // Still 37 characters long, with one letter replaced by a hyphen, so only the rule about
    // allowed characters can reject it.
    const std::string badChars =
        R"({"prefsPrivateKey": "TestPrivateKey0123456789abcdefghijk-m", )" + keys5 + "}";
    const std::string noKeys = "{" + key37 + "}";
    const std::string fourKeys =
        "{" + key37 + R"(, "prefsKeys": ["Key0AAAA", "Key1BBBB", "Key2CCCC", "Key3DDDD"]})";
    const std::string shortKey =
        "{" + key37 + R"(, "prefsKeys": ["Key0AAAA", "Key1BBBB", "Key2CCCC", "Key3DDDD", "K"]})";
    // The third entry has eight digits but is a JSON number, which shows that the type is checked
    // and that numbers are not converted to text.
    const std::string numberKey =
        "{" + key37 + R"(, "prefsKeys": ["Key0AAAA", "Key1BBBB", 12345678, "Key3DDDD", "Key4EEEE"]})";
    // The c_str pointers stay valid because the strings above outlive this table; building a text
    // inline here would leave a dangling pointer.
    const Case cases[] = {
        {nullptr, "cannot be read"},
        {"{\"prefsPrivateKey\": ", "not valid JSON"},
        {"[1, 2]", "JSON object"},
        {noPrivate.c_str(), "\"prefsPrivateKey\" is missing"},
        {shortPrivate.c_str(), "\"prefsPrivateKey\" must be a string of 37 ASCII letters and digits"},
        {badChars.c_str(), "\"prefsPrivateKey\" must be"},
        {noKeys.c_str(), "\"prefsKeys\" is missing"},
        {fourKeys.c_str(), "\"prefsKeys\" must be an array of 5 strings of 8 ASCII letters and digits"},
        {shortKey.c_str(), "\"prefsKeys\" must be"},
        {numberKey.c_str(), "\"prefsKeys\" must be"},
    };
    const fs::path file = folder.Path() / "bad-settings.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        // Removes the text of the previous case, so that the case without a file really finds
        // none; removing a file that does not exist is not an error.
        fs::remove(file);
        if (c.text) test::WriteAll(file, c.text);
        const std::string error = EncryptedPrefs::LoadSettings(file);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Looks for the start of the test key, so a message that quoted even its first part would
        // be caught. Messages may name the field but not repeat its content.
        EXPECT_EQ(error.find("TestPrivateKey"), std::string::npos) << "no secret in a message";
        EXPECT_EQ(EncryptedPrefs::GetInt("kept"), 5);
    }
}

TEST_F(EncryptedPrefsTest, WithoutSettingsReadsGiveDefaultsAndWritesAreRefused) {
    EncryptedPrefs::SetInt("kept", 5);
    // The folder in use is remembered before the override and put back before the expectations.
    // Left in place, the override would make later tests that load settings on first use look in a
    // folder without any.
    const fs::path content = ContentFolder::Path();
    // The settings have to be forgotten before the writes, as the fixture has already loaded valid
    // ones. The next use then tries to load from the content folder, which now points to a path
    // this test never creates.
    EncryptedPrefs::ForgetSettingsForTests();
    ContentFolder::SetOverride(folder.Path() / "empty");
    LogCapture log;
    EncryptedPrefs::SetInt(Keys::MenaGold, 12);
    EncryptedPrefs::SetFloat(Keys::Zivoty1, 50);
    // Read while the settings are still unavailable and kept for later; after the folder is
    // restored, a new read could load the real settings and test something else.
    const int kept = EncryptedPrefs::GetInt("kept");
    ContentFolder::SetOverride(content);

    EXPECT_FALSE(PreferenceStore::HasKey(Keys::MenaGold)) << "never written with a wrong check";
    EXPECT_FALSE(PreferenceStore::HasKey(Keys::Zivoty1));
    EXPECT_EQ(kept, 0);
    EXPECT_TRUE(log.Contains((folder.Path() / "empty" / "settings.json").string()));
    // Two writes were refused but only one message is expected, so a screen that saves every
    // second does not fill the log.
    EXPECT_EQ(log.Count("refused"), 1);
    // The raw value is still there: a read that cannot verify an entry returns the default and
    // does not erase it, so the value can be read again once the right settings are loaded.
    EXPECT_EQ(PreferenceStore::GetInt("kept"), 5);
}

TEST_F(EncryptedPrefsTest, TheGamesSettingsFileLoads) {
    EXPECT_EQ(EncryptedPrefs::LoadSettings(ContentFolder::Path() / "settings.json"), "");
    // Without this the settings loaded by the line above would still be present, and
    // SettingsLoaded would be true without having loaded anything itself.
    EncryptedPrefs::ForgetSettingsForTests();
    EXPECT_TRUE(EncryptedPrefs::SettingsLoaded()) << "loaded on first use from the content folder";
}

}  // namespace
}  // namespace rl
