#pragma once
// The enemy's body between animation and physics, on the enemy's root beside Enemy: the ragdoll switch,
// dismemberment (a part shot off by breaking its joint, or blown apart, each by a whole-body mesh
// variant) and blood. spousteciRB, pridruzenyMeshUstreleny and pridruzenyMeshRozstreleny are
// index-aligned: entry i of each describes the same detachable part.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"

namespace rl {

class Animator;
class Collider;
class Joint;
class Mireni;
class RigidBody;
class SkinnedMeshRenderer;

class RagdollPrepinac : public Component {
public:
    std::vector<Ref<RigidBody>> rigidBody;                 // bones; kinematic while animated
    std::vector<Ref<Collider>> kolidery;                   // enabled only as a ragdoll
    std::vector<Ref<SkinnedMeshRenderer>> cilNahrazovani;  // renderers whose mesh is swapped
    std::vector<Ref<RigidBody>> spousteciRB;               // the detachable parts
    std::vector<Ref<Joint>> pridruzenyJoint;               // by Init: the joint on each spousteciRB entry
    std::vector<MeshPtr> pridruzenyMeshUstreleny;          // whole body with part i shot off; null: keep
    std::vector<MeshPtr> pridruzenyMeshRozstreleny;        // whole body with part i blown apart; null: keep
    ObjectTemplate casticeUstreleni;                       // effect of a part shot off
    ObjectTemplate casticeRozstreleni;                     // effect of a part blown apart
    ObjectTemplate casticeNormalni;                        // ordinary blood
    bool postavaRozctvrcena = false;                       // a dismembering hit has happened
    bool muzuMenitAnimator = false;                        // Ragdoll may switch the animator; set by Init
    bool muzuRozstreleny = true;                           // the blow-apart effect is still to be shown
    bool muzuUstreleny = true;                             // the shoot-off effect is still to be shown
    Ref<Mireni> mireni;                                    // the player's aim: the hit point
    Ref<Animator> animator;                                // the enemy's animation controller

    // Called once by Enemy on its first frame: animated body, joints collected, aim found.
    void Init();
    // true: physics body; false: animated body.
    void Ragdoll(bool stav);
    // Dismembers at the part whose body is `hledanyRB`, once per body; later hits only bleed.
    void RozctvrtPostavu(RigidBody* hledanyRB, bool rozstrel, bool ustrel);
    // A blood effect at the hit point; each special effect at most once per body.
    void PrskniKrev(bool rozstreleny, bool ustreleny);
};

}  // namespace rl
