#pragma once
// Scales an interface element (and/or any object) linearly from `_from` to `_to` over a pass; with
// `_loop` it ping-pongs between the two for ever and never runs its end action.
#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "ui_effects/UIEffect.h"

namespace rl {

class UIScale : public UIEffect {
public:
    Ref<RectTransform> _rectTransform;  // the element whose local scale moves
    Ref<SceneObject> _transform;        // another object whose local scale moves the same way
    glm::vec3 _from{1, 1, 1};
    glm::vec3 _to{1, 1, 1};
    bool _loop = false;  // ping-pong for ever

    // Plays forwards when `_playOnStart`.
    void OnStart() override;

    void ResetToStart() override;  // scale _from
    void ResetToEnd() override;    // scale _to
    void PlayForward() override;
    void PlayBackwards() override;

protected:
    void Apply() override;
    bool HoldsBeforeApplying() const override { return _timer < 0; }  // a negative duration
    bool PingPongs() const override { return _loop; }

private:
    void SetScale(const glm::vec3& scale);
};

}  // namespace rl
