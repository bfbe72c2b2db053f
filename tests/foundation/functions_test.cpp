// Functions: one table per helper family, then the scene helpers on a real World.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Digest.h"
#include "foundation/Functions.h"
#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "platform/device/DataFolder.h"
#include "platform/render/Texture.h"
#include "support/Recorder.h"

using rl::Functions;
using namespace std::chrono_literals;

namespace {

// Runs a test in a fixed time zone, restoring the one before.
class ZoneGuard {
public:
    // Keeps the old zone and switches the process to tz. The old value is copied before setenv
    // runs, because setenv may overwrite the storage getenv points into. tzset then makes the C
    // library read the new value.
    explicit ZoneGuard(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // Runs also when an assertion leaves the test early, so a later test does not inherit the
    // zone. Without the second tzset the library could go on using the old rules.
    ~ZoneGuard() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty means TZ was not set at all, which the destructor restores with unsetenv. That differs
    // from TZ set to an empty string, which is put back as it was.
    std::optional<std::string> old_;
};

// In this notation the sign counts westwards, so CET-1 is one hour ahead of UTC. Summer time runs
// from the last Sunday of March to the last Sunday of October. With the rules spelled out, the
// tests need no zone database on the machine.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";  // UTC+1, summer UTC+2

}  // namespace

TEST(FunctionsTime, FormatTo24HStyleTime) {
    struct Case {
        int i;
        bool zero;
        const char* want;
    };
    // The flag pads to two digits and changes nothing for numbers that already have them: 5 gives
    // "05" with it and "5" without, while 12 stays "12".
    for (const Case& c : {Case{5, true, "05"}, Case{12, true, "12"}, Case{5, false, "5"}, Case{9, true, "09"},
                          Case{10, true, "10"}, Case{0, true, "00"}})
        EXPECT_EQ(Functions::FormatTo24HStyleTime(c.i, c.zero), c.want) << c.i << " " << c.zero;
}

TEST(FunctionsTime, FormatToTime) {
    struct Case {
        int i;
        bool seconds, longFormat, style24;
        const char* want;
    };
    // With the seconds flag 3725 is 1 h, 2 min and 5 s. The 24-hour style shows all three parts,
    // the others drop the 5 s once there is an hour. 90000 s is 25 h, which leaves 1 h after the
    // day is taken off. Without the flag the number counts minutes, so 1500 is 25 h.
    const Case cases[] = {
        {3725, true, false, true, "01:02:05"},
        {90000, true, false, true, "01:00:00"},  // the whole day is dropped
        {3725, true, true, false, "1H 2min"},
        {3725, true, false, false, "1H 2M"},
        {90000, true, false, false, "1H 0M"},
        {125, true, true, false, "2min"},
        {125, true, false, false, "2M"},
        {45, true, true, false, "45sec"},
        {0, true, false, false, "0sec"},
        {65, false, true, false, "1H 5min"},  // minutes
        {45, false, false, false, "45M"},
        {1500, false, false, false, "25H 0M"},  // minutes are not folded into days
    };
    for (const Case& c : cases)
        EXPECT_EQ(Functions::FormatToTime(c.i, c.seconds, c.longFormat, c.style24), c.want) << c.i;
}

TEST(FunctionsTime, GetTimeFormatShowsTheTwoLargestComponentsBelowADay) {
    struct Case {
        // A duration in double seconds takes the whole-number literals by implicit conversion and
        // can also hold 59.9s, which a duration in whole seconds could not.
        std::chrono::duration<double> ts;
        const char* want;
    };
    // Leading components that are zero are skipped, but a zero after the first shown one stays:
    // 2min gives "2M 0S". 26h + 3min loses 24 h and gives "2H 3M"; 24h + 7s has neither hours nor
    // minutes left and gives "7S".
    const Case cases[] = {
        {1h + 5min + 30s, "1H 5M"},
        {59s, "59S"},
        {2min, "2M 0S"},
        {0s, "0S"},
        {59.9s, "59S"},         // fractions are cut off
        {26h + 3min, "2H 3M"},  // whole days are not shown
        {24h + 7s, "7S"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Functions::GetTimeFormat(c.ts), c.want) << c.ts.count();
        // Both functions have to agree on each row, so a change to the format of one must be made
        // in the other too.
        EXPECT_EQ(Functions::ToStringFormatHMS(c.ts), c.want) << c.ts.count();
    }
}

TEST(FunctionsTime, UnixTimestampsConvertThroughTheLocalZone) {
    // Must come before the first conversion, since the local results below hold only in this zone.
    const ZoneGuard zone(kCentralEurope);
    EXPECT_DOUBLE_EQ(Functions::ToUnixTimestamp({1970, 1, 1, 0, 0, 10}, rl::DateTimeKind::Utc), 10.0);
    // Without a kind the time is taken as local: 01:00:10 at UTC+1 is 00:00:10 UTC, ten seconds
    // after the epoch. Unspecified is treated the same way.
    EXPECT_DOUBLE_EQ(Functions::ToUnixTimestamp({1970, 1, 1, 1, 0, 10}), 10.0);  // local, UTC+1
    EXPECT_DOUBLE_EQ(Functions::ToUnixTimestamp({1970, 1, 1, 1, 0, 10}, rl::DateTimeKind::Unspecified), 10.0);
    // In July the offset is two hours, so 14:00 local equals 12:00 UTC. A conversion with a fixed
    // one-hour offset would pass the January rows and fail here.
    EXPECT_DOUBLE_EQ(Functions::ToUnixTimestamp({2026, 7, 1, 14, 0, 0}),
                     Functions::ToUnixTimestamp({2026, 7, 1, 12, 0, 0}, rl::DateTimeKind::Utc));  // summer

    EXPECT_EQ(Functions::UnixTimeStampToDateTime(10.7), (rl::DateTime{1970, 1, 1, 1, 0, 10}));
    // Fractions go down to the earlier second, not towards zero: -0.5 becomes -1, which is
    // 00:59:59 local. Cutting towards zero would give 01:00:00.
    EXPECT_EQ(Functions::UnixTimeStampToDateTime(-0.5), (rl::DateTime{1970, 1, 1, 0, 59, 59}));
    // The round trip loses nothing because the value has whole seconds and lies in winter, far
    // from the autumn hour that occurs twice.
    const rl::DateTime local{2026, 12, 23, 8, 1, 1};
    EXPECT_EQ(Functions::UnixTimeStampToDateTime(Functions::ToUnixTimestamp(local)), local);
}

TEST(FunctionsTime, GetUnixTimestampFollowsTheShiftedClock) {
    // The shift belongs to the whole process, so it is remembered here and put back before the
    // expectations run. A failing check then cannot leave later tests a day ahead.
    const double before = rl::Clock::Shift();
    const std::int64_t now = Functions::GetUnixTimestamp();
    rl::Clock::SetShift(before + 86400);
    const std::int64_t later = Functions::GetUnixTimestamp();
    rl::Clock::SetShift(before);
    // The clock runs on between the two readings, so the difference may pass 86400 by a second;
    // the tolerance of 2 allows for that.
    EXPECT_NEAR(static_cast<double>(later - now), 86400.0, 2.0);
    // Half of INT_MAX is 1073741823, a second count that real time passed in 2004. A result in
    // another unit or from another starting point, such as days or uptime, would be smaller.
    EXPECT_GT(now, std::int64_t{INT_MAX} / 2);
}

TEST(FunctionsTime, ConvertDateTimeToDate) {
    EXPECT_EQ(Functions::ConvertDateTimeToDate("2026-12-23T08:01:01"), "2026-12-23");
    // Text that cannot be read comes back unchanged instead of empty. 30 February shows that the
    // calendar is checked and not just the digits; the last entry has a space where the T is
    // required.
    for (const char* unreadable : {"", "soon", "2026-02-30T00:00:00", "2026-12-23 08:01:01"})
        EXPECT_EQ(Functions::ConvertDateTimeToDate(unreadable), unreadable);
}

TEST(FunctionsText, FormatToCurrencyGroupsWithSpaces) {
    struct IntCase {
        int v;
        const char* want;
    };
    // The minus sign must not count as a digit, or -999 would get a space after it. INT_MIN is the
    // edge case: its magnitude 2147483648 does not fit an int, so simply negating it would
    // overflow.
    for (const IntCase& c :
         {IntCase{0, "0"}, IntCase{999, "999"}, IntCase{1000, "1 000"}, IntCase{1234567, "1 234 567"},
          IntCase{-1500, "-1 500"}, IntCase{-999, "-999"}, IntCase{INT_MIN, "-2 147 483 648"}})
        EXPECT_EQ(Functions::FormatToCurrency(c.v), c.want) << c.v;

    struct FloatCase {
        float v;
        const char* want;
    };
    // Rounding comes before grouping: 999.5 first becomes 1000 and only then gets its space. -0.4
    // rounds to zero and must lose its sign. 1234567 is below 2^24, so the float holds it exactly.
    for (const FloatCase& c :
         {FloatCase{999.4f, "999"}, FloatCase{999.5f, "1 000"}, FloatCase{-1499.5f, "-1 500"},
          FloatCase{-0.4f, "0"}, FloatCase{1234567.0f, "1 234 567"}})
        EXPECT_EQ(Functions::FormatToCurrency(c.v), c.want) << c.v;
}

TEST(FunctionsText, FormatWithSizeAndColorToHexString) {
    EXPECT_EQ(Functions::FormatWithSize("100", 40), "<size=40>100</size>");
    struct Case {
        glm::vec4 color;
        const char* want;
    };
    // Channels are clamped to 0..1, multiplied by 255 and cut: 0.999 gives 254.745 and so FE,
    // 0.0392 gives 9.996 and so 09. Alpha differs in the three rows and leaves no trace in the
    // text.
    for (const Case& c : {Case{{1, 0.5f, 0, 1}, "#FF7F00"},  // 127.5 is cut to 127
                          Case{{-1, 2, 0.999f, 0}, "#00FFFE"}, Case{{0.0392f, 0.75f, 1, 0.5f}, "#09BFFF"}})
        EXPECT_EQ(Functions::ColorToHexString(c.color), c.want);
}

TEST(FunctionsText, DigestsAndEncodings) {
    EXPECT_EQ(Functions::SHA1HashStringForUTF8String(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Functions::SHA1HashStringForUTF8String("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The hash is taken over the UTF-8 bytes, here C5 BE for one letter, not over characters.
    EXPECT_EQ(Functions::SHA1HashStringForUTF8String("\xC5\xBE"),
              "a20d4b1cebbbd51f38b8a8817771d6a7d21666aa");  // "ž"

    // 0x00 and 0x0f need their leading zero; without it the text would be shorter and could not be
    // split back into bytes.
    const std::uint8_t bytes[] = {0x00, 0x0f, 0xab, 0xff};
    EXPECT_EQ(Functions::HexStringFromBytes(bytes), "000fabff");
    EXPECT_EQ(Functions::HexStringFromBytes({}), "");

    struct Case {
        const char* in;
        const char* want;
    };
    // The lengths cover each remainder of three: one byte left over ends in "==", two in "=", none
    // without padding. The last row encodes the two bytes C5 BE of one letter.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"foobar", "Zm9vYmFy"}, Case{"\xC5\xBE", "xb4="}})
        EXPECT_EQ(Functions::Base64Encode(c.in), c.want) << c.in;
}

// Both digests at the lengths where the padding changes: the length field still fits the last block
// (55), no longer does (56), and the whole blocks around 64 and 128; with the published test strings.
TEST(FunctionsText, DigestsHoldAtEveryPaddingEdge) {
    struct Case {
        std::string in;
        const char* md5;
        const char* sha1;
    };
    // Padding takes at least one byte plus eight for the length, so 55 bytes fill a 64-byte block
    // exactly and 56 need another. 119 and 120 are the same edge in the second block, 64 bytes
    // further on. The long alphabetic string also has 56 bytes, but with changing content.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65",
         "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218",
         "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5",
         "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367",
         "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435",
         "11655326c708d70319be2610e8a57d9a5b959d3b"},
        {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613",
         "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
        {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537",
         "f34c1488385346a55709ba056ddd08280dd4c6d6"},
        {std::string(128, 'a'), "e510683b3f5ffe4093d021808bc6ff70",
         "ad5b3fdbcb526778c2839d2f151ea753995e26a0"},
    };
    for (const Case& c : cases) {
        // The message gives the size because rows of repeated letters are told apart by length
        // alone.
        EXPECT_EQ(rl::Digest::Hex(rl::DigestKind::Md5, c.in), c.md5) << c.in.size() << " bytes";
        EXPECT_EQ(rl::Digest::Hex(rl::DigestKind::Sha1, c.in), c.sha1) << c.in.size() << " bytes";
    }
}

TEST(FunctionsMaths, FastSinesStayCloseToTheRealSine) {
    constexpr float kPi = 3.14159265f;
    // The largest error over the 201 samples is kept for each function and tested once after the
    // loop, so a failure reports the worst value.
    float worstLow = 0, worstHigh = 0;
    for (int i = -100; i <= 100; ++i) {
        const float turns = static_cast<float>(i) / 100.0f;  // -1..1 turns
        // SinLowP takes its angle in turns, SinHighP in radians. The same sample is therefore
        // converted for the second one.
        worstLow = std::max(worstLow, std::fabs(Functions::SinLowP(turns) - std::sin(2 * kPi * turns)));
        const float radians = 2 * kPi * turns;  // one correction covers -2pi..2pi
        worstHigh = std::max(worstHigh, std::fabs(Functions::SinHighP(radians) - std::sin(radians)));
    }
    EXPECT_LT(worstLow, 0.06f);
    EXPECT_LT(worstHigh, 0.0011f);
    // The peaks are held much tighter than the curve between them: a quarter turn must give 1 and
    // three quarters -1, within 0.00001.
    EXPECT_NEAR(Functions::SinLowP(0.25f), 1.0f, 1e-5f);
    EXPECT_NEAR(Functions::SinLowP(0.75f), -1.0f, 1e-5f);
    EXPECT_NEAR(Functions::SinHighP(-kPi / 2), -1.0f, 1e-5f);
}

TEST(FunctionsMaths, AnglesAndInterpolation) {
    struct Case {
        float in, wrapped;
    };
    // Only angles above 180 are brought down by whole turns: 190 becomes -170 and 725 becomes 5.
    // 180 itself stays, and so do negative angles, even -270.
    for (const Case& c : {Case{190, -170}, Case{180, 180}, Case{-270, -270}, Case{540, 180}, Case{725, 5},
                          Case{-190, -190}, Case{0, 0}})
        EXPECT_FLOAT_EQ(Functions::WrapAngle(c.in), c.wrapped) << c.in;
    // Here the second field is what UnwrapAngle should return. Negative angles are raised by whole
    // turns, -450 + 720 = 270, and -360 ends at 360 rather than 0. Positive ones are left alone,
    // even 720.
    for (const Case& c : {Case{-90, 270}, Case{-360, 360}, Case{45, 45}, Case{-450, 270}, Case{720, 720}})
        EXPECT_FLOAT_EQ(Functions::UnwrapAngle(c.in), c.wrapped) << c.in;

    // The factor is not limited to 0..1: 0 + 10 * 1.5 = 15 and 2 + 2 * -1 = 0.
    EXPECT_FLOAT_EQ(Functions::UnclampedLerp(0, 10, 1.5f), 15);
    EXPECT_FLOAT_EQ(Functions::UnclampedLerp(2, 4, -1), 0);
    // All values are negative, so a search that started from 0 would return 0 instead of -1.
    EXPECT_FLOAT_EQ(Functions::FindBiggest({-3, -1, -2}), -1);
}

TEST(FunctionsMaths, RangeTests) {
    // The flag decides for both ends at once; a value strictly inside, such as 6, passes without
    // it.
    EXPECT_FALSE(Functions::Between(5, 5, 10, false));
    EXPECT_TRUE(Functions::Between(5, 5, 10, true));
    EXPECT_TRUE(Functions::Between(10, 5, 10, true));
    EXPECT_FALSE(Functions::Between(10, 5, 10, false));
    EXPECT_TRUE(Functions::Between(6, 5, 10, false));

    // Since the bound is exclusive, a range of 0 could never be met by distance alone. Equal
    // values therefore count as in range whatever the range is, even -1.
    EXPECT_TRUE(Functions::IsInRange(3.0f, 3, 0.0f));   // equality with no range
    EXPECT_FALSE(Functions::IsInRange(3.5f, 3, 0.5f));  // the bound is exclusive
    EXPECT_TRUE(Functions::IsInRange(3.4f, 3, 0.5f));
    EXPECT_TRUE(Functions::IsInRange(2.0f, 2.0f, -1.0f));
    EXPECT_FALSE(Functions::IsInRange(2.5f, 3.0f, 0.5f));
}

TEST(FunctionsArrays, IndexValidityRemoveAtAndForEach) {
    const std::vector<int> three{1, 2, 3};
    const std::vector<int> empty;
    const int plain[] = {7, 8};
    EXPECT_TRUE(Functions::IsIndexValid(three, 2));
    EXPECT_FALSE(Functions::IsIndexValid(three, 3));
    EXPECT_FALSE(Functions::IsIndexValid(three, -1));
    EXPECT_FALSE(Functions::IsIndexValid(empty, 0));
    EXPECT_TRUE(Functions::IsIndexValid(plain, 1));
    EXPECT_TRUE(Functions::IsIndexValid(&three, 0));
    // A null container has no valid index, so callers need no check of their own. The cast is
    // needed because a bare nullptr does not tell which container type is meant.
    EXPECT_FALSE(Functions::IsIndexValid(static_cast<const std::vector<int>*>(nullptr), 0));

    EXPECT_EQ(Functions::RemoveAt(three, 1), (std::vector<int>{1, 3}));
    EXPECT_EQ(Functions::RemoveAt(three, 0), (std::vector<int>{2, 3}));
    EXPECT_EQ(Functions::RemoveAt(std::vector<int>{4}, 0), std::nullopt);  // none rather than empty
    EXPECT_EQ(Functions::RemoveAt(empty, 0), std::nullopt);
    // An index past the end also gives nullopt, the same answer as removing the last element, so
    // the caller cannot tell the two apart.
    EXPECT_EQ(Functions::RemoveAt(three, 3), std::nullopt);

    std::vector<int> seen;
    Functions::DoForEach(three, [&](const int& v) { seen.push_back(v); });
    EXPECT_EQ(seen, three);
}

namespace {

// gtest builds a new fixture for each test, so every scene test starts with its own empty World.
class FunctionsScene : public ::testing::Test {
protected:
    rl::World w;
    rl::SceneObject* Child(const char* name, rl::SceneObject* parent) { return w.CreateObject(name, parent); }
};

}  // namespace

TEST_F(FunctionsScene, FindDeepChildPrefersDirectChildrenThenSearchesDepthFirst) {
    rl::SceneObject* root = w.CreateObject("root");
    rl::SceneObject* a = Child("A", root);
    // The tree is root/A/B/T and root/C/T. The T under B lies deeper but comes first depth-first,
    // because A's whole subtree is searched before C. A search level by level would return the
    // other one.
    rl::SceneObject* deepT = Child("T", Child("B", a));
    rl::SceneObject* c = Child("C", root);
    rl::SceneObject* laterT = Child("T", c);
    c->SetActive(false);  // inactive objects are found too

    EXPECT_EQ(Functions::FindDeepChild(root->transform(), "T"), &deepT->transform());
    // A name with a slash is followed as a path from the root, which reaches the T that the plain
    // name does not.
    EXPECT_EQ(Functions::FindDeepChild(root->transform(), "C/T"), &laterT->transform());
    EXPECT_EQ(Functions::FindDeepChild(root->transform(), "nothing"), nullptr);

    // Added after A and C, yet it wins: the root's own children are compared before any subtree is
    // entered.
    rl::SceneObject* directT = Child("T", root);
    EXPECT_EQ(Functions::FindDeepChild(root->transform(), "T"), &directT->transform());
}

TEST_F(FunctionsScene, RemoveAllChildrenFromAnOffsetAndSetLayerRecursive) {
    rl::SceneObject* list = w.CreateObject("list");
    for (const char* n : {"Item0", "Item1", "Item2", "Item3"}) Child(n, list);
    // The offset is the index of the first child to go, so Item0 stays and the other three are
    // destroyed.
    Functions::RemoveAllChildren(list->transform(), 1);
    EXPECT_EQ(list->transform().childCount(), 4);  // destruction takes effect at the end of the frame
    rltest::Frames(w, 1);
    ASSERT_EQ(list->transform().childCount(), 1);
    EXPECT_EQ(list->transform().GetChild(0)->gameObject().name, "Item0");
    // A negative offset acts like 0 and removes whatever is left; it is not used as an index.
    Functions::RemoveAllChildren(list->transform(), -3);
    rltest::Frames(w, 1);
    EXPECT_EQ(list->transform().childCount(), 0);

    rl::SceneObject* top = w.CreateObject("top");
    rl::SceneObject* grandChild = Child("g", Child("c", top));
    Functions::SetLayerRecursive(*top, 2);
    EXPECT_EQ(top->layer, 2);
    EXPECT_EQ(grandChild->layer, 2);
}

namespace {

class FunctionsSaveTexture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X, so it needs a string it may change. The
        // data folder lies one level below the new folder, so even a name that climbs out with
        // ".." lands inside the test's own folder.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ridgeline-functions-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        data_ = folder_ / "data";
        rl::DataFolder::SetOverride(data_);
    }
    // The override outlives the fixture object, so it is cleared for later tests. The error code
    // keeps a failed removal from throwing.
    void TearDown() override {
        rl::DataFolder::SetOverride(std::nullopt);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path folder_, data_;
};

}  // namespace

TEST_F(FunctionsSaveTexture, WritesAPngInsideTheDataFolderAndReplacesIt) {
    auto texture = rl::Texture::Solid(3, 2, 0x112233ff);
    // One corner gets its own colour and the picture has two rows, so an upside-down save or load
    // would show. PNG stores rows from the top, while row 0 here is the bottom one.
    texture->SetPixel(0, 0, 0xff0000ff);  // bottom-left
    ASSERT_TRUE(Functions::SaveTextureToFile(*texture, "Screenshots/shot.png"));
    auto back = rl::Texture::Load(data_ / "Screenshots" / "shot.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->Pixel(0, 0), 0xff0000ffu);
    EXPECT_EQ(back->Pixel(2, 1), 0x112233ffu);

    // The second picture is 1 wide instead of 3, so the width read back shows which of the two is
    // in the file.
    ASSERT_TRUE(Functions::SaveTextureToFile(*rl::Texture::Solid(1, 1, 0x00ff00ff), "Screenshots/shot.png"));
    back = rl::Texture::Load(data_ / "Screenshots" / "shot.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 1);
}

TEST_F(FunctionsSaveTexture, RefusesNamesThatLeaveTheDataFolder) {
    const auto texture = rl::Texture::Solid(1, 1, 0xffffffff);
    const std::string outside = (folder_ / "outside.png").string();
    // The first three names all lead to the same file beside the data folder: directly, through a
    // folder that is climbed out of again, and as an absolute path. The empty name and "a/.." mean
    // the data folder itself, and "shots/" has no file name.
    for (const std::string& name : {std::string("../outside.png"), std::string("a/../../outside.png"),
                                    outside, std::string(""), std::string("a/.."), std::string("shots/")})
        EXPECT_FALSE(Functions::SaveTextureToFile(*texture, name)) << name;
    // Returning false is not enough; nothing may have been written before the refusal either.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "outside.png"));
    EXPECT_FALSE(Functions::SaveTextureToFile(rl::Texture{}, "empty.png"));
}
