#include "content/LevelHud.h"

#include <cmath>
#include <string>

#include "content/SoundBank.h"
#include "content/UiBuild.h"
#include "mission/IngameUI.h"
#include "mission/MissionPlay.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/World.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiGroup.h"
#include "weapon/Nadech.h"
#include "weapon/Termovize.h"

namespace rl {
namespace {

constexpr glm::vec4 kPanelColor{0.06f, 0.08f, 0.07f, 0.92f};
constexpr glm::vec4 kOverlayColor{0, 0, 0, 0.6f};
constexpr glm::vec4 kButtonColor{0.16f, 0.22f, 0.16f, 0.95f};
constexpr glm::vec4 kGreen{0.45f, 0.9f, 0.45f, 1};
constexpr glm::vec4 kRed{0.95f, 0.35f, 0.3f, 1};
constexpr glm::vec4 kPale{0.85f, 0.88f, 0.84f, 1};

// A round picture of `size` pixels: a disc of `fill` with a darker rim, and an inner disc of `inner`
// (a face, a coin's stamp) when its radius is above 0.
SpritePtr Disc(const std::string& name, std::uint32_t fill, std::uint32_t inner, float innerRadius,
               int size = 64) {
    TexturePtr t = Texture::Solid(size, size, 0x00000000u, name);
    const float c = (size - 1) * 0.5f;
    const float r = size * 0.5f - 1;
    auto put = [&](int x, int y, std::uint32_t rgba, float a) {
        std::uint8_t* p = &t->rgba[static_cast<std::size_t>((y * size + x) * 4)];
        p[0] = static_cast<std::uint8_t>(rgba >> 24);
        p[1] = static_cast<std::uint8_t>(rgba >> 16);
        p[2] = static_cast<std::uint8_t>(rgba >> 8);
        p[3] = static_cast<std::uint8_t>(static_cast<float>(rgba & 0xFF) * a);
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x - c, y - c);
            if (d > r + 0.5f) continue;
            const float edge = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
            if (d < innerRadius * r)
                put(x, y, inner, 1);
            else if (d > r - size / 16.0f)
                put(x, y, fill & 0x7F7F7FFFu, edge);  // the rim, half as bright
            else
                put(x, y, fill, 1);
        }
    }
    t->version++;
    return Sprite::FromTexture(t, name);
}

SceneObject* Fill(std::string name, SceneObject* parent, glm::vec4 color, bool takesTouches) {
    SceneObject* o = ui::MakeFill(std::move(name), parent);
    ui::AddImage(*o, color, takesTouches);
    return o;
}

TextLabel* Label(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                 std::string text, float fontSize, glm::vec4 color = glm::vec4(1),
                 TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false) {
    SceneObject* o = ui::MakeElement(std::move(name), parent, anchor, position, size);
    return ui::AddLabel(*o, std::move(text), fontSize, color, alignment, bold);
}

// A button named after its handler, with a caption child "Popisek"; returns the caption.
// Without a handler the button calls nothing yet.
TextLabel* MakeButton(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size, std::string caption, IngameUI* ui, void (IngameUI::*handler)()) {
    SceneObject* o = ui::MakeElement(std::move(name), parent, anchor, position, size);
    ui::AddImage(*o, kButtonColor, true);
    auto* button = o->AddComponent<Button>();
    if (ui && handler) {
        button->onClick.AddListener([ref = Ref<IngameUI>(ui), handler] {
            if (IngameUI* u = ref.Get()) (u->*handler)();
        });
    }
    SceneObject* text = ui::MakeFill("Popisek", o);
    return ui::AddLabel(*text, std::move(caption), 40, glm::vec4(1), TextAnchor::MiddleCenter, true);
}

// An icon left of its parent's rectangle.
SceneObject* Icon(std::string name, SceneObject* parent, const SpritePtr& sprite) {
    SceneObject* o = ui::MakeElement(std::move(name), parent, {0, 0.5f}, {-62, 0}, {48, 48});
    ui::AddImage(*o, glm::vec4(1));
    o->GetComponent<Image>()->sprite = sprite;
    o->GetComponent<Image>()->preserveAspect = true;
    return o;
}

