#pragma once
// Small helpers for building interface trees in the scenes: canvases, panels, labels, buttons, icons,
// and the colours that the menu and the level's screens share.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

namespace rl {
class Button;
class Image;
class Selectable;
}  // namespace rl

namespace rl::ui {

// ---- colours of the menus (the menu scene and the level's full-screen panels)
inline constexpr glm::vec4 kText{0.92f, 0.90f, 0.80f, 1};        // captions and plain text
inline constexpr glm::vec4 kPanel{0.13f, 0.15f, 0.12f, 0.92f};   // a panel, a card, an item
inline constexpr glm::vec4 kWindow{0.07f, 0.08f, 0.07f, 0.96f};  // a window over the screen
inline constexpr glm::vec4 kFrame{0.52f, 0.48f, 0.34f, 1};       // a window's edge and pointer
inline constexpr glm::vec4 kButton{0.30f, 0.34f, 0.24f, 1};      // an ordinary button
inline constexpr glm::vec4 kMainButton{0.55f, 0.16f, 0.12f, 1};  // the button that goes on
inline constexpr glm::vec4 kGoldButton{0.45f, 0.36f, 0.10f, 1};  // a button that spends gold
inline constexpr glm::vec4 kGood{0.45f, 0.90f, 0.45f, 1};        // success, gains
inline constexpr glm::vec4 kBad{0.95f, 0.35f, 0.30f, 1};         // failure

// A root canvas object. Its canvas keeps at least the 1920 x 1080 reference in both directions: a
// screen wider than 16:9 (a phone's 2400 x 1080) gets more width, a narrower one more height, so that
// nothing laid out for the reference is cut off or overlaps.
SceneObject* MakeCanvas(std::string name, int sortingOrder = 0);
// An element at anchor `anchor` (the same for min and max), with the pivot there too.
SceneObject* MakeElement(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size);
// An element that fills its parent.
SceneObject* MakeFill(std::string name, SceneObject* parent);
// A strip along one side of the parent, as long as that side and `thickness` deep.
enum class Side { Top, Bottom, Left, Right };
SceneObject* MakeEdge(std::string name, SceneObject* parent, Side side, float thickness);
void AddImage(SceneObject& o, glm::vec4 color, bool takesTouches = false);
TextLabel* AddLabel(SceneObject& o, std::string text, float fontSize, glm::vec4 color = glm::vec4(1),
                    TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
// An icon element: the sprite kept in its aspect, tinted `color`; it takes no touches.
Image* AddIcon(SceneObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position, float size,
               const SpritePtr& sprite, glm::vec4 color = glm::vec4(1));
// A button: an element at `anchor` with an image of `color` that takes touches and lights up while a
// touch holds it; a click runs `onClick`. A caption, when given, fills it as its child "Popisek".
SceneObject* MakeButton(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, const std::string& caption, std::function<void()> onClick,
                        glm::vec4 color = kButton, float fontSize = 48, glm::vec4 textColor = kText);
// The same on an element that is already placed; returns its Button.
Button* AddButton(SceneObject& o, const std::string& caption, std::function<void()> onClick,
                  glm::vec4 color = kButton, float fontSize = 48, glm::vec4 textColor = kText);
// What a button shows, without the button: the element, its image (which takes touches) and its caption.
// A builder that knows the control's handler lays the button over it later (MakeButtonOver).
SceneObject* MakeButtonFace(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, const std::string& caption, glm::vec4 color = kButton,
                            float fontSize = 48, glm::vec4 textColor = kText);
// A button named `name` laid over `face`, filling it: clear itself, it lights up the face's image while a
// touch holds it (the face keeps its caption and what else it shows).
Button* MakeButtonOver(std::string name, SceneObject& face, std::function<void()> onClick);
// The same with a button of kind B (one that also tells its press and release apart, say); the caller
// adds the listeners.
SceneObject* MakeClearFill(std::string name, SceneObject& face);  // the clear element that takes touches
void LightUpFace(Button& button, SceneObject& face);              // a press lights up the face's image
template <class B>
B* MakeButtonOver(std::string name, SceneObject& face) {
    auto* button = MakeClearFill(std::move(name), face)->AddComponent<B>();
    LightUpFace(*button, face);
    return button;
}
// A click's action that calls `call` on `target` while the target lives, and does nothing after.
template <class T, class F>
std::function<void()> CallOn(T* target, F call) {
    return [ref = Ref<T>(target), call] {
        if (T* t = ref.Get()) call(*t);
    };
}
// Makes a control's press show: its graphic (as coloured now) lights up while a touch holds it,
// clearly even for the dark, see-through buttons of the HUD.
void ShowPress(Selectable& control);

}  // namespace rl::ui
