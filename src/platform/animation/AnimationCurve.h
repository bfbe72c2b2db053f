#pragma once
// A curve of keyframes: cubic Hermite between keys with their tangents (value per second), held
// constant before the first key and after the last. Infinite tangents make a step. An empty curve
// reads 0.
#include <initializer_list>
#include <utility>
#include <vector>

namespace rl {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight lines through the points (time, value).
    static AnimationCurve Linear(std::initializer_list<std::pair<float, float>> points);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
        return Linear({{t0, v0}, {t1, v1}});
    }
    // Smooth start and end (flat tangents) from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Holds each value until the next key.
    static AnimationCurve Steps(std::initializer_list<std::pair<float, float>> points);
    static AnimationCurve Constant(float t0, float t1, float value) {
        return Linear({{t0, value}, {t1, value}});
    }

    // Any time: before the first key (and a time that is not a number) the first value, after the last
    // the last value.
    float Evaluate(float time) const;
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    // Time of the last key (0 when empty).
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace rl
