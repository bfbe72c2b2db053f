// [Device] What is made once and kept on disk: read back only under the key it was made with, from an
// entry that is whole; anything else reads as nothing and is written anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/AssetCache.h"

namespace rl {
namespace {

// Exercises AssetCache on real files in a temporary folder, and CacheWriter with CacheReader in
// memory. The folder and the build key are static state of AssetCache, so SetUp sets both before
// each fixture test and TearDown unsets the folder. The tests write an entry and read it back
// under the same or a changed key, or replace its file's raw bytes through FileBytes and
// SetFileBytes and expect the damage to read as nothing.
class AssetCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::path(testing::TempDir()) /
            ("ridgeline-cache-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run left. The folder is not made again here: the first write
        // has to create it, and the test without a folder relies on its absence.
        std::filesystem::remove_all(dir);
        AssetCache::SetBuildKey("build A");
        AssetCache::SetFolder(dir / "cache");
    }
    void TearDown() override {
        AssetCache::SetFolder(std::nullopt);
        std::filesystem::remove_all(dir);
    }
    static std::vector<std::uint8_t> Bytes(std::size_t n) {
        std::vector<std::uint8_t> b(n);
        // Neighbouring bytes differ and the values wrap at 256: 7, 38, 69 and so on, with index 8
        // giving 255 and index 9 giving 30.
        for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 31 + 7);
        return b;
    }
    std::vector<char> FileBytes(const std::string& name) const {
        // FileOf gives an optional that is dereferenced unchecked, so a folder must be set before
        // this is called.
        std::ifstream in(*AssetCache::FileOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void SetFileBytes(const std::string& name, const std::vector<char>& bytes) const {
        // Truncating matters for the damaged forms that are shorter than the entry. The unnamed
        // stream closes at the end of the statement, so the bytes are on disk before the next
        // read.
        std::ofstream(*AssetCache::FileOf(name), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path dir;
};

TEST_F(AssetCacheTest, ReadsBackWhatWasWrittenUnderTheSameKeyAndBuild) {
    // Sizes from nothing, through both sides of eight bytes, to a large payload, each replacing
    // the entry before it. The empty payload must come back as an empty vector, which is not the
    // same as no result.
    for (const std::size_t n : {0u, 1u, 7u, 8u, 9u, 100000u}) {
        const std::vector<std::uint8_t> b = Bytes(n);
        ASSERT_TRUE(AssetCache::Write("entry", "shape 1", b)) << n;
        EXPECT_EQ(AssetCache::Read("entry", "shape 1"), b) << n;
    }
    EXPECT_FALSE(AssetCache::Read("entry", "shape 2")) << "made as something else";
    EXPECT_FALSE(AssetCache::Read("other", "shape 1")) << "never made";
    // Name and key stay as written; the build key alone changes, and that is enough to make the
    // entry unreadable.
    AssetCache::SetBuildKey("build B");
    EXPECT_FALSE(AssetCache::Read("entry", "shape 1")) << "made by another build";
    // Names stay inside the folder.
    ASSERT_TRUE(AssetCache::Write("../../escape", "k", Bytes(3)));
    // Joined to the folder as it stands, this name would climb out of cache and then out of dir.
    EXPECT_EQ(AssetCache::FileOf("../../escape")->parent_path(), dir / "cache");
    EXPECT_EQ(AssetCache::Read("../../escape", "k"), Bytes(3));
}

TEST_F(AssetCacheTest, ADamagedEntryReadsAsNothingUntilItIsWrittenAgain) {
    const std::vector<std::uint8_t> b = Bytes(5000);
    ASSERT_TRUE(AssetCache::Write("entry", "k", b));
    const std::vector<char> whole = FileBytes("entry");
    // Changes one bit in a copy of the good file. The length stays right, so the damage can be
    // noticed only from the content.
    auto flipped = [&](std::size_t at) {
        std::vector<char> f = whole;
        f[at] = static_cast<char>(f[at] ^ 0x10);
        return f;
    };
    const std::vector<std::vector<char>> damaged = {
        flipped(whole.size() - 1),                             // the payload's end
        flipped(whole.size() / 2),                             // its middle
        flipped(2),                                            // the magic
        flipped(20),                                           // the key
        std::vector<char>(whole.begin(), whole.end() - 1),     // cut short
        std::vector<char>(whole.begin(), whole.begin() + 12),  // only a header
        [&] {
            auto f = whole;
            f.push_back('x');
            return f;
        }(),                           // longer
        {},                            // empty
        std::vector<char>(4096, 'z'),  // garbage
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SetFileBytes("entry", damaged[i]);
        EXPECT_FALSE(AssetCache::Read("entry", "k")) << "damage " << i;
        // Rewriting over the damaged file must work too, and it leaves a good entry before the
        // next kind of damage is put in.
        ASSERT_TRUE(AssetCache::Write("entry", "k", b));
        EXPECT_EQ(AssetCache::Read("entry", "k"), b) << "written anew after damage " << i;
    }
    // Nothing is left beside the entries (the temporary files are renamed into place).
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "cache")) {
        ++files;
        EXPECT_EQ(e.path().extension(), ".cache") << e.path();
    }
    // Each write in this test used the same name, so a second file could only be a leftover.
    EXPECT_EQ(files, 1);
}

TEST_F(AssetCacheTest, WithoutAFolderNothingIsKept) {
    AssetCache::SetFolder(std::nullopt);
    EXPECT_FALSE(AssetCache::Write("entry", "k", Bytes(10)));
    EXPECT_FALSE(AssetCache::Read("entry", "k"));
    // SetUp removed dir, so its absence shows that neither call created anything on disk.
    EXPECT_FALSE(std::filesystem::exists(dir));
    // A folder that cannot be made: the write fails and nothing is read.
    std::filesystem::create_directories(dir);
    // A plain file now stands where the cache path needs a directory, so the folder below it
    // cannot be created.
    std::ofstream(dir / "file") << "in the way";
    AssetCache::SetFolder(dir / "file" / "cache");
    EXPECT_FALSE(AssetCache::Write("entry", "k", Bytes(10)));
    EXPECT_FALSE(AssetCache::Read("entry", "k"));
}

TEST(CacheReader, ReadsWhatTheWriterPutAndFailsPastTheEnd) {
    CacheWriter w;
    w.Put(std::int32_t{-5});
    w.PutString("name");
    w.PutArray(std::span<const float>(std::vector<float>{1.5f, -2}));
    CacheReader r(w.bytes());
    std::int32_t i = 0;
    std::string s;
    std::vector<float> f;
    // Values are taken in the order they were put. The array holds two values and the limit is 2,
    // so a count equal to the limit is accepted.
    ASSERT_TRUE(r.Get(i) && r.GetString(s) && r.GetArray(f, 2));
    EXPECT_EQ(i, -5);
    EXPECT_EQ(s, "name");
    EXPECT_EQ(f, (std::vector<float>{1.5f, -2}));
    EXPECT_TRUE(r.done());
    EXPECT_FALSE(r.Get(i));
    EXPECT_FALSE(r.ok()) << "and stays failed";
    // A new reader is needed because the first one stays failed after reading past the end.
    CacheReader limited(w.bytes());
    ASSERT_TRUE(limited.Get(i) && limited.GetString(s));
    EXPECT_FALSE(limited.GetArray(f, 1)) << "more values than the reader allows";
}

}  // namespace
}  // namespace rl
