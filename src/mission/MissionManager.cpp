/*
 * Starts the level's mission: clears the list of drawn missions, keeps a current mission already
 * set or draws one at random, and instantiates it; with no templates at all nothing is
 * instantiated.
 */
#include "mission/MissionManager.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace rl {

void MissionManager::OnCreate() {
    SingletonComponent<MissionManager>::OnCreate();
    DontDestroyOnLoad();
}

void MissionManager::InitMissionManager() {
    vylosovanaMise.clear();
    if (!miseAktualni && !mise.empty())
        miseAktualni = mise[static_cast<std::size_t>(Random::Range(0, static_cast<int>(mise.size())))];
    if (miseAktualni) Instantiate(miseAktualni);
    Log::Info("Init mission manager");
}

}  // namespace rl
