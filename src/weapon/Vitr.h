#pragma once
// The mission's wind, on the player object: a target that wanders in steps every jakCastoMenitVitr
// seconds and a current wind that drifts slowly towards it; aiming bends the shot by the current wind,
// and the wind panel shows it as an arrow and a number. The mission engine sets silaVetru and
// jakCastoMenitVitr when the level is set up, before this component's first frame.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class TextLabel;

class Vitr : public Component {
public:
    float silaVetru = 0;           // wind strength of the mission; 0 = no wind
    glm::vec3 vyslednyVitr{0};     // the current wind: x sideways (+ right), y vertical (+ up), z 0
    float jakCastoMenitVitr = 6;   // s between two new wind targets
    Ref<SceneObject> vitrPanel;    // the wind indicator
    Ref<SceneObject> vitrSipka;    // the wind arrow (an interface element)
    Ref<TextLabel> vitrSipkaText;  // the wind number
    glm::vec3 novyVitr{0};         // the wind target that vyslednyVitr drifts towards

    // Turns the arrow, writes the number, drifts the wind. In the first frame it first shows the panel
    // and starts the new targets, or hides the panel when there is no wind: the mission engine is made on
    // the level's first frame too, and this runs after every first-frame set-up of that frame.
    void OnUpdate() override;

    // A new wind target.
    void NahodnyVitrInvoke();

    // The number shown for a wind: twice its length cut to one decimal place ("2.4" for 1.26).
    static std::string TextVetru(const glm::vec3& vitr);

private:
    void SpustVitr();
    bool spusteno_ = false;
};

}  // namespace rl