// A dark frame round the screen: the scope's edge, with the middle open.
void BuildScope(SceneObject* hud, IngameUI& ui) {
    SceneObject* scopeImage = ui::MakeFill("scopeImage", hud);
    const glm::vec4 frame{0, 0, 0, 0.55f};
    ui::AddImage(*ui::MakeElement("Horni", scopeImage, {0.5f, 1}, {0, 0}, {1920, 14}), frame);
    ui::AddImage(*ui::MakeElement("Dolni", scopeImage, {0.5f, 0}, {0, 0}, {1920, 14}), frame);
    ui::AddImage(*ui::MakeElement("Leva", scopeImage, {0, 0.5f}, {0, 0}, {14, 1080}), frame);
    ui::AddImage(*ui::MakeElement("Prava", scopeImage, {1, 0.5f}, {0, 0}, {14, 1080}), frame);
    ui.scopeImage = scopeImage;

    SceneObject* scopePanel = ui::MakeFill("scopePanel", hud);
    MakeButton("Pauza", scopePanel, {1, 1}, {-40, -24}, {150, 100}, "II", &ui, &IngameUI::Pauza);
    ui.scopePanel = scopePanel;

    SceneObject* splash = Fill("ublizeniSplash", hud, {0.8f, 0, 0, 0}, false);
    ui.ublizeniSplash = splash;
}

void BuildPause(SceneObject* hud, IngameUI& ui) {
    SceneObject* panel = Fill("pauzaPanel", hud, kOverlayColor, true);
    // Tall enough for the aiming sensitivity row that the weapon's HUD puts low on this panel.
    SceneObject* box = ui::MakeElement("Okno", panel, {0.5f, 0.5f}, {0, -30}, {760, 700});
    ui::AddImage(*box, kPanelColor, true);
    Label("Nadpis", box, {0.5f, 1}, {0, -40}, {700, 100}, "PAUSED", 72, kPale, TextAnchor::MiddleCenter,
          true);
    MakeButton("Pauza", box, {0.5f, 0.5f}, {0, 110}, {520, 130}, "RESUME", &ui, &IngameUI::Pauza);
    MakeButton("Quit", box, {0.5f, 0.5f}, {0, -40}, {520, 130}, "QUIT", &ui, &IngameUI::Quit);
    panel->SetActive(false);
    ui.pauzaPanel = panel;
}

void BuildMissionEnd(SceneObject* hud, IngameUI& ui, const std::array<SpritePtr, 3>& mena) {
    SceneObject* panel = Fill("misePanel", hud, kOverlayColor, true);
    SceneObject* box = ui::MakeElement("Okno", panel, {0.5f, 0.5f}, {0, 0}, {1240, 960});
    ui::AddImage(*box, kPanelColor, true);

    SceneObject* uspesny = ui::MakeElement("miseUspesny", box, {0.5f, 1}, {0, -30}, {1000, 110});
    ui::AddLabel(*uspesny, "MISSION COMPLETE", 76, kGreen, TextAnchor::MiddleCenter, true);
    uspesny->SetActive(false);
    ui.miseUspesny = uspesny;
    SceneObject* neuspesny = ui::MakeElement("miseNeuspesny", box, {0.5f, 1}, {0, -30}, {1000, 110});
    ui::AddLabel(*neuspesny, "MISSION FAILED", 76, kRed, TextAnchor::MiddleCenter, true);
    neuspesny->SetActive(false);
    ui.miseNeuspesny = neuspesny;

    SceneObject* obtiznost = ui::MakeElement("imageObtiznost", box, {0, 1}, {60, -30}, {110, 110});
    ui::AddImage(*obtiznost, glm::vec4(1));
    obtiznost->GetComponent<Image>()->preserveAspect = true;
    ui.imageObtiznost = obtiznost->GetComponent<Image>();

    ui.misePopisek = Label("misePopisek", box, {0.5f, 1}, {0, -150}, {1140, 70}, "", 46, kPale,
                           TextAnchor::MiddleCenter, true);

    // Kills and points per zone: three lines each, beside the zone names.
    const float top = -250;
    Label("Zony", box, {0.5f, 1}, {-330, top}, {300, 190}, "HEAD\nLIMB\nBODY", 44, kPale,
          TextAnchor::MiddleLeft);
    ui.misePocty = Label("misePocty", box, {0.5f, 1}, {-60, top}, {200, 190}, "", 44, glm::vec4(1),
                         TextAnchor::MiddleRight, true);
    ui.miseBody = Label("miseBody", box, {0.5f, 1}, {230, top}, {260, 190}, "", 44, kGreen,
                        TextAnchor::MiddleRight, true);

    // Rewards and totals: one column per currency.
    Label("Odmeny", box, {0.5f, 1}, {-420, -480}, {260, 60}, "REWARD", 36, kPale, TextAnchor::MiddleLeft);
    Label("Celkem", box, {0.5f, 1}, {-420, -560}, {260, 60}, "TOTAL", 36, kPale, TextAnchor::MiddleLeft);
    for (int i = 0; i < 3; ++i) {
        const float x = -120 + 250.0f * static_cast<float>(i);
        const std::size_t k = static_cast<std::size_t>(i);
        // The label is the line itself, its icon a child: hiding a reward's label hides its line.
        ui.miseBonusy[k] = Label("miseBonusy" + std::to_string(i), box, {0.5f, 1}, {x, -480}, {170, 60}, "+0",
                                 40, kGreen, TextAnchor::MiddleLeft, true);
        Icon("Ikona", &ui.miseBonusy[k]->gameObject(), mena[k]);
        ui.miseTotal[k] = Label("miseTotal" + std::to_string(i), box, {0.5f, 1}, {x, -560}, {170, 60}, "0",
                                40, glm::vec4(1), TextAnchor::MiddleLeft, true);
        Icon("Ikona", &ui.miseTotal[k]->gameObject(), mena[k]);
    }

    MakeButton("Continue", box, {0.5f, 0}, {0, 50}, {560, 140}, "CONTINUE", &ui, &IngameUI::Continue);
    panel->SetActive(false);
    ui.misePanel = panel;
}

