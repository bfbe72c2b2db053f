#pragma once
// The anchor that an enemy's screen icons follow: every frame it stands one unit above the head bone.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class PoziceIkonky : public Component {
public:
    Ref<SceneObject> hlava;  // the head bone
    Ref<SceneObject> tr;     // own object, taken on the first frame

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace rl
