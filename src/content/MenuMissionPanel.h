#pragma once
// The menu's mission panel (misePanel): the title, Zpet (back to the upgrade panel) and the mission
// cards MissionCard0 ... MissionCard2, each a MissionPlay with its picture, text, three rewards and
// PustMisi. The cards draw their missions on their first frame.
#include "platform/core/SceneObject.h"

namespace rl {

class Menu;

SceneObject* BuildMissionPanel(SceneObject& canvas, Menu& menu);

}  // namespace rl
