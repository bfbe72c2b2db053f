#pragma once
// The menu scene's controller until the full menu exists: the first launch when the menu is created,
// and the "Fight" button, which plays the current mission (one is drawn when none is set).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rl {

class PrvniSpusteni;

class SimpleMenu : public Component {
public:
    Ref<PrvniSpusteni> prvniSpusteni;

    void OnCreate() override;
    void Fight();
};

}  // namespace rl
