#pragma once
// What the benchmarks that time a player's wait share: the median and a percentile of repeated
// measurements, and the label that puts a figure beside its goal.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace rlbench {

// The value below which `fraction` (0…1) of the samples lie (nearest rank); 0 for no samples.
inline double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

inline double Median(const std::vector<double>& samples) {
    if (samples.empty()) return 0;
    std::vector<double> s = samples;
    std::sort(s.begin(), s.end());
    const std::size_t n = s.size();
    return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

// "median 212 ms: under the goal of 250 ms" (or "OVER the goal").
inline std::string GoalLabel(const std::string& what, double value, double goal, const std::string& unit) {
    char text[160];
    std::snprintf(text, sizeof text, "%s %.3g %s: %s the goal of %.3g %s", what.c_str(), value, unit.c_str(),
                  value <= goal ? "within" : "OVER", goal, unit.c_str());
    return text;
}

}  // namespace rlbench
