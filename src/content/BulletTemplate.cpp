#include "content/BulletTemplate.h"

#include <cmath>
#include <memory>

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

// A flat ring of radius 1 in the XY plane, seen from both sides.
MeshPtr RingMesh() {
    auto m = std::make_shared<Mesh>();
    m->name = "TlakovaVlna";
    constexpr int n = 32;
    for (int i = 0; i <= n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / n;
        const glm::vec2 d(std::cos(a), std::sin(a));
        m->vertices.emplace_back(d * 0.82f, 0);
        m->vertices.emplace_back(d, 0);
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

AnimationCurve Line(float from, float to, float seconds) {
    return AnimationCurve::EaseInOut(0, from, seconds, to);
}

// The camera's states: at rest behind the bullet, the fly-by round to its right side looking back at
// it, and stopped where it is.
AnimatorControllerPtr CameraController() {
    static const AnimatorControllerPtr controller = [] {
        auto flyBy = std::make_shared<AnimationClip>("Animuj");
        constexpr float t = 1.6f;
        const glm::vec3 end{0.42f, 0.07f, 0.32f};
        flyBy->Add("", AnimProperty::LocalPositionX, Line(kKameraZa.x, end.x, t));
        flyBy->Add("", AnimProperty::LocalPositionY, Line(kKameraZa.y, end.y, t));
        flyBy->Add("", AnimProperty::LocalPositionZ, Line(kKameraZa.z, end.z, t));
        const float yaw = glm::degrees(std::atan2(-end.x, -end.z));  // facing the bullet
        flyBy->Add("", AnimProperty::LocalEulerY, Line(0, yaw, t));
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
    auto mesh = Mesh::Capsule(0.012f, 0.06f, 10);
    auto material = Material::Create(ShaderKind::Lit, {0.78f, 0.6f, 0.3f, 1}, "Kulka");
    auto ring = std::make_shared<ObjectTemplate>(RingTemplate());
    return ObjectTemplate{
        "Kulka", [mesh, material, ring](SceneObject& root) {
            root.tag = std::string(Kulka::kTag);
            auto* collider = root.AddComponent<SphereCollider>();
            collider->radius = 0.05f;
            collider->isTrigger = true;  // recognised by the play area, never found by a look-ahead

            SceneObject* spin = CreateObject("Rotace", &root);
            SceneObject* model = CreateObject("meshFilter", spin);
            model->transform().SetLocalEulerAngles({90, 0, 0});  // the capsule's axis along the flight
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
            SceneObject* waves = CreateObject("tlakovaVlnaStart", &root);
            waves->transform().SetLocalPosition({0, 0, -0.1f});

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
