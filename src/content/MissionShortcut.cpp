/*
 * Does everything in one OnStart: Proved, then `mise` into the manager, then the scene change; a
 * null PrvniSpusteni or MissionManager is skipped.
 */
#include "content/MissionShortcut.h"

#include "mission/MissionManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progress/PrvniSpusteni.h"

namespace rl {

void MissionShortcut::OnStart() {
    if (prvniSpusteni) prvniSpusteni->Proved();
    if (MissionManager* manager = MissionManager::Instance()) manager->miseAktualni = mise;
    Log::Info("Designer shortcut: mission \"{}\"", mise.name);
    LoadScene("Level");
}

}  // namespace rl
