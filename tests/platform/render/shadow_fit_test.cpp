// [Render][Shadows] Where the sun's shadow map lies for a camera: over what the camera sees of the
// shadow area, back to the sun over the whole area, finer across a narrow view, nothing for a view that
// holds none of the area.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ShadowFit.h"

namespace rl {
namespace {

// A village-sized area, a camera on a rooftop 150 m off looking at it.
ShadowViewRequest Rooftop(float fov) {
    ShadowViewRequest r;
    r.cameraPosition = {150, 25, -20};
    r.cameraForward = glm::normalize(glm::vec3(-1, -0.12f, 0.1f));
    r.cameraUp = glm::normalize(
        glm::cross(r.cameraForward, glm::normalize(glm::cross(glm::vec3(0, 1, 0), r.cameraForward))));
    r.fieldOfView = fov;
    r.aspect = 16.0f / 9.0f;
    r.nearPlane = 0.3f;
    r.farPlane = 1500;
    r.distance = 260;
    r.sunDirection = glm::normalize(glm::vec3(-0.55f, -0.72f, -0.42f));
    r.area = Bounds::FromMinMax({-90, 0, -110}, {160, 40, 100});
    r.resolution = {2048, 2048};
    return r;
}

bool InMap(const glm::mat4& m, const glm::vec3& p, float slack = 1e-4f) {
    const glm::vec4 c = m * glm::vec4(p, 1);
    return std::abs(c.x) <= 1 + slack && std::abs(c.y) <= 1 + slack && std::abs(c.z) <= 1 + slack;
}

// Whether a point lies in the camera's view within the shadow distance.
bool Seen(const ShadowViewRequest& r, const glm::vec3& p) {
    const glm::vec3 d = p - r.cameraPosition;
    const float z = glm::dot(d, r.cameraForward);
    if (z < r.nearPlane || z > std::min(r.farPlane, r.distance)) return false;
    const glm::vec3 right = glm::normalize(glm::cross(r.cameraUp, r.cameraForward));
    const float ty = std::tan(glm::radians(r.fieldOfView) * 0.5f);
    return std::abs(glm::dot(d, r.cameraUp)) <= z * ty && std::abs(glm::dot(d, right)) <= z * ty * r.aspect;
}

TEST(RenderShadowFit, HoldsWhatTheViewSeesOfTheAreaAndWhatCastsIntoIt) {
    for (const float fov : {60.0f, 7.5f}) {
        SCOPED_TRACE(fov);
        const ShadowViewRequest r = Rooftop(fov);
        const auto view = FitShadowView(r);
        ASSERT_TRUE(view.has_value());
        int seen = 0;
        const glm::vec3 lo = r.area.min(), hi = r.area.max();
        for (float x = lo.x; x <= hi.x; x += 5)
            for (float z = lo.z; z <= hi.z; z += 5)
                for (float y = lo.y; y <= hi.y; y += 8) {
                    const glm::vec3 p(x, y, z);
                    if (!Seen(r, p)) continue;
                    ++seen;
                    EXPECT_TRUE(InMap(view->viewProj, p)) << x << "," << y << "," << z;
                    // Whatever stands between that point and the sun, inside the area, is in the map too.
                    for (float t = 5; t < 60; t += 5) {
                        const glm::vec3 caster = p - r.sunDirection * t;
                        if (r.area.Contains(caster)) EXPECT_TRUE(InMap(view->viewProj, caster, 2e-3f));
                    }
                }
        EXPECT_GT(seen, 20);
    }
}

TEST(RenderShadowFit, NarrowViewsGetFinerTexelsAndViewsAwayGetNone) {
    const auto wide = FitShadowView(Rooftop(60));
    const auto narrow = FitShadowView(Rooftop(7.5f));
    ASSERT_TRUE(wide && narrow);
    EXPECT_LT(narrow->texel.x, wide->texel.x * 0.25f);
    EXPECT_LT(narrow->texel.x, 0.05f);  // metres across a zoomed view: finer than a hand

    ShadowViewRequest away = Rooftop(60);
    away.cameraForward = glm::normalize(glm::vec3(1, -0.1f, 0));  // out of the map, away from the area
    away.cameraPosition = {170, 25, -20};
    EXPECT_FALSE(FitShadowView(away).has_value());
}

TEST(RenderShadowFit, AViewThatMovesKeepsTheTexelGrid) {
    // The map moves by whole texels, so shadow edges stay where they are instead of crawling.
    ShadowViewRequest r = Rooftop(60);
    r.area = {};
    const auto a = FitShadowView(r);
    ASSERT_TRUE(a.has_value());
    r.cameraPosition += glm::vec3(1.37f, 0, 0.61f);
    const auto b = FitShadowView(r);
    ASSERT_TRUE(b.has_value());
    EXPECT_NEAR(a->texel.x, b->texel.x, 1e-5f);
    EXPECT_NEAR(a->texel.y, b->texel.y, 1e-5f);
    for (const glm::vec3 p : {glm::vec3(0), glm::vec3(40, 3, -25)}) {
        const glm::vec4 pa = a->viewProj * glm::vec4(p, 1), pb = b->viewProj * glm::vec4(p, 1);
        for (int axis = 0; axis < 2; ++axis) {
            const float texels = (pa[axis] - pb[axis]) * static_cast<float>(r.resolution[axis]) * 0.5f;
            EXPECT_NEAR(texels, std::round(texels), 0.02f) << axis;
        }
    }
}

TEST(RenderShadowFit, AFlyingCameraKeepsOneMapAcrossItsCellAndItHoldsTheViewFromEveryPlaceInIt) {
    // A bullet's camera low over the village, flying along its view: every place within one cube
    // gets the same map, and what the camera sees from each place lies in it.
    ShadowViewRequest r = Rooftop(50);
    r.cameraPosition = {100, 3, -10};
    r.nearPlane = 0.02f;
    r.cell = 8;
    const glm::vec3 start = glm::round(r.cameraPosition / r.cell) * r.cell - glm::vec3(3.9f);
    const ShadowViewRequest first = [&] {
        ShadowViewRequest a = r;
        a.cameraPosition = start;
        return a;
    }();
    const auto view = FitShadowView(first);
    ASSERT_TRUE(view.has_value());
    const glm::vec3 lo = r.area.min(), hi = r.area.max();
    for (const glm::vec3 offset : {glm::vec3(0), glm::vec3(7.8f, 0, 0), glm::vec3(0, 7.8f, 0),
                                   glm::vec3(7.8f, 7.8f, 7.8f), glm::vec3(2, 5, 7.5f)}) {
        SCOPED_TRACE(offset.x + offset.y * 10 + offset.z * 100);
        ShadowViewRequest at = r;
        at.cameraPosition = start + offset;
        const auto same = FitShadowView(at);
        ASSERT_TRUE(same.has_value());
        EXPECT_EQ(same->viewProj, view->viewProj);
        ShadowViewRequest exact = at;
        exact.cell = 0;
        int seen = 0;
        for (float x = lo.x; x <= hi.x; x += 4)
            for (float z = lo.z; z <= hi.z; z += 4)
                for (float y = lo.y; y <= hi.y; y += 4) {
                    const glm::vec3 p(x, y, z);
                    if (!Seen(exact, p)) continue;
                    ++seen;
                    EXPECT_TRUE(InMap(view->viewProj, p)) << x << "," << y << "," << z;
                }
        EXPECT_GT(seen, 100);
    }
    // The next cube along is another map.
    ShadowViewRequest next = first;
    next.cameraPosition = start + r.cameraForward * 9.0f;
    const auto moved = FitShadowView(next);
    ASSERT_TRUE(moved.has_value());
    EXPECT_NE(moved->viewProj, view->viewProj);
}

}  // namespace
}  // namespace rl
