/*
 * Seeds the two stores with starting values and then sets a guard that makes later calls return at
 * once. The fixed settings and currency come first, then the values taken from the linked shop
 * items and weapons. An unset link is skipped, which leaves its key unwritten.
 */
#include "progress/PrvniSpusteni.h"

#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/ShopObecny.h"
#include "weapon/ZbranParametry.h"

namespace rl {
namespace {

// The worse end of each range: the least handling, zoom and clip, the slowest fire rate and reload.
void ZapisStartovniStaty(const ZbranParametry& z, auto&& klic) {
    // klic turns a stat's base into the key to write, so the same five writes serve the per-weapon
    // keys and the bare ones.
    EncryptedPrefs::SetFloat(klic(Keys::Handling), z.minHodnotaHandling);
    EncryptedPrefs::SetFloat(klic(Keys::Zoom), z.minHodnotaZoom);
    EncryptedPrefs::SetFloat(klic(Keys::Firerate), z.maxHodnotaFirerate);
    EncryptedPrefs::SetFloat(klic(Keys::Clipsize), z.minHodnotaClipSize);
    EncryptedPrefs::SetFloat(klic(Keys::Reloading), z.maxHodnotaReloading);
}

}  // namespace

void PrvniSpusteni::Proved() {
    if (PreferenceStore::GetInt(Keys::PrvniSpusteni) != 0) return;
    // Lives until the method returns, so the guard on the last line falls inside it too.
    PreferenceStore::Batch batch;
    PreferenceStore::SetInt(Keys::Kvalita, 2);
    PreferenceStore::SetInt(Keys::Music, 1);
    EncryptedPrefs::SetString(Keys::KdyPridatDalsiZivoty, Culture::FormatDateTime(Clock::Now()));
    PreferenceStore::SetInt(Keys::NastaveniCitlivost, 50);
    EncryptedPrefs::SetInt(Keys::MenaNormalni, 100);
    EncryptedPrefs::SetInt(Keys::MenaGold, 5);
    if (zivoty1) EncryptedPrefs::SetFloat(Keys::Zivoty1, zivoty1->maxHodnota);
    if (zivoty2) EncryptedPrefs::SetFloat(Keys::Zivoty2, zivoty2->maxHodnota);
    if (breath) EncryptedPrefs::SetFloat(Keys::Breath, breath->minHodnota);
    if (thermal) EncryptedPrefs::SetFloat(Keys::Thermal, thermal->maxHodnota);
    for (const int vlastnena : {0, 2, 3}) EncryptedPrefs::SetInt(Keys::Zbran(vlastnena), 1);
    for (const auto& zbran : zbranParametry) {
        if (!zbran) continue;
        // The object's name becomes part of the key, so renaming a weapon's object moves its stats
        // to other keys.
        const std::string& w = zbran->gameObject().name;
        ZapisStartovniStaty(*zbran, [&](std::string_view stat) { return Keys::StatWeapon(stat, w); });
    }
    // The bare stat keys, without a weapon's name, start from the first weapon listed.
    if (!zbranParametry.empty() && zbranParametry.front())
        ZapisStartovniStaty(*zbranParametry.front(), [](std::string_view stat) { return std::string(stat); });
    PreferenceStore::SetInt(Keys::PrvniSpusteni, 1);
}

}  // namespace rl
