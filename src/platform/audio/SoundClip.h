#pragma once
// A sound made by code: float PCM samples, mono or stereo, at its own sample rate. Clips are
// immutable once made and shared between sources (SoundClipPtr).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rl {

class SoundClip;
using SoundClipPtr = std::shared_ptr<const SoundClip>;

class SoundClip {
public:
    std::string name;
    int channels = 1;            // 1 (mono) or 2 (stereo, interleaved left, right)
    int frequency = 44100;       // sample frames per second
    std::vector<float> samples;  // -1..1, channels * frames values

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    // Seconds.
    float length() const {
        return frequency > 0 ? static_cast<float>(frames()) / static_cast<float>(frequency) : 0;
    }

    // Channels outside 1..2 become 1; a frequency <= 0 becomes 44100; a trailing partial frame is dropped.
    static SoundClipPtr Create(std::string name, int channels, int frequency, std::vector<float> samples);
};

}  // namespace rl
