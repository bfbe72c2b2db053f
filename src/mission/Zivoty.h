#pragma once
// Health and armour of the sniper and the spotter. The same component serves two scenes:
// - "Level", on the player object: shows health plus armour, takes the enemies' damage (Enemy writes the
//   fields and calls NastavZivotyGUI), and withdraws thermal vision and the support strike once the
//   spotter is down. The mission ends as failed when zivotyHlavniho reaches 0.
// - "Menu": shows both healths and the time until each member is full, and refreshes the shop items.
// In both it gives back one health point per pocetSekundNabijeni seconds of real time, also for the time
// the game was closed; the due time of the next point is the protected string "kdyPridatDalsiZivoty"
// (local date-time). A due time that cannot be read counts as due now and is written again.
// While the team is full the stored due time is "", so a full team writes nothing however long it stays
// full. The component remembers when it last saw the team full: that is the due time of the first point
// after a loss, written as soon as the display hears of the loss (the enemy's hit calls NastavZivotyGUI)
// or at the next step. A loss that this component did not see the team full before (another scene,
// another start) is due at once.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Animator;
class GUIPruhlednostGetter;
class LeteckyUtok;
class ShopObecny;
class Termovize;
class TextLabel;

class Zivoty : public Component {
public:
    float zivotyHlavniho = 100;               // the sniper's health, 0 to 100
    float zivotyPomocneho = 100;              // the spotter's health, 0 to 100
    float armorHlavniho = 0;                  // the sniper's armour (level only); below 0 counts as none
    float armorPomocneho = 0;                 // the spotter's armour (level only)
    Ref<TextLabel> textZivotyHlavniho;        // level: health plus armour; menu: health
    Ref<TextLabel> textZivotyPomocneho;       // level: health plus armour; menu: health
    Ref<GUIPruhlednostGetter> ublizeniKraje;  // level: alpha of the damage overlay at the screen edges
    Ref<TextLabel> textCasHlavniho;           // menu: time until the sniper is full ("mm:ss")
    Ref<TextLabel> textCasPomocneho;          // menu: time until the spotter is full
    std::vector<Ref<ShopObecny>> shopObecny;  // menu: shop items refreshed with every display update
    int pocetSekundNabijeni = 60;             // s of real time per regenerated health point
    Ref<Termovize> termovize;                 // level: on the same object, taken on the first frame
    Ref<LeteckyUtok> leteckyUtok;             // level: on the same object, taken on the first frame
    Ref<Animator> animatorZivotu;  // level: damage flash, triggers "zivotyHlavniho"/"zivotyPomocneho"

    // Reads the stored health (and in the level the armour and the neighbours), starts the once-a-second
    // regeneration timer (game time; its first call is at once) and refreshes the display.
    void OnStart() override;

    // One regeneration step: every point that has fallen due is added, the sniper first.
    void PridavejZivoty();
    // Refreshes the display of the active scene ("Level" or "Menu"; any other: nothing). A hurt team
    // whose stored due time is still "" gets the time it was last seen full (if it was) as its due time.
    void NastavZivotyGUI();

    // "mm:ss", whole minutes and whole seconds, each truncated toward zero; minutes may pass 99.
    static std::string PreformatujCas(float cas);
    // Alpha of the damage overlay for the team's summed health: 1 at 0, 0 at 200 and above.
    static float AlphaUblizeni(float zivotyHlavniho, float zivotyPomocneho);
    // Shown in the level: health plus armour, armour below 0 counted as 0, in the number's general form.
    static std::string TextZivotu(float zivoty, float armor);

private:
    void PridavejZivotyInvoke() { PridavejZivoty(); }
    // The due time of the next point, and whether it is known (else it is due now).
    std::optional<DateTime> Splatnost() const;
    void ZapisZtratu();

    std::optional<DateTime> plnyNaposledy_;  // runtime: the last step at which the team was full
};

}  // namespace rl
