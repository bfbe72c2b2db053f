/*
 * Simulates particles on the CPU. Each Simulate call ages and moves the live particles, drops the
 * expired ones, and then spawns from the burst and the rate. Play only sets up state for the next
 * Simulate, whereas Emit spawns at once, even while stopped. Positions and velocities are kept in
 * the space chosen by worldSpace, so that flag should not change while particles are alive.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace rl {

std::uint32_t ParticleEmitter::NextSeed() {
    // Particles never draw from the game's random numbers: their own streams, fixed per emitter.
    static std::uint32_t next = 12345;
    // Unsigned arithmetic wraps, so the sequence carries on without overflow. The low bit is set
    // only in the returned seed, which is therefore never 0.
    next = next * 1664525u + 1013904223u;
    return next | 1u;
}

float ParticleEmitter::Draw(const glm::vec2& range) {
    const float lo = std::min(range.x, range.y), hi = std::max(range.x, range.y);
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void ParticleEmitter::Play() {
    if (playing_ && !paused_) return;
    // Resuming from a pause skips this and keeps the place in the cycle; starting after a stop
    // begins a new cycle with its burst.
    if (!playing_) {
        time_ = 0;
        owed_ = 0;
        burstDue_ = true;
    }
    playing_ = true;
    paused_ = false;
    everPlayed_ = true;
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    // Particles left alive must go on ageing after a stop, and Simulate does nothing while paused.
    paused_ = false;
    burstDue_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::Pause() {
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleEmitter::Clear() {
    particles_.clear();
}

void ParticleEmitter::Emit(int count) {
    everPlayed_ = true;
    Spawn(count);
}

void ParticleEmitter::SetEmission(bool on) {
    emission_ = on;
}

void ParticleEmitter::Spawn(int count) {
    count = std::min(count, maxParticles - particleCount());
    if (count <= 0) return;
    const Transform& t = transform();
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's
        // solid angle. At 90 degrees cosMax is 0, so cosT runs evenly from 0 to 1.
        const float cosT = 1.0f - unit(rng_) * (1.0f - cosMax);
        const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        const float phi = 2.0f * std::numbers::pi_v<float> * unit(rng_);
        const glm::vec3 localDir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
        glm::vec3 offset(0);
        if (radius > 0) {
            // The small shift keeps a draw at the exact middle from normalising a zero vector. The
            // cube root fills the ball evenly by volume: a draw of 0.125 lands at half the radius.
            const glm::vec3 d = glm::normalize(
                glm::vec3(unit(rng_) - 0.5f, unit(rng_) - 0.5f, unit(rng_) - 0.5f) + glm::vec3(1e-4f));
            offset = d * radius * std::cbrt(unit(rng_));
        }
        Particle p;
        const float speed = Draw(startSpeed);
        if (worldSpace) {
            p.position = t.position() + t.rotation() * offset;
            p.velocity = t.rotation() * localDir * speed;
        } else {
            p.position = offset;
            p.velocity = localDir * speed;
        }
        // The floor keeps the age / lifetime divisions below from dividing by zero.
        p.lifetime = std::max(Draw(startLifetime), 1e-3f);
        p.size = Draw(startSize);
        p.rotation = Draw(startRotation);
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (paused_ || dt < 0) return;
    if (dt > 0) {
        // Gravity pulls down in the world; in the emitter's own space that is its inverse rotation.
        glm::vec3 g(0, -9.81f * gravityModifier, 0);
        if (!worldSpace) g = glm::conjugate(transform().rotation()) * g;
        // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 stops a long step from
        // reversing it.
        const float keep = std::max(0.0f, 1.0f - drag * dt);
        for (Particle& p : particles_) {
            p.age += dt;
            p.velocity = (p.velocity + g * dt) * keep;
            p.position += p.velocity * dt;
        }
        // Expired particles go before any spawning, which frees room under maxParticles.
        std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    }
    if (playing_) {
        const float cycle = std::max(duration, 0.01f);
        if (burstDue_) {
            if (emission_) Spawn(burstCount);
            burstDue_ = false;
        }
        float remaining = dt;
        while (remaining > 0 && playing_) {
            // Steps end at the cycle's end, so a long frame still fires each loop's burst. With a
            // cycle of 1, time 0.75 and dt 0.5, it takes two steps of 0.25 with a burst between.
            const float step = std::min(remaining, cycle - time_);
            if (emission_) {
                owed_ += rateOverTime * step;
                // The fraction is carried over: 2.5 owed spawns 2 and leaves 0.5.
                const int n = static_cast<int>(owed_);
                owed_ -= static_cast<float>(n);
                Spawn(n);
            }
            time_ += step;
            remaining -= step;
            if (time_ >= cycle) {
                if (looping) {
                    time_ = 0;
                    if (emission_) Spawn(burstCount);
                } else {
                    playing_ = false;
                }
            }
        }
    }
    // Without everPlayed_, an emitter still waiting for its first Play could be destroyed.
    if (destroyWhenDone && everPlayed_ && !isAlive()) gameObject().world().Destroy(&gameObject());
}

glm::vec4 ParticleEmitter::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return glm::mix(startColor, endColor, t);
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // endSize is a factor on the starting size: size 2 with endSize 0.5 is 1.5 at half its life.
    return p.size * (1.0f + (endSize - 1.0f) * t);
}

glm::vec3 ParticleEmitter::WorldPositionOf(const Particle& p) const {
    if (worldSpace) return p.position;
    return glm::vec3(transform().localToWorldMatrix() * glm::vec4(p.position, 1));
}

Bounds ParticleEmitter::bounds() const {
    Bounds b{transform().position(), glm::vec3(0)};
    for (const Particle& p : particles_) {
        const glm::vec3 w = WorldPositionOf(p);
        b.Encapsulate(w - glm::vec3(p.size));
        b.Encapsulate(w + glm::vec3(p.size));
    }
    return b;
}

void ParticleEmitter::OnEnable() {
    gameObject().world().System<RenderSystem>().Add(*this);
    if (playOnAwake) Play();
}

void ParticleEmitter::OnDisable() {
    Stop(true);
    gameObject().world().System<RenderSystem>().Remove(*this);
}

}  // namespace rl
