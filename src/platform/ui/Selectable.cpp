/*
 * Decides whether a control can be used and tints its graphic to match. UpdateTint walks the
 * parent groups itself, while ApplyTint takes that answer from its caller; the disabled colour
 * wins over the pressed one.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGroup.h"

namespace rl {
namespace {

// Whether the UiGroups at and above an object let its controls be used.
bool GroupsAllow(const Transform* t) {
    for (; t; t = t->parent()) {
        bool stop = false;
        for (const UiGroup* g : t->gameObject().GetComponents<UiGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the whole list, so a blocking group on this object still counts beside one
        // that ignores its parents.
        if (stop) return true;
    }
    return true;
}

}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllow(&transform());
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    if (const RectTransform* rt = RectTransform::Find(gameObject())) return rt->widgets().graphic;
    return GetComponent<Graphic>();
}

void Selectable::UpdateTint() {
    ApplyTint(GroupsAllow(&transform()));
}

void Selectable::ApplyTint(bool groupsInteractable) {
    Graphic* g = graphic();
    if (!g) return;
    const bool usable = interactable && groupsInteractable && isActiveAndEnabled();
    g->SetTint(!usable ? disabledColor : (isPressed() ? pressedColor : normalColor));
}

void Selectable::OnDisable() {
    // A press held now is forgotten; an OnPointerUp arriving later finds zero and leaves it there.
    pressCount_ = 0;
    if (Graphic* g = graphic()) g->SetTint(glm::vec4(1));
}

}  // namespace rl
