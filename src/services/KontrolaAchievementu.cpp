/*
 * Compares protected counters with fixed thresholds and passes the name of an achievement whose
 * condition holds to the store on the manager object. Both test methods look the store up first
 * and then go through Over, which turns an index into a name, so the indexes here depend on the
 * order of the store's name list.
 */
#include "services/KontrolaAchievementu.h"

#include "platform/core/World.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "services/AchievmentyZasobnik.h"

namespace rl {
namespace {

int Koupeno(std::string_view polozka) {
    return EncryptedPrefs::GetInt(Keys::PocetKoupeni(polozka));
}

}  // namespace

void KontrolaAchievementu::NajdiZasobnik() {
    if (achievmentyZasobnik) return;
    if (SceneObject* manager = FindWithTag("MissionManager"))
        achievmentyZasobnik = manager->GetComponent<AchievmentyZasobnik>();
}

void KontrolaAchievementu::OnStart() {
    NajdiZasobnik();
    if (!achievmentyZasobnik) return;
    // Tests before the report, so that the report can include what has just been unlocked.
    Overovani();
    achievmentyZasobnik->PosliAchievmentyNaServer();
}

bool KontrolaAchievementu::Over(int index, bool podminka) {
    if (!podminka || !achievmentyZasobnik) return false;
    const auto& jmena = achievmentyZasobnik->achievmentyJmena;
    // An index past the end of the list counts as not newly unlocked: with 9 names, indexes 9 to
    // 11 are skipped.
    if (index < 0 || static_cast<std::size_t>(index) >= jmena.size()) return false;
    return achievmentyZasobnik->AchievmentSplnen(jmena[static_cast<std::size_t>(index)]);
}

void KontrolaAchievementu::Overovani() {
    NajdiZasobnik();
    const int zabito = EncryptedPrefs::GetInt(Keys::PocetZabitych);
    const int headshoty = EncryptedPrefs::GetInt(Keys::PocetZabitychHeadshotem);
    const int mise = EncryptedPrefs::GetInt(Keys::PocetSplnenychMisi);
    // The thresholds overlap on purpose of the counts: 200 kills satisfies index 0 and index 1 in
    // the same pass.
    Over(0, zabito >= 20);
    Over(1, zabito >= 200);
    Over(2, zabito >= 500);
    Over(3, headshoty >= 10);
    Over(4, headshoty >= 30);
    Over(9, mise >= 1);
    Over(10, mise >= 10);
    Over(11, mise >= 50);
}

void KontrolaAchievementu::OverovaniPocetKoupeni() {
    NajdiZasobnik();
    const int zivoty = Koupeno(Keys::ButtonZivoty1p) + Koupeno(Keys::ButtonZivoty2p);
    const bool armor1 = Koupeno(Keys::ButtonArmor1p) > 0;
    const bool armor2 = Koupeno(Keys::ButtonArmor2p) > 0;
    const bool vsechno = armor1 && Koupeno(Keys::ButtonBreath1p) > 0 && armor2 &&
                         Koupeno(Keys::ButtonThermal2p) > 0 && Koupeno(Keys::ButtonSupport2p) > 0;
    bool nove = false;
    // The |= calls Over for each line, where || would stop testing after the first unlock.
    nove |= Over(5, zivoty >= 5);
    nove |= Over(6, zivoty >= 20);
    nove |= Over(7, vsechno);
    nove |= Over(8, armor1 && armor2);
    if (nove && achievmentyZasobnik) achievmentyZasobnik->PosliAchievmentyNaServer();
}

}  // namespace rl
