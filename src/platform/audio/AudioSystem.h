#pragma once
// Keeps the World's enabled sound sources and listeners, and moves their playback on by the real frame
// time at the start of every frame (before game code runs, so a clip played in one frame has advanced
// by the next frame's time when the game looks again).
#include <vector>

#include "platform/core/World.h"

namespace rl {

class SoundSource;
class AudioListener;

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world) : world_(world) {}

    void OnInput() override;

    void Add(SoundSource& s);
    void Remove(SoundSource& s);
    void AddListener(AudioListener& l);
    void RemoveListener(AudioListener& l);

    // Enabled sources, in the order they were enabled.
    const std::vector<SoundSource*>& sources() const { return sources_; }
    // The listener that counts, or nullptr.
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

private:
    World& world_;
    std::vector<SoundSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace rl
