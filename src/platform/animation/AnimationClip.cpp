/*
 * Translates property names to AnimProperty values and back through one shared table, and builds
 * and measures clips. Add appends a binding and returns the clip, so calls can be chained; Length
 * falls back to the curves when no length is set.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rl {
namespace {

// The size must equal the number of rows: a spare one would be filled with LocalPositionX and an
// empty name, and ParseAnimProperty would then accept an empty string.
constexpr std::array<std::pair<AnimProperty, std::string_view>, 19> kNames{{
    {AnimProperty::LocalPositionX, "localPosition.x"},
    {AnimProperty::LocalPositionY, "localPosition.y"},
    {AnimProperty::LocalPositionZ, "localPosition.z"},
    {AnimProperty::LocalEulerX, "localEulerAngles.x"},
    {AnimProperty::LocalEulerY, "localEulerAngles.y"},
    {AnimProperty::LocalEulerZ, "localEulerAngles.z"},
    {AnimProperty::LocalScaleX, "localScale.x"},
    {AnimProperty::LocalScaleY, "localScale.y"},
    {AnimProperty::LocalScaleZ, "localScale.z"},
    {AnimProperty::Active, "active"},
    {AnimProperty::ColorR, "color.r"},
    {AnimProperty::ColorG, "color.g"},
    {AnimProperty::ColorB, "color.b"},
    {AnimProperty::ColorA, "color.a"},
    {AnimProperty::GroupAlpha, "alpha"},
    {AnimProperty::AnchoredPositionX, "anchoredPosition.x"},
    {AnimProperty::AnchoredPositionY, "anchoredPosition.y"},
    {AnimProperty::SizeDeltaX, "sizeDelta.x"},
    {AnimProperty::SizeDeltaY, "sizeDelta.y"},
}};

}  // namespace

std::optional<AnimProperty> ParseAnimProperty(std::string_view name) {
    for (const auto& [p, n] : kNames)
        if (n == name) return p;
    return std::nullopt;
}

std::string_view AnimPropertyName(AnimProperty p) {
    for (const auto& [q, n] : kNames)
        if (q == p) return n;
    return {};
}

AnimationClip& AnimationClip::Add(std::string path, AnimProperty property, AnimationCurve curve) {
    bindings.push_back({std::move(path), property, std::move(curve)});
    return *this;
}

float AnimationClip::Length() const {
    if (length > 0) return length;
    // With curves ending at 0.5 and 2 this gives 2; without bindings it stays 0.
    float end = 0;
    for (const auto& b : bindings) end = std::max(end, b.curve.endTime());
    return end;
}

}  // namespace rl
