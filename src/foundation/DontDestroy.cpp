/*
 * Sets the mark in OnCreate, without waiting for OnStart.
 */
#include "foundation/DontDestroy.h"

#include "platform/core/SceneObject.h"

namespace rl {

void DontDestroy::OnCreate() {
    gameObject().KeepAcrossScenes();
}

}  // namespace rl
