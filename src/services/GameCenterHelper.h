#pragma once
// The iPhone twin of GoogleHelper, through the platform's social interface (single instance,
// GameCenterHelper::Instance()). The static `prihlasen` is the iPhone signed-in flag that the
// achievement store reads. No maximum score, no time flag, no failure flag; a fourth decimals value
// Tri. What it shares with GoogleHelper is in ServiceHelper.
//
// The view buttons start ZobrazGameCenterCekej: sign in when needed, wait for it, post the scores
// again, then open the leaderboard view ("skore": one leaderboard, "skoreVsechna": all) or the
// achievements view ("achievmenty").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ServiceHelper.h"

namespace rl {

class GameCenterHelper : public ServiceHelper<GameCenterHelper> {
public:
    enum class PocetDesetinnychMist : std::int32_t { Zadne = 0, Jedno = 1, Dve = 2, Tri = 3 };

    std::vector<PocetDesetinnychMist> pocetDesetinnychMist;

    // iPhone only: posts the scores when signed in, else signs in.
    void AutomatickePrihlaseni();
    void PrihlasDoGameCenter();

    // The view buttons.
    void ZobrazGameCenterSkore(int indexTabulky);
    void ZobrazGameCenterSkoreVsechna();
    void ZobrazGameCenterAchievmenty();
    // typ: "skore" (leaderboard indexTabulky), "skoreVsechna" or "achievmenty".
    Routine ZobrazGameCenterCekej(std::string typ, int indexTabulky);

    // The score leaderboard i posts, or nullopt when it posts nothing now.
    std::optional<std::int64_t> SkoreTabulky(std::size_t i) const;

    static constexpr std::string_view kPoPoslaniSkore = "Posilam skore na iPhone";
};

}  // namespace rl
