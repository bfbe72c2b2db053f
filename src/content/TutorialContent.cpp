#include "content/TutorialContent.h"

#include <array>
#include <string>

#include "content/LevelHud.h"
#include "content/UiBuild.h"
#include "mission/IngameUI.h"
#include "mission/TutorialManager.h"
#include "mission/Tutorialy.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "ui_effects/UIScale.h"
#include "weapon/Zoom.h"

namespace rl {
namespace {

// One hint per tutorial mission, by "tutorialIndex".
constexpr std::array<const char*, 1> kHinty = {
    "DRAG TO LOOK AROUND, ZOOM WITH THE SLIDER, PRESS FIRE TO SHOOT",
};

constexpr glm::vec3 kPulzOd{1, 1, 1};
constexpr glm::vec3 kPulzDo{1.18f, 1.18f, 1.18f};
constexpr float kPulzDelka = 0.45f;  // s of one swell or shrink

// A looping pulse on `button`. The effect sits on a child of the button, so that starting it never
// shows a button that a mission has hidden.
Ref<UIScale> Pulz(std::string name, SceneObject* button) {
    if (!button) return {};
    SceneObject* o = ui::MakeFill(std::move(name), button);
    auto* scale = o->AddComponent<UIScale>();
    scale->_rectTransform = &RectTransform::Of(*button);
    scale->_from = kPulzOd;
    scale->_to = kPulzDo;
    scale->_duration = kPulzDelka;
    scale->_loop = true;
    return scale;
}

SceneObject* Child(SceneObject& parent, std::string_view name) {
    Transform* t = parent.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

void BuildTutorialContent(SceneObject& hud, SceneObject& player) {
    IngameUI* ui = player.GetComponent<IngameUI>();
    if (!ui) return;

    // The hints, under the objective line; they take no touches. They go with the scope panel, so that
    // neither the bullet's view, the pause nor the end screens have them on top.
    SceneObject* manager =
        ui::MakeElement("TutorialManager", &ScopePanelOf(hud, player), {0.5f, 1}, {0, -120}, {1100, 100});
    auto* tutorialManager = manager->AddComponent<TutorialManager>();
    for (std::size_t i = 0; i < kHinty.size(); ++i) {
        SceneObject* hint = ui::MakeFill("tutorial" + std::to_string(i), manager);
        ui::AddImage(*hint, {0, 0, 0, 0.45f});
        SceneObject* text = ui::MakeFill("Popisek", hint);
        ui::AddLabel(*text, kHinty[i], 34, {1, 0.9f, 0.55f, 1}, TextAnchor::MiddleCenter, true);
        hint->SetActive(false);
        tutorialManager->tutorial.emplace_back(hint);
    }

    // The zoom's pulse on the slider itself, the control to use.
    if (auto* zoom = player.GetComponent<Zoom>()) {
        SceneObject* slider = zoom->sliderZoom ? &zoom->sliderZoom->gameObject() : zoom->buttonZoom.Get();
        ui->_zoomScale = Pulz("_zoomScale", slider);
    }
    ui->_fireNormalScale = Pulz("_fireNormalScale", Child(ScopePanelOf(hud, player), "VystrelNormalni"));

    // The homing-shot button is dimmed with the other special buttons while the tutorial runs.
    if (!ui->_homingButton) {
        if (SceneObject* rizeny = Child(ScopePanelOf(hud, player), "VystrelRizeny")) {
            UiGroup* g = rizeny->GetComponent<UiGroup>();
            ui->_homingButton = g ? g : rizeny->AddComponent<UiGroup>();
        }
    }

    // The tutorial's continue button: the parent of its caption.
    if (TextLabel* caption = ui->textTutorialTlacitko.Get()) {
        if (Transform* parent = caption->gameObject().transform().parent()) {
            SceneObject& button = parent->gameObject();
            auto* tutorialy = button.AddComponent<Tutorialy>();
            if (auto* b = button.GetComponent<Button>()) {
                b->onClick.AddListener([ref = Ref<Tutorialy>(tutorialy)] {
                    if (Tutorialy* t = ref.Get()) t->DalsiTutorial();
                });
            }
        }
    }
}

}  // namespace rl