void BuildTutorialEnd(SceneObject* hud, IngameUI& ui) {
    SceneObject* panel = Fill("tutorialPanel", hud, kOverlayColor, true);
    SceneObject* box = ui::MakeElement("Okno", panel, {0.5f, 0.5f}, {0, 0}, {1100, 640});
    ui::AddImage(*box, kPanelColor, true);
    SceneObject* uspesny = ui::MakeElement("tutorialUspesny", box, {0.5f, 1}, {0, -40}, {1000, 110});
    ui::AddLabel(*uspesny, "TRAINING COMPLETE", 76, kGreen, TextAnchor::MiddleCenter, true);
    uspesny->SetActive(false);
    ui.tutorialUspesny = uspesny;
    SceneObject* neuspesny = ui::MakeElement("tutorialNeuspesny", box, {0.5f, 1}, {0, -40}, {1000, 110});
    ui::AddLabel(*neuspesny, "TRAINING FAILED", 76, kRed, TextAnchor::MiddleCenter, true);
    neuspesny->SetActive(false);
    ui.tutorialNeuspesny = neuspesny;
    ui.tutorialPopisek = Label("tutorialPopisek", box, {0.5f, 0.5f}, {0, 20}, {1000, 120}, "", 50, kPale,
                               TextAnchor::MiddleCenter, true);
    // The button's handler is the tutorial's own (its continue component comes with the tutorial).
    ui.textTutorialTlacitko =
        MakeButton("DalsiTutorial", box, {0.5f, 0}, {0, 50}, {560, 140}, "CONTINUE", &ui, nullptr);
    ui.textTutorialTlacitko->gameObject().name = "textTutorialTlacitko";
    panel->SetActive(false);
    ui.tutorialPanel = panel;
}

