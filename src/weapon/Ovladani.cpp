/*
 * Turns touch drags into clamped look angles, or into rotation of the flying bullet, depending on
 * two flags that the shooting code sets. The sensitivity lies between a wide-zoom and a
 * narrow-zoom value, both computed from one stored setting and blended by the zoom slider. OnStart
 * needs the components that OnCreate finds, and its call with 0 replaces the first sensitivity it
 * sets.
 */
#include "weapon/Ovladani.h"

#include <algorithm>
#include <cmath>

#include "foundation/AudioMaster.h"
#include "foundation/GUINastavText.h"
#include "platform/core/GameTime.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "progress/Keys.h"
#include "weapon/Laser.h"
#include "weapon/Strileni.h"
#include "weapon/Zoom.h"

namespace rl {

float Ovladani::CitlivostMinZoom(int nastaveni) {
    // A straight line over the setting: 0 gives 4, 50 gives 18 and 100 gives 32.
    return 4.0f + (32.0f - 4.0f) * static_cast<float>(nastaveni) / 100.0f;
}
float Ovladani::CitlivostMaxZoom(int nastaveni) {
    // The same line over a lower range, so that a drag turns less when zoomed in: 50 gives 6.05.
    return 0.3f + (11.8f - 0.3f) * static_cast<float>(nastaveni) / 100.0f;
}

void Ovladani::OnCreate() {
    rozliseniX = static_cast<float>(Screen::width());
    laser = GetComponent<Laser>();
    strileni = GetComponent<Strileni>();
    zoom = GetComponent<Zoom>();
    if (joystickZacatekPohybuImage) joystickZacatekPohybuImage->SetEnabled(false);
    if (joystickKonecPohybuImage) joystickKonecPohybuImage->SetEnabled(false);
    if (nabijeniPanel) nabijeniPanel->SetActive(false);
    transform().SetRotation(glm::quat(1, 0, 0, 0));
}

void Ovladani::OnStart() {
    if (zoom) citlivostOtaceni = zoom->citlivostMinZoom;
    NastaveniCitlivost(0);
}

void Ovladani::NastaveniCitlivost(int posun) {
    if (posun != 0)
        if (AudioMaster* a = AudioMaster::Instance()) a->PlayClickSound();
    // Steps past an end stop there: 95 plus 10 is stored as 100. A step of 0 also writes back,
    // which brings a stored value outside the range into it.
    const int v = std::clamp(PreferenceStore::GetInt(Keys::NastaveniCitlivost) + posun, 0, 100);
    PreferenceStore::SetInt(Keys::NastaveniCitlivost, v);
    if (textCitlivosti) textCitlivosti->Nastav();
    const float minZoom = CitlivostMinZoom(v);
    const float maxZoom = CitlivostMaxZoom(v);
    const float s = zoom && zoom->sliderZoom ? zoom->sliderZoom->value() : 0.0f;
    if (zoom) {
        zoom->citlivostMinZoom = minZoom;
        zoom->citlivostMaxZoom = maxZoom;
    }
    // With setting 50 and the slider at 0.5 this is 18 + (6.05 - 18) * 0.5, about 12.03.
    citlivostOtaceni = minZoom + (maxZoom - minZoom) * s;
}

void Ovladani::OnUpdate() {
    const float dt = GameTime::DeltaTime();
    for (const Touch& t : Input::Touches()) {
        // On a screen 1000 px wide, touches from x = 800 on are skipped, or those below 200 for
        // the left hand.
        const bool naTlacitkach =
            levaRuka ? t.position.x < 0.2f * rozliseniX : t.position.x >= 0.8f * rozliseniX;
        if (naTlacitkach) continue;
        const glm::vec2 d = t.deltaPosition;
        if (muzuOvladatKulku) {
            if (strileni && strileni->kulkaInstance)
                strileni->kulkaInstance->transform().Rotate({d.y * dt * -0.5f, d.x * dt * 0.5f, 0});
        } else if (muzuOvladatKameru) {
            // A movement that follows one of less than 0.1 px on the same axis counts for a tenth,
            // which softens the start of a drag. The axes are judged separately.
            const float fx = std::abs(lastDeltaX) < 0.1f ? 0.1f : 1.0f;
            const float fy = std::abs(lastDeltaY) < 0.1f ? 0.1f : 1.0f;
            otaceniX += fx * d.x * citlivostOtaceni * dt;
            otaceniY += fy * d.y * citlivostOtaceni * dt;
        }
        otaceniX = std::clamp(otaceniX, -90.0f, 90.0f);
        otaceniY = std::clamp(otaceniY, -45.0f, 45.0f);
        lastDeltaX = d.x;
        lastDeltaY = d.y;
    }
}

}  // namespace rl
