#pragma once
// Hides its object from its first frame on: switches off the mesh renderer on it (the object stays).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"

namespace rl {

class DisableMeshRenderer : public Component {
public:
    Ref<MeshRenderer> meshRenderer;  // the renderer on this object, taken on the first frame

    void OnStart() override;
};

}  // namespace rl
