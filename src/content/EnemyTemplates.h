#pragma once
// The enemy soldier templates of EnemyZasobnik: one humanoid of 11 bones (pelvis, chest, head, upper
// and lower arms and legs) in a few looks. Each bone is a hit zone: a capsule or box collider on layer
// "Default", its own kinematic rigid body and a joint to its parent bone, and an EnemyTarget naming the
// body part. A rifle is in the right hand. The animation controller holds the states and triggers of
// the soldier's stances, attacks and peeks ("IN Stojici", "IN Strileni klecici", "OUT Vykukovani za
// rohem M", ...). The root stands on the ground and faces +Z.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/render/Mesh.h"

namespace rl {

struct SoldierBone {
    const char* name;
    int parent;          // index in the bone table, -1 for the pelvis (child of the root)
    glm::vec3 position;  // local, at rest
};

// The bones in order: Pelvis, Chest, Head, UpperArm.L, LowerArm.L, UpperArm.R, LowerArm.R, UpperLeg.L,
// LowerLeg.L, UpperLeg.R, LowerLeg.R.
const std::vector<SoldierBone>& SoldierBones();
// The path of a bone from the soldier's root ("Pelvis/Chest/Head").
std::string SoldierBonePath(int bone);

// Every animation trigger the controller defines.
std::vector<std::string> SoldierTriggers();
AnimatorControllerPtr SoldierController();

// The soldier templates, one per look; `meshes`, when given, receives the meshes they draw (each
// look's body and its lighter copy), for a renderer to copy ahead.
std::vector<ObjectTemplate> SoldierTemplates(std::vector<MeshPtr>* meshes = nullptr);

}  // namespace rl
