#include "services/GoogleHelper.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/device/DeviceProfile.h"
#include "platform/services/GameServicesClient.h"
#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "services/ServiceViews.h"
#include "services/SignInWait.h"

namespace rl {

void GoogleHelper::OnCreate() {
    SingletonComponent<GoogleHelper>::OnCreate();
    if (autoPrihlaseni == AutoPrihlaseni::OnCreate) AutomatickePrihlaseni();
}

void GoogleHelper::OnStart() {
    if (autoPrihlaseni == AutoPrihlaseni::OnFirstFrame) AutomatickePrihlaseni();
}

void GoogleHelper::StartujPosliSkore() {
    if (gameObject().activeInHierarchy()) StartRoutine(PosliSkore());
}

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
        PreferenceStore::SetInt(Keys::PrvniloginGPlus, 1);
        PrihlasDoGPlus();
        Log::Info("Prvni prihlaseni");
    }
}

void GoogleHelper::PrihlasDoGPlus() {
    GameServicesClient& client = GameServicesClient::Current();
    client.Activate();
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
    const PocetDesetinnychMist mista =
        i < pocetDesetinnychMist.size() ? pocetDesetinnychMist[i] : PocetDesetinnychMist::Zadne;
    const bool cas = i < promennaJeCas.size() && promennaJeCas[i];
    const int maximum = i < maximalniSkore.size() ? maximalniSkore[i] : 0;
    double skore = 0;
    switch (mista) {
        case PocetDesetinnychMist::Zadne:
            skore = static_cast<double>(EncryptedPrefs::GetInt(klic)) * (cas ? 1000.0 : 1.0);
            break;
        case PocetDesetinnychMist::Jedno:
        case PocetDesetinnychMist::Dve: {
            // The product in single precision, as the value is stored: 12.34 x 100 is 1234.
            const float nasobek = cas ? 1000.0f : (mista == PocetDesetinnychMist::Jedno ? 10.0f : 100.0f);
            skore = static_cast<double>(EncryptedPrefs::GetFloat(klic) * nasobek);
            break;
        }
        default:
            return std::nullopt;
    }
    if (!std::isfinite(skore) || std::abs(skore) >= 9.0e18) return std::nullopt;
    if (maximum != 0 && skore > maximum) return std::nullopt;
    const auto cele = static_cast<std::int64_t>(skore);  // truncated
    if (cele == 0) return std::nullopt;
    return cele;
}

Routine GoogleHelper::PosliSkore() {
    bool prihlasenVcas = false;
    co_await CekejNaPrihlaseni([] { return prihlasen; }, prihlasenVcas);
    if (!prihlasenVcas) co_return;
    if (skorePoslano) {
        Log::Info("Skore jiz bylo poslano, vynechavam");
        co_return;
    }
    const Ref<GoogleHelper> self = this;
    for (std::size_t i = 0; i < idTabulkySkore.size(); ++i) {
        const std::optional<std::int64_t> skore = SkoreTabulky(i);
        if (!skore) continue;
        GameServicesClient::Current().ReportScore(*skore, idTabulkySkore[i], [self](bool success) {
            if (GoogleHelper* helper = self.Get()) helper->skorePoslano = success;
            Log::Info(success ? "Skore poslano" : "Skore nebylo poslano");
        });
    }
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
    if (!prihlasen) {
        PrihlasDoGPlus();
        Log::Info("Nebylo prihlaseno, prihlasuji");
    }
    bool prihlasenVcas = false;
    co_await CekejNaPrihlaseni([] { return prihlasen; }, prihlasenVcas);
    if (!prihlasenVcas) co_return;
    if (vynutPoslaniPriZobrazeni) skorePoslano = false;
    StartujPosliSkore();
    OtevriPohledSluzby(GameServicesClient::Current(), typ, indexTabulky, idTabulkySkore, "GoogleHelper");
}

}  // namespace rl
