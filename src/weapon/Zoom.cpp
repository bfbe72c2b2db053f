#include "weapon/Zoom.h"

#include <algorithm>
#include <string>

#include "platform/core/GameTime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "weapon/Ovladani.h"

namespace rl {

int Zoom::NejuzsiZornePole(const AnimationCurve& fovToZoom, float zoomMinimum, float zoomMaximum, float z) {
    int i = static_cast<int>(zoomMinimum);
    const int dolniMez = static_cast<int>(zoomMaximum);
    while (i >= dolniMez) {
        if (fovToZoom.Evaluate(static_cast<float>(i)) >= z) break;
        --i;
    }
    return i;
}

void Zoom::OnStart() {
    // Without notifying: the player has not moved the slider.
    if (sliderZoom) sliderZoom->SetValueWithoutNotify(0);
    kamera = Camera::main();
    ovladani = GetComponent<Ovladani>();
    if (kamera) kamera->fieldOfView = zoomMinimum;
    const float z = EncryptedPrefs::GetFloat(Keys::Zoom);
    zoomMaximum = static_cast<float>(NejuzsiZornePole(fovToZoom, zoomMinimum, zoomMaximum, z));
}

void Zoom::OnUpdate() {
    Camera* cam = kamera.Get();
    if (!cam) return;
    const float t = std::min(1.0f, GameTime::DeltaTime() * zoomRychlost);
    cam->fieldOfView += (novyZoom - cam->fieldOfView) * t;
    const float fov = cam->fieldOfView;
    // Truncated, but with a hair of tolerance: the view only ever comes within a float step of its
    // target from above, where plain truncation would read one step short for good (1.9999 -> 1).
    if (fovText) fovText->text = "ZOOM " + std::to_string(static_cast<int>(fovToZoom.Evaluate(fov) + 1e-3f));
    const float rozsah = zoomMaximum - zoomMinimum;
    scaleIkonek = rozsah != 0 ? std::clamp((fov - zoomMinimum) / rozsah, 0.0f, 1.0f) : 0.0f;
}

void Zoom::NastavZoom() {
    const float s = sliderZoom ? sliderZoom->value() : 0.0f;
    novyZoom = 60 + (zoomMaximum - 60) * s;
    if (ovladani) ovladani->citlivostOtaceni = citlivostMinZoom + (citlivostMaxZoom - citlivostMinZoom) * s;
    _wasPressed = true;
}

}  // namespace rl
