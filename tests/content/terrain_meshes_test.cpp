// The ground's patches and their lighter copies for the distance: a copy must keep to the ground it
// stands for, and where it meets a finer patch its curtain must be deep enough to hide the seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "content/LevelLayout.h"
#include "content/LevelMeshes.h"
#include "support/LevelFixture.h"

namespace rltest {
namespace {

using rl::Mesh;

// Heights of a mesh's vertices by their place on the ground (to the centimetre); the lowest one where
// a curtain hangs under an edge.
std::map<std::pair<long, long>, float> TopHeights(const Mesh& m) {
    std::map<std::pair<long, long>, float> top;
    for (const glm::vec3& v : m.vertices) {
        const std::pair<long, long> at{std::lround(v.x * 100), std::lround(v.z * 100)};
        auto [it, added] = top.try_emplace(at, v.y);
        if (!added) it->second = std::max(it->second, v.y);
    }
    return top;
}

float LowestAt(const Mesh& m, float x, float z) {
    float low = 1e9f;
    for (const glm::vec3& v : m.vertices)
        if (std::abs(v.x - x) < 0.01f && std::abs(v.z - z) < 0.01f) low = std::min(low, v.y);
    return low;
}

TEST(TerrainMeshes, DistantCopiesKeepToTheGroundAndTheirCurtainsHideTheSeams) {
    const auto data = GameDataForTests();
    ASSERT_TRUE(data);
    const rl::TerrainMeshes t = rl::MakeTerrainMeshes(*data->layout);
    ASSERT_FALSE(t.patches.empty());
    ASSERT_EQ(t.coarse.size(), t.patches.size());
    ASSERT_EQ(t.far.size(), t.patches.size());
    for (std::size_t p = 0; p < t.patches.size(); ++p) {
        const Mesh& fine = *t.patches[p];
        // The finest patches are the nearest: nothing nearer needs their curtains.
        const auto fineTop = TopHeights(fine);
        EXPECT_EQ(fineTop.size(), fine.vertices.size()) << "patch " << p << " has a curtain";
        const glm::vec3 lo = fine.bounds.center - fine.bounds.extents,
                        hi = fine.bounds.center + fine.bounds.extents;
        for (const rl::MeshPtr& copy : {t.coarse[p], t.far[p]}) {
            ASSERT_TRUE(copy);
            EXPECT_LT(copy->triangles.size(), fine.triangles.size());
            const auto top = TopHeights(*copy);
            // Every corner of the copy's surface is a sample of the patch, at its height.
            for (const auto& [at, y] : top) {
                const auto f = fineTop.find(at);
                ASSERT_NE(f, fineTop.end()) << "patch " << p;
                EXPECT_NEAR(f->second, y, 1e-4f);
            }
            // Along each edge, wherever the fine edge lies above or below the copy's straight run, the
            // copy's curtain under its corners reaches below both.
            for (const auto& [at, y] : fineTop) {
                const float x = static_cast<float>(at.first) / 100, z = static_cast<float>(at.second) / 100;
                const bool onEdge = std::abs(x - lo.x) < 0.01f || std::abs(x - hi.x) < 0.01f ||
                                    std::abs(z - lo.z) < 0.01f || std::abs(z - hi.z) < 0.01f;
                if (!onEdge) continue;
                // The copy's corners either side of this sample along the edge.
                const bool alongX = std::abs(z - lo.z) < 0.01f || std::abs(z - hi.z) < 0.01f;
                const float mine = alongX ? x : z, fixed = alongX ? z : x;
                float from = -1e9f, to = 1e9f;
                std::pair<long, long> a{}, b{};
                for (const auto& [c, cy] : top) {
                    const float cx = static_cast<float>(c.first) / 100,
                                cz = static_cast<float>(c.second) / 100;
                    if (std::abs((alongX ? cz : cx) - fixed) > 0.01f) continue;
                    const float along = alongX ? cx : cz;
                    if (along <= mine + 0.001f && along > from) from = along, a = c;
                    if (along >= mine - 0.001f && along < to) to = along, b = c;
                }
                ASSERT_GT(from, -1e8f) << "patch " << p;
                ASSERT_LT(to, 1e8f) << "patch " << p;
                const float s = to > from ? (mine - from) / (to - from) : 0;
                const float run = top.at(a) + (top.at(b) - top.at(a)) * s;
                const float lowA =
                    LowestAt(*copy, static_cast<float>(a.first) / 100, static_cast<float>(a.second) / 100);
                const float lowB =
                    LowestAt(*copy, static_cast<float>(b.first) / 100, static_cast<float>(b.second) / 100);
                const float curtain = lowA + (lowB - lowA) * s;
                EXPECT_LE(curtain, std::min(run, y) + 1e-3f)
                    << "patch " << p << " at " << x << ", " << z << ": the seam is " << std::abs(run - y)
                    << " m high and the curtain ends at " << curtain;
            }
        }
    }
}

}  // namespace
}  // namespace rltest
