#pragma once
// Sign-in to the Android game service, score posting, and the service's leaderboard and achievement
// views (single instance, GoogleHelper::Instance()). The static `prihlasen` is the Android signed-in
// flag that the achievement store reads.
//
// The leaderboard arrays are parallel: entry i of each describes leaderboard i. An entry missing from a
// shorter array reads as Zadne, false and 0 (no maximum).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/SingletonComponent.h"
#include "platform/core/Routine.h"

namespace rl {

class GoogleHelper : public SingletonComponent<GoogleHelper> {
public:
    // When the helper signs in by itself.
    enum class AutoPrihlaseni : std::int32_t { Vypnuto = 0, OnCreate = 1, OnFirstFrame = 2 };
    // Decimals of a leaderboard's value: Zadne for an int key, Jedno and Dve for float keys.
    enum class PocetDesetinnychMist : std::int32_t { Zadne = 0, Jedno = 1, Dve = 2 };

    AutoPrihlaseni autoPrihlaseni = AutoPrihlaseni::Vypnuto;
    bool vynutPoslaniPriZobrazeni = false;           // opening a view posts the scores again
    std::vector<std::string> idTabulkySkore = {""};  // the leaderboards' identifiers
    std::vector<std::string> promennaSkore = {""};   // the protected key each leaderboard posts
    std::vector<PocetDesetinnychMist> pocetDesetinnychMist;
    std::vector<bool> promennaJeCas = {false};     // a time in seconds, posted in milliseconds
    std::vector<int> maximalniSkore = {10000};     // the highest score posted; 0 = no limit
    static inline bool prihlasen = false;          // runtime: the player is signed in
    static inline bool prihlaseniSelhalo = false;  // runtime: a sign-in failed during this run
    bool skorePoslano = false;  // runtime: this instance has posted the scores successfully

    void OnCreate() override;
    void OnStart() override;

    // Android with internet only: signs in once per installation by itself, and at every start once a
    // sign-in has succeeded.
    void AutomatickePrihlaseni();
    void PrihlasDoGPlus();
    // Posts every leaderboard's score once signed in.
    Routine PosliSkore();

    // The view buttons.
    void ZobrazGooglePlaySkore(int indexTabulky);
    void ZobrazGooglePlaySkoreVsechna();
    void ZobrazGooglePlayAchievmenty();
    // typ: "skore" (leaderboard indexTabulky), "skoreVsechna" or "achievmenty".
    Routine ZobrazGooglePlayCekej(std::string typ, int indexTabulky);

    // The score leaderboard i posts, or nullopt when it posts nothing now (0, above its maximum, or
    // not a number).
    std::optional<std::int64_t> SkoreTabulky(std::size_t i) const;

private:
    void StartujPosliSkore();
};

}  // namespace rl
