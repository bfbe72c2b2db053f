/*
 * Keeps anchors, pivot and size in step with the Transform, whose local position is the real
 * position once the element is placed. Place records the parent rectangle which that position
 * refers to; anchoredPosition subtracts the resulting reference point and WriteAnchored adds it
 * back. Setters that change anchors or pivot therefore read the anchored position first. Screen
 * queries run RefreshFromRoot to lay out the chain, then use the world matrix. Sizes are not
 * stored but computed on demand up through the parents.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/UiGroup.h"

namespace rl {

RectTransform& RectTransform::Of(SceneObject& object) {
    if (RectTransform* rt = Find(object)) return *rt;
    return *object.AddComponent<RectTransform>();
}

// The destructor is the key function: the type's identity lives in this file alone, so comparing
// type_info addresses is exact (and far cheaper than comparing names).
RectTransform::~RectTransform() = default;

RectTransform* RectTransform::Find(const SceneObject& object) {
    // The class is final, so an exact type match misses no derived type and makes the static_cast
    // valid.
    const std::type_info* mine = &typeid(RectTransform);
    for (const auto& c : object.components())
        if (&typeid(*c) == mine) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform().parent();
    return p ? Find(p->gameObject()) : nullptr;
}

// Walks to the very top and lets later finds overwrite earlier ones, so the outermost canvas wins
// over nested ones.
Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

const RectTransform::Widgets& RectTransform::widgets() const {
    const auto& comps = gameObject().components();
    // A changed count triggers a new search, and the flags catch a found widget that was replaced
    // while the count stayed equal. The flags are shared, so they can be read after the component
    // itself is gone.
    bool valid = comps.size() == widgetsComponentCount_;
    for (std::size_t i = 0; valid && i < widgetsFound_; ++i) valid = *widgetsAlive_[i];
    if (valid) return widgets_;
    widgets_ = {};
    widgetsFound_ = 0;
    auto keep = [&](auto*& slot, auto* found) {
        // The first component of a kind wins. Each slot stores at most one flag, so the seven
        // slots fit the seven-element array.
        if (slot || !found) return;
        slot = found;
        widgetsAlive_[widgetsFound_++] = found->AliveFlag();
    };
    for (const auto& c : comps) {
        Component* p = c.get();
        keep(widgets_.graphic, dynamic_cast<Graphic*>(p));
        // PointerHandler is not a Component and has no flag of its own, so the flag comes from the
        // component that implements it.
        if (!widgets_.handler)
            if (auto* h = dynamic_cast<PointerHandler*>(p)) {
                widgets_.handler = h;
                widgetsAlive_[widgetsFound_++] = p->AliveFlag();
            }
        keep(widgets_.selectable, dynamic_cast<Selectable*>(p));
        keep(widgets_.scroll, dynamic_cast<ScrollView*>(p));
        keep(widgets_.group, dynamic_cast<UiGroup*>(p));
        keep(widgets_.canvas, dynamic_cast<Canvas*>(p));
        keep(widgets_.mask, dynamic_cast<RectMask*>(p));
    }
    widgetsComponentCount_ = comps.size();
    return widgets_;
}

glm::vec2 RectTransform::AnchorReference(glm::vec2 parentSize, glm::vec2 parentPivot) const {
    // The anchor point measured from the parent's pivot. In a parent 200 wide with pivot 0.5,
    // anchors at 1 give -100 + 200 = 100, the right edge.
    return -parentPivot * parentSize + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

glm::vec2 RectTransform::ParentSize() const {
    if (RectTransform* p = parentRect()) return p->rect().size();
    return glm::vec2(0);
}

UiRect RectTransform::rect() const {
    const Canvas* cv = widgets().canvas;
    const glm::vec2 size =
        (cv && cv->isRootCanvas()) ? cv->size() : ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::EnsurePlaced() const {
    const Canvas* cv = widgets().canvas;
    if (cv && cv->isRootCanvas()) return;  // the canvas places itself
    const Transform* parent = transform().parent();
    // A changed parent size alone does not cause a new placement here; Place handles that when the
    // layout runs.
    if (placed_ && placedParent_ == parent) return;
    // Without a parent rectangle the zero size makes the anchor reference zero, so the anchored
    // position equals the local position.
    glm::vec2 size(0), pivot(0.5f);
    if (RectTransform* p = parentRect()) {
        size = p->rect().size();
        pivot = p->pivot();
    }
    const_cast<RectTransform*>(this)->Place(parent, size, pivot);
}

glm::vec2 RectTransform::Place(const Transform* parent, glm::vec2 parentSize, glm::vec2 parentPivot) {
    Transform& t = transform();
    if (!placed_) {
        // Must be set before WriteAnchored, which otherwise only stores the value and leaves the
        // Transform alone.
        placed_ = true;
        placedParent_ = parent;
        placedParentSize_ = parentSize;
        placedParentPivot_ = parentPivot;
        WriteAnchored(anchored_);
    } else if (placedParent_ != parent) {
        // Re-parented: the Transform already holds the element's new place.
        placedParent_ = parent;
        placedParentSize_ = parentSize;
        placedParentPivot_ = parentPivot;
    } else if (placedParentSize_ != parentSize || placedParentPivot_ != parentPivot) {
        // Recovers the anchored position with the old parent rectangle, so it must run before the
        // new one is stored. With anchors at 1, parent pivot 0.5 and local x 90, a width of 200
        // gives 90 - 100 = -10; at width 300 the element moves to 150 - 10 = 140, still 10 from
        // the right edge.
        const glm::vec2 anchored =
            glm::vec2(t.localPosition()) - AnchorReference(placedParentSize_, placedParentPivot_);
        placedParentSize_ = parentSize;
        placedParentPivot_ = parentPivot;
        WriteAnchored(anchored);
    }
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void RectTransform::WriteAnchored(glm::vec2 v) {
    anchored_ = v;
    if (!placed_) return;
    Transform& t = transform();
    const glm::vec3 cur = t.localPosition();
    const glm::vec2 want = AnchorReference(placedParentSize_, placedParentPivot_) + v;
    // Writes only on a real difference, so repeated layout leaves an unmoved Transform untouched;
    // z is kept.
    if (cur.x != want.x || cur.y != want.y) t.SetLocalPosition({want.x, want.y, cur.z});
}

glm::vec2 RectTransform::anchoredPosition() const {
    EnsurePlaced();
    // Reached for a root canvas, which EnsurePlaced leaves unplaced.
    if (!placed_) return glm::vec2(transform().localPosition());
    return glm::vec2(transform().localPosition()) - AnchorReference(placedParentSize_, placedParentPivot_);
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (glm::vec2(1) - pivot_);
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    EnsurePlaced();
    WriteAnchored(v);
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(glm::vec2 mn, glm::vec2 mx) {
    // Read before the anchors change, because the reference point depends on them; read
    // afterwards, the value would be measured from the wrong point.
    const glm::vec2 a = anchoredPosition();
    anchorMin_ = mn;
    anchorMax_ = mx;
    WriteAnchored(a);
}

void RectTransform::SetPivot(glm::vec2 v) {
    const glm::vec2 a = anchoredPosition();
    pivot_ = v;
    WriteAnchored(a);
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    sizeDelta_ = v;
}

// The size takes up the corner's move and the pivot shifts by its share. With size delta 100,
// pivot 0.5 and position 0, moving the corner from -50 to -30 gives size 80 and position 10, so
// the upper corner stays at 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMin();
    const glm::vec2 a = anchoredPosition();
    sizeDelta_ -= offset;
    SetAnchoredPosition(a + offset * (glm::vec2(1) - pivot_));
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMax();
    const glm::vec2 a = anchoredPosition();
    sizeDelta_ += offset;
    SetAnchoredPosition(a + offset * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const glm::vec2 parent = ParentSize();
    // Only the part the anchors do not supply is stored: size 150 in a parent of 200 with anchors
    // 0 to 1 gives -50. The anchored position stays, so the element grows around its pivot.
    sizeDelta_[i] = size - parent[i] * (anchorMax_[i] - anchorMin_[i]);
}

void RectTransform::Stretch() {
    SetAnchors(glm::vec2(0), glm::vec2(1));
    SetSizeDelta(glm::vec2(0));
    SetAnchoredPosition(glm::vec2(0));
}

void RectTransform::RefreshFromRoot() const {
    std::vector<RectTransform*> chain;
    for (RectTransform* r = const_cast<RectTransform*>(this); r; r = r->parentRect()) {
        chain.push_back(r);
        const Canvas* cv = r->widgets().canvas;
        if (cv && cv->isRootCanvas()) {
            // The root canvas must have its size before any element below is placed in it.
            const_cast<Canvas*>(cv)->FitToScreen();
            break;
        }
    }
    // Top down: each element in its parent's current rectangle.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        RectTransform* r = *it;
        const Canvas* cv = r->widgets().canvas;
        if (cv && cv->isRootCanvas()) continue;
        glm::vec2 size(0), pivot(0.5f);
        if (RectTransform* p = r->parentRect()) {
            size = p->rect().size();
            pivot = p->pivot();
        }
        r->Place(r->transform().parent(), size, pivot);
    }
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    RefreshFromRoot();
    const UiRect r = rect();
    const glm::mat4& m = transform().localToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0, 1)); };
    return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

UiRect RectTransform::ScreenRect() const {
    const auto c = ScreenCorners();
    glm::vec2 mn = c[0], mx = c[0];
    for (const auto& p : c) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return UiRect::MinMax(mn, mx);
}

glm::vec2 RectTransform::ScreenCenter() const {
    const auto c = ScreenCorners();
    // The midpoint of a diagonal is the centre even when the element is rotated.
    return (c[0] + c[2]) * 0.5f;
}

namespace {
float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}
}  // namespace

bool PointInQuad(const std::array<glm::vec2, 4>& q, glm::vec2 p) {
    // The cross product of the diagonals is twice the signed area. A collapsed quad is rejected
    // here, since its edge tests could all be zero and would accept the point.
    const float area = Cross(q[2] - q[0], q[3] - q[1]);
    if (std::abs(area) < 1e-9f) return false;
    bool neg = false, pos = false;
    for (int i = 0; i < 4; ++i) {
        const float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
        neg = neg || c < 0;
        pos = pos || c > 0;
    }
    // Mixed signs mean the point is outside. Accepting either sign alone makes the test work for
    // both windings, as when a negative scale mirrors the element.
    return !(neg && pos);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    return PointInQuad(ScreenCorners(), screenPoint);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    RefreshFromRoot();
    const glm::mat4& m = transform().localToWorldMatrix();
    // Solve the 2D part of the matrix (the interface is flat).
    const glm::mat2 a{glm::vec2(m[0]), glm::vec2(m[1])};
    const float det = glm::determinant(a);
    // A matrix flattened by zero scale has no inverse; the result is then the pivot itself.
    if (std::abs(det) < 1e-12f) return glm::vec2(0);
    return glm::inverse(a) * (screenPoint - glm::vec2(m[3]));
}

}  // namespace rl
