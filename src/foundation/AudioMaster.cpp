/*
 * Every sound takes one path: the named methods pass their clip to PlayClipSound, whose null check
 * makes an unassigned clip or source silent.
 */
#include "foundation/AudioMaster.h"

namespace rl {

void AudioMaster::OnStart() {
    DontDestroyOnLoad();
}

void AudioMaster::PlayClickSound() {
    PlayClipSound(_clickClip);
}
void AudioMaster::PlayPurchaseSound() {
    PlayClipSound(_purchaseClip);
}
void AudioMaster::PlayWeaponSelectSound() {
    PlayClipSound(_weaponClip);
}

void AudioMaster::PlayClipSound(const SoundClipPtr& clip) {
    if (SoundSource* source = _myAudio.Get(); source && clip) source->PlayOneShot(clip);
}

}  // namespace rl
