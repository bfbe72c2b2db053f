/*
 * Each enabled listener adds itself to its World's AudioSystem and leaves it when disabled, while
 * volume and pause are static and so shared by all listeners.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace rl {

float AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

void AudioListener::OnEnable() {
    gameObject().world().System<AudioSystem>().AddListener(*this);
}
void AudioListener::OnDisable() {
    gameObject().world().System<AudioSystem>().RemoveListener(*this);
}

}  // namespace rl
