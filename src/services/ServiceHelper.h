#pragma once
// What the two game-service helpers share, GoogleHelper on Android and GameCenterHelper on iPhone: the
// single instance, when to sign in by itself, the leaderboards' identifiers and keys, posting every
// leaderboard's score once signed in, and the routine behind the view buttons.
//
// Self is the helper itself (class GoogleHelper : public ServiceHelper<GoogleHelper>) and gives
//   void AutomatickePrihlaseni();                              the automatic sign-in
//   std::optional<std::int64_t> SkoreTabulky(std::size_t i) const;   what leaderboard i posts now
//   static constexpr std::string_view kPoPoslaniSkore;         a log line after each post, or empty
// Each Self has its own static signed-in flag `prihlasen`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/SingletonComponent.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/services/GameServicesClient.h"
#include "services/ServiceViews.h"
#include "services/SignInWait.h"

namespace rl {

// A leaderboard's scaled value as it is posted: truncated to a whole number; nullopt for 0, for a value
// that is not a finite number within 64 bits, and for one above a non-zero `maximum`.
std::optional<std::int64_t> SkoreKPoslani(double skore, int maximum = 0);

template <class Self>
class ServiceHelper : public SingletonComponent<Self> {
public:
    // When the helper signs in by itself.
    enum class AutoPrihlaseni : std::int32_t { Vypnuto = 0, OnCreate = 1, OnFirstFrame = 2 };

    AutoPrihlaseni autoPrihlaseni = AutoPrihlaseni::Vypnuto;
    bool vynutPoslaniPriZobrazeni = false;           // opening a view posts the scores again
    std::vector<std::string> idTabulkySkore = {""};  // the leaderboards' identifiers
    std::vector<std::string> promennaSkore = {""};   // the protected key each leaderboard posts
    static inline bool prihlasen = false;            // runtime: the player is signed in
    bool skorePoslano = false;  // runtime: this instance has posted the scores successfully

    void OnCreate() override {
        SingletonComponent<Self>::OnCreate();
        if (autoPrihlaseni == AutoPrihlaseni::OnCreate) self().AutomatickePrihlaseni();
    }
    void OnStart() override {
        if (autoPrihlaseni == AutoPrihlaseni::OnFirstFrame) self().AutomatickePrihlaseni();
    }

    // Posts every leaderboard's score once signed in (waiting as CekejNaPrihlaseni does), once per
    // instance: a report's completion sets skorePoslano to its success.
    Routine PosliSkore() {
        bool prihlasenVcas = false;
        co_await CekejNaPrihlaseni([] { return prihlasen; }, prihlasenVcas);
        if (!prihlasenVcas) co_return;
        if (skorePoslano) {
            Log::Info("Skore jiz bylo poslano, vynechavam");
            co_return;
        }
        const Ref<Self> ref = &self();
        for (std::size_t i = 0; i < idTabulkySkore.size(); ++i) {
            const std::optional<std::int64_t> skore = self().SkoreTabulky(i);
            if (!skore) continue;
            GameServicesClient::Current().ReportScore(*skore, idTabulkySkore[i], [ref](bool success) {
                if (Self* helper = ref.Get()) helper->skorePoslano = success;
                Log::Info(success ? "Skore poslano" : "Skore nebylo poslano");
            });
            if (!Self::kPoPoslaniSkore.empty()) Log::Info(Self::kPoPoslaniSkore);
        }
    }

protected:
    void StartujPosliSkore() {
        if (this->gameObject().activeInHierarchy()) this->StartRoutine(PosliSkore());
    }

    // The view routine: signs in with `prihlas` when not signed in, waits for it, posts the scores
    // again, then opens the view `typ` ("skore" with indexTabulky, "skoreVsechna", "achievmenty").
    // `kdo` names the helper in the warning for a leaderboard that does not exist.
    Routine ZobrazCekej(std::string typ, int indexTabulky, void (Self::*prihlas)(), std::string_view kdo) {
        if (!prihlasen) {
            (self().*prihlas)();
            Log::Info("Nebylo prihlaseno, prihlasuji");
        }
        bool prihlasenVcas = false;
        co_await CekejNaPrihlaseni([] { return prihlasen; }, prihlasenVcas);
        if (!prihlasenVcas) co_return;
        if (vynutPoslaniPriZobrazeni) skorePoslano = false;
        StartujPosliSkore();
        OtevriPohledSluzby(GameServicesClient::Current(), typ, indexTabulky, idTabulkySkore, kdo);
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }
};

}  // namespace rl
