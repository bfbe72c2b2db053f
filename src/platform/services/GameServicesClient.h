#pragma once
// The game-services client: sign-in of the local player, score reports to leaderboards, achievement
// progress, and the service's own leaderboard and achievement views. Every completion is called on the
// main thread, later than the call that asked for it (never inside it).
//
// On Android the game reaches the service through this client activated as the platform's social
// provider; on iPhone through the platform's social interface. In the desktop build both are the local
// game service (LocalGameService), reached through GameServicesClient::Current().
#include <cstdint>
#include <functional>
#include <string>

namespace rl {

class GameServicesClient {
public:
    using Completion = std::function<void(bool success)>;

    virtual ~GameServicesClient() = default;

    // The client the game uses: the one set last, else the local game service.
    static GameServicesClient& Current();
    // nullptr goes back to the local game service. The client set must outlive its use.
    static void SetCurrent(GameServicesClient* client);

    // Makes this client the platform's social provider (Android).
    virtual void Activate() = 0;
    // Signs the local player in; the completion carries success.
    virtual void Authenticate(Completion onDone) = 0;
    virtual bool IsAuthenticated() const = 0;
    // The signed-in player; empty texts and false before the sign-in.
    virtual std::string LocalUserName() const = 0;
    virtual std::string LocalUserId() const = 0;
    virtual bool LocalUserIsUnderage() const = 0;

    // Reports a score to a leaderboard; the service keeps the player's best.
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, Completion onDone) = 0;
    // Reports an achievement's progress in percent (100: complete); progress never goes back.
    virtual void ReportProgress(const std::string& achievementId, double percent, Completion onDone) = 0;

    // The service's views, drawn over the game until the player closes them.
    virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
    virtual void ShowLeaderboardUI() = 0;  // every leaderboard
    virtual void ShowAchievementsUI() = 0;
};

}  // namespace rl
