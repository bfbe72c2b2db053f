#pragma once
// The game's random numbers. An int range excludes its top, a float range includes both ends, Value()
// is in [0, 1]. Seedable for reproducible runs; tests can queue the exact next results.
#include <cstdint>

namespace rl {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // [minInclusive, maxExclusive); min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // [0, 1].
    static float Value();

    // Test hooks: the next Range(int, int) returns the queued value as it is (no clamping), the next
    // float draw (Range(float, float) or Value()) the queued float. Queues are first in, first out.
    static void QueueInt(int value);
    static void QueueFloat(float value);
    static void ClearQueues();
};

}  // namespace rl
