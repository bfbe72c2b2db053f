#include "content/EnemyTemplates.h"
#include "content/HitZones.h"
#include "content/MeshKit.h"
#include "content/WorldTextures.h"

#include <map>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "enemies/Enemy.h"
#include "enemies/EnemyTarget.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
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

// What a soldier wears. Jackets in tones the ground and the walls don't have (slate, sand, charcoal),
// a tan chest rig and a red armband on every one, so that a body reads at a glance against grass,
// plaster and a dark room.
struct Look {
    const char* name;
    glm::vec4 jacket, trousers, webbing, headgear;
    bool helmet;  // else a soft cap
};

const Look kLooks[] = {
    {"Vojak Les",
     {0.38f, 0.45f, 0.56f, 1},
     {0.27f, 0.29f, 0.33f, 1},
     {0.62f, 0.54f, 0.36f, 1},
     {0.24f, 0.27f, 0.25f, 1},
     true},
    {"Vojak Poust",
     {0.70f, 0.62f, 0.44f, 1},
     {0.44f, 0.36f, 0.26f, 1},
     {0.34f, 0.36f, 0.24f, 1},
     {0.56f, 0.22f, 0.18f, 1},
     false},
    {"Vojak Mesto",
     {0.33f, 0.34f, 0.37f, 1},
     {0.46f, 0.47f, 0.49f, 1},
     {0.64f, 0.56f, 0.38f, 1},
     {0.16f, 0.17f, 0.18f, 1},
     true},
};

constexpr glm::vec4 kSkin{0.80f, 0.62f, 0.48f, 1};
constexpr glm::vec4 kBoots{0.12f, 0.10f, 0.08f, 1};
constexpr glm::vec4 kGloves{0.16f, 0.15f, 0.13f, 1};
constexpr glm::vec4 kArmband{0.80f, 0.12f, 0.10f, 1};

glm::vec4 Dim(glm::vec4 c, float f) {
    return {c.x * f, c.y * f, c.z * f, c.w};
}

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

// ---- the body mesh: every vertex in its bone's own space, low-poly and faceted

MeshPtr BodyMesh(const Look& look) {
    auto m = std::make_shared<Mesh>();
    m->name = look.name;
    const glm::vec3 down(0, -1, 0), up(0, 1, 0);
    const unsigned open = kit::kAllFaces & ~kit::kBack;
    // Hips, belt and its pouches.
    kit::Box(*m, {0, 0, 0}, {0.34f, 0.22f, 0.22f}, look.trousers, kit::kAllFaces, kPelvis);
    kit::Box(*m, {0, 0.08f, 0}, {0.36f, 0.06f, 0.24f}, look.webbing, kit::kAllFaces, kPelvis);
    for (const float x : {-0.11f, 0.11f})
        kit::Box(*m, {x, 0.04f, 0.13f}, {0.08f, 0.09f, 0.05f}, Dim(look.webbing, 0.85f), open, kPelvis);
    // The torso, broad at the shoulders, under a chest rig with magazine pouches, and a small pack.
    kit::Box(*m, {0, 0.2f, 0}, {0.36f, 0.34f, 0.22f}, look.jacket, kit::kAllFaces, kChest);
    kit::Box(*m, {0, 0.4f, 0}, {0.46f, 0.1f, 0.22f}, Dim(look.jacket, 0.95f), kit::kAllFaces, kChest);
    kit::Box(*m, {0, 0.22f, 0.12f}, {0.34f, 0.26f, 0.05f}, look.webbing, open, kChest);
    for (const float x : {-0.1f, 0.0f, 0.1f})
        kit::Box(*m, {x, 0.17f, 0.155f}, {0.075f, 0.11f, 0.04f}, Dim(look.webbing, 0.82f), open, kChest);
    for (const float x : {-0.1f, 0.1f})
        kit::Box(*m, {x, 0.44f, 0}, {0.06f, 0.03f, 0.25f}, look.webbing, kit::kTop | kit::kFront | kit::kBack,
                 kChest);
    kit::Box(*m, {0, 0.26f, -0.17f}, {0.28f, 0.3f, 0.13f}, Dim(look.webbing, 0.7f),
             kit::kAllFaces & ~kit::kFront, kChest);
    // Neck, head, and a helmet with its rim or a soft cap with a peak.
    kit::Prism(*m, {0, -0.02f, 0}, up, 0.1f, 0.05f, 0.05f, 6, kSkin, kHead, false);
    kit::Ball(*m, {0, 0.13f, 0.005f}, {0.1f, 0.12f, 0.11f}, kSkin, kHead);
    if (look.helmet) {
        kit::Ball(*m, {0, 0.18f, -0.005f}, {0.135f, 0.105f, 0.145f}, look.headgear, kHead);
        kit::Prism(*m, {0, 0.145f, -0.005f}, up, 0.025f, 0.16f, 0.155f, 8, Dim(look.headgear, 0.85f), kHead);
    } else {
        kit::Prism(*m, {0, 0.18f, -0.005f}, up, 0.09f, 0.115f, 0.105f, 8, look.headgear, kHead);
        kit::Box(*m, {0, 0.19f, 0.12f}, {0.2f, 0.025f, 0.1f}, Dim(look.headgear, 0.8f), kit::kAllFaces,
                 kHead);
    }
    // Sleeves with the armband, gloved hands.
    for (const int upper : {kUpperArmL, kUpperArmR}) {
        kit::Prism(*m, {0, 0.02f, 0}, down, 0.3f, 0.062f, 0.052f, 6, look.jacket, upper);
        kit::Prism(*m, {0, -0.07f, 0}, down, 0.07f, 0.066f, 0.064f, 6, kArmband, upper, false);
        kit::Prism(*m, {0, 0.01f, 0}, down, 0.25f, 0.052f, 0.044f, 6, Dim(look.jacket, 0.95f), upper + 1);
        kit::Ball(*m, {0, -0.285f, 0.005f}, {0.045f, 0.055f, 0.04f}, kGloves, upper + 1);
    }
    // Trousers and boots.
    for (const int upper : {kUpperLegL, kUpperLegR}) {
        kit::Prism(*m, {0, 0.03f, 0}, down, 0.46f, 0.085f, 0.07f, 6, look.trousers, upper);
        kit::Prism(*m, {0, 0.01f, 0}, down, 0.36f, 0.068f, 0.058f, 6, Dim(look.trousers, 0.95f), upper + 1);
        kit::Box(*m, {0, -0.39f, 0.035f}, {0.11f, 0.11f, 0.25f}, kBoots, kit::kAllFaces, upper + 1);
    }
    kit::Done(*m);
    return m;
}

