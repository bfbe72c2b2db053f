// [physics][MeshTrees] A static mesh's search tree is made once per mesh and can be kept between runs:
// a tree read back answers every ray as the one made; an entry that is cut short, damaged or does not fit
// its mesh is never used, but made again and written anew; a changed mesh never takes its old tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsTestSupport.h"

namespace rltest {
namespace {

// Bumpy ground of 24 x 24 cells, one metre each, with a raised block at cell (12, 12).
struct Ground {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> triangles;
};

Ground MakeGround(float blockHeight = 2) {
    constexpr int n = 24;
    Ground g;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const bool block = (x == 12 || x == 13) && (z == 12 || z == 13);
            g.vertices.push_back(
                {x, block ? blockHeight : 0.3f * std::sin(0.7f * x) * std::cos(0.5f * z), z});
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const auto i = static_cast<std::uint32_t>(z * (n + 1) + x);
            const auto up = i + static_cast<std::uint32_t>(n + 1);
            g.triangles.insert(g.triangles.end(), {i, up, i + 1, i + 1, up, up + 1});
        }
    return g;
}

// A store of entries as the asset cache keeps them: bytes under a name, given back only for the same key.
struct FakeCache {
    std::map<std::string, std::pair<std::string, std::vector<std::uint8_t>>> entries;
    int writes = 0;
    rl::MeshCollider::Cache Hooks() {
        return {
            [this](const std::string& name,
                   const std::string& key) -> std::optional<std::vector<std::uint8_t>> {
                const auto it = entries.find(name);
                if (it == entries.end() || it->second.first != key) return std::nullopt;
                return it->second.second;
            },
            [this](const std::string& name, const std::string& key, const std::vector<std::uint8_t>& bytes) {
                entries[name] = {key, bytes};
                ++writes;
            }};
    }
};

// What a fan of rays down onto the ground meets: the point of each hit (NaN for a miss).
std::vector<glm::vec3> Survey(const Ground& g) {
    rl::World w;
    auto* c = Place(w, "Ground", {0, 0, 0})->AddComponent<rl::MeshCollider>();
    c->vertices = g.vertices;
    c->triangles = g.triangles;
    std::vector<glm::vec3> hits;
    for (float x = -0.5f; x < 25.5f; x += 0.37f)
        for (float z = 0.25f; z < 25; z += 2.1f) {
            const auto hit = rl::Physics::Raycast({x, 10, z}, glm::normalize(glm::vec3(0.05f, -1, 0.02f)));
            hits.push_back(hit ? hit->point : glm::vec3(std::nanf("")));
        }
    return hits;
}

void ExpectSame(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool bothMiss = std::isnan(a[i].x) && std::isnan(b[i].x);
        EXPECT_TRUE(bothMiss || a[i] == b[i]) << "ray " << i;
    }
}

class MeshTrees : public ::testing::Test {
protected:
    void SetUp() override {
        rl::MeshCollider::ForgetPrepared();
        rl::MeshCollider::SetCache(cache.Hooks());
    }
    void TearDown() override {
        rl::MeshCollider::SetCache({});
        rl::MeshCollider::ForgetPrepared();
    }
    // A survey in a new run: nothing made earlier in this one.
    std::vector<glm::vec3> SurveyInANewRun(const Ground& g) {
        rl::MeshCollider::ForgetPrepared();
        return Survey(g);
    }
    FakeCache cache;
};

TEST_F(MeshTrees, ATreeIsMadeOncePerMeshAndOneReadBackAnswersAsTheOneMade) {
    const Ground g = MakeGround();
    const int made = rl::MeshCollider::treesMade();
    const std::vector<glm::vec3> first = SurveyInANewRun(g);
    EXPECT_EQ(rl::MeshCollider::treesMade(), made + 1);
    ASSERT_EQ(cache.writes, 1);
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const glm::vec3& p) { return p.y > 1.9f; }))
        << "some rays meet the block";

    ExpectSame(Survey(g), first);           // the same run: the kept tree
    ExpectSame(SurveyInANewRun(g), first);  // a later run: the tree read back
    EXPECT_EQ(rl::MeshCollider::treesMade(), made + 1);
    EXPECT_EQ(cache.writes, 1);

    // Made ahead, a tree costs the collider nothing; a mesh it cannot use is left alone.
    rl::MeshCollider::ForgetPrepared();
    cache.entries.clear();
    rl::MeshCollider::Prepare(g.vertices, g.triangles);
    rl::MeshCollider::Prepare(g.vertices, {0, 1});
    rl::MeshCollider::Prepare({}, {0, 1, 2});
    EXPECT_EQ(rl::MeshCollider::treesMade(), made + 2);
    ExpectSame(Survey(g), first);
    EXPECT_EQ(rl::MeshCollider::treesMade(), made + 2);
}

