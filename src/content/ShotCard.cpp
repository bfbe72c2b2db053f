#include "content/ShotCard.h"

#include <string>

#include "content/Icons.h"
#include "content/UiBuild.h"
#include "mission/IngameUI.h"
#include "mission/ZrcadleniHud.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "weapon/KartaVystrelu.h"

namespace rl {
namespace {

constexpr glm::vec4 kPozadi{0.03f, 0.04f, 0.03f, 0.86f};
constexpr glm::vec4 kPopisek{0.80f, 0.82f, 0.76f, 0.75f};  // a figure's caption
constexpr glm::vec4 kCara{0.85f, 0.88f, 0.80f, 0.22f};
constexpr glm::vec4 kMinuti{0.98f, 0.45f, 0.35f, 1};
constexpr glm::vec4 kBezNadechu{0.80f, 0.82f, 0.76f, 0.85f};

// The panels' place: the lower left corner, above the store's notice at the foot of the screen.
constexpr glm::vec2 kRoh{30, 132};
constexpr float kSirka = 560;
constexpr float kVyskaKarty = 348;
constexpr float kVyskaPoznamky = 124;
constexpr float kOkraj = 28;  // the inner margin, right of the coloured edge

TextLabel* Label(std::string name, SceneObject* parent, glm::vec2 position, glm::vec2 size, std::string text,
                 float fontSize, glm::vec4 color, TextAnchor alignment = TextAnchor::MiddleLeft) {
    SceneObject* o = ui::MakeElement(std::move(name), parent, {0, 1}, position, size);
    return ui::AddLabel(*o, std::move(text), fontSize, color, alignment, true);
}

SceneObject* Panel(std::string name, SceneObject& hud, float height) {
    SceneObject* o = ui::MakeElement(std::move(name), &hud, {0, 0}, kRoh, {kSirka, height});
    ui::AddImage(*o, kPozadi);
    // For the left hand it goes to the other corner, clear of the buttons, and reads as it does here.
    if (auto* zrcadleni = hud.GetComponent<ZrcadleniHud>()) zrcadleni->zachovatVnitrek.emplace_back(o);
    return o;
}

Image* Edge(SceneObject* panel, glm::vec4 color) {
    SceneObject* o = ui::MakeEdge("Pruh", panel, ui::Side::Left, 8);
    ui::AddImage(*o, color);
    return o->GetComponent<Image>();
}

// One figure of the card: its caption over its value, at `position` from the card's top left; an icon,
// if any, at the right end of the value's line (a figure without its icon shows no gap).
TextLabel* Figure(SceneObject* card, std::string name, glm::vec2 position, std::string caption,
                  const SpritePtr& icon = nullptr, SceneObject** iconObject = nullptr) {
    constexpr float kSirkaBunky = 250;
    Label("Popisek" + name, card, position, {kSirkaBunky, 28}, std::move(caption), 22, kPopisek);
    if (icon) {
        Image* i = ui::AddIcon(card, "ikona" + name, {0, 1}, {0, 0}, 38, icon);
        RectTransform::Of(i->gameObject()).SetPivot({0.5f, 0.5f});
        RectTransform::Of(i->gameObject()).SetAnchoredPosition(position + glm::vec2(kSirkaBunky - 26, -52));
        if (iconObject) *iconObject = &i->gameObject();
    }
    return Label("text" + name, card, position + glm::vec2(0, -32), {kSirkaBunky - (icon ? 48 : 0), 42}, "",
                 30, glm::vec4(1));
}

void BuildCard(SceneObject& hud, KartaVystrelu& karta) {
    SceneObject* card = Panel("panelKarty", hud, kVyskaKarty);
    karta.panelKarty = card;
    karta.pruhKarty = Edge(card, icons::kGoldColor);
    karta.barvyZon = {icons::kGoldColor, glm::vec4(0.55f, 0.9f, 0.5f, 1), glm::vec4(0.62f, 0.80f, 0.98f, 1),
                      glm::vec4(0.62f, 0.80f, 0.98f, 1)};
    karta.barvaNadechu = ui::kGood;
    karta.barvaBezNadechu = kBezNadechu;

    // The zone struck, with the skull of a kill at the right.
    karta.textZona = Label("textZona", card, {kOkraj, -14}, {kSirka - kOkraj - 80, 44}, "", 34, glm::vec4(1));
    ui::AddIcon(card, "lebka", {1, 1}, {-22, -14}, 50, icons::Skull(), {0.92f, 0.92f, 0.88f, 0.9f});
    // The distance, large, its unit small after it (KartaVystrelu writes both).
    karta.textVzdalenost =
        Label("textVzdalenost", card, {kOkraj - 4, -52}, {kSirka - kOkraj - 20, 98}, "", 86, glm::vec4(1));
    karta.textVzdalenost->alignment = TextAnchor::LowerLeft;
    SceneObject* cara = ui::MakeElement("Cara", card, {0, 1}, {kOkraj, -162}, {kSirka - kOkraj - 24, 2});
    ui::AddImage(*cara, kCara);

    // The four figures, two by two.
    const float levy = kOkraj, pravy = kOkraj + 266;
    karta.textCasLetu = Figure(card, "CasLetu", {levy, -174}, "TIME OF FLIGHT");
    karta.textPokles = Figure(card, "Pokles", {pravy, -174}, "DROP");
    SceneObject* sipka = nullptr;
    karta.textVitr = Figure(card, "Vitr", {levy, -260}, "WIND DRIFT", icons::WindArrow(), &sipka);
    karta.sipkaVitru = sipka;
    SceneObject* plice = nullptr;
    karta.textNadech = Figure(card, "Nadech", {pravy, -260}, "BREATH", icons::Lungs(), &plice);
    karta.ikonaNadechu = plice;
}

void BuildNote(SceneObject& hud, KartaVystrelu& karta) {
    SceneObject* note = Panel("panelPoznamky", hud, kVyskaPoznamky);
    karta.panelPoznamky = note;
    Edge(note, kMinuti);
    karta.textPoznamkaNadpis =
        Label("textPoznamkaNadpis", note, {kOkraj, -12}, {kSirka - kOkraj - 110, 44}, "", 32, kMinuti);
    karta.textPoznamka =
        Label("textPoznamka", note, {kOkraj, -62}, {kSirka - kOkraj - 96, 48}, "", 30, glm::vec4(1));
    // Where the shot went, as seen through the scope.
    Image* sipka = ui::AddIcon(note, "sipkaMinuti", {1, 0.5f}, {-56, 0}, 64, icons::WindArrow(), kMinuti);
    RectTransform::Of(sipka->gameObject()).SetPivot({0.5f, 0.5f});
    karta.sipkaMinuti = &sipka->gameObject();
}

// The mission's longest shot, on the end screen: a badge right of the kills and points of the zones.
void BuildLongestShot(SceneObject& player, KartaVystrelu& karta) {
    IngameUI* ui = player.GetComponent<IngameUI>();
    SceneObject* okno = ui && ui->misePanel ? ui->misePanel->FindChild("Okno") : nullptr;
    if (!okno) return;
    SceneObject* panel = ui::MakeElement("panelNejdelsiVystrel", okno, {0.5f, 1}, {492, -262}, {224, 196});
    ui::AddImage(*panel, ui::kPanel);
    Edge(panel, icons::kGoldColor);
    SceneObject* text = ui::MakeFill("textNejdelsiVystrel", panel);
    RectTransform::Of(*text).SetOffsetMin({8, 0});
    karta.textNejdelsiVystrel = ui::AddLabel(*text, "", 24, kPopisek, TextAnchor::MiddleCenter, true);
    karta.panelNejdelsiVystrel = panel;
    panel->SetActive(false);
}

}  // namespace

void BuildShotCard(SceneObject& hud, SceneObject& player) {
    auto* karta = player.GetComponent<KartaVystrelu>();
    if (!karta) karta = player.AddComponent<KartaVystrelu>();
    karta->podilZnacky = icons::kReticleMarkStep;
    BuildCard(hud, *karta);
    BuildNote(hud, *karta);
    BuildLongestShot(player, *karta);
    karta->panelKarty->SetActive(false);
    karta->panelPoznamky->SetActive(false);
}

}  // namespace rl
