/*
 * Builds a full-screen panel in the current World as a tree of objects and hands back pointers to
 * the parts a caller fills in or listens to. The caller sets the title and body text and connects
 * the close button, which has no action of its own here.
 */
#include "platform/services/ServiceOverlay.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace rl {
namespace {

RectTransform& Rect(SceneObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin,
                    glm::vec2 offsetMax) {
    RectTransform& rt = RectTransform::Of(o);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetOffsetMin(offsetMin);
    rt.SetOffsetMax(offsetMax);
    return rt;
}

TextLabel* Label(SceneObject& o, float size, TextAnchor alignment, bool bold) {
    auto* label = o.AddComponent<TextLabel>();
    label->fontSize = size;
    label->alignment = alignment;
    label->bold = bold;
    // The text lets touches through, so the label on the close button does not cover the button.
    label->raycastTarget = false;
    return label;
}

}  // namespace

ServiceOverlay BuildServiceOverlay(const std::string& name, int sortingOrder, const glm::vec4& background) {
    World& world = World::Current();
    ServiceOverlay out;
    out.root = world.CreateObject(name);
    RectTransform::Of(*out.root);
    out.root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    out.root->KeepAcrossScenes();

    SceneObject* panel = world.CreateObject("Panel", out.root);
    RectTransform::Of(*panel).Stretch();
    panel->AddComponent<Image>()->color = background;

    SceneObject* title = world.CreateObject("Title", panel);
    // Stretches with the screen's width: 80 in from the left, 260 from the right, 120 high. The
    // close button begins 230 from the right, which leaves 30 between them.
    Rect(*title, {0, 1}, {1, 1}, {80, -170}, {-260, -50});
    out.title = Label(*title, 60, TextAnchor::MiddleLeft, true);

    SceneObject* body = world.CreateObject("Body", panel);
    // Begins 200 below the top, 30 under the title's lower edge.
    Rect(*body, {0, 0}, {1, 1}, {80, 60}, {-80, -200});
    out.body = Label(*body, 40, TextAnchor::UpperLeft, false);

    SceneObject* close = world.CreateObject("Close", panel);
    Rect(*close, {1, 1}, {1, 1}, {-230, -150}, {-50, -50});
    close->AddComponent<Image>()->color = {0.85f, 0.85f, 0.85f, 1};
    out.close = close->AddComponent<Button>();

    SceneObject* closeLabel = world.CreateObject("Label", close);
    RectTransform::Of(*closeLabel).Stretch();
    out.closeLabel = Label(*closeLabel, 40, TextAnchor::MiddleCenter, true);
    out.closeLabel->color = {0.1f, 0.1f, 0.1f, 1};
    out.closeLabel->text = "CLOSE";
    return out;
}

}  // namespace rl
