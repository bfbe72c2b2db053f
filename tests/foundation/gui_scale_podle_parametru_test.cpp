// [foundation][GUIScalePodleParametru] An HUD icon follows the scope's icon scale, kept within 0.3 to 1.
#include <gtest/gtest.h>

#include "foundation/GUIScalePodleParametru.h"
#include "platform/core/World.h"
#include "weapon/Zoom.h"

namespace rl {
namespace {

TEST(GUIScalePodleParametru, ScalesByTheZoomWithinItsLimits) {
    World world;
    SceneObject* player = world.CreateObject("Player");
    player->tag = "Player";
    auto* zoom = player->AddComponent<Zoom>();  // no camera: it keeps the scale it is given
    SceneObject* icon = world.CreateObject("Ikonka");
    icon->AddComponent<GUIScalePodleParametru>();
    for (const auto& [scale, expected] :
         {std::pair{0.1f, 0.3f}, std::pair{1.5f, 1.0f}, std::pair{0.6f, 0.6f}, std::pair{-2.0f, 0.3f}}) {
        zoom->scaleIkonek = scale;
        world.Step(1.0f / 60);
        EXPECT_EQ(icon->transform().localScale(), glm::vec3(expected)) << scale;
    }
}

}  // namespace
}  // namespace rl
