#include "weapon/Laser.h"

#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"

namespace rl {

void Laser::OnStart() {
    SchovejLaser();
}

void Laser::ZobrazLaser() {
    LineRenderer* l = line.Get();
    if (!l) return;
    l->useWorldSpace = true;
    l->SetPositionCount(2);
    if (start) l->SetPosition(0, start->transform().position());
    if (end) l->SetPosition(1, end->transform().position());
    l->SetEnabled(true);
}

void Laser::SchovejLaser() {
    if (line) line->SetEnabled(false);
}

}  // namespace rl
