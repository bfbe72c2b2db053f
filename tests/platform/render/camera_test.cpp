// [Render][Camera] Conversions between world, viewport and screen points, and which camera is main.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"

namespace rl {
namespace {

// Compares axis by axis, so a failure shows which component is off; eps bounds each axis by
// itself, not the distance between the points.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

struct CameraFixture : ::testing::Test {
    World world;
    Camera* cam = nullptr;
    // The display size is static state, so it is set before each test: the pixel numbers below
    // rest on 1280 x 720. The tag is what lets Camera::main() find this camera.
    void SetUp() override {
        Display::SetSize(1280, 720);
        auto* o = world.CreateObject("Main Camera");
        o->tag = "MainCamera";
        cam = o->AddComponent<Camera>();
        cam->fieldOfView = 60;
    }
};

TEST_F(CameraFixture, PointsOnScreenFollowTheAxes) {
    cam->transform().SetPosition({0, 0, 0});
    const float halfHeight = std::tan(glm::radians(30.0f)) * 10;  // at 10 m, the top edge of the view
    // The field of view is vertical, so the width follows from the aspect: 5.77 m x 16/9 is about
    // 10.26 m.
    const float halfWidth = halfHeight * 1280.0f / 720.0f;
    struct Case {
        glm::vec3 world, screen;
    };
    // The third screen component is the depth in metres along the view, which the way back needs.
    // A point halfway to the left edge lands at (1 - 0.5) / 2 x 1280 = 320.
    for (const Case& c :
         {Case{{0, 0, 10}, {640, 360, 10}},           // straight ahead: the centre
          Case{{0, halfHeight, 10}, {640, 720, 10}},  // up is up (y from the bottom)
          Case{{0, -halfHeight, 10}, {640, 0, 10}}, Case{{halfWidth, 0, 10}, {1280, 360, 10}},  // +X is right
          Case{{-halfWidth / 2, 0, 10}, {320, 360, 10}}, Case{{0, 0, 250}, {640, 360, 250}}}) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f, "world to screen");
        // The tolerance grows with depth, 0.01 m at 10 m and 0.25 m at 250 m, because the same
        // pixel error spans more of the world farther out.
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f * c.world.z, "screen to world");
    }
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0) << "behind the camera";
    EXPECT_EQ(cam->pixelWidth(), 1280);
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.0f / 720.0f);
}

TEST_F(CameraFixture, TurnedCameraRoundTripsAndMatchesItsMatrices) {
    cam->transform().SetPosition({12, 3, -40});
    cam->transform().SetEulerAngles({10, 35, 0});  // pitched down, yawed right
    cam->rect = {0.25f, 0, 0.5f, 1};               // the middle half of the screen
    const glm::mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    for (const glm::vec3& p :
         {glm::vec3(20, 0, 0), glm::vec3(0, 5, 30), glm::vec3(40, -2, 10), glm::vec3(15, 3, -30)}) {
        const glm::vec3 v = cam->WorldToViewportPoint(p);
        ExpectNear(cam->ViewportToWorldPoint(v), p, 1e-3f, "viewport round trip");
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 1e-3f, "screen round trip");
        // The drawing matrices put the point where the conversions say.
        const glm::vec4 clip = vp * glm::vec4(p, 1);
        // Dividing by w gives -1 to 1; halving and adding 0.5 brings that to the viewport's 0 to
        // 1.
        EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, v.x, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, v.y, 1e-4f);
        // A perspective projection leaves the view depth in clip.w, so it must equal the viewport
        // point's z.
        EXPECT_NEAR(clip.w, v.z, 1e-3f);
        const Ray r = cam->ScreenPointToRay(glm::vec2(cam->WorldToScreenPoint(p)));
        // The ray gets no depth, so the point is projected onto it; the nearest point on the ray
        // equals p just when the ray passes through p.
        const float along = glm::dot(p - r.origin, r.direction);
        ExpectNear(r.GetPoint(along), p, 1e-3f, "ray through the point");
    }
    // The screen centre of the camera's rect looks along its forward axis.
    const Ray centre = cam->ScreenPointToRay({640, 360});
    // The rect spans pixels 320 to 960, so its middle is also the middle of the whole screen.
    ExpectNear(centre.direction, cam->transform().forward(), 1e-5f, "centre ray");
    EXPECT_EQ(cam->pixelWidth(), 640);
}

TEST_F(CameraFixture, MainCameraAndDepthOrder) {
    EXPECT_EQ(Camera::main(), cam);
    auto* bullet = world.CreateObject("BulletCamera")->AddComponent<Camera>();
    bullet->depth = 5;
    auto* under = world.CreateObject("Backdrop")->AddComponent<Camera>();
    under->depth = -1;
    EXPECT_EQ(Camera::main(), cam) << "only a camera tagged MainCamera is main";
    // Sorted by rising depth, not by creation: the backdrop was made last and comes first.
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], under);
    EXPECT_EQ(all[1], cam);
    EXPECT_EQ(all[2], bullet);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    cam->SetEnabled(true);
    // The component is enabled again here, so this shows that an inactive object alone is enough
    // to leave no main camera.
    cam->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace rl
