/*
 * Turns the screen size into a scale and lays the canvas object over the whole screen with it.
 * scaleFactor picks the scale by mode, size divides the screen by it, and FitToScreen writes both
 * to the transforms. Nothing is cached, so a changed screen reaches the transforms only when
 * FitToScreen runs again.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace rl {

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    // The logarithms and divisions below need positive sizes.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float lw = std::log(screen.x / reference.x);
    const float lh = std::log(screen.y / reference.y);
    // Blending logarithms makes opposite ratios cancel: half and double at match 0.5 give 1. A
    // 2560 x 1080 screen against 1920 x 1080 gives sqrt(1.333 * 1), about 1.155.
    return std::exp(lw + (lh - lw) * match);
}

float Canvas::scaleFactor() const {
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    float s = 1;
    switch (scaleMode) {
        case ScaleMode::ConstantPixelSize:
            s = constantScaleFactor;
            break;
        case ScaleMode::ScaleWithScreenSize:
            s = ScaleFor(screen, referenceResolution, matchWidthOrHeight);
            break;
        case ScaleMode::Expand: {
            // Matching the height on a screen wider than the reference, the width on a narrower one.
            const bool wider = screen.x * referenceResolution.y >= screen.y * referenceResolution.x;
            // 2400 x 1080 against 1920 x 1080 matches the height: scale 1, canvas 2400 x 1080.
            s = ScaleFor(screen, referenceResolution, wider ? 1.0f : 0.0f);
            break;
        }
    }
    // A constantScaleFactor of zero or less counts as 1, so size() never divides by zero.
    return s > 0 ? s : 1;
}

glm::vec2 Canvas::size() const {
    return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) /
           scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

RectTransform& Canvas::rectTransform() const {
    return RectTransform::Of(gameObject());
}

void Canvas::FitToScreen() {
    RectTransform& rt = rectTransform();
    const float s = scaleFactor();
    const glm::vec2 sz = size();
    // Each setter here runs only on a difference, so repeating the call on an unchanged screen
    // writes nothing.
    if (rt.pivot() != glm::vec2(0.5f)) rt.SetPivot(glm::vec2(0.5f));
    if (rt.sizeDelta() != sz) rt.SetSizeDelta(sz);
    Transform& t = transform();
    const glm::vec3 centre(static_cast<float>(Screen::width()) * 0.5f,
                           static_cast<float>(Screen::height()) * 0.5f, 0.0f);
    if (!t.parent()) {
        if (t.localPosition() != centre) t.SetLocalPosition(centre);
        if (t.localScale() != glm::vec3(s)) t.SetLocalScale(glm::vec3(s));
        if (t.localRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        return;
    }
    // Under a non-interface object: undo the parent's placement.
    if (glm::any(glm::greaterThan(glm::abs(t.position() - centre), glm::vec3(1e-3f)))) t.SetPosition(centre);
    const glm::vec3 ps = t.parent()->lossyScale();
    // The parent's scale is divided out per axis: s = 1 under a parent scaled by 2 gives 0.5. An
    // axis the parent scales to zero keeps s, as no local scale could undo it.
    const glm::vec3 want(ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? s / ps.z : s);
    if (glm::any(glm::greaterThan(glm::abs(t.localScale() - want), glm::vec3(1e-6f)))) t.SetLocalScale(want);
    if (t.rotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
}

void Canvas::OnCreate() {
    RectTransform::Of(gameObject());
}

void Canvas::OnEnable() {
    gameObject().world().System<UiSystem>().Register(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = gameObject().world().FindSystem<UiSystem>()) ui->Unregister(*this);
}

}  // namespace rl
