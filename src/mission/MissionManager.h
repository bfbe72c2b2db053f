#pragma once
// The mission manager (single instance), on the persistent object tagged "MissionManager" that the
// start scene creates and that lives for the whole run. It holds the mission templates and the current
// mission, and copies the current one into the level scene when the level opens.
//
// A mission template is an ObjectTemplate named after the mission; templates are told apart by name.
#include <vector>

#include "foundation/SingletonComponent.h"
#include "platform/core/ObjectTemplate.h"

namespace rl {

class MissionManager : public SingletonComponent<MissionManager> {
public:
    static constexpr std::string_view kTag = "MissionManager";

    ObjectTemplate miseAktualni;                 // the current mission; empty when none
    std::vector<ObjectTemplate> miseTutorialy;   // the tutorial missions, by "tutorialIndex"
    std::vector<ObjectTemplate> mise;            // the normal missions
    std::vector<ObjectTemplate> vylosovanaMise;  // missions drawn by cards since the level last opened
    bool extraReward = false;                    // the extra rewards hold for the next mission played

    // Registers the single instance and keeps the object across scene changes.
    void OnCreate() override;
    // Copies the current mission into the scene (drawing one from `mise` when there is none).
    void InitMissionManager();
};

}  // namespace rl
