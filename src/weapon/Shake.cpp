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
    maxVelikostShaku -= EncryptedPrefs::GetFloat(Keys::Handling);
}

void Shake::OnUpdate() {
    if (!trKamera) return;
    const glm::vec3 e = shakeHelper ? shakeHelper->transform().localEulerAngles() : glm::vec3(0);
    const float x = ovladani ? ovladani->otaceniX : 0.0f;
    const float y = ovladani ? ovladani->otaceniY : 0.0f;
    trKamera->transform().SetLocalEulerAngles({e.x * maxVelikostShaku - y, e.y * maxVelikostShaku + x, 0});
}

void Shake::ShakePoVystrelu() {
    const int varianta = Random::Range(1, 5);
    if (shakeAnimator) shakeAnimator->SetTrigger("Shake" + std::to_string(varianta));
}

}  // namespace rl
