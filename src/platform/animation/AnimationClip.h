#pragma once
// A clip: curves over time, each driving one property of an object found by a path of names from the
// animator's object ("" is that object itself, "Panel/Icon" a descendant). Properties: the Transform's
// local position, Euler angles and scale (each axis), the active flag (on while the value is above
// 0.5), and interface properties: a Graphic's colour (r, g, b, a), a UiGroup's alpha, a
// RectTransform's anchored position and size delta. A clip plays over `length` seconds (its last key
// when 0), once or looped.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationCurve.h"

namespace rl {

enum class AnimProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    Active,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    GroupAlpha,
    AnchoredPositionX,
    AnchoredPositionY,
    SizeDeltaX,
    SizeDeltaY,
};

// "localPosition.x", "localEulerAngles.y", "localScale.z", "active", "color.r" ... "color.a",
// "alpha" (UiGroup), "anchoredPosition.x", "sizeDelta.y"; nullopt for anything else.
std::optional<AnimProperty> ParseAnimProperty(std::string_view name);
std::string_view AnimPropertyName(AnimProperty p);

struct AnimationBinding {
    std::string path;
    AnimProperty property = AnimProperty::LocalPositionX;
    AnimationCurve curve;
};

class AnimationClip {
public:
    std::string name;
    bool loop = false;
    float length = 0;  // seconds; 0: the time of the last key of any curve
    std::vector<AnimationBinding> bindings;

    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, bool looped = false)
        : name(std::move(clipName)), loop(looped) {}
    AnimationClip& Add(std::string path, AnimProperty property, AnimationCurve curve);

    float Length() const;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace rl
