#include "content/LevelHud.h"

#include <array>
#include <initializer_list>
#include <string>

#include "content/Icons.h"
#include "content/ScopeView.h"
#include "content/SoundBank.h"
#include "content/UiBuild.h"
#include "mission/IngameUI.h"
#include "mission/MissionPlay.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiGroup.h"
#include "weapon/Nadech.h"
#include "weapon/Termovize.h"
#include "weapon/Zoom.h"

namespace rl {
namespace {

// The full-screen panels are the level's menus: they share the menu scene's colours.
constexpr glm::vec4 kPanelColor = ui::kWindow;
constexpr glm::vec4 kOverlayColor{0, 0, 0, 0.6f};
constexpr glm::vec4 kButtonColor = ui::kButton;
constexpr glm::vec4 kGreen = ui::kGood;
constexpr glm::vec4 kRed = ui::kBad;
constexpr glm::vec4 kPale = ui::kText;

SceneObject* Fill(std::string name, SceneObject* parent, glm::vec4 color, bool takesTouches) {
    SceneObject* o = ui::MakeFill(std::move(name), parent);
    ui::AddImage(*o, color, takesTouches);
    return o;
}

TextLabel* Label(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                 std::string text, float fontSize, glm::vec4 color = kPale,
                 TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false) {
    SceneObject* o = ui::MakeElement(std::move(name), parent, anchor, position, size);
    return ui::AddLabel(*o, std::move(text), fontSize, color, alignment, bold);
}

// A button named after its handler, with a caption child "Popisek"; returns the caption.
// Without a handler the button calls nothing yet.
TextLabel* MakeButton(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size, std::string caption, IngameUI* ui, void (IngameUI::*handler)(),
                      glm::vec4 color = kButtonColor) {
    SceneObject* o = ui::MakeElement(std::move(name), parent, anchor, position, size);
    ui::AddImage(*o, color, true);
    auto* button = o->AddComponent<Button>();
    if (ui && handler) {
        button->onClick.AddListener([ref = Ref<IngameUI>(ui), handler] {
            if (IngameUI* u = ref.Get()) (u->*handler)();
        });
    }
    ui::ShowPress(*button);
    SceneObject* text = ui::MakeFill("Popisek", o);
    return ui::AddLabel(*text, std::move(caption), 44, kPale, TextAnchor::MiddleCenter, true);
}

// A currency's icon left of its parent's rectangle.
void Icon(std::string name, SceneObject* parent, const SpritePtr& sprite, glm::vec4 color) {
    ui::AddIcon(parent, std::move(name), {0, 0.5f}, {-58, 0}, 48, sprite, color);
}

SceneObject* Edge(std::string name, SceneObject* parent, ui::Side side, float thickness, glm::vec4 color) {
    SceneObject* o = ui::MakeEdge(std::move(name), parent, side, thickness);
    ui::AddImage(*o, color);
    return o;
}

// The scope view first, under everything the HUD shows; its panel, with the controls that the weapon's
// and the team's HUD put in it, after the objective line.
void BuildScope(SceneObject* hud, IngameUI& ui) {
    SceneObject* scopeImage = ui::MakeFill("scopeImage", hud);
    scopeImage->transform().SetAsFirstSibling();
    ScopeView::Build(*scopeImage);
    ui.scopeImage = scopeImage;

    SceneObject* scopePanel = ui::MakeFill("scopePanel", hud);
    SceneObject* pauza = ui::MakeElement("Pauza", scopePanel, {1, 1}, {-40, -24}, {150, 100});
    ui::AddImage(*pauza, {0.1f, 0.12f, 0.1f, 0.6f}, true);
    auto* button = pauza->AddComponent<Button>();
    button->onClick.AddListener([ref = Ref<IngameUI>(&ui)] {
        if (IngameUI* u = ref.Get()) u->Pauza();
    });
    ui::ShowPress(*button);
    ui::AddLabel(*ui::MakeFill("Popisek", pauza), "II", 44, glm::vec4(1), TextAnchor::MiddleCenter, true);
    ui.scopePanel = scopePanel;

    SceneObject* splash = Fill("ublizeniSplash", hud, {0.8f, 0, 0, 0}, false);
    ui.ublizeniSplash = splash;
}

// The aids' containers that the level made on the HUD go into the scope panel, with the other controls.
void MoveIntoScopePanel(IngameUI& ui, std::initializer_list<SceneObject*> controls) {
    SceneObject* panel = ui.scopePanel.Get();
    if (!panel) return;
    for (SceneObject* o : controls)
        if (o) o->transform().SetParent(&panel->transform(), false);
}

// A thin light line along the top and the bottom of a window.
void Frame(SceneObject* box) {
    Edge("Okraj", box, ui::Side::Top, 3, ui::kFrame);
    Edge("Okraj", box, ui::Side::Bottom, 3, ui::kFrame);
}

void BuildPause(SceneObject* hud, IngameUI& ui) {
    SceneObject* panel = Fill("pauzaPanel", hud, kOverlayColor, true);
    // Tall enough for the aiming sensitivity row that the weapon's HUD puts low in this window.
    SceneObject* box = ui::MakeElement("Okno", panel, {0.5f, 0.5f}, {0, -30}, {760, 700});
    ui::AddImage(*box, kPanelColor, true);
    Frame(box);
    Label("Nadpis", box, {0.5f, 1}, {0, -40}, {700, 100}, "PAUSED", 72, kPale, TextAnchor::MiddleCenter,
          true);
    MakeButton("Pauza", box, {0.5f, 0.5f}, {0, 110}, {520, 130}, "RESUME", &ui, &IngameUI::Pauza,
               ui::kMainButton);
    MakeButton("Quit", box, {0.5f, 0.5f}, {0, -40}, {520, 130}, "QUIT", &ui, &IngameUI::Quit);
    panel->SetActive(false);
    ui.pauzaPanel = panel;
}

// The three currencies of the end screen: dog tags, gold, support strikes.
struct Mena {
    SpritePtr ikona;
    glm::vec4 barva;
};

void BuildMissionEnd(SceneObject* hud, IngameUI& ui, const std::array<Mena, 3>& mena) {
    SceneObject* panel = Fill("misePanel", hud, kOverlayColor, true);
    SceneObject* box = ui::MakeElement("Okno", panel, {0.5f, 0.5f}, {0, 0}, {1240, 900});
    ui::AddImage(*box, kPanelColor, true);
    Frame(box);

    SceneObject* uspesny = ui::MakeElement("miseUspesny", box, {0.5f, 1}, {0, -40}, {860, 110});
    ui::AddLabel(*uspesny, "MISSION COMPLETE", 76, kGreen, TextAnchor::MiddleCenter, true);
    uspesny->SetActive(false);
    ui.miseUspesny = uspesny;
    SceneObject* neuspesny = ui::MakeElement("miseNeuspesny", box, {0.5f, 1}, {0, -40}, {860, 110});
    ui::AddLabel(*neuspesny, "MISSION FAILED", 76, kRed, TextAnchor::MiddleCenter, true);
    neuspesny->SetActive(false);
    ui.miseNeuspesny = neuspesny;

    // The mission's picture, in the corner beside the title.
    ui.imageObtiznost = ui::AddIcon(box, "imageObtiznost", {0, 1}, {50, -40}, 110, nullptr);

    ui.misePopisek = Label("misePopisek", box, {0.5f, 1}, {0, -160}, {1140, 70}, "", 46, kPale,
                           TextAnchor::MiddleCenter, true);

    // Kills and points per zone: three lines each, beside the zone names.
    const float top = -260;
    Label("Zony", box, {0.5f, 1}, {-330, top}, {300, 190}, "HEAD\nLIMB\nBODY", 44, kPale,
          TextAnchor::MiddleLeft);
    ui.misePocty = Label("misePocty", box, {0.5f, 1}, {-60, top}, {200, 190}, "", 44, glm::vec4(1),
                         TextAnchor::MiddleRight, true);
    ui.miseBody = Label("miseBody", box, {0.5f, 1}, {230, top}, {260, 190}, "", 44, kGreen,
                        TextAnchor::MiddleRight, true);

    // Rewards and totals: one column per currency, each number after its currency's icon.
    Label("Odmeny", box, {0.5f, 1}, {-420, -500}, {260, 60}, "REWARD", 36, kPale, TextAnchor::MiddleLeft);
    Label("Celkem", box, {0.5f, 1}, {-420, -580}, {260, 60}, "TOTAL", 36, kPale, TextAnchor::MiddleLeft);
    for (int i = 0; i < 3; ++i) {
        const float x = -110 + 250.0f * static_cast<float>(i);
        const std::size_t k = static_cast<std::size_t>(i);
        // The label is the line itself, its icon a child: hiding a reward's label hides its line.
        ui.miseBonusy[k] = Label("miseBonusy" + std::to_string(i), box, {0.5f, 1}, {x, -500}, {170, 60}, "+0",
                                 40, kGreen, TextAnchor::MiddleLeft, true);
        Icon("Ikona", &ui.miseBonusy[k]->gameObject(), mena[k].ikona, mena[k].barva);
        ui.miseTotal[k] = Label("miseTotal" + std::to_string(i), box, {0.5f, 1}, {x, -580}, {170, 60}, "0",
                                40, glm::vec4(1), TextAnchor::MiddleLeft, true);
        Icon("Ikona", &ui.miseTotal[k]->gameObject(), mena[k].ikona, mena[k].barva);
    }

    // Leave for the menu, or go on to the next mission (or to the menu, when the sniper is dead).
    MakeButton("Quit", box, {0.5f, 0}, {-330, 50}, {420, 140}, "QUIT", &ui, &IngameUI::Quit);
    MakeButton("Continue", box, {0.5f, 0}, {200, 50}, {560, 140}, "CONTINUE", &ui, &IngameUI::Continue,
               ui::kMainButton);
    panel->SetActive(false);
    ui.misePanel = panel;
}

void BuildTutorialEnd(SceneObject* hud, IngameUI& ui) {
    SceneObject* panel = Fill("tutorialPanel", hud, kOverlayColor, true);
    SceneObject* box = ui::MakeElement("Okno", panel, {0.5f, 0.5f}, {0, 0}, {1100, 640});
    ui::AddImage(*box, kPanelColor, true);
    Frame(box);
    SceneObject* uspesny = ui::MakeElement("tutorialUspesny", box, {0.5f, 1}, {0, -50}, {1000, 110});
    ui::AddLabel(*uspesny, "TRAINING COMPLETE", 76, kGreen, TextAnchor::MiddleCenter, true);
    uspesny->SetActive(false);
    ui.tutorialUspesny = uspesny;
    SceneObject* neuspesny = ui::MakeElement("tutorialNeuspesny", box, {0.5f, 1}, {0, -50}, {1000, 110});
    ui::AddLabel(*neuspesny, "TRAINING FAILED", 76, kRed, TextAnchor::MiddleCenter, true);
    neuspesny->SetActive(false);
    ui.tutorialNeuspesny = neuspesny;
    ui.tutorialPopisek = Label("tutorialPopisek", box, {0.5f, 0.5f}, {0, 20}, {1000, 150}, "", 48, kPale,
                               TextAnchor::MiddleCenter, true);
    // The button's handler is the tutorial's own (its continue component comes with the tutorial).
    ui.textTutorialTlacitko = MakeButton("DalsiTutorial", box, {0.5f, 0}, {0, 50}, {560, 140}, "CONTINUE",
                                         &ui, nullptr, ui::kMainButton);
    ui.textTutorialTlacitko->gameObject().name = "textTutorialTlacitko";
    panel->SetActive(false);
    ui.tutorialPanel = panel;
}

void BuildNextMission(SceneObject* hud, IngameUI& ui, const std::array<Mena, 3>& mena) {
    SceneObject* panel = Fill("miseNovaPanel", hud, kOverlayColor, true);
    SceneObject* box = ui::MakeElement("Okno", panel, {0.5f, 0.5f}, {0, 0}, {1240, 900});
    ui::AddImage(*box, kPanelColor, true);
    Frame(box);
    Label("Nadpis", box, {0.5f, 1}, {0, -40}, {1000, 110}, "NEXT MISSION", 72, kPale,
          TextAnchor::MiddleCenter, true);
    // The next mission's card: it draws its mission when the panel first shows; PLAY starts it. The
    // picture at the left; the description and the rewards beside it; PLAY under them.
    SceneObject* karta = ui::MakeElement("MissionCard", box, {0.5f, 0.5f}, {0, 10}, {980, 520});
    ui::AddImage(*karta, ui::kPanel, false);
    auto* play = karta->AddComponent<MissionPlay>();
    play->hlavy = ui.imageHlavy;
    ui::AddImage(*ui::MakeElement("obrazekPozadi", karta, {0, 1}, {30, -30}, {300, 300}),
                 {0.30f, 0.35f, 0.27f, 1});
    play->obrazekMise = ui::AddIcon(karta, "obrazekMise", {0, 1}, {40, -40}, 280, nullptr);
    play->textPopis = Label("textPopis", karta, {0, 1}, {370, -30}, {580, 180}, "", 40, kPale,
                            TextAnchor::MiddleLeft, true);
    auto odmena = [&](const char* image, const char* text, float x, const Mena& m, Ref<SceneObject>& io,
                      Ref<TextLabel>& to) {
        SceneObject* o = ui::MakeElement(image, karta, {0, 1}, {x, -230}, {190, 90});
        ui::AddIcon(o, "ikona", {0, 0.5f}, {0, 0}, 56, m.ikona, m.barva);
        to = Label(text, o, {1, 0.5f}, {0, 0}, {126, 90}, "", 42, m.barva, TextAnchor::MiddleLeft, true);
        io = o;
    };
    odmena("imageNormal", "textRewardNormal", 370, mena[0], play->imageNormal, play->textRewardNormal);
    odmena("imageGold", "textRewardGold", 565, mena[1], play->imageGold, play->textRewardGold);
    odmena("imageVrtulnik", "textRewardVrtulnik", 760, mena[2], play->imageVrtulnik,
           play->textRewardVrtulnik);
    SceneObject* pust = ui::MakeElement("PustMisi", karta, {1, 0}, {-30, 40}, {460, 120});
    ui::AddImage(*pust, ui::kMainButton, true);
    auto* pustButton = pust->AddComponent<Button>();
    pustButton->onClick.AddListener([p = Ref<MissionPlay>(play)] {
        if (p) p->PustMisi();
    });
    ui::ShowPress(*pustButton);
    ui::AddLabel(*ui::MakeFill("Popisek", pust), "PLAY", 56, kPale, TextAnchor::MiddleCenter, true);
    MakeButton("Back", box, {0, 0}, {50, 50}, {360, 130}, "BACK", &ui, &IngameUI::Back);
    panel->SetActive(false);
    ui.miseNovaPanel = panel;
}

void BuildLoading(SceneObject* hud, IngameUI& ui) {
    SceneObject* panel = Fill("loadingPanel", hud, {0, 0, 0, 1}, true);
    Label("Text", panel, {0.5f, 0.5f}, {0, 0}, {900, 120}, "LOADING...", 64, kPale, TextAnchor::MiddleCenter,
          true);
    panel->SetActive(false);
    ui.loadingPanel = panel;
}

Ref<UiGroup> Group(const Ref<SceneObject>& o) {
    SceneObject* p = o.Get();
    if (!p) return {};
    UiGroup* g = p->GetComponent<UiGroup>();
    return g ? g : p->AddComponent<UiGroup>();
}

}  // namespace

SceneObject& ScopeImageOf(SceneObject& hud, SceneObject& player) {
    IngameUI* ui = player.GetComponent<IngameUI>();
    return ui && ui->scopeImage ? *ui->scopeImage.Get() : hud;
}

SceneObject& ScopePanelOf(SceneObject& hud, SceneObject& player) {
    IngameUI* ui = player.GetComponent<IngameUI>();
    return ui && ui->scopePanel ? *ui->scopePanel.Get() : hud;
}

SceneObject& ScopeEyepieceOf(SceneObject& hud, SceneObject& player) {
    SceneObject& image = ScopeImageOf(hud, player);
    SceneObject* square = image.FindChild("okular");
    return square ? *square : image;
}

void BuildLevelHud(SceneObject& hud, SceneObject& player) {
    IngameUI* ui = player.GetComponent<IngameUI>();
    if (!ui) return;
    ui->audioMixer = AudioMixer::Main();
    ui->_victoryAudio = SoundBank::Get("victory");
    ui->_defeatAudio = SoundBank::Get("defeat");
    // The pictures of the missions: a soldier in three shades of helmet.
    ui->imageHlavy = {icons::Soldier(0), icons::Soldier(1), icons::Soldier(2)};
    const std::array<Mena, 3> mena = {Mena{icons::DogTag(), icons::kDogtagColor},
                                      Mena{icons::GoldCoin(), icons::kGoldColor},
                                      Mena{icons::Rocket(), icons::kSupportColor}};

    if (auto* n = player.GetComponent<Nadech>()) ui->_steadyButton = Group(n->buttonNadech);
    if (auto* t = player.GetComponent<Termovize>()) ui->_termoButton = Group(t->buttonTermovize);

    BuildScope(&hud, *ui);
    auto* zoom = player.GetComponent<Zoom>();
    auto* nadech = player.GetComponent<Nadech>();
    auto* termovize = player.GetComponent<Termovize>();
    MoveIntoScopePanel(
        *ui, {zoom ? zoom->buttonZoom.Get() : nullptr, nadech ? nadech->buttonNadech.Get() : nullptr,
              termovize ? termovize->buttonTermovize.Get() : nullptr});
    // The full-screen panels have a canvas of their own above the HUD, so that nothing the HUD gains
    // later draws over them or takes their touches.
    SceneObject* screens = ui::MakeCanvas("HUD Obrazovky", 1);
    BuildPause(screens, *ui);
    BuildMissionEnd(screens, *ui, mena);
    BuildTutorialEnd(screens, *ui);
    BuildNextMission(screens, *ui, mena);
    BuildLoading(screens, *ui);
}

}  // namespace rl
