#pragma once
// Volume fades of a sound source, as routines the caller starts on one of its components:
//   StartRoutine(AudioController::FadeOut(*kulkaAudio, 0.25f));
// A step per frame on game time; a fade ends by itself, or when its source goes.
#include "platform/audio/SoundSource.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace rl {

class AudioController {
public:
    // From the current volume down to 0 in about `FadeTime` seconds, whatever the start volume; then
    // stops the source. A silent source stops at once; a FadeTime <= 0 drops to 0 in the first step.
    static Routine FadeOut(Ref<SoundSource> audioSource, float FadeTime);
    // Starts the source at volume 0 and raises it to 1 in about `FadeTime` seconds. A FadeTime <= 0
    // jumps to 1 in the first step.
    static Routine FadeIn(Ref<SoundSource> audioSource, float FadeTime);
};

}  // namespace rl
