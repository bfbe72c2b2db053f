#pragma once
// The achievements' conditions, on the menu camera's object: tested when the menu opens (Overovani) and
// after every purchase in the upgrade shop (OverovaniPocetKoupeni). The conditions by index:
//    0, 1, 2   "pocetZabitych" >= 20, 200, 500
//    3, 4      "pocetZabitychHeadshotem" >= 10, 30
//    5, 6      health bought for the sniper and the spotter together >= 5, 20 times
//    7         armour for both, breath, thermal vision and support each bought at least once
//    8         armour bought for the sniper and for the spotter
//    9, 10, 11 "pocetSplnenychMisi" >= 1, 10, 50
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rl {

class AchievmentyZasobnik;

class KontrolaAchievementu : public Component {
public:
    Ref<AchievmentyZasobnik> achievmentyZasobnik;  // runtime: the store on the "MissionManager" object

    // Finds the store, tests the conditions of the menu and reports.
    void OnStart() override;

    // Indexes 0-4 and 9-11; reports nothing by itself.
    void Overovani();
    // Indexes 5-8; reports when something was newly unlocked.
    void OverovaniPocetKoupeni();

private:
    // Finds the store on the "MissionManager" object when it is not known yet.
    void NajdiZasobnik();
    // Unlocks the achievement of `index` when `podminka` holds; true when newly unlocked.
    bool Over(int index, bool podminka);
};

}  // namespace rl
