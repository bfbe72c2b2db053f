#pragma once
// Thermal vision, on the player object: one use tints the view with the colour-grading effect on the
// main camera and gives every living enemy a glowing material for vybijeniTermovize seconds; then the
// aid recharges for the stored "thermal" seconds. The gauge shows the use running down and the
// recharge filling up. The mission engine calls InitTermovize on its first frame, after the enemies
// have been placed, and hides buttonTermovize when a mission forbids thermal vision.
//
// Entry i of skinnedMeshEnemy, materialEnemy and skriptEnemy describe one renderer: the renderer, its
// own material as it was at registration, and the enemy it belongs to.
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

namespace rl {

class ColorGrading;
class Enemy;
class GUIFillAmount;
class Ovladani;
class SkinnedMeshRenderer;

class Termovize : public Component {
public:
    std::vector<Ref<SkinnedMeshRenderer>> skinnedMeshEnemy;  // every renderer that is recoloured
    std::vector<MaterialPtr> materialEnemy;                  // each renderer's own material, to restore
    std::vector<Ref<Enemy>> skriptEnemy;                     // the enemy each renderer belongs to
    Ref<ColorGrading> colorCorrection;  // the thermal look on the main camera; enabled while thermal
    bool termovize = false;             // a use is running (its time is being spent)
    bool muzuTermovizi = true;          // a charge is ready
    float vybijeniTermovize = 8;        // s one use lasts
    SoundClipPtr termoClip;             // switching on
    float nabijeniTermovize = 0;        // s to recharge; the stored "thermal"
    MaterialPtr termovizeEnemy;         // the glowing material for living enemies
    float pocitadlo = 0;                // progress of the current use or recharge, 0 to 1
    Ref<GUIFillAmount> vyplnTermovize;  // the thermal gauge
    Ref<SceneObject> buttonTermovize;   // the thermal control

    // Spends the running use, or recharges.
    void OnUpdate() override;

    // Registers the renderers of every ragdoll switch in the scene now; takes the colour grading of the
    // main camera and the stored recharge time.
    void InitTermovize();
    // The thermal control: switches on when no use is running and a charge is ready, and not while a
    // controlled bullet's camera gives the view.
    void ZapniTermovizi();
    // Switches the thermal look on (sound, grading, glowing living enemies) or off (grading off, every
    // renderer back to its kept material). Switching off does not end the running use.
    void ZapniTermovizi(bool zapni);
    // The tutorial's highlight: the enemies glow for 5 s, without sound or grading; spends a use.
    void TutorialTermovize();
    // Ends the tutorial's highlight.
    void VypniTutorial() { ZapniTermovizi(false); }

private:
    void RozsvitZiveEnemy();
    Ref<Ovladani> ovladani_;  // on the same object
};

}  // namespace rl
