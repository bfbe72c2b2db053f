/*
 * Swaps enemy materials and the camera's colour grading for a limited time, then makes the player
 * wait for the next use. InitTermovize records the renderers and their own materials, and the
 * switching methods work from those lists. OnUpdate is the clock: pocitadlo counts a use from 0 to
 * 1, is reset, and then counts the recharge the same way, with termovize and muzuTermovizi telling
 * the two phases apart.
 */
#include "weapon/Termovize.h"

#include "enemies/Enemy.h"
#include "enemies/RagdollPrepinac.h"
#include "foundation/AudioMaster.h"
#include "foundation/GUIFillAmount.h"
#include "platform/core/GameTime.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/Renderer.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "weapon/Ovladani.h"

namespace rl {

void Termovize::InitTermovize() {
    // The lists are rebuilt from nothing, so a repeated call adds no duplicates. It has to run
    // while the enemies wear their own materials: during a use it would record the glowing one as
    // the material to restore.
    skinnedMeshEnemy.clear();
    materialEnemy.clear();
    skriptEnemy.clear();
    for (RagdollPrepinac* ragdoll : FindObjectsOfType<RagdollPrepinac>()) {
        Enemy* enemy = ragdoll->GetComponent<Enemy>();
        for (const Ref<SkinnedMeshRenderer>& r : ragdoll->cilNahrazovani) {
            // Skipped before the three pushes, so that an index means the same renderer in each
            // list. The enemy may be null; RozsvitZiveEnemy then lights the renderer.
            if (!r) continue;
            skinnedMeshEnemy.push_back(r);
            materialEnemy.push_back(r->sharedMaterial());
            skriptEnemy.emplace_back(enemy);
        }
    }
    if (Camera* cam = Camera::main()) colorCorrection = cam->GetComponent<ColorGrading>();
    if (GUIFillAmount* g = vyplnTermovize.Get()) g->casVyprazdnovani = vybijeniTermovize;
    nabijeniTermovize = EncryptedPrefs::GetFloat(Keys::Thermal);
    if (GUIFillAmount* g = vyplnTermovize.Get()) g->casVyplnovani = nabijeniTermovize;
}

void Termovize::ZapniTermovizi() {
    if (!ovladani_) ovladani_ = GetComponent<Ovladani>();
    if (ovladani_ && !ovladani_->muzuOvladatKameru) return;
    if (!termovize && muzuTermovizi) ZapniTermovizi(true);
}

void Termovize::ZapniTermovizi(bool zapni) {
    if (zapni) {
        if (AudioMaster* a = AudioMaster::Instance()) a->PlayClipSound(termoClip);
        termovize = true;
        if (colorCorrection) colorCorrection->SetEnabled(true);
        RozsvitZiveEnemy();
    } else {
        if (colorCorrection) colorCorrection->SetEnabled(false);
        for (std::size_t i = 0; i < skinnedMeshEnemy.size(); ++i)
            if (SkinnedMeshRenderer* r = skinnedMeshEnemy[i].Get()) r->SetSharedMaterial(materialEnemy[i]);
    }
}

// Sets termovize without asking for a charge. With a use of 8 s counted from 0, the glow ends
// after 5 s but the remaining 3 s still run before the recharge begins.
void Termovize::TutorialTermovize() {
    termovize = true;
    RozsvitZiveEnemy();
    Invoke(&Termovize::VypniTutorial, 5);
}

void Termovize::RozsvitZiveEnemy() {
    for (std::size_t i = 0; i < skinnedMeshEnemy.size(); ++i) {
        SkinnedMeshRenderer* r = skinnedMeshEnemy[i].Get();
        const Enemy* e = skriptEnemy[i].Get();
        // Enemies with zapocitan set keep their own material, so they do not glow.
        if (r && !(e && e->zapocitan)) r->SetSharedMaterial(termovizeEnemy);
    }
}

void Termovize::OnUpdate() {
    const float dt = GameTime::DeltaTime();
    if (termovize) {
        // A frame of 0.02 s in a use of 8 s adds 0.0025. A duration of 0 or less counts as
        // complete at once, which avoids dividing by zero.
        pocitadlo += vybijeniTermovize > 0 ? dt / vybijeniTermovize : 1.0f;
        if (pocitadlo >= 1) {
            // The flag has to be cleared here, because ZapniTermovizi(false) only restores the
            // look. The recharge starts on the next frame, from 0.
            termovize = false;
            muzuTermovizi = false;
            ZapniTermovizi(false);
            pocitadlo = 0;
        }
        if (GUIFillAmount* g = vyplnTermovize.Get()) g->vyprazdnuj = true;
    } else if (!muzuTermovizi) {
        pocitadlo += nabijeniTermovize > 0 ? dt / nabijeniTermovize : 1.0f;
        if (GUIFillAmount* g = vyplnTermovize.Get()) g->SetFill(pocitadlo);
        if (pocitadlo >= 1) {
            pocitadlo = 0;
            muzuTermovizi = true;
        }
    }
}

}  // namespace rl
