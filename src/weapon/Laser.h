#pragma once
// The aiming laser, on the player object: a straight line from the camera to the aim point, shown while
// the player steers a controlled bullet so that the aim at the moment of firing stays visible.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace rl {

class LineRenderer;

class Laser : public Component {
public:
    Ref<LineRenderer> line;  // two points
    Ref<SceneObject> start;  // its position is point 0
    Ref<SceneObject> end;    // its position is point 1

    // Hides the line.
    void OnStart() override;

    // Shows the line between the positions of start and end as they are now; later moves of either do
    // not move the line. While shown it stays a thin guide for the view: a couple of pixels wide at
    // every distance and, for a view flying along it (the bullet's camera), drawn from just ahead of
    // that view.
    void ZobrazLaser();
    void SchovejLaser();

private:
    Routine DrzTenkou();
    void PodlePohledu(LineRenderer& l) const;

    glm::vec3 zacatek_{0}, konec_{0};  // the line as ZobrazLaser fixed it
    RoutineHandle tenka_{};
};

}  // namespace rl
