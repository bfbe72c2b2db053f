/*
 * Adds the scaled rotation of an animated helper object to the look angles and writes the sum to
 * the camera each frame. Triggers on the animator choose which motion the helper plays, so a
 * recoil reaches the view through the same path as the sway.
 */
#include "weapon/Shake.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "weapon/Ovladani.h"

namespace rl {

void Shake::OnCreate() {
    ovladani = GetComponent<Ovladani>();
    // Better handling means less sway: a stored 0.3 turns a scale of 1 into 0.7.
    maxVelikostShaku -= EncryptedPrefs::GetFloat(Keys::Handling);
}

void Shake::OnUpdate() {
    if (!trKamera) return;
    const glm::vec2 kyv = Kyv();
    const float x = ovladani ? ovladani->otaceniX : 0.0f;
    const float y = ovladani ? ovladani->otaceniY : 0.0f;
    // Positive pitch looks down, so the upward look angle is subtracted: a sway of 1 and otaceniY
    // of 10 give -9.
    trKamera->transform().SetLocalEulerAngles({kyv.x - y, kyv.y + x, 0});
}

glm::vec2 Shake::Kyv() const {
    if (!shakeHelper) return glm::vec2(0);
    const glm::vec3 e = shakeHelper->transform().localEulerAngles();
    // A helper angle just below zero reads back near 360: scaled as it stands it would throw the view.
    auto male = [](float a) { return a > 180 ? a - 360 : a; };
    // A reading of 359 becomes -1, so a scale of 0.5 gives -0.5 degrees, not 179.5.
    return {male(e.x) * maxVelikostShaku, male(e.y) * maxVelikostShaku};
}

void Shake::ShakePoVystrelu() {
    const int varianta = Random::Range(1, 5);
    if (shakeAnimator) shakeAnimator->SetTrigger("Shake" + std::to_string(varianta));
}

}  // namespace rl
