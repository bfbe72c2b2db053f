// [Backend][OpenGL] A known scene rendered offscreen must be a real picture: sky, ground, a red box
// where the camera says, text in its label, and every change of the render model visible. Skipped,
// with the reason, only where no OpenGL 3.3 context can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "content/ThermalLook.h"
#include "platform/backend/sdl_gl/GlRenderer.h"
#include "platform/backend/sdl_gl/GlResources.h"
#include "platform/backend/sdl_gl/SdlGlBackend.h"
#include "platform/core/World.h"
#include "platform/device/CommandLine.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/UploadAhead.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

namespace rl {
namespace {

struct Rgb {
    int r, g, b;
};
Rgb At(const Texture& t, glm::vec2 p) {
    const std::uint32_t c = t.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    return {static_cast<int>(c >> 24), static_cast<int>((c >> 16) & 255), static_cast<int>((c >> 8) & 255)};
}
bool IsRed(Rgb c) {
    return c.r > 200 && c.g < 50 && c.b < 50;
}
bool IsBlue(Rgb c) {
    return c.b > 200 && c.r < 50 && c.g < 50;
}
testing::AssertionResult Near(Rgb a, Rgb b, int tolerance) {
    if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
        std::abs(a.b - b.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << a.r << "," << a.g << "," << a.b << ") vs (" << b.r << "," << b.g << "," << b.b << ")";
}

// Sky, green ground, a red box to the right, a caption over the sky.
struct OffscreenScene : ::testing::Test {
    World world;
    SdlGlBackend backend{world};
    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
    RectTransform* caption = nullptr;
    Texture frame;
    int quality = QualitySettings::GetQualityLevel();

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // xvfb-run or a desktop may choose otherwise
        CommandLine options;
        options.width = 640;
        options.height = 360;
        backend.openSound = false;
        std::string error;
        if (!backend.Open(options, error)) GTEST_SKIP() << "no OpenGL 3.3 on this machine: " << error;
        RenderSettings::Reset();
        RenderSettings::fog = false;

        auto* camObject = world.CreateObject("Main Camera");
        camObject->tag = "MainCamera";
        camObject->transform().SetPosition({0, 2, -10});
        camera = camObject->AddComponent<Camera>();

        auto* ground = world.CreateObject("Ground")->AddComponent<MeshRenderer>();
        ground->SetMesh(Mesh::Plane({400, 400}, 8));
        ground->SetMaterial(Material::Create(ShaderKind::Lit, {0.25f, 0.55f, 0.2f, 1}));

        auto* boxObject = world.CreateObject("RedBox");
        boxObject->transform().SetPosition({4, 1, 8});
        box = boxObject->AddComponent<MeshRenderer>();
        box->SetMesh(Mesh::Box({2, 2, 2}));
        box->SetMaterial(Material::Create(ShaderKind::Unlit, {1, 0, 0, 1}));

        auto* canvasObject = world.CreateObject("Canvas");
        RectTransform::Of(*canvasObject);
        canvasObject->AddComponent<Canvas>();
        auto* labelObject = world.CreateObject("Caption", canvasObject);
        caption = &RectTransform::Of(*labelObject);
        caption->SetAnchors({0, 1}, {0, 1});
        caption->SetPivot({0, 1});
        caption->SetAnchoredPosition({60, -60});
        caption->SetSizeDelta({1500, 160});
        auto* label = labelObject->AddComponent<TextLabel>();
        label->text = "<b>RIDGELINE</b> 1234";
        label->fontSize = 110;
        label->color = {1, 1, 1, 1};
    }
    void TearDown() override {
        QualitySettings::SetQualityLevel(quality);
        RenderSettings::Reset();
    }

    // RIDGELINE_TEST_SHOTS=<folder> keeps every captured frame as a PNG there, to look at.
    void Render(int frames = 1) {
        for (int i = 0; i < frames; ++i) backend.StepFrame(1.0f / 60.0f);
        ASSERT_TRUE(backend.CaptureFrame(frame));
        if (const char* dir = std::getenv("RIDGELINE_TEST_SHOTS")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const auto bytes = frame.EncodePng();
            std::ofstream(std::string(dir) + "/" + info->name() + "-" + std::to_string(++shots) + ".png",
                          std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
    }
    int shots = 0;
    glm::vec2 ScreenOf(const glm::vec3& point) const { return glm::vec2(camera->WorldToScreenPoint(point)); }
};

TEST_F(OffscreenScene, KnownSceneIsARealPicture) {
    Render(2);
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 360);
    // The box where the camera puts it, all through its middle.
    const glm::vec2 centre = ScreenOf({4, 1, 7});
    ASSERT_GT(centre.x, 330);  // right of the middle
    for (const glm::vec2 d :
         {glm::vec2(0), glm::vec2(-6, 0), glm::vec2(6, 0), glm::vec2(0, -6), glm::vec2(0, 6)})
        EXPECT_TRUE(IsRed(At(frame, centre + d))) << centre.x + d.x << "," << centre.y + d.y;
    EXPECT_FALSE(IsRed(At(frame, ScreenOf({-4, 1, 7})))) << "nothing red on the left";
    // Sky at the top: the gradient between the horizon and the zenith colour, 30 degrees up.
    const glm::vec3 sky = glm::mix(glm::vec3(RenderSettings::skyHorizonColor),
                                   glm::vec3(RenderSettings::skyTopColor), std::sqrt(0.5f)) *
                          255.0f;
    EXPECT_TRUE(Near(At(frame, {320, 358}), Rgb{int(sky.x), int(sky.y), int(sky.z)}, 12));
    // Ground at the bottom, lit green.
    const Rgb ground = At(frame, {320, 4});
    EXPECT_GT(ground.g, ground.r + 30);
    EXPECT_GT(ground.g, ground.b + 30);
    EXPECT_GT(ground.g, 60);
    // The caption: bright glyph pixels inside its rectangle, none just below it (sky there).
    const UiRect r = caption->ScreenRect();
    int text = 0, below = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const Rgb c = At(frame, {x, y});
            const bool white = c.r > 240 && c.g > 240 && c.b > 240;
            if (!white) continue;
            if (r.Contains({x + 0.5f, y + 0.5f}))
                ++text;
            else if (x < r.xMax() && y < r.y && y > r.y - 40)
                ++below;
        }
    EXPECT_GT(text, 150) << "glyph pixels in " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    EXPECT_EQ(below, 0);
    EXPECT_GT(backend.renderer().stats().drawCalls, 3);
}

TEST_F(OffscreenScene, ModelChangesShowOnScreen) {
    // A body of one part that follows its arm bone.
    auto* enemy = world.CreateObject("Enemy");
    auto* arm = world.CreateObject("Arm", enemy);
    arm->transform().SetPosition({-4, 3, 5});
    auto* body = enemy->AddComponent<SkinnedMeshRenderer>();
    auto mesh = std::make_shared<Mesh>();
    mesh->Append(*Mesh::Box({1, 1, 1}), glm::mat4(1), 1);
    body->SetSharedMesh(mesh);
    body->SetMaterial(Material::Create(ShaderKind::Unlit, {0, 0, 1, 1}));
    body->bones = {Ref<SceneObject>(enemy), Ref<SceneObject>(arm)};
    // A laser across the upper sky, and an additive yellow puff.
    auto* laser = world.CreateObject("Laser")->AddComponent<LineRenderer>();
    laser->SetPositions({{-30, 12, 40}, {30, 12, 40}});
    laser->SetWidth(0.8f, 0.8f);
    laser->SetMaterial(Material::Create(ShaderKind::Unlit, {1, 1, 1, 1}));
    auto* puffObject = world.CreateObject("Puff");
    puffObject->transform().SetPosition({0, 8, 30});
    auto* puff = puffObject->AddComponent<ParticleEmitter>();
    puff->Stop(true);
    puff->startSpeed = {0, 0};
    puff->startSize = {3, 3};
    puff->startLifetime = {10, 10};
    puff->startColor = {1, 1, 0, 1};
    puff->endColor = {1, 1, 0, 1};
    puff->SetMaterial(Material::Create(ShaderKind::Additive));
    puff->Emit(10);

    Render();
    EXPECT_TRUE(IsBlue(At(frame, ScreenOf({-4, 3, 5}))));
    const Rgb line = At(frame, ScreenOf({0, 12, 40}));
    EXPECT_TRUE(Near(line, {255, 255, 255}, 3));
    const Rgb puffed = At(frame, ScreenOf({0, 8, 30}));
    EXPECT_GT(puffed.r, 240);
    EXPECT_GT(puffed.g, 240);
    EXPECT_LT(puffed.b, puffed.r - 20) << "yellow added over the sky";

    arm->transform().SetPosition({-4, 5, 5});  // the bone moves the part
    laser->SetEnabled(false);                  // renderer enable
    box->SetMesh(Mesh::Sphere(0.3f));          // mesh swap: a small ball in the box's place
    puff->Clear();
    Render();
    EXPECT_TRUE(IsBlue(At(frame, ScreenOf({-4, 5, 5}))));
    EXPECT_FALSE(IsBlue(At(frame, ScreenOf({-4, 3, 5}))));
    EXPECT_FALSE(Near(At(frame, ScreenOf({0, 12, 40})), {255, 255, 255}, 20));
    EXPECT_FALSE(IsRed(At(frame, ScreenOf({4.8f, 1.8f, 7}))));
    EXPECT_TRUE(IsRed(At(frame, ScreenOf({4, 1, 7.7f}))));
    EXPECT_LT(At(frame, ScreenOf({0, 8, 30})).r, 240);
    box->SetEnabled(false);
    Render();
    EXPECT_FALSE(IsRed(At(frame, ScreenOf({4, 1, 7.7f}))));
}

// A picture drawn much smaller than it is shows the average of its pixels (its smaller levels are all
// there), also at sizes that halve unevenly and in the one-channel form of a glyph atlas.
TEST_F(OffscreenScene, APictureDrawnSmallShowsTheAverageOfItsPixels) {
    SceneObject* canvas = &world.FindObjectOfType<Canvas>()->gameObject();
    const auto checker = [](int w, int h, std::uint32_t a, std::uint32_t b) {
        auto t = Texture::Solid(w, h, a);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x + y) % 2) t->SetPixel(x, y, b);
        t->Touch();
        return t;
    };
    struct Case {
        TexturePtr texture;
        glm::vec2 at;  // canvas units from the bottom-left corner
        Rgb expected;
    };
    const Case cases[] = {
        {checker(64, 64, 0xFF0000FFu, 0x0000FFFFu), {300, 300}, {128, 0, 128}},    // red and blue
        {checker(61, 37, 0xFFFFFFFFu, 0x000000FFu), {800, 300}, {128, 128, 128}},  // odd sizes
        // White with alternate pixels clear, as a glyph atlas is: half-covered white over black.
        {checker(96, 48, 0xFFFFFFFFu, 0xFFFFFF00u), {1300, 300}, {128, 128, 128}},
    };
    auto* backdrop = world.CreateObject("Backdrop", canvas);
    RectTransform::Of(*backdrop).Stretch();
    backdrop->AddComponent<Image>()->color = {0, 0, 0, 1};
    for (const Case& c : cases) {
        auto* o = world.CreateObject("Small", canvas);
        RectTransform& rt = RectTransform::Of(*o);
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetAnchoredPosition(c.at);
        rt.SetSizeDelta({30, 30});  // 10 x 10 pixels of the 640 x 360 window
        o->AddComponent<Image>()->sprite = Sprite::FromTexture(c.texture);
    }
    Render();
    for (const Case& c : cases) EXPECT_TRUE(Near(At(frame, c.at / 3.0f), c.expected, 24)) << c.at.x;
}

