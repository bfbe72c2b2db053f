#pragma once
// A template builds an object tree with its components and their field values. Instantiate builds the
// whole tree, places it, and only then runs OnCreate and OnEnable of the new components, so they see
// their children.
#include <functional>
#include <string>

namespace rl {

class SceneObject;

struct ObjectTemplate {
    std::string name;  // the root's name; the builder may change it
    // Fills the freshly made root: children (World::CreateObject with the root as parent), components,
    // field values. Empty: the template builds a bare object.
    std::function<void(SceneObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build) || !name.empty(); }
};

}  // namespace rl
