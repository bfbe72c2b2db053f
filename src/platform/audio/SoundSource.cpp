/*
 * Models playback as voices with positions in seconds: one main voice, present while its id is not
 * 0, and a list of one-shots. Play and PlayOneShot create voices, Pause and UnPause flag them, and
 * Advance moves them and drops those that reach their end. While there is no main voice, time_
 * holds where the next Play begins.
 */
#include "platform/audio/SoundSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace rl {

std::uint64_t SoundSource::NextVoiceId() {
    static std::uint64_t next = 0;
    // The first id is 1, which leaves 0 free to mean no main voice.
    return ++next;
}

void SoundSource::SetVolume(float v) {
    // std::clamp would let a NaN through, so it is caught first.
    volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
void SoundSource::SetPitch(float p) {
    pitch_ = std::isnan(p) ? 1.0f : std::clamp(p, 0.0f, 3.0f);
}
void SoundSource::SetSpatialBlend(float b) {
    spatialBlend_ = std::isnan(b) ? 0.0f : std::clamp(b, 0.0f, 1.0f);
}

bool SoundSource::CanPlay() const {
    return enabled() && gameObject().activeInHierarchy();
}

void SoundSource::Play() {
    if (!CanPlay()) return;
    for (SoundVoice& v : oneShots_) v.paused = false;
    if (!clip) return;
    const bool restart = main_.id && !main_.paused;
    // A main voice paused at 2.5 s goes on from 2.5, a playing one restarts at 0, and with none
    // the start set by SetTime is used.
    double start = restart ? 0.0 : (main_.id ? main_.position : time_);
    // SetTime may leave the position exactly at the end, where the new voice would finish at the
    // next Advance.
    if (start >= clip->length()) start = 0;
    main_ = SoundVoice{};
    // Even a resume through Play gets a new id, whereas UnPause keeps the old one.
    main_.id = NextVoiceId();
    main_.clip = clip;
    main_.position = start;
    main_.loop = loop;
    time_ = 0;
}

void SoundSource::PlayOneShot(SoundClipPtr oneShotClip, float volumeScale) {
    if (!oneShotClip || !CanPlay()) return;
    SoundVoice v;
    v.id = NextVoiceId();
    v.clip = std::move(oneShotClip);
    v.volumeScale = std::max(0.0f, volumeScale);
    oneShots_.push_back(std::move(v));
}

void SoundSource::Stop() {
    main_ = SoundVoice{};
    oneShots_.clear();
    time_ = 0;
}

void SoundSource::Pause() {
    if (main_.id) main_.paused = true;
    for (SoundVoice& v : oneShots_) v.paused = true;
}

void SoundSource::UnPause() {
    if (main_.id) main_.paused = false;
    for (SoundVoice& v : oneShots_) v.paused = false;
}

bool SoundSource::isPlaying() const {
    if (main_.id && !main_.paused) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const SoundVoice& v) { return !v.paused; });
}

bool SoundSource::isPaused() const {
    if (main_.id && main_.paused) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const SoundVoice& v) { return v.paused; });
}

float SoundSource::time() const {
    return static_cast<float>(main_.id ? main_.position : time_);
}

void SoundSource::SetTime(float seconds) {
    if (std::isnan(seconds)) return;
    // The main voice keeps the clip it started with, so the limit comes from that one even if the
    // field has changed since.
    const SoundClipPtr& c = main_.id ? main_.clip : clip;
    const double len = c ? c->length() : 0.0;
    const double t = std::clamp(static_cast<double>(seconds), 0.0, len);
    if (main_.id) {
        main_.position = t;
        ++main_.seeks;
    } else {
        time_ = t;
    }
}

void SoundSource::Advance(double seconds) {
    const double step = seconds * pitch_;
    if (main_.id) {
        // Copied each frame, so clearing the source's flag lets a looping voice end at its clip's
        // end.
        main_.loop = loop;
        if (!main_.paused) {
            main_.position += step;
            const double len = main_.clip->length();
            if (main_.position >= len) {
                if (main_.loop && len > 0) {
                    // Keeps the overshoot: in a 2 s clip, 1.9 plus a step of 0.3 wraps to 0.2. An
                    // empty clip never gets here, as fmod by 0 gives NaN; its voice ends instead.
                    main_.position = std::fmod(main_.position, len);
                } else {
                    main_ = SoundVoice{};
                    time_ = 0;
                }
            }
        }
    }
    for (SoundVoice& v : oneShots_)
        if (!v.paused) v.position += step;
    // One-shots have no loop handling, so reaching the end always removes them.
    std::erase_if(oneShots_, [](const SoundVoice& v) { return v.position >= v.clip->length(); });
}

void SoundSource::OnEnable() {
    gameObject().world().System<AudioSystem>().Add(*this);
    if (playOnAwake && clip && !main_.id) Play();
}

void SoundSource::OnDisable() {
    Stop();
    gameObject().world().System<AudioSystem>().Remove(*this);
}

}  // namespace rl
