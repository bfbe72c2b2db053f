/*
 * Assembles the whole menu scene from the game data. It first creates the objects that hold state
 * (the camera with Menu and PrvniSpusteni, the services, the weapons, Zivoty), then the canvas,
 * whose panel builders receive those objects and store their own widgets in them. The order of the
 * calls is therefore part of the design: it decides what exists when a builder needs it and which
 * panel covers which. At the end just the balances, the main panel and the message box's root are
 * left active over the background.
 */
#include "content/MenuScene.h"

#include <memory>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "content/MenuBuild.h"
#include "content/MenuMainPanel.h"
#include "content/MenuMissionPanel.h"
#include "content/MenuOptionsPanel.h"
#include "content/MenuShop.h"
#include "content/SoundBank.h"
#include "foundation/GUIDialog.h"
#include "mission/Zivoty.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/ContentFolder.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RectTransform.h"
#include "progress/Menu.h"
#include "progress/PrvniSpusteni.h"
#include "progress/ShopData.h"
#include "services/KontrolaAchievementu.h"
#include "services/ServicesSetup.h"
#include "weapon/ZbranParametry.h"

namespace rl {
namespace {

using namespace menu_ui;

// The message box: the trigger "Zobraz" shows its window for three seconds.
void MessageBox(SceneObject* canvas) {
    // The root holds the Animator and stays active; what the clips switch is its child okno. Were
    // the root itself switched off, the Animator would go with it and could not bring the window
    // back.
    SceneObject* o = ui::MakeFill("GUIDialog", canvas);
    auto* dialog = o->AddComponent<GUIDialog>();
    auto* zvuk = o->AddComponent<SoundSource>();
    zvuk->clip = SoundBank::Get("dialog");
    // Keeps the sound from playing as the scene opens; it is left to the dialog, which gets the
    // source on the next line.
    zvuk->playOnAwake = false;
    dialog->_myAudio = zvuk;
    SceneObject* okno = Prvek("okno", o, {0.5f, 0.5f}, {0, 0}, {1200, 260}, ui::kWindow);
    // Two strips, 3 high, along the window's top and bottom edges.
    for (const auto& [anchor, size] :
         {std::pair{glm::vec2{0.5f, 1}, glm::vec2{1200, 3}}, {glm::vec2{0.5f, 0}, glm::vec2{1200, 3}}})
        Prvek("Okraj", okno, anchor, {0, 0}, size, ui::kFrame);
    SceneObject* text = ui::MakeFill("dialogText", okno);
    RectTransform::Of(*text).SetOffsetMin({40, 20});
    RectTransform::Of(*text).SetOffsetMax({-40, -20});
    dialog->dialogText = ui::AddLabel(*text, "", 50, kText, TextAnchor::MiddleCenter, true);
    // Starts hidden, in agreement with the default state, so the empty window does not flash up
    // before the Animator first runs.
    okno->SetActive(false);
    auto controller = std::make_shared<AnimatorController>();
    auto skryto = std::make_shared<AnimationClip>("Skryto");
    skryto->Add("okno", AnimProperty::Active, AnimationCurve::Constant(0, 0.1f, 0));
    auto zobraz = std::make_shared<AnimationClip>("Zobraz");
    zobraz->Add("okno", AnimProperty::Active, AnimationCurve::Constant(0, 2.5f, 1));
    controller->AddState("Skryto", skryto);
    // The last argument names the state that follows, so the window hides itself when the clip is
    // over and no second trigger is needed.
    controller->AddState("Zobraz", zobraz, 1, "Skryto");
    controller->defaultState = "Skryto";
    controller->AddTransition("", "Zobraz", "Zobraz");
    auto* animator = o->AddComponent<Animator>();
    animator->controller = controller;
    dialog->animator = animator;
}

}  // namespace

void BuildMenuScene(const GameData& data) {
    // These settings are reached through static calls and belong to no scene object, so they are
    // reset before anything is built.
    RenderSettings::Reset();

    // The controller first: its first launch writes what the weapons and items read when created.
    SceneObject* camera = CreateObject("Main Camera");
    camera->tag = "MainCamera";
    auto* cam = camera->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.10f, 0.12f, 0.10f, 1};
    auto* menu = camera->AddComponent<Menu>();
    // Kept for later: it gets the weapons in the loop below, and the shop items that it needs from
    // BuildUpgradePanel.
    auto* prvni = camera->AddComponent<PrvniSpusteni>();
    camera->AddComponent<KontrolaAchievementu>();
    menu->audioMixer = AudioMixer::Main();

