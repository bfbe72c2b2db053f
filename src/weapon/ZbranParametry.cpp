/*
 * Publishes a weapon's data to the encrypted store by walking one table of statistics, so a
 * statistic takes part only through its row there. The keys join the row's key base with the
 * object's name, which must therefore be set before creation.
 */
#include "weapon/ZbranParametry.h"

#include "platform/core/SceneObject.h"
#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"

namespace rl {

std::array<ZbranParametry::Stat, 5> ZbranParametry::Staty() const {
    // The last value of a row is false for fire rate and reloading: both are times in seconds, so
    // their low end is the better one.
    return {{
        {encryptedPrefsHandling, minHodnotaHandling, maxHodnotaHandling, cenaNormalHandling, cenaGoldHandling,
         true},
        {encryptedPrefsZoom, minHodnotaZoom, maxHodnotaZoom, cenaNormalZoom, cenaGoldZoom, true},
        {encryptedPrefsFirerate, minHodnotaFirerate, maxHodnotaFirerate, cenaNormalFirerate, cenaGoldFirerate,
         false},
        {encryptedPrefsClipSize, minHodnotaClipSize, maxHodnotaClipSize, cenaNormalClipSize, cenaGoldClipSize,
         true},
        {encryptedPrefsReloading, minHodnotaReloading, maxHodnotaReloading, cenaNormalReloading,
         cenaGoldReloading, false},
    }};
}

void ZbranParametry::OnCreate() {
    AktualizujKoupeniZbrane();
    const std::string& w = gameObject().name;
    // Lives to the end of the function and so spans all twenty writes, four for each of five
    // statistics.
    PreferenceStore::Batch batch;
    for (const Stat& s : Staty()) {
        EncryptedPrefs::SetFloat(Keys::StatMin(s.encryptedPrefs, w), s.minHodnota);
        EncryptedPrefs::SetFloat(Keys::StatMax(s.encryptedPrefs, w), s.maxHodnota);
        EncryptedPrefs::SetInt(Keys::StatCenaNormal(s.encryptedPrefs, w), s.cenaNormal);
        EncryptedPrefs::SetInt(Keys::StatCenaGold(s.encryptedPrefs, w), s.cenaGold);
    }
}

void ZbranParametry::AktualizujKoupeniZbrane() {
    // The weapon's object name is its ownership key (Keys::Zbran(index)).
    koupena = EncryptedPrefs::GetInt(gameObject().name) == 1;
}

}  // namespace rl
