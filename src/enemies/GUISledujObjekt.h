#pragma once
// Keeps a screen element over a point of the scene: every frame the followed object's position is
// projected with the main camera and the element is put there, held inside the screen (0..sirka,
// 0..vyska), so an enemy off screen keeps its icon on the screen's edge. A point behind the camera is
// first mirrored through the screen's centre, so its icon sits on the edge nearest to it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class RectTransform;

class GUISledujObjekt : public Component {
public:
    Ref<SceneObject> sledovanyObjekt;  // the followed point; set by whoever makes the element
    Ref<RectTransform> rectTr;         // the element that is moved; own one when not set
    glm::vec3 poziceIkonky{0};         // the last screen point: px from the bottom left, z = depth
    float sirka = 0;                   // px: screen width when created
    float vyska = 0;                   // px: screen height when created

    void OnCreate() override;
    void OnUpdate() override;

    // Where the element goes for a projected screen point (z = depth; below 0 behind the camera).
    static glm::vec3 PoziceNaObrazovce(glm::vec3 bod, float sirka, float vyska);
};

}  // namespace rl
