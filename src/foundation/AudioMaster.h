#pragma once
// The game's one interface-sound player (AudioMaster::Instance()): clicks, purchases, weapon selection
// and any clip handed to it, each as a one-shot on its own sound source, so sounds overlap. It lives
// from the start-up scene to the end of the program.
#include "foundation/SingletonComponent.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Ref.h"

namespace rl {

class AudioMaster : public SingletonComponent<AudioMaster> {
public:
    Ref<SoundSource> _myAudio;   // every sound of the player plays here
    SoundClipPtr _clickClip;     // button click
    SoundClipPtr _purchaseClip;  // an item bought with in-game currency
    SoundClipPtr _weaponClip;    // an owned weapon selected

    // Keeps its object across scene changes.
    void OnStart() override;

    void PlayClickSound();
    void PlayPurchaseSound();
    void PlayWeaponSelectSound();
    // Plays `clip` once on _myAudio, overlapping what plays there; nothing without a clip or source.
    void PlayClipSound(const SoundClipPtr& clip);
};

}  // namespace rl
