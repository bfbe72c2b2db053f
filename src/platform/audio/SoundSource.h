#pragma once
// A sound source on a scene object. One main voice (Play, Pause, Stop, time) and any number of
// overlapping one-shots (PlayOneShot). Playback runs on real (unscaled) frame time, so pausing the game
// by its time scale does not stop sounds. The headless backend keeps this model; the sound output
// mirrors it every frame.
//
// Life: enabling a source whose playOnAwake is set plays its clip; disabling it (or its object) stops it.
#include <cstdint>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"

namespace rl {

// One playing (or paused) sound of a source; the sound output keys its own voices by `id`.
struct SoundVoice {
    std::uint64_t id = 0;  // unique per start; a restart makes a new voice
    SoundClipPtr clip;
    double position = 0;    // seconds into the clip
    float volumeScale = 1;  // one-shots: the scale given to PlayOneShot
    bool loop = false;      // main voice: the source's loop flag when started (kept up to date)
    bool paused = false;
    std::uint32_t seeks = 0;  // raised when the position is set from outside the playback
};

class SoundSource : public Component {
public:
    SoundClipPtr clip;        // what Play plays
    bool loop = false;        // the main voice starts again at the end of its clip
    bool playOnAwake = true;  // play `clip` when the source is enabled
    bool mute = false;        // silent, but the playback position goes on
    float minDistance = 1;    // metres: full volume up to here (positional sound)
    float maxDistance = 500;  // metres: no further attenuation beyond here

    // 0..1 (clamped).
    float volume() const { return volume_; }
    void SetVolume(float v);
    // Playback speed and pitch factor, 0..3 (clamped); 1 is unchanged.
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    // 0: plain sound, the same in both ears at any distance; 1: fully positional. Clamped to 0..1.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);

    // A disabled source, or one on an inactive object, ignores Play and PlayOneShot.
    // Plays `clip` from `time` (0 unless set since the last stop or end); when already playing it starts
    // again from the beginning. Paused one-shots resume. Nothing without a clip.
    void Play();
    // Plays `oneShotClip` once, scaled by `volumeScale` (>= 0), overlapping whatever plays already.
    void PlayOneShot(SoundClipPtr oneShotClip, float volumeScale = 1.0f);
    // Stops the main voice and every one-shot; `time` goes back to 0.
    void Stop();
    // Holds the main voice and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();

    // True while any voice plays and is not paused.
    bool isPlaying() const;
    bool isPaused() const;
    // Playback position of the main voice in seconds. Setting it seeks (clamped to the clip's length);
    // on a stopped source it is where the next Play starts.
    float time() const;
    void SetTime(float seconds);

    // ---- for the audio system and the sound output
    const SoundVoice* mainVoice() const { return main_.id ? &main_ : nullptr; }
    const std::vector<SoundVoice>& oneShots() const { return oneShots_; }
    // Moves every unpaused voice on by `seconds` of real time times the pitch; voices at their end go.
    void Advance(double seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    static std::uint64_t NextVoiceId();
    bool CanPlay() const;

    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;
    double time_ = 0;  // position of the next Play while no main voice exists
    SoundVoice main_;  // id 0: none
    std::vector<SoundVoice> oneShots_;
};

}  // namespace rl
