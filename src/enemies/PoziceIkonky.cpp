#include "enemies/PoziceIkonky.h"

namespace rl {

void PoziceIkonky::OnStart() {
    tr = &gameObject();
}

void PoziceIkonky::OnUpdate() {
    if (tr && hlava) tr->transform().SetPosition(hlava->transform().position() + glm::vec3(0, 1, 0));
}

}  // namespace rl
