/*
 * Runs each fade as a coroutine that changes the volume once per frame.
 */
#include "foundation/AudioController.h"

#include "platform/core/GameTime.h"

namespace rl {

Routine AudioController::FadeOut(Ref<SoundSource> audioSource, float FadeTime) {
    if (!audioSource) co_return;
    const float startVolume = audioSource->volume();
    // The source may go while the routine waits for the next frame, so it is tested again on every
    // pass.
    while (audioSource && audioSource->volume() > 0) {
        // A share of the start volume: from 0.8 over 0.25 s, a frame of 0.05 s takes off 0.16,
        // which makes about five steps.
        const float step = FadeTime > 0 ? startVolume * GameTime::DeltaTime() / FadeTime : startVolume;
        audioSource->SetVolume(audioSource->volume() - step);
        co_await NextFrame{};
    }
    if (audioSource) audioSource->Stop();
}

Routine AudioController::FadeIn(Ref<SoundSource> audioSource, float FadeTime) {
    if (!audioSource) co_return;
    audioSource->Play();
    audioSource->SetVolume(0);
    while (audioSource && audioSource->volume() < 1) {
        const float step = FadeTime > 0 ? GameTime::DeltaTime() / FadeTime : 1.0f;
        audioSource->SetVolume(audioSource->volume() + step);
        co_await NextFrame{};
    }
}

}  // namespace rl
