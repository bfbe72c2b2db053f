#pragma once
// The game's mixer: every sound source plays through it. Its exposed parameter "volume" is a master
// gain in decibels: 0 is unchanged, -80 (or less) is silence, at most +20.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rl {

class AudioMixer;
using AudioMixerPtr = std::shared_ptr<AudioMixer>;

class AudioMixer {
public:
    static constexpr float kSilenceDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    AudioMixer();
    // The one mixer of the game, shared by every source and by the fields that refer to it.
    static const AudioMixerPtr& Main();

    // Sets an exposed parameter; false (and a warning) for a name the mixer does not expose.
    // "volume" is clamped to [-80, 20] dB.
    bool SetFloat(std::string_view name, float value);
    // False (value untouched) for a name the mixer does not expose.
    bool GetFloat(std::string_view name, float& value) const;
    // Back to 0 dB.
    void Reset();

    // The linear gain of "volume": 10^(dB/20), exactly 0 at -80 dB and below.
    float masterGain() const;
    static float DecibelsToGain(float db);

private:
    std::map<std::string, float, std::less<>> exposed_;
};

}  // namespace rl
