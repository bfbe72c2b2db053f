#include "content/EnemyTemplates.h"
#include "content/HitZones.h"
#include "content/WorldTextures.h"

#include <map>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "enemies/Enemy.h"
#include "enemies/EnemyTarget.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "weapon/TrailStrelby.h"
#include "weapon/ZableskStrelby.h"

namespace rl {
namespace {

enum Bone {
    kPelvis,
    kChest,
    kHead,
    kUpperArmL,
    kLowerArmL,
    kUpperArmR,
    kLowerArmR,
    kUpperLegL,
    kLowerLegL,
    kUpperLegR,
    kLowerLegR
};

struct Look {
    const char* name;
    glm::vec4 shirt, pants, vest, hat;
    bool helmet;
};

const Look kLooks[] = {
    {"Vojak Les",
     {0.33f, 0.38f, 0.24f, 1},
     {0.28f, 0.32f, 0.22f, 1},
     {0.22f, 0.26f, 0.17f, 1},
     {0.25f, 0.30f, 0.20f, 1},
     true},
    {"Vojak Poust",
     {0.64f, 0.56f, 0.40f, 1},
     {0.55f, 0.48f, 0.34f, 1},
     {0.45f, 0.40f, 0.28f, 1},
     {0.58f, 0.50f, 0.36f, 1},
     false},
    {"Vojak Mesto",
     {0.36f, 0.37f, 0.38f, 1},
     {0.22f, 0.23f, 0.25f, 1},
     {0.15f, 0.15f, 0.16f, 1},
     {0.12f, 0.12f, 0.13f, 1},
     true},
};

constexpr glm::vec4 kSkin{0.78f, 0.60f, 0.46f, 1};
constexpr glm::vec4 kBoots{0.12f, 0.10f, 0.08f, 1};

glm::mat4 At(glm::vec3 p, glm::vec3 scale = glm::vec3(1)) {
    return glm::scale(glm::translate(glm::mat4(1), p), scale);
}

EnemyTarget::CastTela PartOf(int bone) {
    switch (bone) {
        case kHead:
            return EnemyTarget::CastTela::Hlava;
        case kPelvis:
        case kChest:
            return EnemyTarget::CastTela::Telo;
        case kUpperArmL:
        case kLowerArmL:
        case kUpperArmR:
        case kLowerArmR:
            return EnemyTarget::CastTela::Ruka;
        default:
            return EnemyTarget::CastTela::Noha;
    }
}

// ---- the body mesh: every vertex in its bone's own space

MeshPtr BodyMesh(const Look& look) {
    auto m = std::make_shared<Mesh>();
    m->name = look.name;
    const auto box = Mesh::Box(glm::vec3(1));
    const auto ball = Mesh::Sphere(1.0f, 12, 8);
    const auto limb = [](float r, float h) { return Mesh::Capsule(r, h, 10); };
    m->Append(*box, At({0, 0, 0}, {0.34f, 0.22f, 0.2f}), kPelvis, look.pants);
    m->Append(*box, At({0, 0.23f, 0}, {0.38f, 0.44f, 0.22f}), kChest, look.shirt);
    m->Append(*box, At({0, 0.2f, 0.01f}, {0.41f, 0.3f, 0.25f}), kChest, look.vest);
    m->Append(*Mesh::Cylinder(0.05f, 0.1f, 8), At({0, 0.03f, 0}), kHead, kSkin);
    m->Append(*ball, At({0, 0.13f, 0}, glm::vec3(0.105f, 0.12f, 0.11f)), kHead, kSkin);
    if (look.helmet)
        m->Append(*ball, At({0, 0.18f, -0.005f}, {0.13f, 0.09f, 0.135f}), kHead, look.hat);
    else
        m->Append(*box, At({0, 0.22f, 0.02f}, {0.22f, 0.06f, 0.26f}), kHead, look.hat);
    for (const int upper : {kUpperArmL, kUpperArmR}) {
        m->Append(*limb(0.055f, 0.32f), At({0, -0.14f, 0}), upper, look.shirt);
        m->Append(*limb(0.05f, 0.3f), At({0, -0.13f, 0}), upper + 1, look.shirt);
        m->Append(*ball, At({0, -0.29f, 0}, glm::vec3(0.05f)), upper + 1, kSkin);
    }
    for (const int upper : {kUpperLegL, kUpperLegR}) {
        m->Append(*limb(0.075f, 0.46f), At({0, -0.21f, 0}), upper, look.pants);
        m->Append(*limb(0.065f, 0.42f), At({0, -0.19f, 0}), upper + 1, look.pants);
        m->Append(*box, At({0, -0.41f, 0.04f}, {0.11f, 0.08f, 0.24f}), upper + 1, kBoots);
    }
    m->RecalculateBounds();
    return m;
}

MeshPtr RifleMesh() {
    static const MeshPtr rifle = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "Zbran";
        const auto box = Mesh::Box(glm::vec3(1));
        const glm::vec4 metal(0.12f, 0.12f, 0.13f, 1), wood(0.35f, 0.24f, 0.14f, 1);
        m->Append(*box, At({0, -0.02f, -0.28f}, {0.045f, 0.11f, 0.3f}), 0, wood);
        m->Append(*box, At({0, 0, 0.08f}, {0.05f, 0.08f, 0.45f}), 0, metal);
        m->Append(*box, At({0, 0.01f, 0.55f}, {0.025f, 0.025f, 0.55f}), 0, metal);
        m->Append(*box, At({0, 0.07f, 0.05f}, {0.035f, 0.035f, 0.22f}), 0, metal);
        m->Append(*box, At({0, -0.09f, 0.02f}, {0.04f, 0.12f, 0.06f}), 0, metal);
        m->RecalculateBounds();
        return m;
    }();
    return rifle;
}

// ---- the soldier's fire: the flash on his muzzle and his tracers

constexpr float kMuzzle = 0.83f;  // m from the rifle's origin to the end of its barrel, along +Z

// Three crossed cards: a star facing down the barrel, and two jets along it for a view from the side.
MeshPtr FlashMesh() {
    static const MeshPtr mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "Zablesk";
        const auto quad = Mesh::Quad(glm::vec2(1));
        m->Append(*quad, At({0, 0, 0.02f}, {0.7f, 0.7f, 1}));
        const glm::mat4 jet = glm::translate(glm::mat4(1), {0, 0, 0.3f});
        m->Append(*quad, glm::scale(glm::rotate(jet, glm::radians(90.0f), {0, 1, 0}), {0.75f, 0.34f, 1}));
        m->Append(*quad, glm::scale(glm::rotate(glm::rotate(jet, glm::radians(90.0f), {0, 1, 0}),
                                                glm::radians(90.0f), {1, 0, 0}),
                                    {0.75f, 0.34f, 1}));
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

std::vector<TexturePtr> FlashPictures() {
    std::vector<TexturePtr> out;
    for (int i = 0; i < world::kMuzzleFlashVariants; ++i) out.push_back(world::MuzzleFlash(i));
    return out;
}

// The tracer's glowing streak: from its head back along the way it came, as long as the way it has
// flown, up to kStreak metres.
class TracerStreak : public Component {
public:
    static constexpr float kStreak = 5;

    void OnStart() override {
        start_ = transform().position();
        if (auto* t = GetComponent<TrailStrelby>(); t && glm::length(t->kamLetiTrail - start_) > 1e-4f)
            back_ = glm::normalize(start_ - t->kamLetiTrail);
        Draw();
    }
    void OnUpdate() override { Draw(); }

private:
    void Draw() {
        if (auto* line = GetComponent<LineRenderer>()) {
            const float flown = std::min(glm::length(transform().position() - start_), kStreak);
            line->SetPositions({glm::vec3(0), back_ * flown});
        }
    }
    glm::vec3 start_{0}, back_{0, 0, -1};
};

ObjectTemplate Tracer() {
    static const MaterialPtr glow = [] {
        auto m = Material::Create(ShaderKind::Additive, glm::vec4(1), "Trail");
        m->doubleSided = true;
        return m;
    }();
    return ObjectTemplate{"Trail", [](SceneObject& root) {
                              root.AddComponent<TrailStrelby>();
                              auto* line = root.AddComponent<LineRenderer>();
                              line->useWorldSpace = false;
                              line->SetWidth(0.09f, 0.03f);
                              line->SetColors({1, 0.9f, 0.6f, 1}, {1, 0.55f, 0.15f, 0});
                              line->SetSharedMaterial(glow);
                              root.AddComponent<TracerStreak>();
                          }};
}

// The muzzle point on the rifle, its flash (hidden until he fires), and his tracers.
void ArmSoldier(Enemy& enemy, SceneObject& rifle) {
    SceneObject* muzzle = CreateObject("trailStart", &rifle);
    muzzle->transform().SetLocalPosition({0, 0.01f, kMuzzle});
    enemy.trailStart = muzzle;
    SceneObject* flash = CreateObject("zableskyGo", muzzle);
    auto* r = flash->AddComponent<MeshRenderer>();
    r->SetMesh(FlashMesh());
    auto material = Material::Create(ShaderKind::Additive, glm::vec4(1), "Zablesk");
    material->doubleSided = true;
    material->mainTexture = world::MuzzleFlash(0);
    r->SetSharedMaterial(material);
    auto* z = flash->AddComponent<ZableskStrelby>();
    z->ruzneTextury = FlashPictures();
    z->meshRenderer = r;
    enemy.zableskyGo = flash;
    enemy.trailTemplate = Tracer();
}

// ---- poses and clips

using PoseKey = std::pair<int, AnimProperty>;  // bone, property
using Pose = std::map<PoseKey, float>;

// Every property that any pose moves; each clip binds all of them so that no state leaves a residue.
const std::vector<PoseKey>& AnimatedProperties() {
    static const std::vector<PoseKey> keys = [] {
        std::vector<PoseKey> k = {{kPelvis, AnimProperty::LocalPositionX},
                                  {kPelvis, AnimProperty::LocalPositionY}};
        for (int b = 0; b <= kLowerLegR; ++b) {
            k.emplace_back(b, AnimProperty::LocalEulerX);
            k.emplace_back(b, AnimProperty::LocalEulerY);
            k.emplace_back(b, AnimProperty::LocalEulerZ);
        }
        return k;
    }();
    return keys;
}

float RestValue(const PoseKey& key) {
    if (key.first == kPelvis && key.second == AnimProperty::LocalPositionY)
        return SoldierBones()[kPelvis].position.y;
    return 0;
}

float Value(const Pose& p, const PoseKey& key) {
    const auto it = p.find(key);
    return it == p.end() ? RestValue(key) : it->second;
}

Pose Standing() {
    return {{{kUpperArmR, AnimProperty::LocalEulerX}, -25},
            {{kLowerArmR, AnimProperty::LocalEulerX}, -65},
            {{kUpperArmL, AnimProperty::LocalEulerX}, -35},
            {{kUpperArmL, AnimProperty::LocalEulerY}, 20},
            {{kLowerArmL, AnimProperty::LocalEulerX}, -60}};
}

Pose Kneeling() {
    Pose p = Standing();
    p[{kPelvis, AnimProperty::LocalPositionY}] = 0.55f;
    p[{kUpperLegL, AnimProperty::LocalEulerX}] = -85;
    p[{kLowerLegL, AnimProperty::LocalEulerX}] = 85;
    p[{kUpperLegR, AnimProperty::LocalEulerX}] = -5;
    p[{kLowerLegR, AnimProperty::LocalEulerX}] = 95;
    return p;
}

Pose Aiming(Pose p) {
    p[{kUpperArmR, AnimProperty::LocalEulerX}] = -82;
    p[{kLowerArmR, AnimProperty::LocalEulerX}] = -8;
    p[{kUpperArmL, AnimProperty::LocalEulerX}] = -80;
    p[{kUpperArmL, AnimProperty::LocalEulerY}] = 30;
    p[{kLowerArmL, AnimProperty::LocalEulerX}] = -20;
    p[{kHead, AnimProperty::LocalEulerX}] = 6;
    return p;
}

// Stepping out from behind a corner: to the soldier's left (-X) unless mirrored.
Pose OutOfCorner(Pose p, bool mirrored, float amount) {
    const float side = mirrored ? 1.0f : -1.0f;
    p[{kPelvis, AnimProperty::LocalPositionX}] = side * 0.35f * amount;
    p[{kChest, AnimProperty::LocalEulerZ}] = -side * 14 * amount;
    p[{kHead, AnimProperty::LocalEulerZ}] = -side * 6 * amount;
    return p;
}

Pose Peeking(Pose p) {
    p[{kChest, AnimProperty::LocalEulerX}] = 8;
    p[{kHead, AnimProperty::LocalEulerY}] = 12;
    return p;
}

AnimationClipPtr Clip(std::string name, const Pose& from, const Pose& to, float ease) {
    auto clip = std::make_shared<AnimationClip>(std::move(name));
    for (const PoseKey& key : AnimatedProperties())
        clip->Add(SoldierBonePath(key.first), key.second,
                  AnimationCurve::EaseInOut(0, Value(from, key), ease, Value(to, key)));
    return clip;
}

}  // namespace

const std::vector<SoldierBone>& SoldierBones() {
    static const std::vector<SoldierBone> bones = {
        {"Pelvis", -1, {0, 0.95f, 0}},
        {"Chest", kPelvis, {0, 0.1f, 0}},
        {"Head", kChest, {0, 0.46f, 0}},
        {"UpperArm.L", kChest, {-0.24f, 0.41f, 0}},
        {"LowerArm.L", kUpperArmL, {0, -0.29f, 0}},
        {"UpperArm.R", kChest, {0.24f, 0.41f, 0}},
        {"LowerArm.R", kUpperArmR, {0, -0.29f, 0}},
        {"UpperLeg.L", kPelvis, {-0.1f, -0.07f, 0}},
        {"LowerLeg.L", kUpperLegL, {0, -0.44f, 0}},
        {"UpperLeg.R", kPelvis, {0.1f, -0.07f, 0}},
        {"LowerLeg.R", kUpperLegR, {0, -0.44f, 0}},
    };
    return bones;
}

std::string SoldierBonePath(int bone) {
    const auto& bones = SoldierBones();
    std::string path = bones[static_cast<std::size_t>(bone)].name;
    for (int p = bones[static_cast<std::size_t>(bone)].parent; p >= 0;
         p = bones[static_cast<std::size_t>(p)].parent)
        path = std::string(bones[static_cast<std::size_t>(p)].name) + "/" + path;
    return path;
}

namespace {
// The states entered by "IN " + name, with the stance they return to on "OUT " + name.
struct Action {
    const char* name;
    bool kneeling;
    Pose pose;
};
std::vector<Action> Actions() {
    return {
        {"Strileni za rohem", false, Aiming(OutOfCorner(Standing(), false, 1))},
        {"Strileni za rohem M", false, Aiming(OutOfCorner(Standing(), true, 1))},
        {"Strileni klecici", true, Aiming(Kneeling())},
        {"Strileni stojici", false, Aiming(Standing())},
        {"Vykukovani za rohem", false, Peeking(OutOfCorner(Standing(), false, 0.6f))},
        {"Vykukovani za rohem M", false, Peeking(OutOfCorner(Standing(), true, 0.6f))},
        {"Vykukovani klecici", true, Peeking(Kneeling())},
        {"Vykukovani stojici", false, Peeking(Standing())},
    };
}
}  // namespace

std::vector<std::string> SoldierTriggers() {
    std::vector<std::string> out = {"IN Stojici", "IN Klecici"};
    for (const Action& a : Actions()) {
        out.push_back(std::string("IN ") + a.name);
        out.push_back(std::string("OUT ") + a.name);
    }
    return out;
}

AnimatorControllerPtr SoldierController() {
    static const AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Stojici", Clip("Stojici", Standing(), Standing(), 0.01f));
        c->AddState("Klecici", Clip("Klecici", Kneeling(), Kneeling(), 0.01f));
        c->defaultState = "Stojici";
        c->AddTransition("", "Stojici", "IN Stojici");
        c->AddTransition("", "Klecici", "IN Klecici");
        for (const Action& a : Actions()) {
            const Pose base = a.kneeling ? Kneeling() : Standing();
            c->AddState(a.name, Clip(a.name, base, a.pose, 0.35f));
            c->AddTransition("", a.name, std::string("IN ") + a.name);
            c->AddTransition(a.name, a.kneeling ? "Klecici" : "Stojici", std::string("OUT ") + a.name);
        }
        return c;
    }();
    return controller;
}

