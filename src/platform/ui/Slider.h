#pragma once
// A slider: a value between minValue and maxValue, set by touching and dragging along its drag area
// (the parent of the handle, else of the fill, else the slider itself). The fill rectangle's anchors
// cover 0..normalizedValue of the direction; the handle's anchors sit at normalizedValue.
#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/ui/Action.h"
#include "platform/ui/Selectable.h"

namespace rl {

class RectTransform;

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    Action<float> onValueChanged;  // the new value, after a change (not on SetValueWithoutNotify)

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); calls onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // The value is clamped into the new range (with notification when it moves).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    // 0..1 along the range.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    // Moves the fill and handle to the value.
    void UpdateVisuals();

    void OnLayout() override { UpdateVisuals(); }
    bool WantsDrag() const override { return true; }
    bool DragsWithoutThreshold() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void Set(float v, bool notify);
    // The normalised value under a screen point along the drag area (not clamped).
    float ValueAt(glm::vec2 screenPoint) const;
    RectTransform* DragArea() const;

    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
    float grabOffset_ = 0;  // normalised, from the handle's centre to where it was grabbed
};

}  // namespace rl
