/*
 * Keeps a value in its range and links it to screen positions both ways. Changes of the value or
 * its limits go through Set, which clamps, moves the fill and handle, and then notifies. Pointer
 * input runs through ValueAt, which projects the touch onto the drag area, and SetNormalizedValue,
 * which maps that fraction back to the range.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace rl {

void Slider::Set(float v, bool notify) {
    // The limits may be given in descending order, but std::clamp needs lo <= hi.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    // Runs even when the value stayed the same, since a new limit alone shifts the normalized
    // position.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (std::abs(max_ - min_) < 1e-12f) return 0;
    // Descending limits work too: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    Set(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f), true);
}

namespace {
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
int AxisOf(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
}  // namespace

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = AxisOf(direction);
    const bool rev = Reversed(direction);
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 mn = fill->anchorMin(), mx = fill->anchorMax();
        // At n = 0.25 a reversed fill spans 0.75..1, growing from the far end.
        mn[axis] = rev ? 1 - n : 0;
        mx[axis] = rev ? 1 : n;
        if (mn != fill->anchorMin() || mx != fill->anchorMax()) fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 mn = handle->anchorMin(), mx = handle->anchorMax();
        mn[axis] = mx[axis] = rev ? 1 - n : n;
        if (mn != handle->anchorMin() || mx != handle->anchorMax()) handle->SetAnchors(mn, mx);
    }
}

RectTransform* Slider::DragArea() const {
    if (RectTransform* h = handleRect.Get())
        if (RectTransform* p = h->parentRect()) return p;
    if (RectTransform* f = fillRect.Get())
        if (RectTransform* p = f->parentRect()) return p;
    return RectTransform::Find(gameObject());
}

float Slider::ValueAt(glm::vec2 screenPoint) const {
    RectTransform* area = DragArea();
    if (!area) return normalizedValue();
    const auto c = area->ScreenCorners();  // lower-left, upper-left, upper-right, lower-right
    const glm::vec2 dir = AxisOf(direction) == 0 ? c[3] - c[0] : c[1] - c[0];
    const float len2 = glm::dot(dir, dir);
    if (len2 <= 0) return normalizedValue();
    // Projecting onto the area's own edge keeps this right for a rotated slider; 50 pixels along a
    // 200-pixel edge give 50 * 200 / 40000 = 0.25.
    const float t = glm::dot(screenPoint - c[0], dir) / len2;  // clamped by the caller
    return Reversed(direction) ? 1 - t : t;
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    grabOffset_ = 0;
    RectTransform* handle = handleRect.Get();
    if (handle && handle->isActiveAndEnabled() && handle->ContainsScreenPoint(e.position)) {
        // Grabbing at 0.53 a handle centred at 0.5 stores 0.03, which OnDrag subtracts, so the
        // handle's centre does not jump to the touch.
        grabOffset_ = ValueAt(e.position) - ValueAt(handle->ScreenCenter());
        return;
    }
    SetNormalizedValue(ValueAt(e.position));
}

void Slider::OnDrag(const PointerEvent& e) {
    if (!IsInteractable()) return;
    SetNormalizedValue(ValueAt(e.position) - grabOffset_);
}

}  // namespace rl