std::vector<ObjectTemplate> SoldierTemplates() {
    std::vector<ObjectTemplate> out;
    for (const Look& look : kLooks) {
        const MeshPtr body = BodyMesh(look);
        out.push_back(ObjectTemplate{
            look.name, [body](SceneObject& root) {
                Enemy* enemy = root.AddComponent<Enemy>();
                root.AddComponent<Animator>()->controller = SoldierController();

                const auto& table = SoldierBones();
                std::vector<SceneObject*> bones;
                for (std::size_t i = 0; i < table.size(); ++i) {
                    const SoldierBone& b = table[i];
                    SceneObject* parent = b.parent < 0 ? &root : bones[static_cast<std::size_t>(b.parent)];
                    SceneObject* bone = CreateObject(b.name, parent);
                    bone->transform().SetLocalPosition(b.position);
                    bones.push_back(bone);
                }
                SceneObject* model = CreateObject("Telo", &root);
                auto* skin = model->AddComponent<SkinnedMeshRenderer>();
                skin->SetSharedMesh(body);
                for (SceneObject* b : bones) skin->bones.emplace_back(b);

                struct Shape {
                    bool box;
                    glm::vec3 center, size;  // box: size; capsule: (radius, height, -)
                    float mass;
                };
                static const Shape shapes[] = {
                    {true, {0, 0, 0}, {0.34f, 0.22f, 0.2f}, 12},
                    {true, {0, 0.23f, 0}, {0.4f, 0.44f, 0.24f}, 15},
                    {false, {0, 0.13f, 0}, {0.12f, 0.3f, 0}, 5},
                    {false, {0, -0.14f, 0}, {0.06f, 0.32f, 0}, 2.5f},
                    {false, {0, -0.14f, 0}, {0.055f, 0.32f, 0}, 1.5f},
                    {false, {0, -0.14f, 0}, {0.06f, 0.32f, 0}, 2.5f},
                    {false, {0, -0.14f, 0}, {0.055f, 0.32f, 0}, 1.5f},
                    {false, {0, -0.21f, 0}, {0.08f, 0.46f, 0}, 7},
                    {false, {0, -0.21f, 0}, {0.07f, 0.46f, 0}, 4},
                    {false, {0, -0.21f, 0}, {0.08f, 0.46f, 0}, 7},
                    {false, {0, -0.21f, 0}, {0.07f, 0.46f, 0}, 4},
                };
                std::vector<RigidBody*> bodies;
                for (std::size_t i = 0; i < bones.size(); ++i) {
                    SceneObject* bone = bones[i];
                    const Shape& s = shapes[i];
                    if (s.box) {
                        auto* c = bone->AddComponent<BoxCollider>();
                        c->center = s.center;
                        c->size = s.size;
                    } else {
                        auto* c = bone->AddComponent<CapsuleCollider>();
                        c->center = s.center;
                        c->radius = s.size.x;
                        c->height = s.size.y;
                    }
                    auto* rb = bone->AddComponent<RigidBody>();
                    rb->mass = s.mass;
                    rb->isKinematic = true;
                    bodies.push_back(rb);
                    auto* zone = bone->AddComponent<EnemyTarget>();
                    zone->castTela = PartOf(static_cast<int>(i));
                    zone->enemy = enemy;
                }
                for (std::size_t i = 1; i < bones.size(); ++i) {
                    const int parent = table[i].parent;
                    const bool hinge =
                        i == kLowerArmL || i == kLowerArmR || i == kLowerLegL || i == kLowerLegR;
                    Joint* joint = nullptr;
                    if (hinge) {
                        auto* h = bones[i]->AddComponent<HingeJoint>();
                        const bool arm = i == kLowerArmL || i == kLowerArmR;
                        h->minLimit = arm ? -140.0f : 0.0f;
                        h->maxLimit = arm ? 0.0f : 140.0f;
                        joint = h;
                    } else {
                        auto* c = bones[i]->AddComponent<CharacterJoint>();
                        c->axis = {0, 1, 0};
                        c->swingAxis = {1, 0, 0};
                        if (i == kHead || i == kChest) {
                            c->lowTwistLimit = -30;
                            c->highTwistLimit = 30;
                            c->swing1Limit = 30;
                            c->swing2Limit = 25;
                        }
                        joint = c;
                    }
                    joint->connectedBody = bodies[static_cast<std::size_t>(parent)];
                }

                SceneObject* rifle = CreateObject("Zbran", bones[kLowerArmR]);
                rifle->transform().SetLocalPosition({0, -0.27f, 0.03f});
                rifle->transform().SetLocalEulerAngles({90, 0, 0});
                rifle->AddComponent<MeshRenderer>()->SetMesh(RifleMesh());
                ArmSoldier(*enemy, *rifle);
                AddHitZones(root);
            }});
    }
    return out;
}

}  // namespace rl
