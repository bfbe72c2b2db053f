#pragma once
// What the menu's panel builders share (MenuScene and the panels it builds): the menu's colours and the
// small builders of its elements, labels, buttons and bars.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "content/Icons.h"
#include "content/UiBuild.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace rl {
class Button;
class Image;
class Menu;
}  // namespace rl

namespace rl::menu_ui {

inline constexpr glm::vec4 kPanel = ui::kPanel;
inline constexpr glm::vec4 kTlacitko = ui::kButton;
inline constexpr glm::vec4 kTlacitkoHlavni = ui::kMainButton;
inline constexpr glm::vec4 kText = ui::kText;
inline constexpr glm::vec4 kZlato = icons::kGoldColor;
inline constexpr glm::vec4 kDogtag = icons::kDogtagColor;
inline constexpr glm::vec4 kPruh{0.85f, 0.62f, 0.18f, 1};       // bars and values of the shop
inline constexpr glm::vec4 kLista{0.06f, 0.07f, 0.06f, 0.95f};  // the bars along the top and the bottom
inline constexpr glm::vec4 kZbran{0.86f, 0.87f, 0.82f, 1};      // the rifles' pictures

// An element with a plain image of `color`.
SceneObject* Prvek(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size, glm::vec4 color);
// An element with a bold label.
TextLabel* Text(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                std::string text, float fontSize, TextAnchor alignment = TextAnchor::MiddleCenter,
                glm::vec4 color = kText);
// A button named after its handler, with a caption.
SceneObject* Tlacitko(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size, const std::string& popisek, std::function<void()> handler,
                      glm::vec4 color = kTlacitko, float fontSize = 48);
// A bar: a dark background with the filled image `name` over it.
Image* Pruh(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);
// The menu's click for a plain button, before the button's own action.
void ZvukKliknuti(Button& button, const Ref<Menu>& m);
// A panel's BACK button ("Zpet"): the menu's click, then `navrat` on the menu.
SceneObject* Zpet(const Ref<Menu>& m, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos,
                  std::function<void(Menu&)> navrat);

}  // namespace rl::menu_ui
