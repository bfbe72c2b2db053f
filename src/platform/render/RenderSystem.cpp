#include "platform/render/RenderSystem.h"

#include "platform/render/ParticleEmitter.h"

namespace rl {

void RenderSystem::OnAnimation(float scaledDt) {
    // Simulate calls no game code (a finished emitter's removal is deferred), so the list stays as it is.
    for (ParticleEmitter* e : emitters_) e->Simulate(scaledDt);
}

}  // namespace rl
