#pragma once
// Tints an interface element from `_from` to `_to` (all four channels) by its curve, clamped to 0..1,
// over a pass: an image's and a label's colour, and a named colour of a renderer's material.
#include <string>

#include <glm/glm.hpp>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "ui_effects/UIEffect.h"

namespace rl {

class UIColor : public UIEffect {
public:
    Ref<Image> _image;
    Ref<TextLabel> _text;
    Ref<MeshRenderer> _meshRenderer;
    std::string _meshRendererColorPropertyName = "_MainColor";
    AnimationCurve _lerpCurve;  // share of the way from _from to _to over the pass
    glm::vec4 _from{1, 1, 1, 1};
    glm::vec4 _to{1, 1, 1, 1};

    // Plays forwards when `_playOnStart`.
    void OnStart() override;

    void ResetToStart() override;  // k = c(0)
    void ResetToEnd() override;    // k = c(1)
    void PlayForward() override;
    void PlayBackwards() override;

protected:
    void Apply() override;

private:
    void SetShare(float curveValue);
};

}  // namespace rl
