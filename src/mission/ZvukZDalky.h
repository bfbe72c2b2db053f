#pragma once
// On an effect that marks where a shot landed (the dust of a miss, the blood of a hit): when it
// appears, the player's ZvukyKrajiny plays `klip` as the sniper hears it from there.
#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"

namespace rl {

class ZvukZDalky : public Component {
public:
    SoundClipPtr klip;    // the impact
    float hlasitost = 1;  // at close range

    void OnStart() override;
};

}  // namespace rl
