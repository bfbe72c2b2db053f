#pragma once
// The interface-sound player for tests on the level: the fixture opens the level before the start
// scene's AudioMaster has had its first frame (when it asks to be kept), so the level has none. This one
// registers as the instance; its one-shots show what was played.
#include <algorithm>

#include "foundation/AudioMaster.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/World.h"

namespace rltest {

inline rl::AudioMaster& AudioProbe(rl::World& world) {
    if (rl::AudioMaster* a = rl::AudioMaster::Instance()) return *a;
    rl::SceneObject* o = world.CreateObject("AudioMaster");
    auto* master = o->AddComponent<rl::AudioMaster>();
    master->_myAudio = o->AddComponent<rl::SoundSource>();
    master->_myAudio->playOnAwake = false;
    return *master;
}

inline bool Played(rl::AudioMaster& master, const rl::SoundClipPtr& clip) {
    const auto& shots = master._myAudio->oneShots();
    return clip &&
           std::any_of(shots.begin(), shots.end(), [&](const rl::SoundVoice& v) { return v.clip == clip; });
}

}  // namespace rltest
