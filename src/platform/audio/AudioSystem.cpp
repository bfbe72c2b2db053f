/*
 * Holds plain pointers to sources and listeners, which add and remove themselves, and advances
 * each source once a frame unless AudioListener::pause is set.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/SoundSource.h"

namespace rl {

void AudioSystem::OnInput() {
    if (AudioListener::pause) return;
    const double dt = world_.unscaledDeltaTime();
    for (SoundSource* s : sources_) s->Advance(dt);
}

void AudioSystem::Add(SoundSource& s) {
    // A source listed twice would advance twice a frame.
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}
void AudioSystem::Remove(SoundSource& s) {
    std::erase(sources_, &s);
}
void AudioSystem::AddListener(AudioListener& l) {
    // Order matters: the front listener counts, and when it leaves the next one takes over.
    if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}
void AudioSystem::RemoveListener(AudioListener& l) {
    std::erase(listeners_, &l);
}

}  // namespace rl