// Beyond this (metres as a 60-degree view sees them) a soldier is drawn as his lighter copy.
constexpr float kFarBodyDistance = 60;

// The same soldier for the distance, where he stands a few dozen pixels tall: his outline and colours in
// about two fifths of the faces (no pouches, straps or gloves; four-sided limbs).
MeshPtr FarBodyMesh(const Look& look) {
    auto m = std::make_shared<Mesh>();
    m->name = std::string(look.name) + " far";
    const glm::vec3 down(0, -1, 0), up(0, 1, 0);
    kit::Box(*m, {0, 0.01f, 0}, {0.35f, 0.24f, 0.23f}, look.trousers, kit::kAllFaces, kPelvis);
    kit::Box(*m, {0, 0.2f, 0}, {0.36f, 0.34f, 0.22f}, look.jacket, kit::kAllFaces, kChest);
    kit::Box(*m, {0, 0.4f, 0}, {0.46f, 0.1f, 0.22f}, Dim(look.jacket, 0.95f), kit::kAllFaces, kChest);
    kit::Box(*m, {0, 0.22f, 0.12f}, {0.34f, 0.26f, 0.05f}, look.webbing, kit::kFront, kChest);
    kit::Box(*m, {0, 0.26f, -0.17f}, {0.28f, 0.3f, 0.13f}, Dim(look.webbing, 0.7f),
             kit::kAllFaces & ~kit::kFront, kChest);
    kit::Ball(*m, {0, 0.13f, 0.005f}, {0.1f, 0.12f, 0.11f}, kSkin, kHead);
    if (look.helmet)
        kit::Prism(*m, {0, 0.15f, -0.005f}, up, 0.13f, 0.155f, 0.1f, 6, look.headgear, kHead);
    else
        kit::Prism(*m, {0, 0.18f, -0.005f}, up, 0.09f, 0.115f, 0.105f, 6, look.headgear, kHead);
    for (const int upper : {kUpperArmL, kUpperArmR}) {
        kit::Prism(*m, {0, 0.02f, 0}, down, 0.3f, 0.064f, 0.055f, 4, look.jacket, upper, false);
        kit::Prism(*m, {0, 0.01f, 0}, down, 0.3f, 0.052f, 0.044f, 4, Dim(look.jacket, 0.95f), upper + 1,
                   false);
    }
    for (const int upper : {kUpperLegL, kUpperLegR}) {
        kit::Prism(*m, {0, 0.03f, 0}, down, 0.46f, 0.085f, 0.07f, 4, look.trousers, upper, false);
        kit::Prism(*m, {0, 0.01f, 0}, down, 0.36f, 0.068f, 0.058f, 4, Dim(look.trousers, 0.95f), upper + 1,
                   false);
        kit::Box(*m, {0, -0.39f, 0.035f}, {0.11f, 0.11f, 0.25f}, kBoots, kit::kAllFaces & ~kit::kTop,
                 upper + 1);
    }
    kit::Done(*m);
    return m;
}

