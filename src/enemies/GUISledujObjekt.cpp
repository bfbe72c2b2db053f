/*
 * OnCreate reads the screen size once, and OnUpdate passes it with each projected point to
 * PoziceNaObrazovce, which is static and works from its arguments alone.
 */
#include "enemies/GUISledujObjekt.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace rl {

void GUISledujObjekt::OnCreate() {
    sirka = static_cast<float>(Screen::width());
    vyska = static_cast<float>(Screen::height());
    if (!rectTr) rectTr = GetComponent<RectTransform>();
}

glm::vec3 GUISledujObjekt::PoziceNaObrazovce(glm::vec3 bod, float sirka, float vyska) {
    // Mirroring has to precede the clamp: with sirka 1920, a point behind the camera at x = 2500
    // becomes -580 and is then held at 0, the opposite edge.
    if (bod.z < 0) {
        bod.x = sirka - bod.x;
        bod.y = vyska - bod.y;
    }
    return {std::clamp(bod.x, 0.0f, sirka), std::clamp(bod.y, 0.0f, vyska), bod.z};
}

void GUISledujObjekt::OnUpdate() {
    const Camera* kamera = Camera::main();
    if (!kamera || !sledovanyObjekt || !rectTr) return;
    poziceIkonky = kamera->WorldToScreenPoint(sledovanyObjekt->transform().position());
    const glm::vec3 p = PoziceNaObrazovce(poziceIkonky, sirka, vyska);
    // Keeps the element's own z, since p.z is a depth in the scene.
    const float z = rectTr->transform().position().z;
    rectTr->transform().SetPosition({p.x, p.y, z});
}

}  // namespace rl
