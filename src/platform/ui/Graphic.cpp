/*
 * Looks up the object's RectTransform afresh on each call, so nothing goes stale; without one,
 * canvas() is null.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace rl {

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Find(gameObject());
}

Canvas* Graphic::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

void Graphic::OnCreate() {
    RectTransform::Of(gameObject());
}

}  // namespace rl
