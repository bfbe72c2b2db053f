#pragma once
// The button of the tutorial's end screen ("CONTINUE" after a won tutorial mission, "TRY AGAIN" after a
// lost one): to the menu once the tutorial is finished, else the same tutorial mission again.
#include "platform/core/Component.h"

namespace rl {

class Tutorialy : public Component {
public:
    // Hides the tutorial's end screen, shows the loading panel and leaves the level: to "Menu" when
    // "tutorialIndex" is -1, else the level scene again with the current mission unchanged.
    void DalsiTutorial();
};

}  // namespace rl