// The rifle, its origin at the pistol grip, the muzzle along +Z.
MeshPtr RifleMesh() {
    static const MeshPtr rifle = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "Zbran";
        const glm::vec4 metal(0.13f, 0.13f, 0.14f, 1), wood(0.38f, 0.26f, 0.15f, 1);
        kit::Box(*m, {0, 0.0f, -0.27f}, {0.045f, 0.12f, 0.3f}, wood);                         // stock
        kit::Box(*m, {0, 0.02f, 0.08f}, {0.05f, 0.08f, 0.42f}, metal);                        // receiver
        kit::Box(*m, {0, -0.06f, 0.02f}, {0.035f, 0.11f, 0.05f}, wood);                       // grip
        kit::Box(*m, kit::Place({0, -0.09f, 0.17f}, {0.035f, 0.17f, 0.07f}, 0, -18), metal);  // magazine
        kit::Box(*m, {0, 0.015f, 0.42f}, {0.055f, 0.06f, 0.28f}, wood);                       // handguard
        kit::Prism(*m, {0, 0.02f, 0.55f}, {0, 0, 1}, 0.3f, 0.012f, 0.011f, 5, metal);         // barrel
        kit::Box(*m, {0, 0.075f, 0.1f}, {0.02f, 0.03f, 0.1f}, metal);                         // sight
        kit::Done(*m);
        return m;
    }();
    return rifle;
}

// ---- the soldier's fire: the flash on his muzzle and his tracers

constexpr float kMuzzle = 0.86f;  // m from the rifle's origin to the end of its barrel, along +Z

