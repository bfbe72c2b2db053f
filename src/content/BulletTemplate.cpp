#include "content/BulletTemplate.h"

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/SoundBank.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "weapon/Kulka.h"
#include "weapon/KulkaNetrefila.h"
#include "weapon/Strileni.h"
#include "weapon/TlakovaVlna.h"

namespace rl {
namespace {

constexpr float kPredstih = 10;  // m: the look-ahead, well below the 40 m flown in the camera's last second
const glm::vec3 kKameraZa{0, 0.05f, -0.45f};  // the camera, behind and just above the bullet
constexpr float kPolomerVlny = 0.12f;         // m: a ring at scale 1 (it grows to 0.3 of this)

// The bullet: a pointed jacketed bullet along +Z, turned on a lathe from its profile (z, radius).
MeshPtr BulletMesh() {
    auto m = std::make_shared<Mesh>();
    m->name = "Kulka";
    std::vector<glm::vec2> profile = {
        {-0.034f, 0}, {-0.034f, 0.0052f}, {-0.026f, 0.0068f}, {0.004f, 0.0068f}};
    for (int i = 1; i <= 8; ++i) {  // the ogive to the tip
        const float t = static_cast<float>(i) / 8;
        profile.emplace_back(0.004f + 0.03f * t, 0.0068f * std::sqrt(1 - t * t) + 0.0004f * t);
    }
    profile.emplace_back(0.0345f, 0);
    constexpr int kStran = 14;
    const glm::vec4 mosaz{1, 1, 1, 1}, spicka{0.92f, 0.78f, 0.72f, 1};
    for (std::size_t j = 0; j < profile.size(); ++j) {
        for (int i = 0; i <= kStran; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kStran;
            m->vertices.emplace_back(std::cos(a) * profile[j].y, std::sin(a) * profile[j].y, profile[j].x);
            m->colors.push_back(profile[j].x > 0.02f ? spicka : mosaz);
        }
    }
    const auto row = static_cast<std::uint32_t>(kStran + 1);
    for (std::uint32_t j = 0; j + 1 < profile.size(); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kStran); ++i) {
            const std::uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            m->triangles.insert(m->triangles.end(), {a, c, b, b, c, d});
        }
    }
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

// A flat ring of radius kPolomerVlny in the XY plane, seen from both sides.
MeshPtr RingMesh() {
    auto m = std::make_shared<Mesh>();
    m->name = "TlakovaVlna";
    constexpr int n = 32;
    for (int i = 0; i <= n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / n;
        const glm::vec2 d(std::cos(a), std::sin(a));
        m->vertices.emplace_back(d * (0.82f * kPolomerVlny), 0);
        m->vertices.emplace_back(d * kPolomerVlny, 0);
        m->colors.emplace_back(1, 1, 1, 0);
        m->colors.emplace_back(1, 1, 1, 1);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        m->triangles.insert(m->triangles.end(), {a, c, b, b, c, d});
    }
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

ObjectTemplate RingTemplate() {
    auto mesh = RingMesh();
    auto material = Material::Create(ShaderKind::Transparent, {0.9f, 0.93f, 1, 0.22f}, "TlakovaVlna");
    material->doubleSided = true;
    return ObjectTemplate{"TlakovaVlna", [mesh, material](SceneObject& root) {
                              auto* r = root.AddComponent<MeshRenderer>();
                              r->SetMesh(mesh);
                              r->SetSharedMaterial(material);
                              root.AddComponent<TlakovaVlna>();
                          }};
}

// A smooth curve through samples taken every `step` seconds from 0.
AnimationCurve Through(const std::vector<float>& values, float step) {
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t a = i == 0 ? 0 : i - 1, b = std::min(i + 1, values.size() - 1);
        const float slope = (values[b] - values[a]) / (step * static_cast<float>(b - a));
        const bool end = i == 0 || i + 1 == values.size();
        keys.push_back({step * static_cast<float>(i), values[i], end ? 0 : slope, end ? 0 : slope});
    }
    return AnimationCurve(std::move(keys));
}

// The camera's states: at rest behind the bullet; the fly-by, out round its right side and back in to
// a three-quarter view from behind, looking the whole way at the bullet and a little ahead of it, so
// that the bullet stays in the view and the way ahead comes into it; and stopped where it is.
AnimatorControllerPtr CameraController() {
    static const AnimatorControllerPtr controller = [] {
        constexpr float kDelka = 1.6f;  // s
        constexpr int kVzorku = 16;
        const glm::vec3 pres{0.5f, 0.13f, -0.12f}, konec{0.3f, 0.09f, -0.32f};
        std::vector<float> x, y, z, pitch, yaw;
        for (int i = 0; i <= kVzorku; ++i) {
            const float u = glm::smoothstep(0.0f, 1.0f, static_cast<float>(i) / kVzorku);
            // Out past `pres` and back to `konec`, along a quadratic curve.
            const glm::vec3 p = (1 - u) * (1 - u) * kKameraZa + 2 * (1 - u) * u * pres + u * u * konec;
            // The point looked at: just ahead of the bullet, nearer it while the camera is beside it.
            const float ahead = 0.45f - 0.3f * std::sin(3.14159265f * u);
            const glm::vec3 d = glm::vec3(0, 0, ahead) - p;
            x.push_back(p.x);
            y.push_back(p.y);
            z.push_back(p.z);
            yaw.push_back(glm::degrees(std::atan2(d.x, d.z)));
            pitch.push_back(glm::degrees(-std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z))));
        }
        const float step = kDelka / kVzorku;
        auto flyBy = std::make_shared<AnimationClip>("Animuj");
        flyBy->Add("", AnimProperty::LocalPositionX, Through(x, step));
        flyBy->Add("", AnimProperty::LocalPositionY, Through(y, step));
        flyBy->Add("", AnimProperty::LocalPositionZ, Through(z, step));
        flyBy->Add("", AnimProperty::LocalEulerX, Through(pitch, step));
        flyBy->Add("", AnimProperty::LocalEulerY, Through(yaw, step));
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Klid", nullptr);
        c->AddState("Animuj", flyBy);
        c->AddState("Zastaveno", nullptr);
        c->defaultState = "Klid";
        c->AddTransition("", "Animuj", "Animuj");
        c->AddTransition("", "Zastaveno", "ZastavAnimaci");
        return c;
    }();
    return controller;
}

