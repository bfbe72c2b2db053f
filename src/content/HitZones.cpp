#include "content/HitZones.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/EnemyTemplates.h"
#include "content/SoundBank.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyTarget.h"
#include "enemies/RagdollPrepinac.h"
#include "enemies/ZbranConstrain.h"
#include "mission/ZvukZDalky.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"

namespace rl {

namespace {

constexpr glm::vec4 kKrev{0.55f, 0.02f, 0.02f, 1};

// Bone `b` and every bone below it in the table.
std::vector<bool> Podstrom(int b) {
    const auto& table = SoldierBones();
    std::vector<bool> in(table.size(), false);
    in[static_cast<std::size_t>(b)] = true;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].parent >= 0 && in[static_cast<std::size_t>(table[i].parent)]) in[i] = true;
    return in;
}

// Blown apart: the part's triangles are gone and the cut on its parent bleeds. Shot off: the whole body
// (the part flies with its bone once the joint breaks) with a bleeding wound on the part. Each is made
// when a hit first puts it on a body (most never are): until then it is an empty mesh that knows how.
void Rozstreleny(const Mesh& telo, int b, Mesh& out) {
    const auto& table = SoldierBones();
    const std::vector<bool> cast = Podstrom(b);
    const int rodic = table[static_cast<std::size_t>(b)].parent;
    auto boneOf = [&](std::uint32_t vtx) {
        return vtx < telo.boneIndices.size() ? static_cast<int>(telo.boneIndices[vtx]) : 0;
    };
    const std::string name = out.name;
    out = telo;
    out.name = name;
    out.make = nullptr;
    out.triangles.clear();
    for (std::size_t t = 0; t + 2 < telo.triangles.size(); t += 3) {
        bool pryc = false;
        for (int k = 0; k < 3; ++k)
            pryc = pryc || cast[static_cast<std::size_t>(boneOf(telo.triangles[t + k]))];
        if (pryc) continue;
        for (int k = 0; k < 3; ++k) out.triangles.push_back(telo.triangles[t + k]);
    }
    if (out.colors.size() != out.vertices.size()) out.colors.assign(out.vertices.size(), glm::vec4(1));
    for (std::size_t i = 0; i < out.vertices.size(); ++i)
        if (boneOf(static_cast<std::uint32_t>(i)) == rodic) out.colors[i] *= glm::vec4(1.0f, 0.45f, 0.45f, 1);
    out.RecalculateBounds();
}

void Ustreleny(const Mesh& telo, int b, Mesh& out) {
    const std::string name = out.name;
    out = telo;
    out.name = name;
    out.make = nullptr;
    if (out.colors.size() != out.vertices.size()) out.colors.assign(out.vertices.size(), glm::vec4(1));
    for (std::size_t i = 0; i < out.vertices.size(); ++i) {
        const int bone = i < telo.boneIndices.size() ? static_cast<int>(telo.boneIndices[i]) : 0;
        if (bone == b) out.colors[i] *= glm::vec4(1.0f, 0.5f, 0.5f, 1);
    }
}

// The body with bone `b` shot off (or blown apart) for the soldiers being built. Those alive share one
// mesh; once none is left (the mission is over) it is freed, so that the ones made by hits do not pile up
// mission after mission.
MeshPtr VariantaPro(const MeshPtr& telo, int b, bool rozstreleny) {
    struct Varianty {
        std::vector<std::weak_ptr<Mesh>> ustreleny, rozstreleny;  // by bone index
    };
    static std::map<const Mesh*, Varianty> cache;
    const auto& table = SoldierBones();
    Varianty& v = cache[telo.get()];
    v.ustreleny.resize(table.size());
    v.rozstreleny.resize(table.size());
    std::weak_ptr<Mesh>& slot = (rozstreleny ? v.rozstreleny : v.ustreleny)[static_cast<std::size_t>(b)];
    if (MeshPtr m = slot.lock()) return m;
    auto m = std::make_shared<Mesh>();
    m->name = telo->name + (rozstreleny ? " rozstreleny " : " ustreleny ") +
              table[static_cast<std::size_t>(b)].name;
    if (rozstreleny)
        m->make = [telo, b](Mesh& out) { Rozstreleny(*telo, b, out); };
    else
        m->make = [telo, b](Mesh& out) { Ustreleny(*telo, b, out); };
    slot = m;
    return m;
}

