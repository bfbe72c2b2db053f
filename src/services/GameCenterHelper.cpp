#include "services/GameCenterHelper.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/device/DeviceProfile.h"
#include "platform/services/GameServicesClient.h"
#include "progress/EncryptedPrefs.h"
#include "services/ServiceViews.h"
#include "services/SignInWait.h"

namespace rl {

void GameCenterHelper::OnCreate() {
    SingletonComponent<GameCenterHelper>::OnCreate();
    if (autoPrihlaseni == AutoPrihlaseni::OnCreate) AutomatickePrihlaseni();
}

void GameCenterHelper::OnStart() {
    if (autoPrihlaseni == AutoPrihlaseni::OnFirstFrame) AutomatickePrihlaseni();
}

void GameCenterHelper::StartujPosliSkore() {
    if (gameObject().activeInHierarchy()) StartRoutine(PosliSkore());
}

void GameCenterHelper::AutomatickePrihlaseni() {
    if (DeviceProfile::platform() != DeviceProfile::Platform::IPhone) return;
    if (prihlasen) {
        StartujPosliSkore();
    } else {
        PrihlasDoGameCenter();
    }
}

void GameCenterHelper::PrihlasDoGameCenter() {
    const Ref<GameCenterHelper> self = this;
    GameServicesClient::Current().Authenticate([self](bool success) {
        prihlasen = success;
        if (!success) {
            Log::Info("Authentication failed");
            return;
        }
        Log::Info("Authentication successful");
        if (GameCenterHelper* helper = self.Get()) helper->StartujPosliSkore();
    });
}

std::optional<std::int64_t> GameCenterHelper::SkoreTabulky(std::size_t i) const {
    if (i >= promennaSkore.size()) return std::nullopt;
    const std::string& klic = promennaSkore[i];
    const PocetDesetinnychMist mista =
        i < pocetDesetinnychMist.size() ? pocetDesetinnychMist[i] : PocetDesetinnychMist::Zadne;
    double skore = 0;
    switch (mista) {
        case PocetDesetinnychMist::Zadne:
            skore = EncryptedPrefs::GetInt(klic);
            break;
        case PocetDesetinnychMist::Jedno:
        case PocetDesetinnychMist::Dve:
        case PocetDesetinnychMist::Tri: {
            const float nasobek = mista == PocetDesetinnychMist::Jedno ? 10.0f
                                  : mista == PocetDesetinnychMist::Dve ? 100.0f
                                                                       : 1000.0f;
            skore = static_cast<double>(EncryptedPrefs::GetFloat(klic) * nasobek);
            break;
        }
        default:
            return std::nullopt;
    }
    if (!std::isfinite(skore) || std::abs(skore) >= 9.0e18) return std::nullopt;
    const auto cele = static_cast<std::int64_t>(skore);  // truncated
    if (cele == 0) return std::nullopt;
    return cele;
}

Routine GameCenterHelper::PosliSkore() {
    bool prihlasenVcas = false;
    co_await CekejNaPrihlaseni([] { return prihlasen; }, prihlasenVcas);
    if (!prihlasenVcas) co_return;
    if (skorePoslano) {
        Log::Info("Skore jiz bylo poslano, vynechavam");
        co_return;
    }
    const Ref<GameCenterHelper> self = this;
    for (std::size_t i = 0; i < idTabulkySkore.size(); ++i) {
        const std::optional<std::int64_t> skore = SkoreTabulky(i);
        if (!skore) continue;
        GameServicesClient::Current().ReportScore(*skore, idTabulkySkore[i], [self](bool success) {
            if (GameCenterHelper* helper = self.Get()) helper->skorePoslano = success;
            Log::Info(success ? "Skore poslano" : "Skore nebylo poslano");
        });
        Log::Info("Posilam skore na iPhone");
    }
}

void GameCenterHelper::ZobrazGameCenterSkore(int indexTabulky) {
    StartRoutine(ZobrazGameCenterCekej("skore", indexTabulky));
}

void GameCenterHelper::ZobrazGameCenterSkoreVsechna() {
    StartRoutine(ZobrazGameCenterCekej("skoreVsechna", 0));
}

void GameCenterHelper::ZobrazGameCenterAchievmenty() {
    StartRoutine(ZobrazGameCenterCekej("achievmenty", 0));
}

Routine GameCenterHelper::ZobrazGameCenterCekej(std::string typ, int indexTabulky) {
    if (!prihlasen) {
        PrihlasDoGameCenter();
        Log::Info("Nebylo prihlaseno, prihlasuji");
    }
    bool prihlasenVcas = false;
    co_await CekejNaPrihlaseni([] { return prihlasen; }, prihlasenVcas);
    if (!prihlasenVcas) co_return;
    if (vynutPoslaniPriZobrazeni) skorePoslano = false;
    StartujPosliSkore();
    OtevriPohledSluzby(GameServicesClient::Current(), typ, indexTabulky, idTabulkySkore, "GameCenterHelper");
}

}  // namespace rl
