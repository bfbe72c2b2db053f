#pragma once
// Spins an interface element for ever: every frame its local Euler angles grow by `_rotationVector`.
// The step is per frame, not per second, so the speed follows the frame rate.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace rl {

class UIRotate : public Component {
public:
    Ref<RectTransform> _rectTransform;
    glm::vec3 _rotationVector{0, 0, 0};  // degrees per frame

    void OnUpdate() override;
};

}  // namespace rl