// The bullet's own animation: a spin about its flight axis.
AnimatorControllerPtr SpinController() {
    static const AnimatorControllerPtr controller = [] {
        auto spin = std::make_shared<AnimationClip>("Rotace", true);
        spin->Add("Rotace", AnimProperty::LocalEulerZ, AnimationCurve::Linear(0, 0, 0.3f, 360));
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Rotace", spin);
        return c;
    }();
    return controller;
}

ObjectTemplate BulletTemplate() {
    auto mesh = BulletMesh();
    auto material = Material::Create(ShaderKind::Lit, {0.85f, 0.55f, 0.3f, 1}, "Kulka");  // copper
    auto ring = std::make_shared<ObjectTemplate>(RingTemplate());
    return ObjectTemplate{
        "Kulka", [mesh, material, ring](SceneObject& root) {
            root.tag = std::string(Kulka::kTag);
            auto* collider = root.AddComponent<SphereCollider>();
            collider->radius = 0.05f;
            collider->isTrigger = true;  // recognised by the play area, never found by a look-ahead

            SceneObject* spin = CreateObject("Rotace", &root);
            SceneObject* model = CreateObject("meshFilter", spin);
            auto* renderer = model->AddComponent<MeshRenderer>();
            renderer->SetMesh(mesh);
            renderer->SetSharedMaterial(material);
            auto* animator = root.AddComponent<Animator>();
            animator->controller = SpinController();

            auto* flight = root.AddComponent<SoundSource>();
            flight->clip = SoundBank::Get("bulletFlight");
            flight->loop = true;
            flight->playOnAwake = true;
            SceneObject* hitObject = CreateObject("audioSourceHit", &root);
            auto* hit = hitObject->AddComponent<SoundSource>();
            hit->playOnAwake = false;

            SceneObject* ahead = CreateObject("prepinacOvladani", &root);
            ahead->transform().SetLocalPosition({0, 0, kPredstih});
            // The rings start at the bullet's tail and drift back along its way: a trail round it.
            SceneObject* waves = CreateObject("tlakovaVlnaStart", &root);
            waves->transform().SetLocalPosition({0, 0, -0.04f});
            waves->transform().SetLocalEulerAngles({0, 180, 0});

            SceneObject* cameraObject = CreateObject("kameraKulka", &root);
            cameraObject->transform().SetLocalPosition(kKameraZa);
            auto* camera = cameraObject->AddComponent<Camera>();
            camera->fieldOfView = 50;
            camera->nearClipPlane = 0.02f;
            camera->farClipPlane = 1500;
            camera->depth = 1;  // over the main camera while it exists
            auto* cameraAnimator = cameraObject->AddComponent<Animator>();
            cameraAnimator->controller = CameraController();

            auto* k = root.AddComponent<Kulka>();
            k->prepinacOvladani = ahead;
            k->kameraKulka = cameraObject;
            k->meshFilter = renderer;
            k->animator = animator;
            k->animatorKamery = cameraAnimator;
            k->audioSource = flight;
            k->audioSourceHit = hit;
            k->hitClips = {SoundBank::Get("impactFlesh"), SoundBank::Get("impactFlesh2")};
            k->hitGroundClips = {SoundBank::Get("impactGround"), SoundBank::Get("impactGround2")};
            k->tlakovaVlnaStart = waves;
            k->tlakovaVlnaTemplate = *ring;
        }};
}

}  // namespace

void BuildBullet(SceneObject& player) {
    if (auto* strileni = player.GetComponent<Strileni>()) strileni->kulka = BulletTemplate();
    if (SceneObject* area = FindObject("HraniceLevelu")) area->AddComponent<KulkaNetrefila>();
}

}  // namespace rl
