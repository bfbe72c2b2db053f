#include "content/PlayerMissions.h"

#include "content/GameData.h"
#include "content/UiBuild.h"
#include "mission/HlaseniVlastnichMisi.h"
#include "mission/MissionPlay.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "progress/HlaseniUkladani.h"

namespace rl {
namespace {

constexpr int kSortingOrder = 18990;  // just below the notices of the saved progress
constexpr float kHeight = 110;        // canvas units: the height of the menu's top bar
constexpr glm::vec4 kNadpis{0.95f, 0.78f, 0.25f, 1};
constexpr float kTlacitko = 120;  // width of a button of the notice
constexpr float kMezera = 16;

// A button of the notice at `vpravo` units from its right edge, in the middle of the top bar's height
// (a notice grown for a long message keeps its buttons there).
SceneObject* TlacitkoHlaseni(const char* name, SceneObject* parent, float vpravo, const char* popisek,
                             std::function<void()> onClick) {
    return ui::MakeButton(name, parent, {1, 1}, {-vpravo, -(kHeight - 78) / 2}, {kTlacitko, 78}, popisek,
                          std::move(onClick), ui::kButton, 32);
}

// A label that shows what the player wrote as it is: no rich-text tags.
TextLabel* PlainLabel(SceneObject& o, float fontSize, glm::vec4 color, TextAnchor anchor, bool bold) {
    TextLabel* label = ui::AddLabel(o, "", fontSize, color, anchor, bold);
    label->richText = false;
    return label;
}

}  // namespace

SceneObject* BuildPlayerMissionsNotice(const PlayerMissions& missions, HlaseniUkladani* ukladani) {
    SceneObject* root = ui::MakeCanvas("HlaseniVlastnichMisi", kSortingOrder);
    root->KeepAcrossScenes();
    auto* notice = root->AddComponent<HlaseniVlastnichMisi>();
    notice->chyby = missions.refused;
    notice->ukladani = ukladani;

    // The menu's top bar, but for its right 660 units, where the balances are.
    SceneObject* o = ui::MakeElement("hlaseni", root, {0, 1}, {0, 0}, {0, 0});
    RectTransform& r = RectTransform::Of(*o);
    r.SetAnchors({0, 1}, {1, 1});
    r.SetPivot({0.5f, 1});
    r.SetOffsetMin({24, -kHeight});
    r.SetOffsetMax({-660, 0});
    ui::AddImage(*o, ui::kPanel);
    ui::AddImage(*ui::MakeEdge("Okraj", o, ui::Side::Left, 8), kNadpis);
    notice->hlaseni = o;
    notice->vyska = kHeight;

    const float vpravo = missions.refused.size() > 1 ? 2 * kTlacitko + 3 * kMezera : kTlacitko + 2 * kMezera;
    // The title along the top; the message under it, as many lines as it takes (the notice grows down).
    constexpr float kNadpisVyska = 48;
    SceneObject* title = ui::MakeFill("textNadpis", o);
    RectTransform::Of(*title).SetAnchors({0, 1}, {1, 1});
    RectTransform::Of(*title).SetOffsetMin({28, -kNadpisVyska});
    RectTransform::Of(*title).SetOffsetMax({-vpravo, -4});
    notice->textNadpis = PlainLabel(*title, 32, kNadpis, TextAnchor::MiddleLeft, true);
    SceneObject* body = ui::MakeFill("textChyby", o);
    RectTransform::Of(*body).SetOffsetMin({28, 6});
    RectTransform::Of(*body).SetOffsetMax({-vpravo, -kNadpisVyska});
    notice->textChyby = PlainLabel(*body, 24, ui::kText, TextAnchor::UpperLeft, false);

    TlacitkoHlaseni("Zavri", o, kMezera, "OK",
                    ui::CallOn(notice, [](HlaseniVlastnichMisi& h) { h.Zavri(); }));
    notice->dalsi = TlacitkoHlaseni("Dalsi", o, kTlacitko + 2 * kMezera, "NEXT",
                                    ui::CallOn(notice, [](HlaseniVlastnichMisi& h) { h.Dalsi(); }));
    o->SetActive(false);
    return root;
}

void BuildPlayerMissionMark(SceneObject& card, MissionPlay& play, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size) {
    SceneObject* mark = ui::MakeFill("vlastniMise", &card);
    for (ui::Side side : {ui::Side::Top, ui::Side::Bottom, ui::Side::Left, ui::Side::Right})
        ui::AddImage(*ui::MakeEdge("Ramecek", mark, side, 6), kVlastniMiseBarva);
    // One line: "YOUR MISSION" and the name.
    SceneObject* plate = ui::MakeElement("Stitek", mark, anchor, position, size);
    ui::AddImage(*plate, {0.05f, 0.07f, 0.08f, 1});
    ui::AddImage(*ui::MakeEdge("Okraj", plate, ui::Side::Bottom, 2), kVlastniMiseBarva);
    constexpr float kNadpisSirka = 224;
    SceneObject* caption = ui::MakeFill("Nadpis", plate);
    RectTransform::Of(*caption).SetAnchors({0, 0}, {0, 1});
    RectTransform::Of(*caption).SetOffsetMin({12, 0});
    RectTransform::Of(*caption).SetOffsetMax({12 + kNadpisSirka, 0});
    ui::AddLabel(*caption, "YOUR MISSION", 24, kVlastniMiseBarva, TextAnchor::MiddleLeft, true);
    SceneObject* name = ui::MakeFill("textVlastniMise", plate);
    RectTransform::Of(*name).SetOffsetMin({20 + kNadpisSirka, 0});
    RectTransform::Of(*name).SetOffsetMax({-12, 0});
    play.textVlastniMise = PlainLabel(*name, 24, ui::kText, TextAnchor::MiddleLeft, false);
    play.vlastniMise = mark;
    mark->SetActive(false);
}

}  // namespace rl