// From the second frame on, each frame first draws one more use of the warm-up into the corner pixel:
// the frame then covers it, so nothing of it is ever seen, and after a while it is done.
TEST_F(OffscreenScene, TheWarmUpLeavesNoMarkAndEnds) {
    for (int i = 0; i < 20; ++i) {
        Render();
        EXPECT_TRUE(Near(At(frame, {0, 0}), At(frame, {2, 2}), 2)) << "frame " << i;
    }
    EXPECT_FALSE(backend.renderer().WarmUpNext(640, 360)) << "every use was drawn";
}

// A mesh and a picture handed over ahead are copied to the GPU while nothing draws them, stay there
// however long they wait, and their first draw copies nothing and shows them; what was not handed over
// is copied at its first draw.
TEST_F(OffscreenScene, CopiesMadeAheadWaitForTheirFirstDrawAndMakeItFree) {
    Render(2);
    const MeshPtr ahead = Mesh::Box({2, 2, 2});
    const TexturePtr picture = Texture::Solid(8, 8, 0x0000ffff);
    UploadAhead::Add(ahead);
    UploadAhead::Add(picture);
    backend.StepFrame(1.0f / 60.0f);
    EXPECT_EQ(backend.renderer().stats().copiesMadeAhead, 2);
    EXPECT_EQ(backend.renderer().stats().copiesMade, 0);
    // Long past the age at which unused copies are freed.
    for (std::int64_t i = 0; i < gl::Resources::kEvictAfterFrames + 240; ++i) backend.StepFrame(1.0f / 60.0f);

    auto* shown = world.CreateObject("BlueBox")->AddComponent<MeshRenderer>();
    shown->transform().SetPosition({-4, 1, 8});
    shown->SetMesh(ahead);
    MaterialPtr blue = Material::Create(ShaderKind::Unlit);
    blue->mainTexture = picture;
    shown->SetMaterial(blue);
    backend.StepFrame(1.0f / 60.0f);
    EXPECT_EQ(backend.renderer().stats().copiesMade, 0);
    Render();
    EXPECT_TRUE(IsBlue(At(frame, ScreenOf({-4, 1, 7}))));

    shown->SetMesh(Mesh::Box({2, 2, 2}));
    backend.StepFrame(1.0f / 60.0f);
    EXPECT_EQ(backend.renderer().stats().copiesMade, 1);
}

