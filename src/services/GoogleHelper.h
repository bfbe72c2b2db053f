#pragma once
// Sign-in to the Android game service, score posting, and the service's leaderboard and achievement
// views (single instance, GoogleHelper::Instance()). The static `prihlasen` is the Android signed-in
// flag that the achievement store reads. What it shares with GameCenterHelper is in ServiceHelper.
//
// The leaderboard arrays are parallel: entry i of each describes leaderboard i. An entry missing from a
// shorter array reads as Zadne, false and 0 (no maximum).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ServiceHelper.h"

namespace rl {

class GoogleHelper : public ServiceHelper<GoogleHelper> {
public:
    // Decimals of a leaderboard's value: Zadne for an int key, Jedno and Dve for float keys.
    enum class PocetDesetinnychMist : std::int32_t { Zadne = 0, Jedno = 1, Dve = 2 };

    std::vector<PocetDesetinnychMist> pocetDesetinnychMist;
    std::vector<bool> promennaJeCas = {false};     // a time in seconds, posted in milliseconds
    std::vector<int> maximalniSkore = {10000};     // the highest score posted; 0 = no limit
    static inline bool prihlaseniSelhalo = false;  // runtime: a sign-in failed during this run

    // Android with internet only: signs in once per installation by itself, and at every start once a
    // sign-in has succeeded.
    void AutomatickePrihlaseni();
    void PrihlasDoGPlus();

    // The view buttons.
    void ZobrazGooglePlaySkore(int indexTabulky);
    void ZobrazGooglePlaySkoreVsechna();
    void ZobrazGooglePlayAchievmenty();
    // typ: "skore" (leaderboard indexTabulky), "skoreVsechna" or "achievmenty".
    Routine ZobrazGooglePlayCekej(std::string typ, int indexTabulky);

    // The score leaderboard i posts, or nullopt when it posts nothing now (0, above its maximum, or
    // not a number).
    std::optional<std::int64_t> SkoreTabulky(std::size_t i) const;

    static constexpr std::string_view kPoPoslaniSkore = "";  // nothing logged after each post
};

}  // namespace rl
