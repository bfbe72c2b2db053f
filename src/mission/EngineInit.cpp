/*
 * Requests the scene "Init" on creation when there is no mission manager; the start step tolerates
 * its absence too.
 */
#include "mission/EngineInit.h"

#include "mission/MissionManager.h"
#include "platform/core/World.h"

namespace rl {

void EngineInit::OnCreate() {
    if (!MissionManager::Instance()) LoadScene("Init");
}

void EngineInit::OnStart() {
    if (MissionManager* manager = MissionManager::Instance()) manager->InitMissionManager();
}

}  // namespace rl
