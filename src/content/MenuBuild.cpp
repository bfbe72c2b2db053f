/*
 * Builds menu elements under a given parent, each placed by an anchor, a position and a size. Bars
 * start from the plain coloured element and the back button from the general button, so a change
 * to either builder reaches those too. The menu is held in click handlers through a Ref that is
 * tested at each click.
 */
#include "content/MenuBuild.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/Menu.h"

namespace rl::menu_ui {

SceneObject* Prvek(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size, glm::vec4 color) {
    SceneObject* o = ui::MakeElement(name, parent, anchor, pos, size);
    ui::AddImage(*o, color);
    return o;
}

TextLabel* Text(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                std::string text, float fontSize, TextAnchor alignment, glm::vec4 color) {
    SceneObject* o = ui::MakeElement(name, parent, anchor, pos, size);
    return ui::AddLabel(*o, std::move(text), fontSize, color, alignment, true);
}

SceneObject* Tlacitko(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size, const std::string& popisek, std::function<void()> handler,
                      glm::vec4 color, float fontSize) {
    SceneObject* o = ui::MakeElement(name, parent, anchor, pos, size);
    ui::AddImage(*o, color, true);
    auto* button = o->AddComponent<Button>();
    button->onClick.AddListener(std::move(handler));
    ui::ShowPress(*button);
    // With an empty caption no label child is made, so the button is left with its image alone.
    if (!popisek.empty())
        ui::AddLabel(*ui::MakeFill("Popisek", o), popisek, fontSize, kText, TextAnchor::MiddleCenter, true);
    return o;
}

// Returns the fill, not the background: the caller drives it with SetFillAmount, where 0.25 shows
// a quarter of the width. It starts empty.
Image* Pruh(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    SceneObject* pozadi = Prvek(name + "Pozadi", parent, anchor, pos, size, {0.05f, 0.05f, 0.05f, 1});
    SceneObject* o = ui::MakeFill(name, pozadi);
    auto* image = o->AddComponent<Image>();
    image->color = kPruh;
    image->raycastTarget = false;
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->SetFillAmount(0);
    return image;
}

// Adds a second listener beside those the button already has; Tlacitko has added its own handler
// by the time it returns.
void ZvukKliknuti(Button& button, const Ref<Menu>& m) {
    button.onClick.AddListener([m] {
        if (m) m->OnUIClicked();
    });
}

SceneObject* Zpet(const Ref<Menu>& m, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos,
                  std::function<void(Menu&)> navrat) {
    return Tlacitko("Zpet", parent, anchor, pos, {240, 100}, "BACK", [m, navrat] {
        // One test covers both calls, so without a menu the click does nothing. navrat must hold a
        // function, as calling an empty one throws.
        if (!m) return;
        m->OnUIClicked();
        navrat(*m);
    });
}

}  // namespace rl::menu_ui
