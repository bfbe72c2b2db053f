/*
 * Builds the panel on which the player picks a mission, reached from the MISSIONS button of the
 * weapon display. It lays out three equal cards, each with its own MissionPlay, and stores the
 * empty picture, texts and reward slots in that component. The card's content comes from
 * MissionPlay later, and PLAY calls back into the same component, so this code knows nothing of
 * the missions themselves.
 */
#include "content/MenuMissionPanel.h"

#include <string>
#include <vector>

#include "content/MenuBuild.h"
#include "mission/MissionPlay.h"
#include "progress/Menu.h"

namespace rl {

using namespace menu_ui;

namespace {
constexpr int kPocetKaretMisi = 3;
}  // namespace

SceneObject* BuildMissionPanel(SceneObject& canvas, Menu& menu) {
    const Ref<Menu> m = &menu;
    SceneObject* mise = ui::MakeFill("misePanel", &canvas);
    menu.misePanel = mise;
    Text("Titulek", mise, {0.5f, 1}, {0, -130}, {1200, 100}, "CHOOSE A MISSION", 70);
    Zpet(m, mise, {0, 1}, {30, -130}, [](Menu& mn) {
        if (mn.misePanel) mn.misePanel->SetActive(false);
        if (mn.upgradePanel) mn.upgradePanel->SetActive(true);
    });
    const std::vector<SpritePtr> hlavy = {icons::Soldier(0), icons::Soldier(1), icons::Soldier(2)};
    for (int i = 0; i < kPocetKaretMisi; ++i) {
        // Centres the row whatever the count: with three cards x is -600, 0 and 600. Cards are 560
        // wide, which leaves 40 between them, so a wider card needs a larger step.
        const float x = (static_cast<float>(i) - (kPocetKaretMisi - 1) / 2.0f) * 600;
        SceneObject* karta =
            Prvek("MissionCard" + std::to_string(i), mise, {0.5f, 0.5f}, {x, -60}, {560, 720}, kPanel);
        auto* play = karta->AddComponent<MissionPlay>();
        play->hlavy = hlavy;
        // The mission's picture on a field of its own.
        Prvek("obrazekPozadi", karta, {0.5f, 1}, {0, -20}, {520, 250}, {0.30f, 0.35f, 0.27f, 1});
        play->obrazekMise = ui::AddIcon(karta, "obrazekMise", {0.5f, 1}, {0, -25}, 240, nullptr);
        play->textPopis = Text("textPopis", karta, {0.5f, 1}, {0, -290}, {520, 150}, "", 36);
        // Creates one reward and writes its object and label into the MissionPlay fields passed by
        // reference. Icon and amount share one parent, so switching that object off hides both.
        auto odmena = [&](const char* image, const char* text, glm::vec2 pos, const SpritePtr& ikona,
                          glm::vec4 barva, Ref<SceneObject>& io, Ref<TextLabel>& to) {
            SceneObject* o = ui::MakeElement(image, karta, {0.5f, 0}, pos, {160, 120});
            ui::AddIcon(o, "ikona", {0.5f, 1}, {0, 0}, 60, ikona, barva);
            to = Text(text, o, {0.5f, 0}, {0, 0}, {160, 55}, "", 40, TextAnchor::MiddleCenter, barva);
            io = o;
        };
        odmena("imageNormal", "textRewardNormal", {-175, 160}, icons::DogTag(), kDogtag, play->imageNormal,
               play->textRewardNormal);
        odmena("imageGold", "textRewardGold", {0, 160}, icons::GoldCoin(), kZlato, play->imageGold,
               play->textRewardGold);
        odmena("imageVrtulnik", "textRewardVrtulnik", {175, 160}, icons::Rocket(), icons::kSupportColor,
               play->imageVrtulnik, play->textRewardVrtulnik);
        // The click handler outlives this pass of the loop, so it keeps its own Ref to this card's
        // component.
        const Ref<MissionPlay> p = play;
        Tlacitko(
            "PustMisi", karta, {0.5f, 0}, {0, 25}, {460, 110}, "PLAY",
            [p] {
                if (p) p->PustMisi();
            },
            kTlacitkoHlavni, 60);
    }
    return mise;
}

}  // namespace rl