// Three crossed cards: a star facing down the barrel, and two jets along it for a view from the side.
MeshPtr FlashMesh() {
    static const MeshPtr mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "Zablesk";
        const auto quad = Mesh::Quad(glm::vec2(1));
        m->Append(*quad, At({0, 0, 0.02f}, {1.0f, 1.0f, 1}));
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

// The rifle in the right hand: its grip where the forearm ends, turned so that the shouldered pose
// (below) holds it level and straight ahead.
constexpr glm::vec3 kRifleAt{0, -0.27f, 0.03f};
constexpr glm::vec3 kLeftHand{0, -0.29f, 0};       // the left palm in its forearm
constexpr glm::vec3 kHandguard{0, -0.03f, 0.28f};  // where the left hand takes the rifle

// Where the arms put the hands, in the chest's space, for the Euler angles of an arm's two bones.
struct Reach {
    glm::vec3 elbow, hand;
    glm::quat forearm;
};
Reach ArmReach(int upperBone, const glm::vec3& upper, const glm::vec3& lower,
               const glm::vec3& handInForearm) {
    const auto& bones = SoldierBones();
    const glm::quat qu = Transform::FromEuler(upper);
    const glm::quat ql = qu * Transform::FromEuler(lower);
    const glm::vec3 elbow = bones[static_cast<std::size_t>(upperBone)].position +
                            qu * bones[static_cast<std::size_t>(upperBone + 1)].position;
    return {elbow, elbow + ql * handInForearm, ql};
}

// Turns an arm (the upper bone freely, the elbow as a hinge with a little twist) so that `cost` of
// its reach is least: coordinate descent from a few starts, in halving steps.
struct ArmAngles {
    glm::vec3 upper{0}, lower{0};
};
template <class Cost>
ArmAngles SolveArm(const Cost& cost) {
    ArmAngles best;
    float bestCost = 1e30f;
    for (const glm::vec3 start :
         {glm::vec3(-60, 0, 0), glm::vec3(-30, 30, 20), glm::vec3(-80, -20, -10), glm::vec3(-40, -40, 40)}) {
        float p[5] = {start.x, start.y, start.z, -70, 0};
        auto eval = [&](const float* q) {
            const glm::vec3 u(q[0], q[1], q[2]), l(q[3], q[4], 0);
            return cost(u, l) + 1e-7f * (q[0] * q[0] + q[1] * q[1] + q[2] * q[2]) + 2e-6f * q[4] * q[4];
        };
        float c = eval(p);
        for (float step = 32; step >= 0.05f; step *= 0.5f)
            for (int round = 0; round < 80; ++round) {
                bool better = false;
                for (int i = 0; i < 5; ++i)
                    for (const float d : {step, -step}) {
                        float q[5];
                        std::copy(p, p + 5, q);
                        q[i] += d;
                        q[3] = std::clamp(q[3], -150.0f, 0.0f);  // the elbow bends one way
                        q[4] = std::clamp(q[4], -40.0f, 40.0f);
                        const float cq = eval(q);
                        if (cq < c) {
                            std::copy(q, q + 5, p);
                            c = cq;
                            better = true;
                        }
                    }
                if (!better) break;
            }
        if (c < bestCost) {
            bestCost = c;
            best = {{p[0], p[1], p[2]}, {p[3], p[4], 0}};
        }
    }
    return best;
}

// A turn whose forward is `forward` and whose up is as near the world's up as it can be.
glm::quat Facing(glm::vec3 forward) {
    forward = glm::normalize(forward);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

// From the body's frame (the chest as it stands square) into the chest turned by `yaw` degrees.
glm::vec3 IntoChest(const glm::vec3& v, float yaw) {
    return glm::inverse(Transform::FromEuler({0, yaw, 0})) * v;
}

// Firing: the chest turned a quarter right (the left shoulder forward, as a rifleman stands), the grip
// under the right cheek, the rifle level and straight ahead, the elbow down and out.
constexpr float kShoulderedYaw = 25;
const glm::vec3 kShoulderedGrip{0.1f, 0.32f, 0.25f};

const ArmAngles& ShoulderedRightArm() {
    static const ArmAngles a = [] {
        const glm::vec3 grip = IntoChest(kShoulderedGrip, kShoulderedYaw);
        const glm::vec3 elbow = IntoChest({0.3f, 0.16f, 0.02f}, kShoulderedYaw);
        return SolveArm([&](const glm::vec3& u, const glm::vec3& l) {
            const Reach r = ArmReach(kUpperArmR, u, l, kRifleAt);
            const glm::vec3 e = r.hand - grip, f = r.elbow - elbow;
            return glm::dot(e, e) + 0.2f * glm::dot(f, f);
        });
    }();
    return a;
}

// The rifle's turn in the right forearm (constant: the hand grips it).
const glm::quat& RifleTurn() {
    static const glm::quat q = [] {
        const ArmAngles& a = ShoulderedRightArm();
        const Reach r = ArmReach(kUpperArmR, a.upper, a.lower, kRifleAt);
        return glm::inverse(r.forearm) * Facing(IntoChest({0, 0, 1}, kShoulderedYaw));
    }();
    return q;
}

Pose ArmsPose(const ArmAngles& right, const ArmAngles& left, float chestYaw) {
    Pose p;
    auto put = [&](int bone, const glm::vec3& e) {
        p[{bone, AnimProperty::LocalEulerX}] = e.x;
        p[{bone, AnimProperty::LocalEulerY}] = e.y;
        p[{bone, AnimProperty::LocalEulerZ}] = e.z;
    };
    put(kUpperArmR, right.upper);
    put(kLowerArmR, right.lower);
    put(kUpperArmL, left.upper);
    put(kLowerArmL, left.lower);
    p[{kChest, AnimProperty::LocalEulerY}] = chestYaw;
    return p;
}

// The left hand to the handguard of the rifle the right arm holds.
ArmAngles LeftOnHandguard(const ArmAngles& right) {
    const Reach held = ArmReach(kUpperArmR, right.upper, right.lower, kRifleAt);
    const glm::vec3 handguard = held.hand + held.forearm * RifleTurn() * kHandguard;
    return SolveArm([&](const glm::vec3& u, const glm::vec3& l) {
        const glm::vec3 e = ArmReach(kUpperArmL, u, l, kLeftHand).hand - handguard;
        return glm::dot(e, e);
    });
}

// Both arms for a rifle with its grip at `grip` pointing along `aim` (the body's frame), the chest
// turned by `chestYaw`.
Pose HoldRifle(const glm::vec3& bodyGrip, const glm::vec3& bodyAim, float chestYaw) {
    const glm::vec3 grip = IntoChest(bodyGrip, chestYaw), aim = glm::normalize(IntoChest(bodyAim, chestYaw));
    const ArmAngles right = SolveArm([&](const glm::vec3& u, const glm::vec3& l) {
        const Reach r = ArmReach(kUpperArmR, u, l, kRifleAt);
        const glm::vec3 dir = r.forearm * RifleTurn() * glm::vec3(0, 0, 1);
        const glm::vec3 e = r.hand - grip;
        return glm::dot(e, e) + 0.02f * glm::dot(dir - aim, dir - aim);
    });
    return ArmsPose(right, LeftOnHandguard(right), chestYaw);
}

// The three ways he holds it: low across the body, raised to look, shouldered to fire.
const Pose& LowReady() {
    static const Pose p = HoldRifle({0.12f, 0.1f, 0.2f}, {-0.25f, -0.55f, 0.8f}, 18);
    return p;
}
const Pose& HighReady() {
    static const Pose p = HoldRifle({0.1f, 0.24f, 0.24f}, {-0.05f, -0.2f, 1}, 20);
    return p;
}
const Pose& Shouldered() {
    static const Pose p = [] {
        const ArmAngles& right = ShoulderedRightArm();
        return ArmsPose(right, LeftOnHandguard(right), kShoulderedYaw);
    }();
    return p;
}

Pose WithArms(Pose p, const Pose& arms) {
    for (const auto& [key, value] : arms) p[key] = value;
    return p;
}

Pose Standing() {
    return WithArms({}, LowReady());
}

constexpr float kKneelHeight = 0.45f;  // of the pelvis: down on one knee, hunched behind his cover
constexpr float kRiseHeight = 0.75f;   // kneeling, risen to look or fire over the cover

bool IsKneeling(const Pose& p) {
    return Value(p, {kPelvis, AnimProperty::LocalPositionY}) < 0.8f;
}

Pose Kneeling() {
    Pose p = Standing();
    p[{kPelvis, AnimProperty::LocalPositionY}] = kKneelHeight;
    p[{kChest, AnimProperty::LocalEulerX}] = 20;  // hunched down
    p[{kUpperLegL, AnimProperty::LocalEulerX}] = -90;
    p[{kLowerLegL, AnimProperty::LocalEulerX}] = 90;
    p[{kUpperLegR, AnimProperty::LocalEulerX}] = -10;
    p[{kLowerLegR, AnimProperty::LocalEulerX}] = 100;
    return p;
}

// Risen from the kneel, the back straight, legs as for a taller kneel.
Pose Risen(Pose p) {
    if (!IsKneeling(p)) return p;
    p[{kPelvis, AnimProperty::LocalPositionY}] = kRiseHeight;
    p[{kChest, AnimProperty::LocalEulerX}] = 0;
    p[{kUpperLegL, AnimProperty::LocalEulerX}] = -70;
    p[{kLowerLegL, AnimProperty::LocalEulerX}] = 75;
    p[{kUpperLegR, AnimProperty::LocalEulerX}] = 15;
    p[{kLowerLegR, AnimProperty::LocalEulerX}] = 80;
    return p;
}

Pose Aiming(Pose p) {
    p = WithArms(Risen(std::move(p)), Shouldered());
    p[{kHead, AnimProperty::LocalEulerX}] = 8;  // the cheek down to the stock
    return p;
}

// Stepping out from behind a corner: to the soldier's left (-X) unless mirrored.
Pose OutOfCorner(Pose p, bool mirrored, float amount) {
    const float side = mirrored ? 1.0f : -1.0f;
    p[{kPelvis, AnimProperty::LocalPositionX}] = side * 0.55f * amount;
    p[{kChest, AnimProperty::LocalEulerZ}] = -side * 16 * amount;
    p[{kHead, AnimProperty::LocalEulerZ}] = -side * 8 * amount;
    return p;
}

Pose Peeking(Pose p) {
    p = WithArms(Risen(std::move(p)), HighReady());
    p[{kChest, AnimProperty::LocalEulerX}] = 4;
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

std::vector<ObjectTemplate> SoldierTemplates(std::vector<MeshPtr>* meshes) {
    std::vector<ObjectTemplate> out;
    for (const Look& look : kLooks) {
        const MeshPtr body = BodyMesh(look), far = FarBodyMesh(look);
        if (meshes) meshes->insert(meshes->end(), {body, far});
        out.push_back(ObjectTemplate{
            look.name, [body, far](SceneObject& root) {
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
                skin->SetLod(far, kFarBodyDistance);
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
                rifle->transform().SetLocalPosition(kRifleAt);
                rifle->transform().SetLocalRotation(RifleTurn());
                rifle->AddComponent<MeshRenderer>()->SetMesh(RifleMesh());
                ArmSoldier(*enemy, *rifle);
                AddHitZones(root);
            }});
    }
    return out;
}

}  // namespace rl
