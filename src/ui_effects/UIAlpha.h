#pragma once
// Fades an interface element: the alpha c(t) of its curve over a pass (c(1 - t) backwards), written to
// every target that is set: a UI group's alpha, an image's and a label's colour (red, green and blue
// kept), and a named colour of a renderer's material.
#include <string>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "ui_effects/UIEffect.h"

namespace rl {

class UIAlpha : public UIEffect {
public:
    Ref<UiGroup> _canvasGroup;
    Ref<Image> _image;
    Ref<TextLabel> _text;
    Ref<MeshRenderer> _meshRenderer;
    std::string _meshRendererColorPropertyName = "_MainColor";
    AnimationCurve _lerpCurve;  // alpha over the pass, 0..1

    // Plays forwards when `_playOnStart`.
    void OnStart() override;

    void ResetToStart() override;  // alpha c(0)
    void ResetToEnd() override;    // alpha c(1)
    void PlayForward() override;
    void PlayBackwards() override;

protected:
    void Apply() override;

private:
    void SetAlpha(float alpha);
};

}  // namespace rl
