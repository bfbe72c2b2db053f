#pragma once
// The game's scenes, built from the loaded data: 0 "Init" (the objects that live for the whole run,
// then the menu), 1 "Menu", 2 "Level".
#include <memory>
#include <optional>
#include <string>

#include "platform/device/DeviceProfile.h"

namespace rl {

class World;
struct GameData;

struct SceneOptions {
    // `--mission NAME`: the start scene opens this mission's level instead of the menu. Must name a
    // mission of the data (normal or tutorial).
    std::optional<std::string> mission;
    // `--device android|iphone`: the device profile the game plays as, set before "Init" is built (the
    // platform's sign-in, game-service helper, identifiers and view buttons follow it). Unset keeps the
    // profile as it is.
    std::optional<DeviceProfile::Platform> platform{};
};

void RegisterScenes(World& world, std::shared_ptr<const GameData> data, SceneOptions options = {});

}  // namespace rl
