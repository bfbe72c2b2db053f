#pragma once
// The sound of the place, on the player object: a quiet bed of wind that rises and falls with the
// mission's wind (its strength, and the gusts of the current wind), far calls of birds and a dog now and
// then from around the valley, and the impacts of shots as the sniper hears them from where they land:
// after the bullet's flight and the sound's way back, and softer the further off they are.
//
// Everything here runs on game time: a pause holds the calls and the impacts still to come (the pause
// holds the sources themselves).
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Ovladani;
class SoundSource;
class Vitr;

class ZvukyKrajiny : public Component {
public:
    static constexpr float kRychlostZvuku = 343;   // m/s
    static constexpr float kRychlostStrely = 850;  // m/s: a rifle bullet on its way to the target
    static constexpr float kBlizko = 25;           // m: an impact this close or closer is heard in full
    static constexpr float kNejtissi = 0.15f;      // the softest an impact gets, however far

    Ref<Vitr> vitr;                             // the player's wind, taken on the first frame
    Ref<Ovladani> ovladani;                     // the player's controls: is a controlled bullet flying?
    Ref<SoundSource> zdrojVetru;                // the wind's loop, plain
    Ref<SoundSource> zdrojOkoli;                // the far calls: positional, moved to each call's place
    Ref<SoundSource> zdrojDalky;                // the impacts heard from afar, plain
    SoundClipPtr klipVetru;                     // the wind, looped
    std::vector<SoundClipPtr> klipyOkoli;       // birds, a dog
    float hlasitostTicho = 0.06f;               // the wind's volume on a still day
    float hlasitostVichr = 0.3f;                // in the strongest wind
    float silaVichru = 4;                       // the mission wind strength counted as the strongest
    float okoliMin = 5, okoliMax = 12;          // s between two far calls
    float okoliBlizko = 70, okoliDaleko = 170;  // m: how far off a call comes from
    float hlasitostOkoli = 0.6f;                // a call's volume at the source

    // Starts the wind and schedules the first far call.
    void OnStart() override;
    // The wind follows the weather; impacts whose time has come are heard.
    void OnUpdate() override;

    // One far call from a random place round the valley; the next one is scheduled.
    void ZvukOkoliInvoke();
    // `klip` at `bod` as the sniper hears it: after the bullet's flight to it and the sound's way back,
    // and softer the further off it is (full within kBlizko). While a controlled bullet's camera gives the
    // view the impact is heard there, from the bullet, and not again from afar.
    void ZvukZDalky(const SoundClipPtr& klip, const glm::vec3& bod, float hlasitost = 1);
    // The wind's volume as it should be now (the source follows it smoothly).
    float HlasitostVetru() const;

private:
    struct Cekajici {
        double kdy;  // game time it is heard at
        SoundClipPtr klip;
        float hlasitost;
    };
    glm::vec3 Posluchac() const;
    float Nahoda(float od, float po);

    std::vector<Cekajici> cekajici_;
    float silaVetru_ = 0;  // the mission's wind strength the bed last followed
    // The place's own draws, apart from the game's: the mission plays the same whatever it hears.
    std::minstd_rand nahoda_{20260101u};
};

}  // namespace rl
