#pragma once
// Activates, deactivates or destroys objects once, at a chosen moment, after a delay of game time.
// The targets are `nastavObjekt`, else the active objects named in `nastavJmeno`, else this object.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace rl {

class NastavObjekty : public Component {
public:
    // When to act: never by itself, on creation, on the first frame, or in the first frame with a touch
    // on the screen.
    enum class Provadeni : std::int32_t { Vypnuto = 0, OnCreate = 1, OnFirstFrame = 2, Dotykem = 3 };
    enum class Nastav : std::int32_t { Aktivuj = 0, Deaktivuj = 1, Destroy = 2 };

    Provadeni provadeni = Provadeni::Vypnuto;
    Nastav nastaveni = Nastav::Aktivuj;
    float casProvedeni = 0;                      // s of game time before the action
    std::vector<Ref<SceneObject>> nastavObjekt;  // the targets
    std::vector<std::string> nastavJmeno;        // names of targets to look up when nastavObjekt is empty
    bool volanoTouch = false;                    // the touch action has run

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    // Acts now (the delay still applies). Names that find no object are skipped.
    void NastavStav();

private:
    Routine NastavAktivniCekej(Ref<SceneObject> target, bool active);
};

}  // namespace rl
