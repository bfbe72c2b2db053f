#pragma once
// An enemy's tracer: flies at 160 m/s to a point just beside the player and then goes.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class TrailStrelby : public Component {
public:
    Ref<SceneObject> go;        // its own object, taken when created
    Ref<SceneObject> tr;        // its own transform's object, taken when created
    glm::vec3 kamLetiTrail{0};  // where the tracer flies

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace rl
