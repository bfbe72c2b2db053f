/*
 * Maps a view name to one call on the game-service client and logs which view was requested; a
 * name that matches no branch falls through without a log line.
 */
#include "services/ServiceViews.h"

#include "platform/core/Log.h"
#include "platform/services/GameServicesClient.h"

namespace rl {

void OtevriPohledSluzby(GameServicesClient& client, std::string_view typ, int indexTabulky,
                        const std::vector<std::string>& idTabulkySkore, std::string_view kdo) {
    if (typ == "skore") {
        // With an empty identifier list even index 0 ends here, so the subscript below stays in
        // range.
        if (indexTabulky < 0 || static_cast<std::size_t>(indexTabulky) >= idTabulkySkore.size()) {
            Log::Warning("{}: no leaderboard {}", kdo, indexTabulky);
            return;
        }
        client.ShowLeaderboardUI(idTabulkySkore[static_cast<std::size_t>(indexTabulky)]);
        Log::Info("Zobrazuji skore");
    } else if (typ == "skoreVsechna") {
        client.ShowLeaderboardUI();
        Log::Info("Zobrazuji vsechna skore");
    } else if (typ == "achievmenty") {
        client.ShowAchievementsUI();
        Log::Info("Zobrazuji ach");
    }
}

}  // namespace rl
