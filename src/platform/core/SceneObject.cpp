/*
 * Keeps an object's active state and its list of components, and tells the World when either
 * changes. The active state in the hierarchy is cached on each object and pushed down the tree, so
 * reading it never walks the parents.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace rl {

SceneObject::SceneObject(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_.parent();
    RefreshActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
    // Comes last, so that the World sees flags already refreshed for the whole subtree.
    world_->ActivationChanged(*this);
}

// A child whose own flag is on still turns inactive here under an inactive parent.
void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (Transform* c : transform_.children()) c->gameObject().RefreshActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::KeepAcrossScenes() {
    if (transform_.parent()) {
        Log::Warning("KeepAcrossScenes: \"{}\" is not a root object; only roots can be kept", name);
        return;
    }
    kept_ = true;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The owner is set and the component stored before the World hears of it.
    ref.object_ = this;
    components_.push_back(std::move(c));
    world_->OnComponentAttached(*this, ref);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    Transform* t = transform_.Find(path);
    return t ? &t->gameObject() : nullptr;
}

std::string SceneObject::Path() const {
    std::string p = name;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

}  // namespace rl