// A body in dark vertex colours, half lost in fog: a plain material shows both, a glow shows its tint.
TEST_F(OffscreenScene, GlowIgnoresVertexColoursAndFog) {
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 40;
    auto* enemy = world.CreateObject("Enemy");
    enemy->transform().SetPosition({-3, 2, 10});
    auto* body = enemy->AddComponent<SkinnedMeshRenderer>();
    auto mesh = std::make_shared<Mesh>();
    mesh->Append(*Mesh::Box({2, 2, 2}), glm::mat4(1), 0);
    mesh->colors.assign(mesh->vertices.size(), glm::vec4(0.15f, 0.18f, 0.1f, 1));
    body->SetSharedMesh(mesh);
    body->bones = {Ref<SceneObject>(enemy)};
    const glm::vec2 at = ScreenOf({-3, 2, 9});

    body->SetMaterial(Material::Create(ShaderKind::Unlit, {1, 0.97f, 0.9f, 1}));
    Render();
    const Rgb plain = At(frame, at);
    EXPECT_LT(plain.r, 200) << "vertex colours and fog darken or grey a plain material";

    body->SetMaterial(Material::Create(ShaderKind::Glow, {1, 0.97f, 0.9f, 1}));
    Render();
    EXPECT_TRUE(Near(At(frame, at), {255, 247, 230}, 3));
}

