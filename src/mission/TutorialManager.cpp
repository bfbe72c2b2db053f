/*
 * Switches on the hint whose position in the list equals the stored index and switches the others
 * off; an index past the end hides them all.
 */
#include "mission/TutorialManager.h"

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "progress/Keys.h"

namespace rl {

void TutorialManager::OnStart() {
    const int index = PreferenceStore::GetInt(Keys::TutorialIndex);
    if (index != -1) {
        for (std::size_t i = 0; i < tutorial.size(); ++i)
            if (SceneObject* o = tutorial[i].Get()) o->SetActive(static_cast<int>(i) == index);
    }
    Log::Info("Nastavuji spravny tutorial popisek");
}

}  // namespace rl
