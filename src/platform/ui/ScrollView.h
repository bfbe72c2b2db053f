#pragma once
// A scroll view: dragging moves its content inside the viewport (the scroll view's own rectangle
// unless set), along the enabled axes, kept inside (a content larger than the viewport never shows a
// gap; a smaller one stays where it is). Put a RectMask on the viewport to clip the content.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Action.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiRect.h"

namespace rl {

class RectTransform;

class ScrollView : public Component, public PointerHandler {
public:
    enum class MovementType { Clamped, Unrestricted };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    Action<glm::vec2> onValueChanged;  // the normalised position, after the content moved

    // 0..1 per axis: 0 shows the content's left (bottom) end, 1 its right (top) end. An axis on which
    // the content is not larger than the viewport reads 0.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 n);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    // Keeps the content inside the viewport (the interface system calls it every layout).
    void Clamp();

    bool WantsDrag() const override { return true; }
    void OnDrag(const PointerEvent& e) override;

private:
    RectTransform* View() const;
    // Content and viewport in screen pixels.
    bool Bounds(UiRect& contentRect, UiRect& viewRect) const;
    // Moves the content by a screen-pixel offset.
    void MoveContent(glm::vec2 pixels);
};

}  // namespace rl
