/*
 * Takes the main camera's rotation once at start, so later camera turns leave the mark unchanged.
 */
#include "weapon/KulkaOdraz.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace rl {

void KulkaOdraz::OnStart() {
    if (Camera* c = Camera::main()) transform().SetRotation(c->transform().rotation());
    Destroy(&gameObject(), 3);
}

}  // namespace rl
