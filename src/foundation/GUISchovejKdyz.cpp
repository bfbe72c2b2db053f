/*
 * Tests the device and stored-value conditions one after another, without stopping at the first
 * that holds, so several may act in one pass. The outcomes go through Schovej, which hides this
 * object, or ZobrazNeboSchovej, which can show a list of others instead; only the offline control
 * setting acts directly.
 */
#include "foundation/GUISchovejKdyz.h"

#include <cmath>
#include <limits>

#include "platform/device/DeviceProfile.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Selectable.h"
#include "progress/EncryptedPrefs.h"

namespace rl {

void GUISchovejKdyz::OnCreate() {
    if (autoProvadeni != AutoProvadeni::OnCreate) return;
    ProvedSchovejKdyz();
    provedeneno = true;
}

void GUISchovejKdyz::OnStart() {
    if (autoProvadeni != AutoProvadeni::OnFirstFrame) return;
    ProvedSchovejKdyz();
    provedeneno = true;
}

void GUISchovejKdyz::ProvedSchovejKdyz() {
    const bool offline = !DeviceProfile::internetReachable();
    const DeviceProfile::Platform platform = DeviceProfile::platform();

    if (neniInternet && offline) Schovej();
    // The control stays visible and only stops responding; with a list in zobrazObjekt it is left
    // alone.
    if (deaktivujKdyzNeniInternet && offline && zobrazObjekt.empty())
        if (auto* control = GetComponent<Selectable>()) control->interactable = false;
    if (jeToIphone && platform == DeviceProfile::Platform::IPhone) ZobrazNeboSchovej();
    if (jeToAndroid && platform == DeviceProfile::Platform::Android) Schovej();
    if (jeToWebPlayer && platform == DeviceProfile::Platform::WebPlayer) ZobrazNeboSchovej();

    if (schovejKdyzJeNula) {
        bool nula = false;
        // The float type counts only for the protected store; a plain value is read as an int. The
        // tolerance is about 0.00000012, so 0.0000001 counts as zero and 0.001 does not.
        if (encryptedPrefs && typPromenne == TypPromenne::Float)
            nula = std::fabs(EncryptedPrefs::GetFloat(schovejKdyzJeNulaPromenna)) <=
                   std::numeric_limits<float>::epsilon();
        else
            nula = CtiInt(schovejKdyzJeNulaPromenna) == 0;
        if (nula) Schovej();
    }
    if (schovejKdyzNeniJedna && CtiInt(schovejKdyzNeniJednaPromenna) != 1) Schovej();
    if (schovejKdyzJeJedna && CtiInt(schovejKdyzJeJednaPromenna) == 1) Schovej();
}

void GUISchovejKdyz::Schovej() {
    // A filled zobrazObjekt turns every hide request into a no-op, so this object stays active.
    if (zobrazObjekt.empty()) gameObject().SetActive(false);
}

void GUISchovejKdyz::ZobrazNeboSchovej() {
    if (zobrazObjekt.empty()) {
        Schovej();
        return;
    }
    // Empty entries in the list are skipped.
    for (const Ref<SceneObject>& object : zobrazObjekt)
        if (SceneObject* o = object.Get()) o->SetActive(true);
}

int GUISchovejKdyz::CtiInt(const std::string& key) const {
    return encryptedPrefs ? EncryptedPrefs::GetInt(key) : PreferenceStore::GetInt(key);
}

}  // namespace rl