// Far more triangles than a software rasterizer is handed at once: the frame still comes out whole,
// in the order drawn.
TEST_F(OffscreenScene, ManyTrianglesComeOutWhole) {
    constexpr int kBalls = 6;
    std::vector<glm::vec3> centres;
    for (int i = 0; i < kBalls; ++i) {
        auto* o = world.CreateObject("Ball" + std::to_string(i));
        centres.emplace_back(-5.0f + 2.0f * static_cast<float>(i), 5, 6);
        o->transform().SetPosition(centres.back());
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Sphere(0.8f, 64, 48));  // about 6000 triangles each
        r->SetMaterial(Material::Create(ShaderKind::Unlit, {0, 0, 1, 1}));
    }
    Render();
    EXPECT_GT(backend.renderer().stats().triangles, 30000);
    for (const glm::vec3& c : centres) EXPECT_TRUE(IsBlue(At(frame, ScreenOf(c)))) << c.x;
    EXPECT_TRUE(IsRed(At(frame, ScreenOf({4, 1, 7}))));  // drawn before or after them, still there
}

TEST_F(OffscreenScene, CamerasGradingAndQuality) {
    Render();
    const Texture plain = frame;
    const glm::vec2 boxPoint = ScreenOf({4, 1, 7});
    const std::vector<glm::vec2> probes{boxPoint, {320, 350}, {320, 10}, {100, 200}};

    // The game's thermal look: the image effect does on the GPU what its CPU reference says.
    auto* grading = camera->gameObject().AddComponent<ColorGrading>();
    thermal::SetLook(*grading);
    Render();
    for (const glm::vec2 p : probes) {
        const Rgb before = At(plain, p);
        const glm::vec3 expect = grading->Apply(glm::vec3(before.r, before.g, before.b) / 255.0f) * 255.0f;
        EXPECT_TRUE(Near(At(frame, p), {int(expect.x + 0.5f), int(expect.y + 0.5f), int(expect.z + 0.5f)}, 8))
            << p.x << "," << p.y;
    }
    EXPECT_FALSE(IsRed(At(frame, boxPoint)));
    grading->SetEnabled(false);  // the image effect switch
    Render();
    for (const glm::vec2 p : probes) EXPECT_TRUE(Near(At(frame, p), At(plain, p), 2));

    // A camera of higher depth that clears takes the view while it is enabled.
    auto* bulletObject = world.CreateObject("BulletCamera");
    auto* bullet = bulletObject->AddComponent<Camera>();
    bullet->depth = 1;
    bullet->clearFlags = CameraClearFlags::SolidColor;
    bullet->backgroundColor = {1, 0, 1, 1};
    bullet->cullingMask = 0;
    Render();
    for (const glm::vec2 p : probes) EXPECT_TRUE(Near(At(frame, p), {255, 0, 255}, 1));
    EXPECT_EQ(backend.renderer().stats().cameras, 1);  // the hidden camera below isn't drawn at all
    // One that keeps the colour below, or covers only part of the screen, leaves it drawn.
    for (const auto& [flags, rect] : {std::pair{CameraClearFlags::Depth, glm::vec4(0, 0, 1, 1)},
                                      std::pair{CameraClearFlags::SolidColor, glm::vec4(0, 0, 0.5f, 1)}}) {
        bullet->clearFlags = flags;
        bullet->rect = rect;
        Render();
        EXPECT_EQ(backend.renderer().stats().cameras, 2);
        EXPECT_TRUE(IsRed(At(frame, boxPoint)));
    }
    bullet->SetEnabled(false);
    Render();
    EXPECT_TRUE(IsRed(At(frame, boxPoint)));

    // Quality levels at run time: a smaller 3D image, then multisampling; the picture stays.
    QualitySettings::SetQualityLevel(0);
    Render();
    EXPECT_EQ(backend.renderer().sceneWidth(), 480);
    EXPECT_TRUE(IsRed(At(frame, boxPoint)));
    EXPECT_TRUE(Near(At(frame, {320, 10}), At(plain, {320, 10}), 6));
    // A software rasterizer draws without multisampling unless allowed.
    QualitySettings::SetQualityLevel(2);
    Render();
    EXPECT_EQ(backend.renderer().sceneWidth(), 640);
    if (backend.renderer().softwareRasterizer()) {
        EXPECT_EQ(backend.renderer().sceneSamples(), 1);
        EXPECT_TRUE(IsRed(At(frame, boxPoint)));
        backend.renderer().AllowSoftwareMultisampling(true);
        Render();
    }
    EXPECT_GE(backend.renderer().sceneSamples(), 2);
    EXPECT_TRUE(IsRed(At(frame, boxPoint)));
}

