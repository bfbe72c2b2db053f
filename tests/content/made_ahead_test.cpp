// [content][MadeAhead] What a start makes on worker threads while the window opens (every clip, the
// fonts, the icons, the pictures, the map's meshes) is exactly what the main thread would have made, and
// the data folder keeps the same entries; workers stopped before they are done lose nothing; a cache
// that cannot be written is warned of once, on the main thread. Each run is a child process of its
// own, as each start of the game is, so nothing made is shared between them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "content/Icons.h"
#include "content/LevelScene.h"
#include "content/MadeAhead.h"
#include "content/SoundBank.h"
#include "content/WorldTextures.h"
#include "platform/core/Log.h"
#include "platform/device/AssetCache.h"
#include "platform/ui/Font.h"
#include "support/LevelFixture.h"

namespace {

namespace fs = std::filesystem;

std::uint64_t Hash(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

template <class T>
std::uint64_t HashAll(const std::vector<T>& v, std::uint64_t h) {
    return Hash(v.data(), v.size() * sizeof(T), Hash(&h, sizeof h));
}

std::uint64_t OfMesh(const rl::MeshPtr& m) {
    if (!m) return 0;
    std::uint64_t h = HashAll(m->vertices, 1);
    h = HashAll(m->normals, h);
    h = HashAll(m->colors, h);
    h = HashAll(m->uv, h);
    return HashAll(m->triangles, h);
}

std::uint64_t OfPiece(const rl::MapPiece& p) {
    std::uint64_t h = OfMesh(p.collider);
    for (const rl::MapPart& part : p.parts) {
        const std::uint64_t k[] = {h, static_cast<std::uint64_t>(part.finish), part.small, OfMesh(part.mesh),
                                   OfMesh(part.coarse)};
        h = Hash(k, sizeof k);
    }
    return h;
}

std::uint64_t OfSprite(const rl::SpritePtr& s) {
    return s && s->texture ? HashAll(s->texture->rgba, s->texture->width) : 0;
}

// Fingerprints of everything a start makes ahead, asked for in an order of its own.
std::vector<std::uint64_t> Fingerprints(const std::shared_ptr<const rl::GameData>& data) {
    std::vector<std::uint64_t> out;
    for (const std::string& name : rl::SoundBank::Names()) {
        const rl::SoundClipPtr c = rl::SoundBank::Get(name);
        out.push_back(c ? HashAll(c->samples, static_cast<std::uint64_t>(c->frequency)) : 0);
    }
    for (const bool bold : {false, true}) {
        const rl::FontPtr f = rl::Font::Default(bold);
        out.push_back(f->texture() ? HashAll(f->texture()->rgba, f->texture()->width) : 0);
    }
    rl::icons::DrawAll();  // what the workers draw, so that both keep the same entries
    for (int i = 0; i < 4; ++i) out.push_back(OfSprite(rl::icons::Rifle(i)));
    out.push_back(OfSprite(rl::icons::Skull()));
    out.push_back(OfSprite(rl::icons::Reload()));
    out.push_back(OfSprite(rl::icons::ScopeEyepiece()));
    out.push_back(HashAll(rl::world::Clouds()->rgba, 0));
    out.push_back(HashAll(rl::world::SurfaceTexture(rl::world::Surface::Brick)->rgba, 0));
    out.push_back(HashAll(rl::world::MuzzleFlash(1)->rgba, 0));
    const std::shared_ptr<const rl::LevelAssets> a = rl::LevelAssets::For(data);
    for (const auto* meshes : {&a->terrain.patches, &a->terrain.coarse})
        for (const rl::MeshPtr& m : *meshes) out.push_back(OfMesh(m));
    out.push_back(OfMesh(a->backdrop));
    for (const auto* pieces : {&a->buildings, &a->towers, &a->props, &a->trees})
        for (const rl::MapPiece& p : *pieces) out.push_back(OfPiece(p));
    return out;
}

enum class Start { OnTheMainThread, Ahead, AheadStoppedAtOnce };

// One start on `cache`, in a child process: what it got, or nothing when the child failed.
std::optional<std::vector<std::uint64_t>> RunOn(const fs::path& cache, Start start) {
    const std::shared_ptr<const rl::GameData> data = rltest::GameDataForTests();
    if (!data) return std::nullopt;
    int p[2];
    if (pipe(p) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        rl::AssetCache::SetBuildKey("test build");
        rl::AssetCache::SetFolder(cache);
        if (start != Start::OnTheMainThread) rl::StartMakingAhead(data, true);
        if (start == Start::AheadStoppedAtOnce) rl::StopMakingAhead();
        const std::vector<std::uint64_t> m = Fingerprints(data);
        rl::StopMakingAhead();
        const std::uint64_t n = m.size();
        bool ok = write(p[1], &n, sizeof n) == static_cast<ssize_t>(sizeof n);
        ok = ok && write(p[1], m.data(), n * sizeof n) == static_cast<ssize_t>(n * sizeof n);
        _exit(ok ? 0 : 1);
    }
    close(p[1]);
    std::uint64_t n = 0;
    std::vector<std::uint64_t> m;
    bool ok = read(p[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n) && n < 100000;
    if (ok) {
        m.resize(n);
        const auto bytes = static_cast<ssize_t>(n * sizeof n);
        ssize_t got = 0;
        while (got < bytes) {
            const ssize_t r = read(p[0], reinterpret_cast<char*>(m.data()) + got, bytes - got);
            if (r <= 0) break;
            got += r;
        }
        ok = got == bytes;
    }
    close(p[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return m;
}

// Each entry of the cache by name, as a fingerprint of its bytes.
std::map<std::string, std::uint64_t> Entries(const fs::path& cache) {
    std::map<std::string, std::uint64_t> out;
    for (const auto& e : fs::directory_iterator(cache)) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        out[e.path().filename().string()] = Hash(bytes.data(), bytes.size());
    }
    return out;
}

TEST(MadeAhead, WorkersMakeWhatTheMainThreadWouldAndKeepTheSameEntries) {
    const fs::path root = fs::path(testing::TempDir()) / ("ridgeline-ahead-" + std::to_string(getpid()));
    fs::remove_all(root);
    const std::optional<std::vector<std::uint64_t>> plain = RunOn(root / "plain", Start::OnTheMainThread);
    ASSERT_TRUE(plain);
    EXPECT_EQ(RunOn(root / "ahead", Start::Ahead), plain);
    EXPECT_EQ(RunOn(root / "stopped", Start::AheadStoppedAtOnce), plain);
    const std::map<std::string, std::uint64_t> kept = Entries(root / "plain");
    EXPECT_TRUE(kept.contains("clip-musicLoop.cache"));
    EXPECT_TRUE(kept.contains("icon-Rifle3.cache"));
    EXPECT_EQ(Entries(root / "ahead"), kept);
    EXPECT_EQ(Entries(root / "stopped"), kept);

    // A later start reads back what the workers kept: the same again.
    EXPECT_EQ(RunOn(root / "ahead", Start::Ahead), plain);
    EXPECT_EQ(Entries(root / "ahead"), kept);
    fs::remove_all(root);
}

TEST(MadeAhead, ACacheThatCannotBeWrittenIsWarnedOfOnceOnTheMainThread) {
    const fs::path root = fs::path(testing::TempDir()) / ("ridgeline-ahead-ro-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    std::ofstream(root / "file") << "not a folder";
    const pid_t pid = fork();
    if (pid == 0) {
        rl::AssetCache::SetBuildKey("test build");
        rl::AssetCache::SetFolder(root / "file" / "cache");
        rl::LogCapture log;
        rl::SoundBank::MakeAhead({"click", "reload"});
        // Made ahead, made on the main thread, made ahead: one warning for them all.
        const bool made =
            rl::SoundBank::Get("reload") && rl::SoundBank::Get("purchase") && rl::SoundBank::Get("click");
        rl::SoundBank::StopMakingAhead();
        _exit(made ? log.Count("cannot keep what was made in") : 99);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    fs::remove_all(root);
}

}  // namespace