TEST_F(MeshTrees, AChangedMeshNeverTakesTheTreeOfTheOldOne) {
    const Ground low = MakeGround(2), high = MakeGround(6);
    const std::vector<glm::vec3> lowHits = SurveyInANewRun(low);
    const std::vector<glm::vec3> highHits = SurveyInANewRun(high);
    EXPECT_TRUE(std::any_of(highHits.begin(), highHits.end(), [](const glm::vec3& p) { return p.y > 5.9f; }));
    EXPECT_EQ(cache.entries.size(), 2u);
    ExpectSame(SurveyInANewRun(low), lowHits);
    ExpectSame(SurveyInANewRun(high), highHits);
}

TEST_F(MeshTrees, AnEntryThatIsDamagedOrDoesNotFitItsMeshIsMadeAgainNeverUsed) {
    const Ground g = MakeGround();
    const std::vector<glm::vec3> reference = SurveyInANewRun(g);
    ASSERT_EQ(cache.entries.size(), 1u);
    auto& [name, entry] = *cache.entries.begin();
    const std::vector<std::uint8_t> good = entry.second;

    // The entry's layout: node and subtree counts, walk mode, bounds (9 floats), then 16-byte nodes (six
    // quantized bounds and the triangle or skip index), then the subtrees.
    constexpr std::size_t kNodes = 48;
    const auto setInt = [](std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
        std::memcpy(b.data() + at, &v, 4);
    };
    const auto firstNode = [&](bool leaf) {
        for (std::size_t at = kNodes;; at += 16) {
            std::int32_t v;
            std::memcpy(&v, good.data() + at + 12, 4);
            if ((v >= 0) == leaf) return at;
        }
    };
    const std::vector<std::pair<const char*, std::function<void(std::vector<std::uint8_t>&)>>> damages = {
        {"cut short", [](auto& b) { b.resize(b.size() - 5); }},
        {"empty", [](auto& b) { b.clear(); }},
        {"one byte more", [](auto& b) { b.push_back(0); }},
        {"more nodes than it holds", [&](auto& b) { setInt(b, 0, 100000); }},
        {"no subtrees", [&](auto& b) { setInt(b, 4, 0); }},
        {"an unknown walk", [&](auto& b) { setInt(b, 8, 7); }},
        {"bounds short of the mesh",
         [](auto& b) {
             const float top = 1.0f;  // the block stands 2 m high
             std::memcpy(b.data() + 12 + 4 * 4, &top, 4);
         }},
        {"bounds not a number",
         [](auto& b) {
             const float nan = std::nanf("");
             std::memcpy(b.data() + 12, &nan, 4);
         }},
        {"a leaf past the triangles", [&](auto& b) { setInt(b, firstNode(true) + 12, 24 * 24 * 2); }},
        {"a leaf in another part", [&](auto& b) { setInt(b, firstNode(true) + 12, 1 << 21); }},
        {"a skip past the end", [&](auto& b) { setInt(b, firstNode(false) + 12, -100000); }},
        {"a box inside out",
         [&](auto& b) {
             const std::size_t at = firstNode(false);
             const std::uint16_t lo = 60000, hi = 1;
             std::memcpy(b.data() + at, &lo, 2);
             std::memcpy(b.data() + at + 6, &hi, 2);
         }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        std::vector<std::uint8_t> bad = good;
        damage(bad);
        entry.second = bad;
        const int made = rl::MeshCollider::treesMade(), writes = cache.writes;
        ExpectSame(SurveyInANewRun(g), reference);
        EXPECT_EQ(rl::MeshCollider::treesMade(), made + 1) << "made again";
        EXPECT_EQ(cache.writes, writes + 1);
        EXPECT_EQ(entry.second, good) << "written anew";
    }
}

}  // namespace
}  // namespace rltest
