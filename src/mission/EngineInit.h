#pragma once
// Part of the level scene itself: has the mission manager copy the current mission into the level on
// the scene's first frame. A level opened without a mission manager loads the start scene "Init" first.
#include "platform/core/Component.h"

namespace rl {

class EngineInit : public Component {
public:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace rl
