/*
 * Starts one Game Center sign-in per run and forwards single scores and achievement progress to
 * the game service. The result of the sign-in is just logged; the send methods ask the client
 * itself whether the player is authenticated, and do not use the flag in GameCenterHelper.
 */
#include "services/GameCenterManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/device/DeviceProfile.h"
#include "platform/services/GameServicesClient.h"

namespace rl {

void GameCenterManager::OnCreate() {
    // Only a root object is kept by this call; a child's survival depends on its parent.
    if (!gameObject().transform().parent()) gameObject().KeepAcrossScenes();
}

void GameCenterManager::OnStart() {
    if (DeviceProfile::platform() != DeviceProfile::Platform::IPhone || gameCenterInit) return;
    // Set before the result is known and shared by all instances, so a failed sign-in is not
    // repeated from here.
    gameCenterInit = true;
    GameServicesClient::Current().Authenticate([](bool success) {
        if (!success) {
            Log::Info("Authentication failed");
            return;
        }
        const GameServicesClient& client = GameServicesClient::Current();
        Log::Info("Authentication successful");
        Log::Info("Username: {}\nUser ID: {}\nIsUnderage: {}", client.LocalUserName(), client.LocalUserId(),
                  client.LocalUserIsUnderage() ? "True" : "False");
    });
}

void GameCenterManager::sendLeaderboard(std::int64_t score, const std::string& leaderboardID) {
    GameServicesClient& client = GameServicesClient::Current();
    // A score sent while signed out is dropped, not queued for later.
    if (!client.IsAuthenticated()) return;
    client.ReportScore(score, leaderboardID, [](bool success) {
        Log::Info(success ? "Successfully reported leaderboard score" : "Failed to report leaderboard score");
    });
}

void GameCenterManager::sendAchievement(const std::string& achievementID, double progress) {
    GameServicesClient& client = GameServicesClient::Current();
    if (!client.IsAuthenticated()) return;
    client.ReportProgress(achievementID, progress, [](bool success) {
        Log::Info(success ? "Successfully reported achievement progress"
                          : "Failed to report achievement progress");
    });
}

}  // namespace rl
