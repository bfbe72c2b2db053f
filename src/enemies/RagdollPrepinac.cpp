/*
 * Switches a body between animation and physics and shows what a hit does to it. Init has to run
 * first, since it fills pridruzenyJoint and unlocks the animator for Ragdoll. RozctvrtPostavu
 * finds the hit part by its index, uses that index for the joint and the mesh variant, and leaves
 * the effect to PrskniKrev.
 */
#include "enemies/RagdollPrepinac.h"

#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "weapon/Mireni.h"

namespace rl {

void RagdollPrepinac::Init() {
    animator = GetComponent<Animator>();
    // Runs before muzuMenitAnimator is set below, so on a fresh body this call sets bones and
    // colliders and leaves the animator as it is.
    Ragdoll(false);
    pridruzenyJoint.clear();
    // An empty or jointless entry still adds a null, which keeps pridruzenyJoint index-aligned
    // with spousteciRB.
    for (const Ref<RigidBody>& rb : spousteciRB)
        pridruzenyJoint.emplace_back(rb ? rb->GetComponent<Joint>() : nullptr);
    muzuMenitAnimator = true;
    if (SceneObject* hrac = FindWithTag("Player")) mireni = hrac->GetComponent<Mireni>();
}

void RagdollPrepinac::Ragdoll(bool stav) {
    if (animator && muzuMenitAnimator) animator->SetEnabled(!stav);
    for (const Ref<RigidBody>& rb : rigidBody)
        if (rb) rb->isKinematic = !stav;
    for (const Ref<Collider>& c : kolidery)
        if (c) c->SetEnabled(stav);
}

void RagdollPrepinac::RozctvrtPostavu(RigidBody* hledanyRB, bool rozstrel, bool ustrel) {
    if (postavaRozctvrcena) {
        PrskniKrev(false, false);
        return;
    }
    postavaRozctvrcena = true;
    if (rozstrel && ustrel) {
        const bool roztrhnout = Random::Value() > 0.5f;
        rozstrel = roztrhnout;
        ustrel = !roztrhnout;
    }
    // Ends at size() when nothing matches; a null hledanyRB matches no entry, not even an empty
    // one.
    std::size_t i = 0;
    while (i < spousteciRB.size() && (!hledanyRB || spousteciRB[i].Get() != hledanyRB)) ++i;
    if (i == spousteciRB.size()) return;

    auto vymen = [&](const std::vector<MeshPtr>& meshe) {
        if (i >= meshe.size() || !meshe[i]) return;
        for (const Ref<SkinnedMeshRenderer>& r : cilNahrazovani)
            if (r) r->SetMesh(meshe[i]);
    };
    if (rozstrel) {
        vymen(pridruzenyMeshRozstreleny);
        PrskniKrev(true, false);
    } else if (ustrel) {
        if (i < pridruzenyJoint.size())
            if (Joint* j = pridruzenyJoint[i].Get()) {
                // With both limits at 0 the joint gives way under load once the bodies are
                // dynamic, and the part comes off.
                j->breakForce = 0;
                j->breakTorque = 0;
            }
        vymen(pridruzenyMeshUstreleny);
        PrskniKrev(false, true);
    }
}

void RagdollPrepinac::PrskniKrev(bool rozstreleny, bool ustreleny) {
    const glm::vec3 kde = mireni ? mireni->zamirenyKonec : transform().position();
    // A special effect that was already shown, or has no template, falls through to ordinary
    // blood.
    if (rozstreleny && muzuRozstreleny && casticeRozstreleni) {
        Instantiate(casticeRozstreleni, kde);
        muzuRozstreleny = false;
    } else if (ustreleny && muzuUstreleny && casticeUstreleni) {
        Instantiate(casticeUstreleni, kde);
        muzuUstreleny = false;
    } else if (casticeNormalni) {
        Instantiate(casticeNormalni, kde);
    }
}

}  // namespace rl
