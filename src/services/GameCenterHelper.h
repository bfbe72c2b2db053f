#pragma once
// The iPhone twin of GoogleHelper, through the platform's social interface (single instance,
// GameCenterHelper::Instance()). The static `prihlasen` is the iPhone signed-in flag that the
// achievement store reads. No maximum score, no time flag, no failure flag; a fourth decimals value
// Tri.
//
// The view buttons start ZobrazGameCenterCekej: sign in when needed, wait for it, post the scores
// again, then open the leaderboard view ("skore": one leaderboard, "skoreVsechna": all) or the
// achievements view ("achievmenty").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/SingletonComponent.h"
#include "platform/core/Routine.h"

namespace rl {

class GameCenterHelper : public SingletonComponent<GameCenterHelper> {
public:
    enum class AutoPrihlaseni : std::int32_t { Vypnuto = 0, OnCreate = 1, OnFirstFrame = 2 };
    enum class PocetDesetinnychMist : std::int32_t { Zadne = 0, Jedno = 1, Dve = 2, Tri = 3 };

    AutoPrihlaseni autoPrihlaseni = AutoPrihlaseni::Vypnuto;
    bool vynutPoslaniPriZobrazeni = false;           // opening a view posts the scores again
    std::vector<std::string> idTabulkySkore = {""};  // the leaderboards' identifiers
    std::vector<std::string> promennaSkore = {""};   // the protected key each leaderboard posts
    std::vector<PocetDesetinnychMist> pocetDesetinnychMist;
    static inline bool prihlasen = false;  // runtime: the player is signed in to Game Center
    bool skorePoslano = false;             // runtime: this instance has posted the scores successfully

    void OnCreate() override;
    void OnStart() override;

    // iPhone only: posts the scores when signed in, else signs in.
    void AutomatickePrihlaseni();
    void PrihlasDoGameCenter();
    Routine PosliSkore();

    // The view buttons.
    void ZobrazGameCenterSkore(int indexTabulky);
    void ZobrazGameCenterSkoreVsechna();
    void ZobrazGameCenterAchievmenty();
    // typ: "skore" (leaderboard indexTabulky), "skoreVsechna" or "achievmenty".
    Routine ZobrazGameCenterCekej(std::string typ, int indexTabulky);

    // The score leaderboard i posts, or nullopt when it posts nothing now.
    std::optional<std::int64_t> SkoreTabulky(std::size_t i) const;

private:
    void StartujPosliSkore();
};

}  // namespace rl
