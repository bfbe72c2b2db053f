#pragma once
// Billboard particles (blood, smoke, explosions, muzzle flash): emitted from the object along its
// forward axis within a cone, moved by their speed and gravity, sized and coloured over their life.
// Simulated on game time during the animation step, so they stand still while the game is paused.
// Draws with its material (Transparent if none); without a main texture each particle is a soft dot.
//
// One cycle lasts `duration` seconds: at its start `burstCount` particles come at once, then
// `rateOverTime` per second while the cycle runs; a looping emitter starts the next cycle, a plain one
// stops emitting. Emit(n) adds particles at any time, playing or not.
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace rl {

struct Particle {
    glm::vec3 position{0};  // world space (or the emitter's space if !worldSpace)
    glm::vec3 velocity{0};  // metres per second
    float age = 0;          // seconds
    float lifetime = 1;
    float size = 1;      // metres, at birth
    float rotation = 0;  // degrees about the view axis
};

class ParticleEmitter : public Renderer {
public:
    // ---- settings
    float duration = 1.0f;  // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;          // Play when enabled
    glm::vec2 startLifetime{1, 1};    // seconds, drawn uniformly from [x, y]
    glm::vec2 startSpeed{5, 5};       // metres per second
    glm::vec2 startSize{0.5f, 0.5f};  // metres
    glm::vec2 startRotation{0, 0};    // degrees
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 1};  // colour at the end of life, blended linearly from startColor
    float endSize = 1.0f;            // size at the end of life as a factor of the start size
    float gravityModifier = 0;       // times 9.81 m/s^2 downwards
    float drag = 0;                  // per second: speed falls by this fraction each second
    int maxParticles = 1000;
    bool worldSpace = true;        // particles stay where they were emitted when the emitter moves
    float rateOverTime = 10;       // particles per second while emitting
    int burstCount = 0;            // at the start of each cycle
    float coneAngle = 25;          // half angle about the forward axis, degrees; 180 emits all round
    float radius = 0;              // particles start this far (at most) from the emitter
    bool destroyWhenDone = false;  // remove the object once it has stopped and no particle is left

    // ---- control
    void Play();                    // starts a cycle (continues if already playing)
    void Stop(bool clear = false);  // stops emitting; living particles go on unless `clear`
    void Pause();
    void Clear();               // removes every particle
    void Emit(int count);       // this many at once, now
    void SetEmission(bool on);  // switches rate and bursts on or off; playing goes on
    bool emission() const { return emission_; }

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emission_; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float cycleTime() const { return time_; }

    // Colour and size of a particle now.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // Particle positions in world space are `position` (worldSpace) or this object's matrix x position.
    glm::vec3 WorldPositionOf(const Particle& p) const;

    // Moves the simulation on by `dt` seconds of game time (the render system calls it every frame).
    void Simulate(float dt);
    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Spawn(int count);
    float Draw(const glm::vec2& range);

    std::vector<Particle> particles_;
    std::minstd_rand rng_{NextSeed()};
    float time_ = 0;  // seconds into the current cycle
    float owed_ = 0;  // fractional particles of the rate not yet emitted
    bool playing_ = false;
    bool paused_ = false;
    bool emission_ = true;
    bool burstDue_ = false;
    bool everPlayed_ = false;
    static std::uint32_t NextSeed();
};

}  // namespace rl
