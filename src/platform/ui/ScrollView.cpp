/*
 * Turns drags and normalized positions into shifts of the content's anchored position. Bounds
 * fetches both screen rectangles, callers work out a pixel offset per axis, and MoveContent
 * applies it and raises onValueChanged. The scroll position is not stored: it is read back from
 * where the rectangles lie.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace rl {

RectTransform* ScrollView::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return RectTransform::Find(gameObject());
}

bool ScrollView::Bounds(UiRect& contentRect, UiRect& viewRect) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return false;
    contentRect = c->ScreenRect();
    viewRect = v->ScreenRect();
    return true;
}

glm::vec2 ScrollView::normalizedPosition() const {
    UiRect c, v;
    if (!Bounds(c, v)) return glm::vec2(0);
    glm::vec2 n(0);
    for (int i = 0; i < 2; ++i) {
        const float range = c.size()[i] - v.size()[i];
        if (range > 1e-3f) n[i] = (v.min()[i] - c.min()[i]) / range;
    }
    return n;
}

void ScrollView::SetNormalizedPosition(glm::vec2 n) {
    UiRect c, v;
    if (!Bounds(c, v)) return;
    if (movementType == MovementType::Clamped) n = glm::clamp(n, glm::vec2(0), glm::vec2(1));
    glm::vec2 move(0);
    for (int i = 0; i < 2; ++i) {
        const float range = c.size()[i] - v.size()[i];
        // With content 300 pixels wide, a viewport of 100 starting at 0 and n = 0.5, the content's
        // low edge must go to 0 - 0.5 * 200 = -100.
        if (range > 1e-3f) move[i] = (v.min()[i] - n[i] * range) - c.min()[i];
    }
    MoveContent(move);
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollView::MoveContent(glm::vec2 pixels) {
    RectTransform* c = content.Get();
    // Tiny moves stop here, so calling Clamp on content already in place raises no event.
    if (!c || (std::abs(pixels.x) < 1e-4f && std::abs(pixels.y) < 1e-4f)) return;
    // Screen pixels to the content's parent units.
    glm::vec2 local = pixels;
    if (const Transform* parent = c->transform().parent()) {
        const glm::mat4& m = parent->localToWorldMatrix();
        // An offset has no position, so only the 2x2 part counts: under a parent scaled by 2, 10
        // pixels become 5 units. A parent flattened to zero scale has no inverse, and the pixels
        // are used unchanged.
        const glm::mat2 a{glm::vec2(m[0]), glm::vec2(m[1])};
        if (std::abs(glm::determinant(a)) > 1e-12f) local = glm::inverse(a) * pixels;
    }
    c->SetAnchoredPosition(c->anchoredPosition() + local);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollView::Clamp() {
    if (movementType != MovementType::Clamped) return;
    UiRect c, v;
    if (!Bounds(c, v)) return;
    glm::vec2 move(0);
    const bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i] || c.size()[i] <= v.size()[i]) continue;
        if (c.min()[i] > v.min()[i])
            move[i] = v.min()[i] - c.min()[i];
        else if (c.max()[i] < v.max()[i])
            move[i] = v.max()[i] - c.max()[i];
    }
    MoveContent(move);
}

void ScrollView::OnDrag(const PointerEvent& e) {
    glm::vec2 d = e.delta;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    UiRect c, v;
    if (movementType == MovementType::Clamped && Bounds(c, v)) {
        for (int i = 0; i < 2; ++i) {
            if (c.size()[i] <= v.size()[i]) {
                d[i] = 0;  // nothing to scroll
                continue;
            }
            // The size check above ensures lo < hi, as std::clamp requires. Content of 300 over a
            // viewport 0..100 gives -200..0, so at -190 a drag of -30 is cut to -10.
            const float lo = v.max()[i] - c.size()[i], hi = v.min()[i];
            d[i] = std::clamp(c.min()[i] + d[i], lo, hi) - c.min()[i];
        }
    }
    MoveContent(d);
}

}  // namespace rl
