/*
 * Starts a repeating call that puts a randomly picked texture on the renderer's material.
 */
#include "weapon/ZableskStrelby.h"

#include "platform/core/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace rl {

void ZableskStrelby::OnStart() {
    InvokeRepeating(&ZableskStrelby::ZmenTexturuInvoke, 0.1f, 0.1f);
}

void ZableskStrelby::ZmenTexturuInvoke() {
    // An empty list leaves no index to draw, so the flash keeps its present texture.
    if (ruzneTextury.empty() || !meshRenderer) return;
    const int i = Random::Range(0, static_cast<int>(ruzneTextury.size()));
    meshRenderer->material().mainTexture = ruzneTextury[static_cast<std::size_t>(i)];
}

}  // namespace rl
