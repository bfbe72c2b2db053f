/*
 * Picks the moment to act from provadeni, then NastavStav gathers the targets and starts the
 * delayed action on each. Callers may also run NastavStav directly, and every such call acts
 * again.
 */
#include "foundation/NastavObjekty.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace rl {

void NastavObjekty::OnCreate() {
    if (provadeni == Provadeni::OnCreate) NastavStav();
}

void NastavObjekty::OnStart() {
    if (provadeni == Provadeni::OnFirstFrame) NastavStav();
}

void NastavObjekty::OnUpdate() {
    if (provadeni != Provadeni::Dotykem || volanoTouch || Input::TouchCount() == 0) return;
    // Set before acting, so a finger held over many frames triggers one run.
    volanoTouch = true;
    NastavStav();
}

void NastavObjekty::NastavStav() {
    std::vector<Ref<SceneObject>> targets;
    if (nastavObjekt.empty() && nastavJmeno.empty()) {
        targets.emplace_back(&gameObject());
    } else if (nastavObjekt.empty()) {
        for (const std::string& name : nastavJmeno)
            if (SceneObject* found = FindObject(name)) targets.emplace_back(found);
    } else {
        targets = nastavObjekt;
    }

    for (const Ref<SceneObject>& target : targets) {
        // Empty entries in nastavObjekt are skipped.
        if (!target) continue;
        switch (nastaveni) {
            case Nastav::Aktivuj:
                // Each target gets its own routine, so the delays run side by side: three targets
                // with a delay of 2 change after 2 s, not 6.
                StartRoutine(NastavAktivniCekej(target, true));
                break;
            case Nastav::Deaktivuj:
                StartRoutine(NastavAktivniCekej(target, false));
                break;
            case Nastav::Destroy:
                rl::Destroy(target.Get(), casProvedeni);
                break;
        }
    }
}

Routine NastavObjekty::NastavAktivniCekej(Ref<SceneObject> target, bool active) {
    co_await WaitSeconds{casProvedeni};
    // Checked again because the target may have been destroyed during the wait.
    if (target) target->SetActive(active);
}

}  // namespace rl
