#pragma once
// Builds the level's start positions on the level's first frame: each an object tagged "StartPozice"
// with its child "End Pozice" and its spawn points. Made after the map's colliders are in place, so
// that every spawn point snaps to the floor, roof or ground below it when it is created; it runs before
// EngineInit (it is created before it), so the mission finds the positions.
#include <memory>

#include "platform/core/Component.h"

namespace rl {

struct GameData;

class LevelStartPositions : public Component {
public:
    std::shared_ptr<const GameData> data;

    void OnStart() override;
};

}  // namespace rl
