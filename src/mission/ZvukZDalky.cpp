/*
 * Hands its clip, position and loudness once to the ZvukyKrajiny on the object tagged "Player"; if
 * either is absent, nothing is played.
 */
#include "mission/ZvukZDalky.h"

#include "mission/ZvukyKrajiny.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace rl {

void ZvukZDalky::OnStart() {
    SceneObject* hrac = FindWithTag("Player");
    ZvukyKrajiny* krajina = hrac ? hrac->GetComponent<ZvukyKrajiny>() : nullptr;
    if (krajina) krajina->ZvukZDalky(klip, transform().position(), hlasitost);
}

}  // namespace rl
