#pragma once
// The start-up scene's last step: on its first frame it loads the scene "Menu".
#include "platform/core/Component.h"

namespace rl {

class DoMenu : public Component {
public:
    void OnStart() override;
};

}  // namespace rl
