#pragma once
// Base of everything the interface draws (images, raw images, labels). A graphic takes touches when
// `raycastTarget` is set, its component is enabled, its object is active and no UiGroup above it turns
// touches off. Its colour is multiplied by the alpha of the UiGroups above it and by a tint that a
// Selectable sets (pressed, disabled) without touching `color`.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiRect.h"

namespace rl {

class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    glm::vec4 color{1, 1, 1, 1};  // straight RGBA 0..1
    bool raycastTarget = true;    // takes touches

    // The RectTransform on this object (added when the graphic is created, if missing).
    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // The tint a Selectable puts on its target graphic; (1, 1, 1, 1) otherwise.
    glm::vec4 tint() const { return tint_; }
    void SetTint(const glm::vec4& t) { tint_ = t; }

    // Fills `mesh` with this graphic's geometry inside `rect` (local units). Vertex colours are the
    // graphic's colours multiplied by `modulate` (the tint with the UiGroups' alpha).
    virtual void Populate(UiMesh& mesh, const UiRect& rect, const glm::vec4& modulate) const = 0;

    void OnCreate() override;

private:
    glm::vec4 tint_{1, 1, 1, 1};
};

}  // namespace rl
