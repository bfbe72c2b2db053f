/*
 * Builds a clip from raw samples, repairing the format first, since the trimming of samples relies
 * on a valid channel count.
 */
#include "platform/audio/SoundClip.h"

namespace rl {

SoundClipPtr SoundClip::Create(std::string name, int channels, int frequency, std::vector<float> samples) {
    auto c = std::make_shared<SoundClip>();
    c->name = std::move(name);
    c->channels = (channels == 2) ? 2 : 1;
    c->frequency = frequency > 0 ? frequency : 44100;
    // Five stereo samples become four.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(c->channels));
    c->samples = std::move(samples);
    return c;
}

}  // namespace rl
