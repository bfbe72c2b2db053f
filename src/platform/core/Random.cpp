/*
 * Draws from one process-wide 64-bit engine, unless a test has queued results. A queued value is
 * returned before any range check and leaves the engine's sequence where it was. Range(float,
 * float) and Value() share the float queue, so their call order decides which gets which value.
 */
#include "platform/core/Random.h"

#include <deque>
#include <random>

namespace rl {
namespace {
std::mt19937_64 g_engine{0x5EEDu};
std::deque<int> g_ints;
std::deque<float> g_floats;

// 24 random bits mapped onto [0, 1] with both ends reachable.
float Unit() {
    const std::uint64_t bits = g_engine() >> 40;  // 24 bits
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}
}  // namespace

// Restarts the engine only; queued values stay and are still served first.
void Random::Seed(std::uint64_t seed) { g_engine.seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (!g_ints.empty()) {
        const int v = g_ints.front();
        g_ints.pop_front();
        return v;
    }
    // Also keeps span above zero for the modulo below.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits first, since the difference of two ints can overflow an int. limit is a
    // multiple of span, so r % span favours no remainder.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = g_engine();
    } while (r >= limit);
    // Range(5, 8) has span 3, so remainders 0 to 2 give 5 to 7.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (!g_floats.empty()) {
        const float v = g_floats.front();
        g_floats.pop_front();
        return v;
    }
    const float u = Unit();
    const float v = minInclusive + (maxInclusive - minInclusive) * u;
    // Guard against rounding past either end.
    if (minInclusive <= maxInclusive) return v < minInclusive ? minInclusive : (v > maxInclusive ? maxInclusive : v);
    return v;
}

float Random::Value() {
    if (!g_floats.empty()) {
        const float v = g_floats.front();
        g_floats.pop_front();
        return v;
    }
    return Unit();
}

void Random::QueueInt(int value) { g_ints.push_back(value); }
void Random::QueueFloat(float value) { g_floats.push_back(value); }
void Random::ClearQueues() {
    g_ints.clear();
    g_floats.clear();
}

}  // namespace rl
