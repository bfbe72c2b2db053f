#include "mission/Tutorialy.h"

#include <string>

#include "mission/IngameUI.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "progress/Keys.h"

namespace rl {

void Tutorialy::DalsiTutorial() {
    if (IngameUI* ui = IngameUI::Instance()) {
        if (SceneObject* p = ui->tutorialPanel.Get()) p->SetActive(false);
        if (SceneObject* p = ui->loadingPanel.Get()) p->SetActive(true);
    }
    if (PreferenceStore::GetInt(Keys::TutorialIndex) == -1) {
        LoadScene("Menu");
    } else {
        // The current level again; the mission manager still holds the same tutorial mission.
        const std::string level = World::Current().activeSceneName();
        LoadScene(level);
    }
}

}  // namespace rl
