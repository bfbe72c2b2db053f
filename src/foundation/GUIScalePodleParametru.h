#pragma once
// An HUD icon scaled by the scope's zoom: every frame its uniform scale is Zoom::scaleIkonek of the
// player's Zoom, kept within 0.3 to 1.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Zoom;

class GUIScalePodleParametru : public Component {
public:
    Ref<Zoom> zoom;       // the Zoom of the object tagged "Player", taken on the first frame
    Ref<SceneObject> tr;  // own object, taken on the first frame

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace rl
