#pragma once
// The tutorial's hint selector, in the level scene: on the level's first frame it shows the hint object
// of the running tutorial step ("tutorialIndex") and hides the others. Past the tutorial (-1) the hints
// are left as they are.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class TutorialManager : public Component {
public:
    std::vector<Ref<SceneObject>> tutorial;  // the hint objects, one per tutorial step

    void OnStart() override;
};

}  // namespace rl
