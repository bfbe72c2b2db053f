#include "foundation/GUIFillAmount.h"

#include "platform/core/GameTime.h"

namespace rl {
namespace {
// The share of the whole range that `dt` covers; a time <= 0 covers it at once.
float Share(float dt, float seconds) {
    return seconds > 0 ? dt / seconds : 1.0f;
}
}  // namespace

void GUIFillAmount::OnUpdate() {
    Image* img = image.Get();
    if (!img) return;
    const float dt = GameTime::DeltaTime();
    if (vyprazdnuj) {
        img->SetFillAmount(img->fillAmount() - Share(dt, casVyprazdnovani));
        if (img->fillAmount() <= 0) vyprazdnuj = false;
    } else if (vyplnuj) {
        img->SetFillAmount(img->fillAmount() + Share(dt, casVyplnovani));
        if (img->fillAmount() >= 1) vyplnuj = false;
    }
}

void GUIFillAmount::SetFill(float fill) {
    if (Image* img = image.Get()) img->SetFillAmount(fill);
}

}  // namespace rl
