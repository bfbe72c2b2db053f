/*
 * Keeps named float parameters in a map that only Reset fills, so SetFloat changes a value but
 * never adds a name. masterGain turns the stored "volume" from decibels into a linear factor.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace rl {

AudioMixer::AudioMixer() {
    Reset();
}

const AudioMixerPtr& AudioMixer::Main() {
    static const AudioMixerPtr mixer = std::make_shared<AudioMixer>();
    return mixer;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = exposed_.find(name);
    if (it == exposed_.end()) {
        Log::Warning("AudioMixer: no exposed parameter \"{}\"", name);
        return false;
    }
    if (name == "volume") value = std::clamp(value, kSilenceDb, kMaxDb);
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    auto it = exposed_.find(name);
    if (it == exposed_.end()) return false;
    value = it->second;
    return true;
}

void AudioMixer::Reset() {
    exposed_.clear();
    exposed_.emplace("volume", 0.0f);
}

float AudioMixer::DecibelsToGain(float db) {
    // The formula alone would give 0.0001 at -80 dB; the cut makes it exactly 0. At +20 dB the
    // result is 10.
    if (db <= kSilenceDb) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::masterGain() const {
    // The find needs no check, because Reset runs in the constructor and puts "volume" back after
    // each clear.
    return DecibelsToGain(exposed_.find("volume")->second);
}

}  // namespace rl
