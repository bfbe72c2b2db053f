// [content][Controls] Every control of the menu and of the level answers a press: its picture lights up
// while a touch holds it, and the menu's plain buttons (those without a sound of their own) play the
// click before they act.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GUIDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "progress/Menu.h"
#include "progress/ShopObecny.h"
#include "services/ServicesSetup.h"
#include "support/LevelFixture.h"

namespace rltest {
namespace {

std::string PathOf(const rl::SceneObject& o) {
    std::string path = o.name;
    for (const rl::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

float Luminance(glm::vec4 c) {
    return (0.3f * c.x + 0.59f * c.y + 0.11f * c.z) * c.w;
}

class ControlFeedback : public LevelFixture {
protected:
    void OpenMenu() {
        Step();  // the start scene goes on to the menu, as in the game
        ASSERT_EQ(world_->activeSceneName(), "Menu");
        Step(2);
    }

    // Every control of the scene, shown or not, lights up visibly when pressed.
    void ExpectEveryControlLightsUp(const std::string& scene) {
        int controls = 0;
        for (rl::Selectable* s : world_->FindObjectsOfType<rl::Selectable>(true)) {
            ++controls;
            const std::string path = PathOf(s->gameObject());
            const rl::Graphic* g = s->graphic();
            ASSERT_NE(g, nullptr) << scene << ": " << path << " has nothing to show its press";
            EXPECT_GT(g->color.w, 0.05f) << scene << ": " << path << " tints a picture that cannot be seen";
            const float normal = Luminance(g->color * s->normalColor);
            const float pressed = Luminance(g->color * s->pressedColor);
            EXPECT_GT(pressed - normal, 0.05f) << scene << ": " << path << " hardly changes when pressed";
        }
        EXPECT_GT(controls, 10) << scene;
    }

    int Clicks() const {
        rl::AudioMaster* audio = rl::AudioMaster::Instance();
        if (!audio || !audio->_myAudio) return -1;
        int n = 0;
        for (const rl::SoundVoice& v : audio->_myAudio->oneShots()) n += v.clip == audio->_clickClip ? 1 : 0;
        return n;
    }
};

TEST_F(ControlFeedback, EveryControlLightsUpWhilePressed) {
    OpenMenu();
    // A purchase panel too: its buttons come from a template.
    world_->Find("Canvas/hlavniPanel/Fight")->GetComponent<rl::Button>()->Click();
    Step();
    for (rl::ShopObecny* item : world_->FindObjectsOfType<rl::ShopObecny>())
        if (item->encryptedPrefs == rl::Keys::Armor1) item->ZobrazPridavaniPanelu(true);
    Step();
    ExpectEveryControlLightsUp("menu");

    OpenLevel(R"({"ukolMise": "ZabijVsechny"})", R"({"pocetSpawnu": 1})");
    ExpectEveryControlLightsUp("level");
}

TEST_F(ControlFeedback, PlainMenuButtonsClickBeforeTheyAct) {
    // The panel each button is on, and the button's path under it.
    const struct {
        const char* panel;
        std::string button;
    } cases[] = {
        {"hlavniPanel", std::string(rl::services::ViewHandlerName(rl::services::ServiceView::SkoreVsechna))},
        {"hlavniPanel", std::string(rl::services::ViewHandlerName(rl::services::ServiceView::Achievmenty))},
        {"hlavniPanel", "Options"},
        {"upgradePanel", "ShopZbran/ZmenZbranOffset"},
        {"upgradePanel", "Zbrane"},
        {"optionsPanel", "SocialButtons/OnDiscordClicked"},
        {"optionsPanel", "SocialButtons/OnInstagramClicked"},
        {"optionsPanel", "SocialButtons/OnTwitterClicked"},
        {"optionsPanel", "SocialButtons/OnYoutubeClicked"},
        {"optionsPanel", "Zpet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + "/" + c.button);
        Restart();
        OpenMenu();
        rl::SceneObject* canvas = world_->Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        rl::SceneObject* panel = canvas->FindChild(c.panel);
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        rl::SceneObject* o = panel->FindChild(c.button);
        ASSERT_NE(o, nullptr);
        const int before = Clicks();
        ASSERT_GE(before, 0) << "no interface sound player";
        EXPECT_TRUE(o->GetComponent<rl::Button>()->Click());
        EXPECT_EQ(Clicks(), before + 1);
    }
}

}  // namespace
}  // namespace rltest
