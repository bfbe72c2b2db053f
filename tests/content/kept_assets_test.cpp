// [content][Kept] What the game makes once per build and keeps in the data folder (icons, sounds, the
// fonts): a later run reads back exactly what the first one made, without making it again; an entry
// that is damaged, cut short or made by another build is made again and rewritten, never used. Each run
// is a child process of its own, as each start of the game is, so nothing made is shared between them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/Icons.h"
#include "content/SoundBank.h"
#include "platform/device/AssetCache.h"
#include "platform/ui/Font.h"

namespace {

namespace fs = std::filesystem;

// Fingerprints of what a run got: pixels, samples, glyphs.
using Made = std::array<std::uint64_t, 5>;

std::uint64_t Hash(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

Made Fingerprints() {
    Made m{};
    const auto pixels = [](const rl::SpritePtr& s) {
        return Hash(s->texture->rgba.data(), s->texture->rgba.size(),
                    Hash(&s->texture->width, sizeof(int)) ^ std::hash<std::string>{}(s->name));
    };
    m[0] = pixels(rl::icons::Skull());
    m[1] = pixels(rl::icons::Rifle(2));
    const rl::SoundClipPtr click = rl::SoundBank::Get("click");
    m[2] = Hash(click->samples.data(), click->samples.size() * sizeof(float), click->frequency);
    const rl::FontPtr font = rl::Font::Default(true);
    m[3] = font->texture() ? Hash(font->texture()->rgba.data(), font->texture()->rgba.size()) : 0;
    const float ascent = font->ascent();
    if (const rl::Glyph* g = font->Find(U'Ř')) m[4] = Hash(g, sizeof *g, Hash(&ascent, sizeof ascent));
    return m;
}

// One run on `cache`, in a child process: what it got, or nothing when the child failed.
std::optional<Made> RunOn(const fs::path& cache, const std::string& build = "test build") {
    int p[2];
    if (pipe(p) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        rl::AssetCache::SetBuildKey(build);
        rl::AssetCache::SetFolder(cache);
        const Made m = Fingerprints();
        const bool ok = write(p[1], m.data(), sizeof m) == static_cast<ssize_t>(sizeof m);
        _exit(ok ? 0 : 1);
    }
    close(p[1]);
    Made m{};
    const bool ok = read(p[0], m.data(), sizeof m) == static_cast<ssize_t>(sizeof m);
    close(p[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return m;
}

std::map<std::string, std::string> Entries(const fs::path& cache) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(cache)) {
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()};
    }
    return out;
}

TEST(KeptAssets, ALaterRunReadsBackWhatTheFirstMadeAndADamagedEntryIsMadeAgain) {
    const fs::path cache = fs::path(testing::TempDir()) / ("ridgeline-kept-" + std::to_string(getpid()));
    fs::remove_all(cache);
    const std::optional<Made> first = RunOn(cache);
    ASSERT_TRUE(first);
    const std::map<std::string, std::string> kept = Entries(cache);
    for (const char* name : {"icon-Skull.cache", "icon-Rifle2.cache", "clip-click.cache"})
        EXPECT_TRUE(kept.contains(name)) << name;
    const bool hasFont = fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    if (hasFont) EXPECT_TRUE(kept.contains("font-DejaVuSans-Bold.cache"));
    // Nothing is made that the run did not ask for.
    EXPECT_FALSE(kept.contains("icon-Heart.cache"));
    EXPECT_FALSE(kept.contains("clip-musicLoop.cache"));

    // Read back: the same, and nothing rewritten.
    const auto before = fs::last_write_time(cache / "icon-Skull.cache");
    EXPECT_EQ(RunOn(cache), first);
    EXPECT_EQ(Entries(cache), kept);
    EXPECT_EQ(fs::last_write_time(cache / "icon-Skull.cache"), before);

    // Damaged in every way a file can be: made again, the same as at first, and kept whole again.
    int n = 0;
    for (const auto& [name, bytes] : kept) {
        std::string damaged = bytes;
        switch (n++ % 3) {
            case 0:
                damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 1);
                break;
            case 1:
                damaged.resize(damaged.size() - 3);
                break;
            default:
                damaged = "not an entry";
        }
        std::ofstream(cache / name, std::ios::binary | std::ios::trunc) << damaged;
    }
    EXPECT_EQ(RunOn(cache), first);
    EXPECT_EQ(Entries(cache), kept);

    // A whole entry under another's name is not that one.
    std::ofstream(cache / "icon-Skull.cache", std::ios::binary | std::ios::trunc)
        << kept.at("icon-Rifle2.cache");
    EXPECT_EQ(RunOn(cache), first);
    EXPECT_EQ(Entries(cache), kept);

    // Another build makes everything again rather than trust what this one kept.
    EXPECT_EQ(RunOn(cache, "another build"), first);
    EXPECT_NE(Entries(cache).at("icon-Skull.cache"), kept.at("icon-Skull.cache"))
        << "rewritten under its key";
    EXPECT_EQ(RunOn(cache, "another build"), first);
    fs::remove_all(cache);
}

}  // namespace
