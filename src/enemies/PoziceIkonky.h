#pragma once
// The anchor that an enemy's screen icons follow: every frame it stands one unit above the head bone.
#include <cstdint>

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

private:
    // The change stamps of the head and of the anchor after the anchor was last put: while neither has
    // moved since, it stands where it belongs.
    std::uint64_t hlavaStamp_ = 0, kotvaStamp_ = 0;
    const SceneObject* hlava_ = nullptr;
    const SceneObject* kotva_ = nullptr;
};

}  // namespace rl
