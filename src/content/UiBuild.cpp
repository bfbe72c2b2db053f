#include "content/UiBuild.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rl::ui {

SceneObject* MakeCanvas(std::string name, int sortingOrder) {
    SceneObject* o = CreateObject(std::move(name));
    RectTransform::Of(*o);
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

SceneObject* MakeElement(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size) {
    SceneObject* o = CreateObject(std::move(name), parent);
    RectTransform& r = RectTransform::Of(*o);
    r.SetAnchors(anchor, anchor);
    r.SetPivot(anchor);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(position);
    return o;
}

SceneObject* MakeFill(std::string name, SceneObject* parent) {
    SceneObject* o = CreateObject(std::move(name), parent);
    RectTransform::Of(*o).Stretch();
    return o;
}

void AddImage(SceneObject& o, glm::vec4 color, bool takesTouches) {
    auto* image = o.AddComponent<Image>();
    image->color = color;
    image->raycastTarget = takesTouches;
}

TextLabel* AddLabel(SceneObject& o, std::string text, float fontSize, glm::vec4 color, TextAnchor alignment,
                    bool bold) {
    auto* label = o.AddComponent<TextLabel>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->bold = bold;
    label->raycastTarget = false;
    return label;
}

}  // namespace rl::ui
