/*
 * Writes the label once, in OnStart; without a TextLabel nothing happens, and without a mission
 * manager the name stays empty.
 */
#include "mission/DebugJmenoMise.h"

#include "mission/MissionManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace rl {

void DebugJmenoMise::OnStart() {
    auto* label = GetComponent<TextLabel>();
    if (!label) return;
    const MissionManager* manager = MissionManager::Instance();
    label->text = "DEBUG | " + (manager ? manager->miseAktualni.name : std::string());
}

}  // namespace rl
