#include "content/StoreNotices.h"

#include "content/UiBuild.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progress/HlaseniUkladani.h"

namespace rl {
namespace {

constexpr int kSortingOrder = 19000;  // above the game's interface, below the achievement notice
constexpr float kHeight = 110;        // canvas units: a title and two lines of text
constexpr glm::vec4 kNadpisChyby = ui::kBad;
constexpr glm::vec4 kNadpisUpozorneni{0.95f, 0.78f, 0.25f, 1};

// A notice that fills its parent: a dark window with a coloured edge on the left, a title and a text.
SceneObject* Hlaseni(const char* name, SceneObject* parent, const char* nadpis, glm::vec4 barva,
                     const std::string& text, TextLabel** textLabel, float vpravo) {
    SceneObject* o = ui::MakeFill(name, parent);
    ui::AddImage(*o, ui::kPanel);
    ui::AddImage(*ui::MakeEdge("Okraj", o, ui::Side::Left, 8), barva);
    SceneObject* title = ui::MakeFill("Nadpis", o);
    RectTransform::Of(*title).SetAnchors({0, 0.6f}, {1, 1});
    RectTransform::Of(*title).SetOffsetMin({28, 0});
    RectTransform::Of(*title).SetOffsetMax({-vpravo, -4});
    ui::AddLabel(*title, nadpis, 32, barva, TextAnchor::MiddleLeft, true);
    SceneObject* body = ui::MakeFill("Text", o);
    RectTransform::Of(*body).SetAnchors({0, 0}, {1, 0.6f});
    RectTransform::Of(*body).SetOffsetMin({28, 6});
    RectTransform::Of(*body).SetOffsetMax({-vpravo, 0});
    TextLabel* label = ui::AddLabel(*body, text, 24, ui::kText, TextAnchor::UpperLeft);
    if (textLabel) *textLabel = label;
    return o;
}

}  // namespace

SceneObject* BuildStoreNotices() {
    SceneObject* root = ui::MakeCanvas("HlaseniUkladani", kSortingOrder);
    root->KeepAcrossScenes();
    auto* hlaseni = root->AddComponent<HlaseniUkladani>();

    SceneObject* mista = ui::MakeFill("Mista", root);
    hlaseni->misto = &RectTransform::Of(*mista);
    // The menu: the top bar's left part (the balances take its right 620 units).
    hlaseni->mistoMenu = {{0, 1}, {1, 1}, {24, -kHeight}, {-660, 0}};
    // The level: at the foot of the screen from its left edge, clear of the controls on the right (they
    // begin 440 units from the right edge at every aspect).
    hlaseni->mistoJinde = {{0, 0}, {0, 0}, {30, 16}, {1420, 16 + kHeight}};

    hlaseni->nelzeUlozit =
        Hlaseni("nelzeUlozit", mista, "PROGRESS CANNOT BE SAVED", kNadpisChyby,
                "Free some space on the device: the game saves as soon as it can.", nullptr, 20);
    TextLabel* text = nullptr;
    SceneObject* precist =
        Hlaseni("nelzePrecist", mista, "SAVED PROGRESS COULD NOT BE READ", kNadpisUpozorneni, "", &text, 150);
    hlaseni->nelzePrecist = precist;
    hlaseni->textNelzePrecist = text;

    SceneObject* ok = ui::MakeElement("Zavri", precist, {1, 0.5f}, {-16, 0}, {120, 78});
    ui::AddImage(*ok, ui::kButton, true);
    auto* button = ok->AddComponent<Button>();
    button->onClick.AddListener([h = Ref<HlaseniUkladani>(hlaseni)] {
        if (h) h->Zavri();
    });
    ui::ShowPress(*button);
    ui::AddLabel(*ui::MakeFill("Popisek", ok), "OK", 36, ui::kText, TextAnchor::MiddleCenter, true);

    hlaseni->nelzeUlozit->SetActive(false);
    precist->SetActive(false);
    return root;
}

}  // namespace rl
