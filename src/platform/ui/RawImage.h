#pragma once
// A texture (or part of it) stretched over the element's rectangle.
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace rl {

class RawImage : public Graphic {
public:
    TexturePtr texture;         // empty: plain colour
    UiRect uvRect{0, 0, 1, 1};  // the part of the texture shown, 0..1 from the bottom-left

    void Populate(UiMesh& mesh, const UiRect& rect, const glm::vec4& modulate) const override;
};

}  // namespace rl
