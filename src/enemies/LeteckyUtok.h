#pragma once
// The support strike, on the player object beside Zivoty. A strike spends one whole charge of the
// protected float whose key is guiNastavText.encryptedPrefs and sends one rocket (raketaTemplate) from
// near poziceLeteckeho at every enemy of the mission, dead or alive. Nothing is launched without a
// charge or once the mission is ending; the count is written back (whole) and the counter refreshed
// either way.
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Engine;
class EngineEnemy;
class GUINastavText;

class LeteckyUtok : public Component {
public:
    Ref<GUINastavText> guiNastavText;    // the charge counter; its encryptedPrefs is the charge key
    Ref<SceneObject> buttonLeteckyUtok;  // the strike button; hidden by Zivoty once the spotter is down
    Ref<SceneObject> poziceLeteckeho;    // the rockets' launch point
    ObjectTemplate raketaTemplate;       // the rocket, carrying Raketa
    Ref<SceneObject> engineGO;           // the object tagged "Engine", found on the first frame
    Ref<Engine> engine;
    Ref<EngineEnemy> engineEnemy;  // its enemy list: every enemy of the mission, the dead included

    void OnStart() override;
    // The strike button's action.
    void SpustLeteckyUtok();

private:
    void NajdiEngine();
};

}  // namespace rl
