#pragma once
// The hit zones' part of a soldier template: the zones' shoot-off and blow-apart flags (head, arms and
// legs can come off; chest and pelvis cannot), RagdollPrepinac with the bones, the detachable parts and
// the whole-body mesh variants for each part shot off and blown apart, the three blood effects, and the
// weapon on its own physical body that follows the right hand until the soldier dies (ZbranConstrain).
// Call at the end of a soldier template's build, on its root, after the bones and zones exist.
#include "platform/core/SceneObject.h"

namespace rl {

void AddHitZones(SceneObject& root);

}  // namespace rl
