/*
 * Builds the balances bar and the main panel, the first things seen in the menu. Both builders
 * only create objects and wire them: labels that change later are stored in Menu or Zivoty, which
 * write to them afterwards, and button clicks go back to Menu through a Ref. The two service
 * buttons are wired by the services layer instead, and take from Menu just their click handling.
 * The canvas must exist before either call, and the Menu and Zivoty passed in must already be
 * components of the scene.
 */
#include "content/MenuMainPanel.h"

#include <string>

#include "content/MenuBuild.h"
#include "mission/Zivoty.h"
#include "platform/ui/Button.h"
#include "progress/Menu.h"
#include "services/ServicesSetup.h"

namespace rl {

using namespace menu_ui;

// The two amounts start as "0" placeholders, and their labels are handed to the menu so that it
// can fill them in. Everything is anchored to the bar's right edge, so the offsets are negative
// and the group stays at the right on a wider screen.
SceneObject* BuildMenuBalances(SceneObject& canvas, Menu& menu) {
    // At the right of a bar along the top.
    SceneObject* lista = ui::MakeEdge("horniLista", &canvas, ui::Side::Top, 110);
    ui::AddImage(*lista, kLista);
    ui::AddIcon(lista, "ikonaMenaNormalni", {1, 0.5f}, {-580, 0}, 70, icons::DogTag(), kDogtag);
    menu.textMenaNormalni = Text("textMenaNormalni", lista, {1, 0.5f}, {-330, 0}, {240, 90}, "0", 54,
                                 TextAnchor::MiddleLeft, kDogtag);
    ui::AddIcon(lista, "ikonaMenaGold", {1, 0.5f}, {-230, 0}, 70, icons::GoldCoin(), kZlato);
    menu.textMenaGold =
        Text("textMenaGold", lista, {1, 0.5f}, {-20, 0}, {200, 90}, "0", 54, TextAnchor::MiddleLeft, kZlato);
    return lista;
}

SceneObject* BuildMenuMainPanel(SceneObject& canvas, Menu& menu, Zivoty& zivoty) {
    // Click handlers copy this Ref and test it before use, so a click with no Menu behind it does
    // nothing.
    const Ref<Menu> m = &menu;
    SceneObject* hlavni = ui::MakeFill("hlavniPanel", &canvas);
    menu.hlavniPanel = hlavni;
    Text("Titulek", hlavni, {0.5f, 0.5f}, {0, 200}, {1400, 200}, "RIDGELINE", 150);
    Tlacitko(
        "Fight", hlavni, {0.5f, 0.5f}, {0, 40}, {560, 170}, "FIGHT",
        [m] {
            if (m) m->Fight();
        },
        kTlacitkoHlavni, 80);
    // Switches panels here in the handler, and so has to call OnUIClicked itself. Each panel is
    // tested separately because the options panel is built after this one and is still unset at
    // this point.
    SceneObject* options = Tlacitko("Options", hlavni, {0.5f, 0.5f}, {0, -130}, {440, 110}, "OPTIONS", [m] {
        if (!m) return;
        m->OnUIClicked();
        if (m->hlavniPanel) m->hlavniPanel->SetActive(false);
        if (m->optionsPanel) m->optionsPanel->SetActive(true);
    });
    // The argument of RewardVideo tells the two video buttons apart: 1 from this gold one, 0 from
    // the dog tag one below.
    SceneObject* free = Tlacitko("freeGold", hlavni, {0, 0}, {60, 60}, {380, 150}, "",
                                 [m] {
                                     if (m) m->RewardVideo(1);
                                 },
                                 {0.40f, 0.32f, 0.08f, 1});
    menu.freeGold = free;
    Text("Titulek", free, {0.5f, 1}, {0, -10}, {380, 50}, "FREE GOLD", 34, TextAnchor::MiddleCenter, kZlato);
    ui::AddIcon(free, "ikona", {0, 0}, {22, 24}, 64, icons::GoldCoin(), kZlato);
    menu.textFreeGold = Text("textFreeGold", free, {1, 0}, {-20, 10}, {270, 80}, "5", 50);
    SceneObject* video = Tlacitko("RewardVideo", hlavni, {0, 0}, {470, 60}, {380, 150}, "", [m] {
        if (m) m->RewardVideo(0);
    });
    Text("Titulek", video, {0.5f, 1}, {0, -10}, {380, 50}, "WATCH VIDEO", 34);
    ui::AddIcon(video, "ikona", {0, 0}, {22, 24}, 64, icons::DogTag(), kDogtag);
    // Fixed text: unlike textFreeGold, this label is not handed to the menu, so a changed reward
    // has to be changed here too.
    Text("Odmena", video, {1, 0}, {-20, 10}, {270, 80}, "+100", 50, TextAnchor::MiddleCenter, kDogtag);

    SceneObject* tym = Prvek("Tym", hlavni, {1, 0}, {-60, 60}, {620, 230}, kPanel);
    Text("Sniper", tym, {0, 1}, {20, -15}, {220, 90}, "SNIPER", 40, TextAnchor::MiddleLeft);
    Text("Spotter", tym, {0, 0}, {20, 15}, {220, 90}, "SPOTTER", 40, TextAnchor::MiddleLeft);
    // The labels are matched by row: the top anchors belong to SNIPER and the Hlavniho pair, the
    // bottom anchors to SPOTTER and the Pomocneho pair.
    zivoty.textZivotyHlavniho = Text("textZivotyHlavniho", tym, {0, 1}, {250, -15}, {160, 90}, "100", 46);
    zivoty.textZivotyPomocneho = Text("textZivotyPomocneho", tym, {0, 0}, {250, 15}, {160, 90}, "100", 46);
    zivoty.textCasHlavniho =
        Text("textCasHlavniho", tym, {1, 1}, {-20, -15}, {180, 90}, "", 40, TextAnchor::MiddleRight);
    zivoty.textCasPomocneho =
        Text("textCasPomocneho", tym, {1, 0}, {-20, 15}, {180, 90}, "", 40, TextAnchor::MiddleRight);

    // SCORES opens the view of every leaderboard.
    SceneObject* zebricek =
        ui::MakeElement(std::string(services::ViewHandlerName(services::ServiceView::SkoreVsechna)), hlavni,
                        {0, 1}, {40, -140}, {300, 90});
    ui::AddImage(*zebricek, kTlacitko, true);
    // The Button is added inside this call, and the next two lines fetch it with GetComponent, so
    // this line has to stay first.
    ZvukKliknuti(*zebricek->AddComponent<Button>(), m);
    ui::ShowPress(*zebricek->GetComponent<Button>());
    services::WireViewButton(*zebricek->GetComponent<Button>(), services::ServiceView::SkoreVsechna, 0);
    ui::AddLabel(*ui::MakeFill("Popisek", zebricek), "SCORES", 40, kText, TextAnchor::MiddleCenter, true);
    SceneObject* uspechy =
        ui::MakeElement(std::string(services::ViewHandlerName(services::ServiceView::Achievmenty)), hlavni,
                        {0, 1}, {360, -140}, {400, 90});
    ui::AddImage(*uspechy, kTlacitko, true);
    ZvukKliknuti(*uspechy->AddComponent<Button>(), m);
    ui::ShowPress(*uspechy->GetComponent<Button>());
    services::WireViewButton(*uspechy->GetComponent<Button>(), services::ServiceView::Achievmenty, 0);
    ui::AddLabel(*ui::MakeFill("Popisek", uspechy), "ACHIEVEMENTS", 40, kText, TextAnchor::MiddleCenter,
                 true);
    // Fight is left out of this list, so it remains usable while the others are hidden. A new
    // button that the tutorial should hide must be added here.
    menu.skryjKdyzJeTutorial = {options, free, video, zebricek, uspechy};
    return hlavni;
}

}  // namespace rl
