#pragma once
// Small helpers for building interface trees in the scenes: canvases, panels, labels, buttons.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace rl::ui {

// A root canvas object (1920 x 1080 reference).
SceneObject* MakeCanvas(std::string name, int sortingOrder = 0);
// An element at anchor `anchor` (the same for min and max), with the pivot there too.
SceneObject* MakeElement(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size);
// An element that fills its parent.
SceneObject* MakeFill(std::string name, SceneObject* parent);
void AddImage(SceneObject& o, glm::vec4 color, bool takesTouches = false);
TextLabel* AddLabel(SceneObject& o, std::string text, float fontSize, glm::vec4 color = glm::vec4(1),
                    TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);

}  // namespace rl::ui