void BuildNextMission(SceneObject* hud, IngameUI& ui) {
    SceneObject* panel = Fill("miseNovaPanel", hud, kOverlayColor, true);
    SceneObject* box = ui::MakeElement("Okno", panel, {0.5f, 0.5f}, {0, 0}, {1240, 960});
    ui::AddImage(*box, kPanelColor, true);
    Label("Nadpis", box, {0.5f, 1}, {0, -30}, {1000, 110}, "NEXT MISSION", 72, kPale,
          TextAnchor::MiddleCenter, true);
    // The next mission's card: it draws its mission when the panel first shows; PLAY starts it.
    SceneObject* karta = ui::MakeElement("MissionCard", box, {0.5f, 0.5f}, {0, 40}, {900, 560});
    ui::AddImage(*karta, kButtonColor * glm::vec4(0.6f, 0.6f, 0.6f, 1), false);
    auto* play = karta->AddComponent<MissionPlay>();
    play->hlavy = ui.imageHlavy;
    SceneObject* obrazek = ui::MakeElement("obrazekMise", karta, {0, 1}, {170, -150}, {260, 260});
    ui::AddImage(*obrazek, glm::vec4(1), false);
    play->obrazekMise = obrazek->GetComponent<Image>();
    play->textPopis =
        Label("textPopis", karta, {0.5f, 1}, {130, -150}, {560, 260}, "", 38, kPale, TextAnchor::MiddleLeft);
    auto odmena = [&](const char* image, const char* text, float x, glm::vec4 barva, Ref<SceneObject>& io,
                      Ref<TextLabel>& to) {
        SceneObject* o = ui::MakeElement(image, karta, {0.5f, 0}, {x, 150}, {200, 80});
        to = Label(text, o, {0.5f, 0.5f}, {0, 0}, {200, 80}, "", 44, barva, TextAnchor::MiddleCenter, true);
        io = o;
    };
    odmena("imageNormal", "textRewardNormal", -220, {0.78f, 0.8f, 0.82f, 1}, play->imageNormal,
           play->textRewardNormal);
    odmena("imageGold", "textRewardGold", 0, {0.95f, 0.76f, 0.19f, 1}, play->imageGold, play->textRewardGold);
    odmena("imageVrtulnik", "textRewardVrtulnik", 220, {0.6f, 0.8f, 0.6f, 1}, play->imageVrtulnik,
           play->textRewardVrtulnik);
    SceneObject* pust = ui::MakeElement("PustMisi", karta, {0.5f, 0}, {0, 45}, {420, 110});
    ui::AddImage(*pust, kButtonColor, true);
    pust->AddComponent<Button>()->onClick.AddListener([p = Ref<MissionPlay>(play)] {
        if (p) p->PustMisi();
    });
    ui::AddLabel(*ui::MakeFill("Popisek", pust), "PLAY", 48, glm::vec4(1), TextAnchor::MiddleCenter, true);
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

void BuildLevelHud(SceneObject& hud, SceneObject& player) {
    IngameUI* ui = player.GetComponent<IngameUI>();
    if (!ui) return;
    ui->audioMixer = AudioMixer::Main();
    ui->_victoryAudio = SoundBank::Get("victory");
    ui->_defeatAudio = SoundBank::Get("defeat");
    // The pictures of the end screen: a helmet in three shades.
    ui->imageHlavy = {Disc("HlavaZelena", 0x5E7D4AFFu, 0xD9B38CFFu, 0.45f),
                      Disc("HlavaPiskova", 0xA08A5AFFu, 0xD9B38CFFu, 0.45f),
                      Disc("HlavaSeda", 0x6C7378FFu, 0xD9B38CFFu, 0.45f)};
    // The currency icons: dog tag, gold, support strike.
    const std::array<SpritePtr, 3> mena = {Disc("MenaNormalni", 0xB8BEC2FFu, 0x8A9094FFu, 0.3f),
                                           Disc("MenaGold", 0xF2C230FFu, 0xC99A1CFFu, 0.55f),
                                           Disc("MenaSupport", 0x4F8A3CFFu, 0xE6E6E6FFu, 0.25f)};

    if (auto* n = player.GetComponent<Nadech>()) ui->_steadyButton = Group(n->buttonNadech);
    if (auto* t = player.GetComponent<Termovize>()) ui->_termoButton = Group(t->buttonTermovize);

    BuildScope(&hud, *ui);
    // The full-screen panels have a canvas of their own above the HUD, so that nothing the HUD gains
    // later draws over them or takes their touches.
    SceneObject* screens = ui::MakeCanvas("HUD Obrazovky", 1);
    BuildPause(screens, *ui);
    BuildMissionEnd(screens, *ui, mena);
    BuildTutorialEnd(screens, *ui);
    BuildNextMission(screens, *ui);
    BuildLoading(screens, *ui);
}

}  // namespace rl
