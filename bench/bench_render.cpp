// Frame cost of a level-like scene drawn offscreen at 1280 x 720: terrain, 40 buildings, 20 skinned
// humanoids that move their limbs, smoke, a laser, fog and sky, and a full HUD. One iteration is one
// whole frame (the World's step, drawing, and waiting for the GPU). Counters: frames per second from
// the median frame; the processor time of all threads per frame (the software renderer's work, which
// other load on the machine does not change); draw calls. Argument: the quality level (0..2).
//
// Run with SDL_VIDEODRIVER=offscreen (set here when unset); needs an OpenGL 3.3 context.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl_gl/GlRenderer.h"
#include "platform/backend/sdl_gl/SdlGlBackend.h"
#include "platform/core/World.h"
#include "platform/device/CommandLine.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace rl {
namespace {

// Moves the limbs of a humanoid every frame (what the animation step would do).
struct Sway : Component {
    std::vector<Ref<SceneObject>> limbs;
    float phase = 0;
    void OnUpdate() override {
        phase += 0.05f;
        for (std::size_t i = 0; i < limbs.size(); ++i)
            if (SceneObject* l = limbs[i].Get())
                l->transform().SetLocalEulerAngles({std::sin(phase + static_cast<float>(i)) * 30.0f, 0, 0});
    }
};

void BuildHumanoid(World& world, const glm::vec3& at, const MaterialPtr& skin) {
    auto* root = world.CreateObject("Enemy");
    root->transform().SetPosition(at);
    struct Part {
        const char* name;
        int parent;
        glm::vec3 offset;
        glm::vec3 size;
    };
    const Part parts[] = {{"Hips", -1, {0, 1.0f, 0}, {0.35f, 0.2f, 0.2f}},
                          {"Spine", 0, {0, 0.25f, 0}, {0.4f, 0.5f, 0.22f}},
                          {"Head", 1, {0, 0.45f, 0}, {0.22f, 0.25f, 0.22f}},
                          {"ArmL", 1, {-0.28f, 0.2f, 0}, {0.1f, 0.3f, 0.1f}},
                          {"ForeL", 3, {0, -0.3f, 0}, {0.09f, 0.3f, 0.09f}},
                          {"ArmR", 1, {0.28f, 0.2f, 0}, {0.1f, 0.3f, 0.1f}},
                          {"ForeR", 5, {0, -0.3f, 0}, {0.09f, 0.3f, 0.09f}},
                          {"ThighL", 0, {-0.12f, -0.1f, 0}, {0.13f, 0.45f, 0.13f}},
                          {"ShinL", 7, {0, -0.45f, 0}, {0.11f, 0.45f, 0.11f}},
                          {"ThighR", 0, {0.12f, -0.1f, 0}, {0.13f, 0.45f, 0.13f}},
                          {"ShinR", 9, {0, -0.45f, 0}, {0.11f, 0.45f, 0.11f}}};
    std::vector<SceneObject*> bones;
    auto mesh = std::make_shared<Mesh>();
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        const Part& p = parts[i];
        SceneObject* parent = p.parent < 0 ? root : bones[static_cast<std::size_t>(p.parent)];
        auto* b = world.CreateObject(p.name, parent);
        b->transform().SetLocalPosition(p.offset);
        bones.push_back(b);
        const MeshPtr shape =
            i == 2 ? Mesh::Sphere(p.size.x, 10, 8) : Mesh::Capsule(p.size.x * 0.5f, p.size.y, 8);
        mesh->Append(*shape, glm::translate(glm::mat4(1), {0, i == 2 ? 0.1f : -p.size.y * 0.3f, 0}),
                     static_cast<int>(i));
    }
    // The vertices were given in each bone's own space: bind poses stay identity.
    auto* r = root->AddComponent<SkinnedMeshRenderer>();
    r->SetSharedMesh(mesh);
    r->SetMaterial(skin);
    for (SceneObject* b : bones) r->bones.emplace_back(b);
    auto* sway = root->AddComponent<Sway>();
    for (int i : {3, 4, 5, 6, 7, 9}) sway->limbs.emplace_back(bones[static_cast<std::size_t>(i)]);
}

