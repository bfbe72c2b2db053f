#pragma once
// The rectangle of an interface element, on a scene object next to its Transform; the Transform
// hierarchy is the interface hierarchy, and the Transform keeps the element's local scale and
// rotation.
//
// Layout (all in the parent rectangle's units, "canvas units"; the canvas maps them to pixels):
//   size = parent size * (anchorMax - anchorMin) + sizeDelta
//   the pivot sits at anchoredPosition from the anchor reference point, which is the point of the
//   parent rectangle at anchorMin + (anchorMax - anchorMin) * pivot (normalised parent coordinates).
// The Transform's local position is kept equal to that pivot point relative to the parent's pivot, so
// the element's world position is its pivot in screen pixels (screen-space canvases) and moving the
// Transform moves the element. Until its first layout, a RectTransform places its object from its own
// fields (a fresh one: anchors, pivot 0.5, anchoredPosition 0, sizeDelta 100 x 100); after that the
// Transform's position is the element's, and a re-parented element keeps the place the Transform gave
// it.
#include <array>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace rl {

class Canvas;
class Graphic;
class Selectable;
class ScrollView;
class UiGroup;
class RectMask;
class PointerHandler;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    ~RectTransform() override;

    // The object's RectTransform, added when missing.
    static RectTransform& Of(SceneObject& object);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    // Lower-left corner relative to the lower-left anchor, and upper-right corner relative to the
    // upper-right anchor.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;

    // Anchors and pivot keep the anchored position (the element moves with them).
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 mn, glm::vec2 mx);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    // Each keeps the opposite corner where it is.
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Makes the rectangle `size` long along the axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Fills the parent: anchors (0,0)-(1,1), offsets 0.
    void Stretch();

    // The rectangle in its own units, relative to the pivot (x, y = -pivot * size).
    UiRect rect() const;
    // Corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec2, 4> ScreenCorners() const;
    // The smallest screen rectangle (pixels) that holds the corners. For screen-space canvases the
    // world rectangle is the same.
    UiRect ScreenRect() const;
    UiRect WorldRect() const { return ScreenRect(); }
    // The rectangle's centre in screen pixels (where a script taps the element).
    glm::vec2 ScreenCenter() const;
    // Inside the (possibly rotated) rectangle, edges included.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // A screen point in this rectangle's local units (relative to the pivot).
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;

    // The root canvas above (or on) this element; nullptr when none.
    Canvas* canvas() const;
    // The RectTransform of the parent object; nullptr at a root or under a non-interface object.
    RectTransform* parentRect() const;

    // ---- used by the interface system
    struct Widgets {
        Graphic* graphic = nullptr;
        Selectable* selectable = nullptr;
        PointerHandler* handler = nullptr;
        ScrollView* scroll = nullptr;
        UiGroup* group = nullptr;
        Canvas* canvas = nullptr;
        RectMask* mask = nullptr;
    };
    // The interface components on this object, cached until the object's components change.
    const Widgets& widgets() const;
    // Places this element in a parent rectangle of the given size and pivot (canvas units).
    // Returns the element's own size.
    glm::vec2 Place(const Transform* parent, glm::vec2 parentSize, glm::vec2 parentPivot);
    // Lays out the chain from the root canvas down to this element.
    void RefreshFromRoot() const;
    // The RectTransform on an object, if any (no search through base classes).
    static RectTransform* Find(const SceneObject& object);

private:
    glm::vec2 AnchorReference(glm::vec2 parentSize, glm::vec2 parentPivot) const;
    glm::vec2 ParentSize() const;
    void EnsurePlaced() const;
    void WriteAnchored(glm::vec2 v);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100, 100};
    glm::vec2 anchored_{0};  // authoritative until the first placement

    // The parent rectangle that the Transform's local position is relative to.
    mutable bool placed_ = false;
    mutable const Transform* placedParent_ = nullptr;
    mutable glm::vec2 placedParentSize_{0};
    mutable glm::vec2 placedParentPivot_{0.5f};

    mutable Widgets widgets_;
    mutable std::size_t widgetsComponentCount_ = 0;
    mutable std::array<std::shared_ptr<bool>, 7> widgetsAlive_;  // of the widgets found, first widgetsFound_
    mutable std::size_t widgetsFound_ = 0;
};

}  // namespace rl