ObjectTemplate Krev(std::string name, int pocet, float rychlost, float velikost) {
    return ObjectTemplate{
        std::move(name), [pocet, rychlost, velikost](SceneObject& root) {
            auto* p = root.AddComponent<ParticleEmitter>();
            p->SetSharedMaterial(Material::Create(ShaderKind::Transparent, glm::vec4(1), "Krev"));
            p->looping = false;
            p->duration = 0.2f;
            p->rateOverTime = 0;
            p->burstCount = pocet;
            p->startLifetime = {0.4f, 1.1f};
            p->startSpeed = {rychlost * 0.4f, rychlost};
            p->startSize = {velikost * 0.5f, velikost};
            p->startColor = kKrev;
            p->endColor = {kKrev.x, kKrev.y, kKrev.z, 0};
            p->gravityModifier = 0.6f;
            p->coneAngle = 180;
            p->destroyWhenDone = true;
            // The hit as the sniper hears it from there.
            auto* zvuk = root.AddComponent<ZvukZDalky>();
            zvuk->klip = SoundBank::Get("impactFlesh");
        }};
}

}  // namespace

void AddHitZones(SceneObject& root) {
    Enemy* enemy = root.GetComponent<Enemy>();
    const auto& table = SoldierBones();
    std::vector<SceneObject*> kosti;
    for (std::size_t i = 0; i < table.size(); ++i) {
        Transform* t = root.transform().Find(SoldierBonePath(static_cast<int>(i)));
        kosti.push_back(t ? &t->gameObject() : nullptr);
    }

    auto* ragdoll = root.AddComponent<RagdollPrepinac>();
    // The zones' colliders are the ragdoll's too, and shots must reach them while the soldier is
    // animated: kolidery stays empty.
    SkinnedMeshRenderer* skin = root.GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (skin) ragdoll->cilNahrazovani.emplace_back(skin);
    const MeshPtr telo = skin ? skin->sharedMesh() : nullptr;
    for (std::size_t i = 0; i < kosti.size(); ++i) {
        if (!kosti[i]) continue;
        RigidBody* rb = kosti[i]->GetComponent<RigidBody>();
        if (rb) ragdoll->rigidBody.emplace_back(rb);
        EnemyTarget* zona = kosti[i]->GetComponent<EnemyTarget>();
        if (!zona || zona->castTela == EnemyTarget::CastTela::Telo || !rb) continue;
        zona->ustrel = true;
        zona->rozstrel = true;
        ragdoll->spousteciRB.emplace_back(rb);
        const int bone = static_cast<int>(i);
        ragdoll->pridruzenyMeshUstreleny.push_back(telo && bone > 0 ? VariantaPro(telo, bone, false)
                                                                    : nullptr);
        ragdoll->pridruzenyMeshRozstreleny.push_back(telo && bone > 0 ? VariantaPro(telo, bone, true)
                                                                      : nullptr);
    }
    ragdoll->casticeNormalni = Krev("casticeNormalni", 18, 1.5f, 0.06f);
    ragdoll->casticeUstreleni = Krev("casticeUstreleni", 40, 2.5f, 0.09f);
    ragdoll->casticeRozstreleni = Krev("casticeRozstreleni", 90, 4.0f, 0.12f);

    // The weapon: its own kinematic body that follows a holder at its place in the right hand.
    Transform* zbranT = root.transform().Find(SoldierBonePath(6) + "/Zbran");
    if (zbranT && kosti.size() > 6 && kosti[6]) {
        SceneObject& zbran = zbranT->gameObject();
        SceneObject* drzak = CreateObject("ZbranDrzak", kosti[6]);
        drzak->transform().SetLocalPosition(zbranT->localPosition());
        drzak->transform().SetLocalRotation(zbranT->localRotation());
        zbran.layer = Physics::kIgnoreRaycastLayer;  // neither blocks the aim nor counts as a hit
        auto* box = zbran.AddComponent<BoxCollider>();
        box->size = {0.06f, 0.9f, 0.12f};
        auto* rb = zbran.AddComponent<RigidBody>();
        rb->mass = 4;
        rb->isKinematic = true;
        auto* c = zbran.AddComponent<ZbranConstrain>();
        c->kCemuPripnout = drzak;
        c->rb = rb;
        if (enemy) enemy->zbranConstrain = c;
    }
}

}  // namespace rl
