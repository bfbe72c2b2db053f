/*
 * Decides when to sign in to the Android game service without being asked, and works out the score
 * each leaderboard gets. Two stored marks steer the automatic sign-in across runs: one set once
 * the first attempt is made, one set by a success. A failure is held in a static flag that blocks
 * further automatic attempts. Sign-in ends in a callback, which starts posting the scores on
 * success.
 */
#include "services/GoogleHelper.h"

#include "platform/device/DeviceProfile.h"
#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"

namespace rl {

void GoogleHelper::AutomatickePrihlaseni() {
    if (DeviceProfile::platform() != DeviceProfile::Platform::Android || !DeviceProfile::internetReachable())
        return;
    if (prihlaseniSelhalo) return;
    if (prihlasen) {
        StartujPosliSkore();
        Log::Info("Jiz jsem prihlasen, posilam jenom skore");
    } else if (PreferenceStore::GetInt(Keys::AutologinGPlus) == 1) {
        PrihlasDoGPlus();
        Log::Info("Automaticke prihlaseni");
    } else if (PreferenceStore::GetInt(Keys::PrvniloginGPlus) == 1) {
        // The first automatic sign-in was tried and never succeeded: the player signs in from a view.
    } else {
        // Marked before the attempt, so it counts as made even if no answer ever arrives.
        PreferenceStore::SetInt(Keys::PrvniloginGPlus, 1);
        PrihlasDoGPlus();
        Log::Info("Prvni prihlaseni");
    }
}

void GoogleHelper::PrihlasDoGPlus() {
    GameServicesClient& client = GameServicesClient::Current();
    client.Activate();
    // A Ref, because the answer may outlive this component; the flags and the stored mark are
    // written regardless, and only posting needs the helper.
    const Ref<GoogleHelper> self = this;
    client.Authenticate([self](bool success) {
        prihlasen = success;
        if (success) {
            PreferenceStore::SetInt(Keys::AutologinGPlus, 1);
            Log::Info("Prihlaseni hotovo");
            if (GoogleHelper* helper = self.Get()) helper->StartujPosliSkore();
        } else {
            prihlaseniSelhalo = true;
            Log::Info("Prihlaseni se nezdarilo");
        }
    });
}

std::optional<std::int64_t> GoogleHelper::SkoreTabulky(std::size_t i) const {
    if (i >= promennaSkore.size()) return std::nullopt;
    const std::string& klic = promennaSkore[i];
    // The lists may be shorter than promennaSkore: a missing entry means no decimals, not a time,
    // and a maximum of 0.
    const PocetDesetinnychMist mista =
        i < pocetDesetinnychMist.size() ? pocetDesetinnychMist[i] : PocetDesetinnychMist::Zadne;
    const bool cas = i < promennaJeCas.size() && promennaJeCas[i];
    const int maximum = i < maximalniSkore.size() ? maximalniSkore[i] : 0;
    switch (mista) {
        case PocetDesetinnychMist::Zadne:
            // Widened to double before multiplying, since a time of 3000000 x 1000 would overflow
            // a 32-bit int.
            return SkoreKPoslani(static_cast<double>(EncryptedPrefs::GetInt(klic)) * (cas ? 1000.0 : 1.0),
                                 maximum);
        case PocetDesetinnychMist::Jedno:
        case PocetDesetinnychMist::Dve: {
            // The product in single precision, as the value is stored: 12.34 x 100 is 1234.
            const float nasobek = cas ? 1000.0f : (mista == PocetDesetinnychMist::Jedno ? 10.0f : 100.0f);
            return SkoreKPoslani(static_cast<double>(EncryptedPrefs::GetFloat(klic) * nasobek), maximum);
        }
    }
    return std::nullopt;
}

void GoogleHelper::ZobrazGooglePlaySkore(int indexTabulky) {
    StartRoutine(ZobrazGooglePlayCekej("skore", indexTabulky));
}

void GoogleHelper::ZobrazGooglePlaySkoreVsechna() {
    StartRoutine(ZobrazGooglePlayCekej("skoreVsechna", 0));
}

void GoogleHelper::ZobrazGooglePlayAchievmenty() {
    StartRoutine(ZobrazGooglePlayCekej("achievmenty", 0));
}

Routine GoogleHelper::ZobrazGooglePlayCekej(std::string typ, int indexTabulky) {
    return ZobrazCekej(std::move(typ), indexTabulky, &GoogleHelper::PrihlasDoGPlus, "GoogleHelper");
}

}  // namespace rl
