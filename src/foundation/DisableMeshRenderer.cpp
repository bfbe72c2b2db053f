/*
 * Finds the renderer at start; an object without one is left alone.
 */
#include "foundation/DisableMeshRenderer.h"

namespace rl {

void DisableMeshRenderer::OnStart() {
    meshRenderer = GetComponent<MeshRenderer>();
    if (meshRenderer) meshRenderer->SetEnabled(false);
}

}  // namespace rl
