/*
 * Requests the scene from OnStart, with no condition or delay.
 */
#include "foundation/DoMenu.h"

#include "platform/core/World.h"

namespace rl {

void DoMenu::OnStart() {
    LoadScene("Menu");
}

}  // namespace rl
