#pragma once
// The scope's zoom, on the player object. The zoom slider (0 at the widest view, 1 at the narrowest)
// sets the target field of view, which the main camera follows; the weapon's stored magnification
// "zoom" limits the narrowest view, and the look sensitivity follows the slider. The mission engine
// hides buttonZoom when a mission forbids zooming.
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Camera;
class Ovladani;
class Slider;
class TextLabel;

class Zoom : public Component {
public:
    AnimationCurve fovToZoom;     // field of view in degrees -> magnification shown and compared
    float citlivostMinZoom = 15;  // look sensitivity at the widest view (recomputed by Ovladani)
    float citlivostMaxZoom = 2;   // look sensitivity at the narrowest view (recomputed by Ovladani)
    float zoomRychlost = 2;       // 1/s: how fast the field of view follows its target
    float zoomMinimum = 60;       // degrees: the widest view, at level start
    float zoomMaximum = 6;        // degrees: the narrowest view; set on the first frame from "zoom"
    Ref<TextLabel> fovText;       // the magnification read-out, "ZOOM n"
    Ref<Slider> sliderZoom;       // the zoom control, 0 to 1
    Ref<SceneObject> buttonZoom;  // the zoom control's container
    float novyZoom = 60;          // degrees: the target field of view
    Ref<Camera> kamera;           // the main camera
    Ref<Ovladani> ovladani;       // on the same object
    float scaleIkonek = 0;        // 0 at the widest, 1 at the narrowest view (HUD icon scale)
    bool _wasPressed = false;     // the zoom control has been used at least once

    // Sets up the zoom: slider at 0, camera at zoomMinimum, zoomMaximum from the stored magnification.
    void OnStart() override;
    // Follows the target field of view; refreshes the read-out and scaleIkonek.
    void OnUpdate() override;

    // The slider moved: new target field of view and look sensitivity.
    void NastavZoom();

    // The narrowest whole degree, counting down from zoomMinimum to zoomMaximum, at which the curve
    // reaches magnification `z`; zoomMaximum (truncated) minus 1 when none does.
    static int NejuzsiZornePole(const AnimationCurve& fovToZoom, float zoomMinimum, float zoomMaximum,
                                float z);
};

}  // namespace rl