    SceneObject* sluzby = CreateObject("GameServices");
    {
        // LoadLeaderboards returns the error as text, empty on success. An error is logged and
        // does not stop the scene: both helpers are still created and given whatever the structure
        // holds.
        services::LeaderboardsData leaderboards;
        if (const std::string e =
                services::LoadLeaderboards(ContentFolder::Path() / "leaderboards.json", leaderboards);
            !e.empty())
            Log::Warning("{}", e);
        services::Apply(leaderboards, *sluzby->AddComponent<GoogleHelper>());
        services::Apply(leaderboards, *sluzby->AddComponent<GameCenterHelper>());
    }

    // The weapons, by index.
    SceneObject* zbraneObjekt = CreateObject("Zbrane");
    std::vector<ZbranParametry*> zbrane;
    for (const ShopDataEntry& e : data.shop.zbrane) {
        // The object takes the entry's name, and shop items find their weapon by that name in
        // BuildUpgradePanel, so names must be unique and agree with the data.
        auto* z = CreateObject(e.name, zbraneObjekt)->AddComponent<ZbranParametry>();
        ApplyWeaponEntry(e.fields, *z);
        // The size before push_back is this weapon's own index: the first weapon gets Rifle(0),
        // the second Rifle(1). Moving this below the push would shift every icon by one.
        z->ikonkaZbrane = icons::Rifle(static_cast<int>(zbrane.size()));
        zbrane.push_back(z);
        prvni->zbranParametry.emplace_back(z);
    }
    // Needed before the panels, since the main panel stores its health labels in it and the
    // upgrade panel its items.
    SceneObject* zivotyObjekt = CreateObject("Zivoty");
    auto* zivoty = zivotyObjekt->AddComponent<Zivoty>();

    SceneObject* canvas = ui::MakeCanvas("Canvas");
    ui::AddImage(*ui::MakeFill("Pozadi", canvas), {0.10f, 0.12f, 0.10f, 1});

    // The panels, in this order: the later ones lie over the earlier ones.
    BuildMenuBalances(*canvas, *menu);
    BuildMenuMainPanel(*canvas, *menu, *zivoty);
    const UpgradePanel upgrade = BuildUpgradePanel(*canvas, *menu, data.shop, zbrane, *zivoty, *prvni);
    // Has to follow the upgrade panel, because each weapon card keeps a reference to the ShopZbran
    // created there.
    SceneObject* zbranePanel = BuildWeaponsPanel(*canvas, *menu, zbrane, *upgrade.shopZbran);
    SceneObject* mise = BuildMissionPanel(*canvas, *menu);
    SceneObject* moznosti = BuildOptionsPanel(*canvas, *menu);
    MessageBox(canvas);

    // Made last, so that it covers every panel and the message box too.
    SceneObject* loading = ui::MakeFill("loadingPanel", canvas);
    ui::AddImage(*loading, {0.03f, 0.03f, 0.03f, 1});
    ui::AddLabel(*ui::MakeFill("Popisek", loading), "LOADING...", 80, kText, TextAnchor::MiddleCenter, true);
    menu->loadingPanel = loading;

    // Only the main panel shows when the menu opens; the menu's first frame sets the panels again.
    for (SceneObject* o : {upgrade.panel, zbranePanel, menu->shopSpodniLista.Get(), mise, moznosti, loading})
        o->SetActive(false);
}

}  // namespace rl