void BuildLevel(World& world) {
    RenderSettings::Reset();
    auto* camObject = world.CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform().SetPosition({0, 30, -60});
    camObject->transform().SetEulerAngles({8, 0, 0});
    camObject->AddComponent<Camera>()->fieldOfView = 40;

    // Terrain: 129 x 129 samples over 1.2 km of rolling hills.
    const int n = 129;
    std::vector<float> h(static_cast<std::size_t>(n * n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            h[static_cast<std::size_t>(j * n + i)] =
                12 * std::sin(static_cast<float>(i) * 0.11f) * std::cos(static_cast<float>(j) * 0.07f) +
                6 * std::sin(static_cast<float>(i + j) * 0.23f);
    auto* terrainObject = world.CreateObject("Terrain");
    terrainObject->transform().SetPosition({-600, -10, -200});
    auto* terrain = terrainObject->AddComponent<MeshRenderer>();
    terrain->SetMesh(Mesh::Terrain(h, n, n, {1200, 1200}, [](float y, const glm::vec3& nrm) {
        const glm::vec4 grass(0.32f, 0.48f, 0.22f, 1), rock(0.5f, 0.47f, 0.42f, 1);
        return glm::mix(grass, rock, std::clamp((1 - nrm.y) * 3 + y * 0.01f, 0.0f, 1.0f));
    }));
    terrain->SetMaterial(Material::Create(ShaderKind::Lit));

    // 40 buildings: walls and a roof each.
    const auto wall = Material::Create(ShaderKind::Lit, {0.75f, 0.70f, 0.62f, 1});
    const auto roof = Material::Create(ShaderKind::Lit, {0.55f, 0.22f, 0.18f, 1});
    const MeshPtr walls = Mesh::Box({10, 7, 12}), roofMesh = Mesh::Box({11, 1.5f, 13});
    for (int i = 0; i < 40; ++i) {
        auto* b = world.CreateObject("Building");
        b->transform().SetPosition(
            {static_cast<float>((i % 8) * 30 - 105), 0, static_cast<float>((i / 8) * 35 + 40)});
        b->transform().SetEulerAngles({0, static_cast<float>(i * 17 % 90), 0});
        auto* w = b->AddComponent<MeshRenderer>();
        w->SetMesh(walls);
        w->SetMaterial(wall);
        auto* r = world.CreateObject("Roof", b);
        r->transform().SetLocalPosition({0, 4.2f, 0});
        auto* rr = r->AddComponent<MeshRenderer>();
        rr->SetMesh(roofMesh);
        rr->SetMaterial(roof);
    }
    // 20 humanoids among the buildings.
    const auto skin = Material::Create(ShaderKind::Lit, {0.35f, 0.40f, 0.28f, 1});
    for (int i = 0; i < 20; ++i)
        BuildHumanoid(
            world, {static_cast<float>((i % 5) * 14 - 28), 0, static_cast<float>((i / 5) * 16 + 20)}, skin);
    // Smoke and the laser.
    auto* smoke = world.CreateObject("Smoke")->AddComponent<ParticleEmitter>();
    smoke->transform().SetPosition({20, 2, 60});
    smoke->transform().SetEulerAngles({-90, 0, 0});
    smoke->rateOverTime = 40;
    smoke->startLifetime = {3, 4};
    smoke->startSpeed = {1, 2};
    smoke->startSize = {2, 3};
    smoke->endSize = 3;
    smoke->startColor = {0.5f, 0.5f, 0.5f, 0.6f};
    smoke->endColor = {0.6f, 0.6f, 0.6f, 0};
    smoke->SetMaterial(Material::Create(ShaderKind::Transparent));
    auto* laser = world.CreateObject("Laser")->AddComponent<LineRenderer>();
    laser->SetPositions({{0, 29, -59}, {10, 2, 80}});
    laser->SetColors({1, 0, 0, 0.8f}, {1, 0, 0, 0.2f});

    // HUD: a scope, buttons with labels, gauges, texts and the zoom slider.
    auto* canvasObject = world.CreateObject("Canvas");
    RectTransform::Of(*canvasObject);
    canvasObject->AddComponent<Canvas>();
    auto add = [&](const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        auto* o = world.CreateObject(name, canvasObject);
        RectTransform& rt = RectTransform::Of(*o);
        rt.SetAnchors(anchor, anchor);
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        return o;
    };
    auto* scope = add("scopeImage", {0.5f, 0.5f}, {0, 0}, {900, 900})->AddComponent<Image>();
    scope->color = {0, 0, 0, 0.35f};
    scope->type = Image::Type::Filled;
    scope->SetFillAmount(1);
    for (int i = 0; i < 8; ++i) {
        auto* button = add("Button", {1, 0}, {-140, 120.0f + static_cast<float>(i) * 110}, {220, 90});
        button->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.7f};
        auto* labelObject = world.CreateObject("Text", button);
        RectTransform::Of(*labelObject).Stretch();
        auto* label = labelObject->AddComponent<TextLabel>();
        label->text = i == 0 ? "FIRE" : "BUTTON " + std::to_string(i);
        label->bold = true;
        label->fontSize = 30;
        label->alignment = TextAnchor::MiddleCenter;
    }
    for (int i = 0; i < 3; ++i) {
        auto* gauge = add("Gauge", {0, 1}, {180, -80.0f - static_cast<float>(i) * 50}, {300, 30})
                          ->AddComponent<Image>();
        gauge->type = Image::Type::Filled;
        gauge->fillMethod = Image::FillMethod::Horizontal;
        gauge->SetFillAmount(0.3f * static_cast<float>(i + 1));
        gauge->color = {0.9f, 0.7f, 0.2f, 0.9f};
    }
    const char* texts[] = {"<color=#ffcc00>KILL</color> THE OFFICER", "5 / 7", "02:41",
                           "WIND 3 m/s <size=20>NE</size>"};
    for (int i = 0; i < 4; ++i) {
        auto* label = add("Label", {0.5f, 1}, {0, -60.0f - static_cast<float>(i) * 60}, {900, 60})
                          ->AddComponent<TextLabel>();
        label->text = texts[i];
        label->fontSize = 40;
        label->alignment = TextAnchor::MiddleCenter;
    }
    auto* zoom = add("ZoomSlider", {0, 0.5f}, {80, 0}, {60, 600});
    zoom->AddComponent<Image>()->color = {1, 1, 1, 0.3f};
    zoom->AddComponent<Slider>()->direction = Slider::Direction::BottomToTop;
}

void BM_LevelFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int quality = QualitySettings::GetQualityLevel();
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    World world;
    SdlGlBackend backend(world);
    backend.openSound = false;
    CommandLine options;  // 1280 x 720
    std::string error;
    if (!backend.Open(options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildLevel(world);
    for (int i = 0; i < 10; ++i) backend.StepFrame(1.0f / 60.0f);  // uploads, font atlas, warm caches
    backend.WaitForGpu();
    std::vector<double> ms;
    auto cpuSeconds = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    };
    const double cpu0 = cpuSeconds();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        backend.StepFrame(1.0f / 60.0f);
        backend.WaitForGpu();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const double cpu = cpuSeconds() - cpu0;
    std::sort(ms.begin(), ms.end());
    state.counters["cpu_ms_per_frame"] = ms.empty() ? 0 : cpu * 1000.0 / static_cast<double>(ms.size());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["fps_median"] = median > 0 ? 1000.0 / median : 0;
    state.counters["draw_calls"] = backend.renderer().stats().drawCalls;
    state.counters["triangles"] = backend.renderer().stats().triangles;
    backend.Close();
    QualitySettings::SetQualityLevel(quality);
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace rl
