/*
 * Passes refresh requests to the menu's hook when one is set, and finds panels by object name in
 * the current world.
 */
#include "progress/MenuSpojeni.h"

#include "platform/core/World.h"

namespace rl::MenuSpojeni {

void NastavMenuGUI() {
    if (nastavMenuGUI) nastavMenuGUI();
}

SceneObject* Panel(std::string_view jmeno) {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    SceneObject* found = nullptr;
    world->VisitHierarchy(true, [&](SceneObject& o) {
        // Objects already marked for destruction are passed over, so a dying panel is not
        // returned.
        if (o.name == jmeno && !o.destroyPending()) found = &o;
        return found == nullptr;
    });
    return found;
}

}  // namespace rl::MenuSpojeni
