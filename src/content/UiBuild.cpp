/*
 * Builds interface objects in small steps: a placed or stretched element, then an image, a label
 * or a button added to it. A button is made at once through AddButton, or in two stages, where a
 * face comes first and a clear button is laid over it later. Both ways end in ShowPress, which
 * reads the colour of the control's graphic, so the image must be there and coloured before it
 * runs.
 */
#include "content/UiBuild.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace rl::ui {

namespace {

// A button's caption, filling it.
void AddCaption(SceneObject& o, const std::string& caption, float fontSize, glm::vec4 color) {
    // No caption means no child at all, so code that looks up "Popisek" on such a button finds
    // nothing.
    if (!caption.empty())
        AddLabel(*MakeFill("Popisek", &o), caption, fontSize, color, TextAnchor::MiddleCenter, true);
}

}  // namespace

SceneObject* MakeCanvas(std::string name, int sortingOrder) {
    SceneObject* o = CreateObject(std::move(name));
    RectTransform::Of(*o);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->scaleMode = Canvas::ScaleMode::Expand;
    return o;
}

SceneObject* MakeElement(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size) {
    SceneObject* o = CreateObject(std::move(name), parent);
    RectTransform& r = RectTransform::Of(*o);
    r.SetAnchors(anchor, anchor);
    // With the pivot on the anchor, the position is the offset between the same point of element
    // and parent. Anchor {1, 0} with position {-40, 40} puts the lower right corner 40 in from the
    // parent's right side and 40 up from its bottom.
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

SceneObject* MakeEdge(std::string name, SceneObject* parent, Side side, float thickness) {
    SceneObject* o = CreateObject(std::move(name), parent);
    RectTransform& r = RectTransform::Of(*o);
    const bool across = side == Side::Top || side == Side::Bottom;
    const glm::vec2 mn = side == Side::Top     ? glm::vec2{0, 1}
                         : side == Side::Right ? glm::vec2{1, 0}
                                               : glm::vec2{0, 0};
    const glm::vec2 mx = side == Side::Bottom ? glm::vec2{1, 0}
                         : side == Side::Left ? glm::vec2{0, 1}
                                              : glm::vec2{1, 1};
    r.SetAnchors(mn, mx);
    // The middle of the anchored side, {0.5, 1} for the top, so the strip's outer edge lies on the
    // parent's edge and the thickness grows inwards.
    r.SetPivot((mn + mx) * 0.5f);
    // The anchors already span the side, so the size along it is 0: an addition to the parent's
    // length, not a length.
    r.SetSizeDelta(across ? glm::vec2{0, thickness} : glm::vec2{thickness, 0});
    r.SetAnchoredPosition({0, 0});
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
    // A label lets touches through, so a caption does not take the press from the button's image
    // under it.
    label->raycastTarget = false;
    return label;
}

Image* AddIcon(SceneObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position, float size,
               const SpritePtr& sprite, glm::vec4 color) {
    SceneObject* o = MakeElement(std::move(name), parent, anchor, position, {size, size});
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = false;
    image->sprite = sprite;
    image->preserveAspect = true;
    return image;
}

SceneObject* MakeButton(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, const std::string& caption, std::function<void()> onClick,
                        glm::vec4 color, float fontSize, glm::vec4 textColor) {
    SceneObject* o = MakeElement(std::move(name), parent, anchor, position, size);
    AddButton(*o, caption, std::move(onClick), color, fontSize, textColor);
    return o;
}

Button* AddButton(SceneObject& o, const std::string& caption, std::function<void()> onClick, glm::vec4 color,
                  float fontSize, glm::vec4 textColor) {
    AddImage(o, color, true);
    auto* button = o.AddComponent<Button>();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    ShowPress(*button);
    AddCaption(o, caption, fontSize, textColor);
    return button;
}

SceneObject* MakeButtonFace(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, const std::string& caption, glm::vec4 color, float fontSize,
                            glm::vec4 textColor) {
    SceneObject* o = MakeElement(std::move(name), parent, anchor, position, size);
    AddImage(*o, color, true);
    AddCaption(*o, caption, fontSize, textColor);
    return o;
}

SceneObject* MakeClearFill(std::string name, SceneObject& face) {
    SceneObject* o = MakeFill(std::move(name), &face);
    // Alpha 0 keeps it unseen, but the image has to exist for a touch to hit.
    AddImage(*o, glm::vec4(0), true);
    return o;
}

void LightUpFace(Button& button, SceneObject& face) {
    // Set before ShowPress, which works out the pressed colour from the control's graphic. Without
    // an Image on the face the target stays as it was.
    if (auto* image = face.GetComponent<Image>()) button.targetGraphic = image;
    ShowPress(button);
}

Button* MakeButtonOver(std::string name, SceneObject& face, std::function<void()> onClick) {
    auto* button = MakeButtonOver<Button>(std::move(name), face);
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

void ShowPress(Selectable& control) {
    const Graphic* g = control.graphic();
    if (!g) return;
    const glm::vec4 c = g->color;
    // Brighter by at least a sixth of full white, and less see-through.
    const float luminance = std::max(0.02f, 0.3f * c.x + 0.59f * c.y + 0.11f * c.z);
    // A factor on the colour, not a colour. A dark {0.1, 0.12, 0.1} has a luminance of 0.112, so
    // the lift is 0.272 / 0.112 = 2.43; above a luminance of about 0.36 the floor of 1.45 takes
    // over.
    const float lift = std::max(1.45f, (luminance + 0.16f) / luminance);
    // Also a factor: opacity 0.6 rises to 0.85, which is 1.42 times as much. A fully clear graphic
    // gets 1, as the division would be by zero.
    const float alpha = c.w > 0 ? std::min(1.0f, c.w + 0.25f) / c.w : 1.0f;
    control.pressedColor = {lift, lift, lift, alpha};
}

}  // namespace rl::ui
