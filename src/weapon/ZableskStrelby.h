#pragma once
// An enemy's muzzle flash: every 0.1 s its renderer shows one of ruzneTextury, drawn uniformly.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace rl {

class MeshRenderer;

class ZableskStrelby : public Component {
public:
    std::vector<TexturePtr> ruzneTextury;  // the flash's pictures
    Ref<MeshRenderer> meshRenderer;        // the flash's renderer

    void OnStart() override;
    void ZmenTexturuInvoke();
};

}  // namespace rl
