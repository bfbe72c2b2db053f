/*
 * Puts time back to normal speed and runs the first-launch step, if set, on creation; Fight then
 * loads the level.
 */
#include "content/SimpleMenu.h"

#include "foundation/AudioMaster.h"
#include "platform/core/GameTime.h"
#include "platform/core/World.h"
#include "progress/PrvniSpusteni.h"

namespace rl {

void SimpleMenu::OnCreate() {
    // A slowed or stopped time scale set before this scene would otherwise carry on here.
    GameTime::SetScale(1);
    if (prvniSpusteni) prvniSpusteni->Proved();
}

void SimpleMenu::Fight() {
    if (AudioMaster* audio = AudioMaster::Instance()) audio->PlayClickSound();
    LoadScene("Level");
}

}  // namespace rl
