#pragma once
// Hides its own object (or makes the control on it non-interactive, or shows other objects) when
// conditions on the device and on stored values hold. Conditions are checked, each on its own, by
// ProvedSchovejKdyz: on demand, or once by itself when the object is created or on its first frame.
// Nothing it hid is ever shown again by it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class GUISchovejKdyz : public Component {
public:
    enum class AutoProvadeni : std::int32_t { Vypnuto = 0, OnCreate = 1, OnFirstFrame = 2 };
    enum class TypPromenne : std::int32_t { Int = 0, Float = 1 };

    AutoProvadeni autoProvadeni = AutoProvadeni::Vypnuto;  // when the check runs by itself
    TypPromenne typPromenne = TypPromenne::Int;            // type of the protected value of schovejKdyzJeNula
    std::vector<Ref<SceneObject>>
        zobrazObjekt;                        // shown instead of hiding this object; while set, nothing hides
    bool neniInternet = false;               // hide without an internet connection
    bool deaktivujKdyzNeniInternet = false;  // the control here becomes non-interactive without internet
    bool jeToIphone = false;                 // running on iPhone/iPad
    bool jeToAndroid = false;                // running on Android
    bool jeToWebPlayer = false;              // running as a web page
    bool encryptedPrefs = false;     // the value conditions read the protected store, else the plain one
    bool schovejKdyzJeNula = false;  // hide when the value under the key is zero
    std::string schovejKdyzJeNulaPromenna;
    bool schovejKdyzNeniJedna = false;  // hide when the int under the key is not 1
    std::string schovejKdyzNeniJednaPromenna;
    bool schovejKdyzJeJedna = false;  // hide when the int under the key is 1
    std::string schovejKdyzJeJednaPromenna;
    bool provedeneno = false;  // the automatic check has run

    void OnCreate() override;
    void OnStart() override;

    // Checks every enabled condition now, in the order of the fields.
    void ProvedSchovejKdyz();

private:
    void Schovej();
    void ZobrazNeboSchovej();
    int CtiInt(const std::string& key) const;
};

}  // namespace rl
