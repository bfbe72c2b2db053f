#include "weapon/Laser.h"

#include <algorithm>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

namespace rl {
namespace {

// The line as the view sees it: about two pixels of a phone's screen wide at any distance.
constexpr float kSirka = 0.0024f;      // m of width per m of distance from the view
constexpr float kPredKamerou = 0.3f;   // m: a view flying along the line sees it from this far ahead
constexpr float kBlizkoPrimky = 2.0f;  // m: a view this close to the line flies along it

}  // namespace

void Laser::OnStart() {
    SchovejLaser();
}

void Laser::ZobrazLaser() {
    LineRenderer* l = line.Get();
    if (!l) return;
    l->useWorldSpace = true;
    l->SetPositionCount(2);
    if (start) zacatek_ = start->transform().position();
    if (end) konec_ = end->transform().position();
    l->SetPosition(0, zacatek_);
    l->SetPosition(1, konec_);
    l->SetEnabled(true);
    StopRoutine(tenka_);
    tenka_ = StartRoutine(DrzTenkou());
}

void Laser::SchovejLaser() {
    StopRoutine(tenka_);
    tenka_ = {};
    if (line) line->SetEnabled(false);
}

Routine Laser::DrzTenkou() {
    // After every frame's updates, when the views have moved: what is drawn is what they see.
    for (LineRenderer* l = line.Get(); l && l->enabled(); l = line.Get()) {
        PodlePohledu(*l);
        co_await NextFrame{};
    }
}

void Laser::PodlePohledu(LineRenderer& l) const {
    const std::vector<Camera*> cameras = Camera::allCameras();
    if (cameras.empty() || l.positionCount() != 2) return;
    const glm::vec3 oko = cameras.back()->transform().position();  // the view drawn last is seen
    const glm::vec3 usek = konec_ - zacatek_;
    const float delka = glm::length(usek);
    if (delka < 1e-4f) return;
    const glm::vec3 smer = usek / delka;
    // A view that flies along the line (the bullet's camera) sees only what lies ahead of it: the line
    // starts just ahead of it, not in its face.
    const float podel = glm::dot(oko - zacatek_, smer);
    const float odPrimky = glm::length(oko - (zacatek_ + smer * podel));
    const float od = odPrimky < kBlizkoPrimky ? std::clamp(podel + kPredKamerou, 0.0f, delka) : 0.0f;
    const glm::vec3 a = zacatek_ + smer * od;
    l.SetPosition(0, a);
    l.SetPosition(1, konec_);
    l.SetWidth(kSirka * glm::distance(oko, a), kSirka * glm::distance(oko, konec_));
}

}  // namespace rl
