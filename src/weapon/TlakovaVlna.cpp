/*
 * Grows a ring from nothing, moves it forward if asked, and fades it as it comes to fill more of
 * the view. OnCreate keeps the starting colour, and each update sets size and position before
 * Zeslabni measures them. The object is set to be destroyed after 6 s.
 */
#include "weapon/TlakovaVlna.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameTime.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace rl {
namespace {

// How large a ring may look before it fades: radii of its size over its distance from the view.
constexpr float kZacinaMizet = 0.06f;
constexpr float kZmizela = 0.15f;

}  // namespace

void TlakovaVlna::OnCreate() {
    go = &gameObject();
    tr = &gameObject();
    tr->transform().SetLocalScale(glm::vec3(0));
    Destroy(go.Get(), 6);
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) {
        vzhled_ = r;
        if (r->sharedMaterial()) barva_ = r->sharedMaterial()->color();
    }
}

void TlakovaVlna::OnUpdate() {
    if (!tr) return;
    Transform& t = tr->transform();
    const float dt = GameTime::DeltaTime();
    zvetsovani += dt * 0.1f;
    // The size stops growing near 0.3, but zvetsovani goes on rising by 0.1 a second, so a moving
    // ring keeps gaining speed.
    if (zvetsovani < 0.3f) t.SetLocalScale(glm::vec3(zvetsovani));
    if (posouvejVlnu) t.Translate(t.forward() * (zvetsovani * dt * 2));
    Zeslabni();
}

void TlakovaVlna::Zeslabni() {
    MeshRenderer* r = vzhled_.Get();
    const std::vector<Camera*> cameras = Camera::allCameras();
    if (!r || cameras.empty()) return;
    // For a flat ring the extents have two equal sides: (1, 1, 0) has length 1.4142, which gives a
    // radius of 1.
    const float polomer = glm::length(r->bounds().extents) / 1.4142f;
    const float vzdalenost =
        glm::distance(cameras.back()->transform().position(), tr->transform().position());
    // The lower limit keeps the division valid when the camera is right at the ring.
    const float zdani = polomer / std::max(vzdalenost, 1e-3f);
    // Full strength up to 0.06, nothing from 0.15: halfway, at 0.105, the factor is 0.5.
    const float sila = 1 - glm::smoothstep(kZacinaMizet, kZmizela, zdani);
    // Starts from the kept colour each time; scaling the current one would add up the fading from
    // frame to frame.
    glm::vec4 barva = barva_;
    barva.w *= sila;
    if (r->sharedMaterial() && r->sharedMaterial()->color() == barva) return;
    r->material().SetColor(barva);  // the ring's own copy
}

}  // namespace rl