// The sun's shadow: at Medium and High the ground on the box's far side from the sun is darker than the
// open ground beside it; Low draws no shadows.
TEST_F(OffscreenScene, TheBoxsShadowDarkensTheGroundAtMediumAndHighOnly) {
    RenderSettings::sunDirection = {-1, -1,
                                    0};  // from the right, 45 degrees up: the shadow lies left of the box
    const glm::vec2 behind = ScreenOf({2.0f, 0, 8}), open = ScreenOf({-2.0f, 0, 8});
    for (const auto& [level, shadowed] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, true}}) {
        SCOPED_TRACE(level);
        QualitySettings::SetQualityLevel(level);
        Render(2);
        const Rgb s = At(frame, behind), o = At(frame, open);
        if (shadowed) {
            EXPECT_LT(s.g, o.g * 0.7f) << "shadow " << s.g << ", open " << o.g;
            EXPECT_GT(s.g, 20) << "a shadow keeps the sky's light";
        } else {
            EXPECT_TRUE(Near(s, o, 4));
        }
    }
    // Out of the shadow the box throws nothing: the ground on its sunny side is as lit as the open.
    EXPECT_TRUE(Near(At(frame, ScreenOf({6.5f, 0, 8})), At(frame, open), 6));
}

// Surface detail: a face with a detail picture shows it at Medium and High, and is plain at Low.
TEST_F(OffscreenScene, SurfaceDetailAtMediumAndHighOnly) {
    auto checker = Texture::Solid(8, 8, 0xFFFFFFFF);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2) checker->SetPixel(x, y, 0x202020FF);
    checker->filterLinear = false;
    checker->repeat = true;
    auto* wall = world.CreateObject("Wall")->AddComponent<MeshRenderer>();
    wall->transform().SetPosition({-2, 2, 2});
    wall->SetMesh(Mesh::Box({3, 3, 0.2f}));
    auto m = Material::Create(ShaderKind::Unlit, {1, 1, 1, 1});
    m->detailTexture = checker;
    wall->SetMaterial(m);
    for (const auto& [level, detailed] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, true}}) {
        SCOPED_TRACE(level);
        QualitySettings::SetQualityLevel(level);
        Render();
        int dark = 0, bright = 0;
        for (float x = -3.2f; x <= -0.8f; x += 0.1f)
            for (float y = 0.8f; y <= 3.2f; y += 0.1f) {
                const Rgb c = At(frame, ScreenOf({x, y, 1.89f}));
                dark += c.r < 80;
                bright += c.r > 200;
            }
        if (detailed) {
            EXPECT_GT(dark, 100);
            EXPECT_GT(bright, 100);
        } else {
            EXPECT_EQ(dark, 0);
        }
    }
}

}  // namespace
}  // namespace rl
