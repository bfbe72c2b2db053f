/*
 * Signs in to Game Center, works out the score each leaderboard gets and starts the routines
 * behind the view buttons. Sign-in is asynchronous: its callback sets the static flag and, on
 * success, starts posting the scores. SkoreTabulky reads the stored value at the time it is
 * called, and the waiting and opening of views is left to the shared ZobrazCekej.
 */
#include "services/GameCenterHelper.h"

#include "platform/device/DeviceProfile.h"
#include "progress/EncryptedPrefs.h"

namespace rl {

void GameCenterHelper::AutomatickePrihlaseni() {
    if (DeviceProfile::platform() != DeviceProfile::Platform::IPhone) return;
    if (prihlasen) {
        StartujPosliSkore();
    } else {
        PrihlasDoGameCenter();
    }
}

void GameCenterHelper::PrihlasDoGameCenter() {
    // The callback may come after this component is gone, so it holds a Ref and checks it; the
    // static flag is updated either way.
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
    // The key and its decimals share index i. A leaderboard without a decimals entry is read as a
    // whole number.
    const std::string& klic = promennaSkore[i];
    const PocetDesetinnychMist mista =
        i < pocetDesetinnychMist.size() ? pocetDesetinnychMist[i] : PocetDesetinnychMist::Zadne;
    switch (mista) {
        case PocetDesetinnychMist::Zadne:
            return SkoreKPoslani(EncryptedPrefs::GetInt(klic));
        case PocetDesetinnychMist::Jedno:
        case PocetDesetinnychMist::Dve:
        case PocetDesetinnychMist::Tri: {
            const float nasobek = mista == PocetDesetinnychMist::Jedno ? 10.0f
                                  : mista == PocetDesetinnychMist::Dve ? 100.0f
                                                                       : 1000.0f;
            // Multiplied in single precision before widening: a stored 0.7 with Jedno gives
            // exactly 7, where a double product would give 6.99999988.
            return SkoreKPoslani(static_cast<double>(EncryptedPrefs::GetFloat(klic) * nasobek));
        }
    }
    return std::nullopt;  // any other decimals value posts nothing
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
    return ZobrazCekej(std::move(typ), indexTabulky, &GameCenterHelper::PrihlasDoGameCenter,
                       "GameCenterHelper");
}

}  // namespace rl
