/*
 * Unlocks achievements in the encrypted preferences and passes the stored unlocks on to the game
 * service. The stored keys decide what is unlocked: achievmentyStavy is a snapshot that
 * NactiStavyAchievmentu rebuilds at the start of both paths. Unlocking goes from AchievmentSplnen
 * to UlozAchievment and contacts no service. Reporting is a routine that waits for the sign-in
 * flag, then sends every unlocked entry of the snapshot, including those sent by an earlier pass.
 */
#include "services/AchievmentyZasobnik.h"

#include "platform/core/Log.h"
#include "platform/device/DeviceProfile.h"
#include "platform/services/GameServicesClient.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "services/GameCenterHelper.h"
#include "services/GoogleHelper.h"
#include "services/SignInWait.h"

namespace rl {
namespace {

// The signed-in flag of the running platform's game-service helper.
bool Prihlasen() {
    // Read afresh at each call, since the helpers' sign-in callbacks change these flags later.
    // Every platform other than iPhone uses the GoogleHelper flag.
    return DeviceProfile::platform() == DeviceProfile::Platform::IPhone ? GameCenterHelper::prihlasen
                                                                        : GoogleHelper::prihlasen;
}

}  // namespace

void AchievmentyZasobnik::OnCreate() {
    au = GetComponent<SoundSource>();
    if (achievmentObjekt) achievmentObjekt->SetActive(false);
}

bool AchievmentyZasobnik::AchievmentSplnen(std::string_view jmeno) {
    NactiStavyAchievmentu();
    // Both sides go through Keys::Achievement, so stored keys are compared, not spellings:
    // "Sniper" and "SNIPER" are one achievement. An unknown name matches nothing and gives false.
    const std::string hledane = Keys::Achievement(jmeno);
    for (std::size_t i = 0; i < achievmentyJmena.size(); ++i) {
        if (Keys::Achievement(achievmentyJmena[i]) != hledane) continue;
        if (achievmentyStavy[i]) {
            Log::Info("Achievment {} byl jiz splnen drive, neukladam", jmeno);
            continue;
        }
        // The clip list may be shorter than the names: with 3 clips, index 5 gets a null clip and
        // just the general sound plays.
        const SoundClipPtr zvuk = !zvukKonkretniAchievmentu.empty() && i < zvukKonkretniAchievmentu.size()
                                      ? zvukKonkretniAchievmentu[i]
                                      : nullptr;
        UlozAchievment(jmeno, zvuk);
        return true;
    }
    return false;
}

void AchievmentyZasobnik::NactiStavyAchievmentu() {
    // Emptied first, because push_back builds the states parallel to achievmentyJmena; otherwise
    // each reload would append behind the old ones.
    achievmentyStavy.clear();
    for (const std::string& jmeno : achievmentyJmena) {
        const bool splnen = EncryptedPrefs::GetInt(Keys::Achievement(jmeno)) == 1;
        achievmentyStavy.push_back(splnen);
        if (splnen) Log::Info("Achievment {} splnen drive", jmeno);
    }
}

void AchievmentyZasobnik::UlozAchievment(std::string_view ach_Nazev,
                                         const SoundClipPtr& konkretniZvukAchievmentu) {
    const std::string klic = Keys::Achievement(ach_Nazev);
    // Stored before the notice, so the unlock holds even when the notice, its text or the sound
    // source is missing. The snapshot changes at the next load.
    EncryptedPrefs::SetInt(klic, 1);
    if (achievmentObjekt) achievmentObjekt->SetActive(true);
    if (achievmentText) achievmentText->text = std::string(ach_Nazev);
    if (achievmentAnimator) achievmentAnimator->SetTrigger(achievmentAnimatorTrigger);
    if (au) {
        if (zvukObecnyAchievmentu) au->PlayOneShot(zvukObecnyAchievmentu);
        if (konkretniZvukAchievmentu) au->PlayOneShot(konkretniZvukAchievmentu);
    }
    Log::Info("Ukladam nove splneny achievment {}", klic);
}

void AchievmentyZasobnik::PosliAchievmentyNaServer() {
    NactiStavyAchievmentu();
    StartRoutine(PosliAchievmentyNaServerCekej());
}

Routine AchievmentyZasobnik::PosliAchievmentyNaServerCekej() {
    // Lives in the routine's frame across the wait; if it is still false afterwards, nothing is
    // sent.
    bool prihlasenVcas = false;
    co_await CekejNaPrihlaseni([this] { return Prihlasen(); }, prihlasenVcas);
    if (!prihlasenVcas) co_return;
    for (std::size_t i = 0; i < achievmentyJmena.size() && i < achievmentyStavy.size(); ++i) {
        if (!achievmentyStavy[i]) continue;
        Log::Info("Posilam achievment na server: {}", achievmentyJmena[i]);
        PosliAchievmentNaServer(i < appleID.size() ? appleID[i] : std::string(),
                                i < androidID.size() ? androidID[i] : std::string());
    }
}

void AchievmentyZasobnik::PosliAchievmentNaServer(const std::string& idAchApple,
                                                  const std::string& idAchAndroid) {
    switch (DeviceProfile::platform()) {
        case DeviceProfile::Platform::IPhone:
            // An entry without a Game Center identifier is passed over.
            if (idAchApple.empty()) return;
            GameServicesClient::Current().ReportProgress(idAchApple, 100.0, [idAchApple](bool success) {
                if (success) {
                    Log::Info("Achievement {} Apple poslan", idAchApple);
                } else {
                    Log::Warning("Achievment Apple chyba");
                }
            });
            return;
        case DeviceProfile::Platform::Android:
            GameServicesClient::Current().ReportProgress(idAchAndroid, 100.0, [idAchAndroid](bool success) {
                if (success) {
                    Log::Info("Achievement {} Android poslan", idAchAndroid);
                } else {
                    Log::Warning("Achievment Android chyba");
                }
            });
            return;
        default:
            return;
    }
}

}  // namespace rl
