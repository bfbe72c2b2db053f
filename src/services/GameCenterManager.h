#pragma once
// Signs the player in to Game Center once per run, at its first frame (iPhone only); its object
// survives scene changes. sendLeaderboard and sendAchievement report directly while the local player
// is signed in.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace rl {

class GameCenterManager : public Component {
public:
    static inline bool gameCenterInit = false;  // the one-time sign-in has been started

    void OnCreate() override;
    void OnStart() override;

    void sendLeaderboard(std::int64_t score, const std::string& leaderboardID);
    void sendAchievement(const std::string& achievementID, double progress);
};

}  // namespace rl
