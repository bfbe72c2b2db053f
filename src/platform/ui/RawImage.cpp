/*
 * Draws a single quad over the whole rectangle, stretching uvRect without keeping its aspect.
 */
#include "platform/ui/RawImage.h"

namespace rl {

void RawImage::Populate(UiMesh& mesh, const UiRect& rect, const glm::vec4& modulate) const {
    mesh.SetTexture(texture);
    mesh.AddQuad(rect.min(), rect.max(), uvRect.min(), uvRect.max(), color * modulate);
}

}  // namespace rl
