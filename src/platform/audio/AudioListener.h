#pragma once
// Where the player hears from: the position and facing of its object (usually the main camera).
// The first enabled listener counts; without one, sound is heard from the world origin facing +Z.
#include "platform/core/Component.h"

namespace rl {

class AudioListener : public Component {
public:
    // Master volume of everything heard, 0..1 (after the mixer). Default 1.
    static float volume;
    // True holds every voice where it is (positions stop advancing), e.g. while an advert plays.
    static bool pause;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rl
