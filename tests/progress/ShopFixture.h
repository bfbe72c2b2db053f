#pragma once
// A small menu-like scene for the shop tests: a canvas with the upgrade panel, the message box, the
// interface-sound player and the main camera, and helpers that add upgrade-shop items (with their labels,
// bar and icon) and the purchase panel's template, every object named as the field that refers to it.
// The stores live in memory; the wall clock can be pinned to a known fraction of a second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/AudioMaster.h"
#include "foundation/GUIDialog.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/MenuSpojeni.h"
#include "progress/PridavaniPanel.h"
#include "progress/ShopObecny.h"
#include "services/KontrolaAchievementu.h"
#include "support/Recorder.h"

namespace rltest {

class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rl::Random::ClearQueues();
        rl::Clock::SetShift(0);
        rl::PreferenceStore::OpenInMemory();
        rl::MenuSpojeni::nastavMenuGUI = [this] { ++obnoveniMenu; };
    }
    void TearDown() override {
        rl::MenuSpojeni::nastavMenuGUI = nullptr;
        rl::Clock::SetShift(0);
        rl::PreferenceStore::Close();
    }

    // Builds the scene "Menu" at once: the common objects, then `extra` (inside the same build, so every
    // component is created after all fields are set, as in a scene made from data).
    void Postav(const std::function<void(rl::World&)>& extra = {}) {
        w.RegisterScene({"Menu", 1, [this, extra](rl::World& world) {
                             canvas = world.CreateObject("Canvas");
                             rl::RectTransform::Of(*canvas);
                             canvas->AddComponent<rl::Canvas>();
                             upgradePanel = world.CreateObject("upgradePanel", canvas);
                             rl::RectTransform::Of(*upgradePanel).Stretch();

                             rl::SceneObject* d = world.CreateObject("GUIDialog", canvas);
                             auto* dialog = d->AddComponent<rl::GUIDialog>();
                             dialogText = world.CreateObject("dialogText", d)->AddComponent<rl::TextLabel>();
                             dialog->dialogText = dialogText;

                             rl::SceneObject* a = world.CreateObject("AudioMaster");
                             auto* audio = a->AddComponent<rl::AudioMaster>();
                             zvuky = a->AddComponent<rl::SoundSource>();
                             audio->_myAudio = zvuky;
                             audio->_clickClip = Klip("click");
                             audio->_purchaseClip = Klip("purchase");
                             audio->_weaponClip = Klip("weaponSelect");

                             rl::SceneObject* kamera = world.CreateObject("Main Camera");
                             kamera->tag = "MainCamera";
                             kamera->AddComponent<rl::KontrolaAchievementu>();
                             if (extra) extra(world);
                         }});
        w.LoadSceneNow("Menu");
    }

    static rl::SoundClipPtr Klip(std::string name) {
        return rl::SoundClip::Create(std::move(name), 1, 1000, std::vector<float>(100, 0.0f));
    }
    // Names of the interface sounds played so far.
    std::vector<std::string> Zvuky() const {
        std::vector<std::string> out;
        if (zvuky)
            for (const auto& v : zvuky->oneShots()) out.push_back(v.clip->name);
        return out;
    }

    static rl::TextLabel* Label(rl::World& world, const char* name, rl::SceneObject* parent) {
        return world.CreateObject(name, parent)->AddComponent<rl::TextLabel>();
    }

    // An item's object with its button, labels, bar and icon, under the upgrade panel.
    rl::ShopObecny* Polozka(rl::World& world, const std::string& name) {
        rl::SceneObject* o = world.CreateObject(name, upgradePanel);
        auto& rect = rl::RectTransform::Of(*o);
        rect.SetAnchors({0.25f, 0.5f}, {0.25f, 0.5f});
        rect.SetAnchoredPosition({100, 50});
        auto* item = o->AddComponent<rl::ShopObecny>();
        o->AddComponent<rl::Button>()->onClick.AddListener([item] { item->ZobrazPridavaniPanelu(true); });
        item->textHodnota = Label(world, "textHodnota", o);
        item->textCasZbyvajici = Label(world, "textCasZbyvajici", o);
        item->imageProgress = world.CreateObject("imageProgress", o)->AddComponent<rl::Image>();
        item->imageProgress->type = rl::Image::Type::Filled;
        item->ikonka = world.CreateObject("ikonka", o)->AddComponent<rl::Image>();
        item->ikonka->sprite = std::make_shared<rl::Sprite>();
        item->ikonka->sprite->name = "ikonka " + name;
        item->panelKupovani = PanelKupovani();
        return item;
    }

    // The purchase panel: the buttons are objects named as the fields, each holding the button that calls
    // its handler.
    static rl::ObjectTemplate PanelKupovani() {
        return {"panelKupovani", [](rl::SceneObject& root) {
                    rl::World& world = root.world();
                    rl::RectTransform::Of(root);
                    auto* animator = root.AddComponent<rl::Animator>();
                    auto* p = root.AddComponent<rl::PridavaniPanel>();
                    p->animator = animator;
                    p->rectTr = &rl::RectTransform::Of(root);
                    p->ikonka = world.CreateObject("ikonka", &root)->AddComponent<rl::Image>();
                    p->textPopisek = Label(world, "textPopisek", &root);
                    p->textPuvodni = Label(world, "textPuvodni", &root);
                    rl::SceneObject* zmena = world.CreateObject("zmenaParametru", &root);
                    p->zmenaParametru = zmena;
                    p->textBudouci = Label(world, "textBudouci", zmena);
                    p->textCasZbyvajici = Label(world, "textCasZbyvajici", &root);
                    auto tlacitko = [&](const char* jmeno, const char* handler, glm::vec2 misto,
                                        void (rl::PridavaniPanel::*fn)()) {
                        rl::SceneObject* o = world.CreateObject(jmeno, &root);
                        rl::RectTransform::Of(*o).SetAnchoredPosition(misto);
                        rl::SceneObject* b = world.CreateObject(handler, o);
                        b->AddComponent<rl::Button>()->onClick.AddListener([p, fn] { (p->*fn)(); });
                        return o;
                    };
                    p->buttonNormalniKoupeni = tlacitko("buttonNormalniKoupeni", "KupNormalni", {-80, -60},
                                                        &rl::PridavaniPanel::KupNormalni);
                    p->textCenaNormalni = Label(world, "textCenaNormalni", p->buttonNormalniKoupeni.Get());
                    p->buttonGoldKoupeni =
                        tlacitko("buttonGoldKoupeni", "KupGold", {80, -60}, &rl::PridavaniPanel::KupGold);
                    p->textCenaGold = Label(world, "textCenaGold", p->buttonGoldKoupeni.Get());
                    p->sipkaLeva = world.CreateObject("sipkaLeva", &root);
                    p->sipkaSpodni = world.CreateObject("sipkaSpodni", &root);
                    p->sipkaPrava = world.CreateObject("sipkaPrava", &root);
                }};
    }

    // Clicks a button by its path from a scene root ("Canvas/upgradePanel/...").
    void Klikni(rl::SceneObject& o) {
        auto* b = o.GetComponent<rl::Button>();
        ASSERT_NE(b, nullptr) << o.name;
        b->Click();
    }

    // The open purchase panels (not closing).
    std::vector<rl::PridavaniPanel*> OtevrenePanely() const {
        std::vector<rl::PridavaniPanel*> out;
        for (auto* p : w.FindObjectsOfType<rl::PridavaniPanel>())
            if (!p->gameObject().destroyPending()) out.push_back(p);
        return out;
    }

    // Moves the wall clock so that the current second is `fraction` gone; the checks that follow run
    // well within that second.
    static void PripniZlomekSekundy(double fraction) {
        const double now = rl::Clock::UnixNowPrecise();
        rl::Clock::AddShift(fraction - (now - std::floor(now)));
    }

    rl::World w;
    rl::SceneObject* canvas = nullptr;
    rl::SceneObject* upgradePanel = nullptr;
    rl::Ref<rl::TextLabel> dialogText;
    rl::Ref<rl::SoundSource> zvuky;
    int obnoveniMenu = 0;  // calls of the menu's balance refresh
};

}  // namespace rltest
