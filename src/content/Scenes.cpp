#include "content/Scenes.h"

#include "content/FirstLaunch.h"
#include "content/GameData.h"
#include "content/LevelScene.h"
#include "content/MissionShortcut.h"
#include "content/SimpleMenu.h"
#include "content/SoundBank.h"
#include "content/UiBuild.h"
#include "foundation/AudioMaster.h"
#include "foundation/DoMenu.h"
#include "mission/MissionManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/PrvniSpusteni.h"

namespace rl {
namespace {

std::vector<ObjectTemplate> Templates(const std::vector<MissionEntry>& missions) {
    std::vector<ObjectTemplate> out;
    out.reserve(missions.size());
    for (const MissionEntry& m : missions) out.push_back(MissionTemplate(m));
    return out;
}

void BuildInit(const GameData& data, const SceneOptions& options) {
    SceneObject* manager = CreateObject("MissionManager");
    manager->tag = std::string(MissionManager::kTag);
    auto* mm = manager->AddComponent<MissionManager>();
    mm->mise = Templates(data.missions.mise);
    mm->miseTutorialy = Templates(data.missions.miseTutorialy);
    auto* music = manager->AddComponent<SoundSource>();
    music->clip = SoundBank::Get("musicLoop");
    music->loop = true;
    music->playOnAwake = false;

    SceneObject* audio = CreateObject("AudioMaster");
    auto* master = audio->AddComponent<AudioMaster>();
    master->_myAudio = audio->AddComponent<SoundSource>();
    master->_myAudio->playOnAwake = false;
    master->_clickClip = SoundBank::Get("click");
    master->_purchaseClip = SoundBank::Get("purchase");
    master->_weaponClip = SoundBank::Get("weaponSelect");

    if (options.mission) {
        SceneObject* start = CreateObject("MissionShortcut");
        auto* shortcut = start->AddComponent<MissionShortcut>();
        if (const MissionEntry* m = data.FindMission(*options.mission)) shortcut->mise = MissionTemplate(*m);
        shortcut->prvniSpusteni = MakePrvniSpusteni(data, start);
    } else {
        CreateObject("DoMenu")->AddComponent<DoMenu>();
    }
}

void BuildMenu(const GameData& data) {
    RenderSettings::Reset();
    SceneObject* camera = CreateObject("Main Camera");
    camera->tag = "MainCamera";
    auto* cam = camera->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.10f, 0.12f, 0.10f, 1};
    auto* menu = camera->AddComponent<SimpleMenu>();
    menu->prvniSpusteni = MakePrvniSpusteni(data, camera);

    SceneObject* canvas = ui::MakeCanvas("Canvas");
    SceneObject* title = ui::MakeElement("Titulek", canvas, {0.5f, 0.5f}, {0, 220}, {1400, 200});
    ui::AddLabel(*title, "RIDGELINE", 150, {0.92f, 0.90f, 0.80f, 1}, TextAnchor::MiddleCenter, true);
    SceneObject* fight = ui::MakeElement("Fight", canvas, {0.5f, 0.5f}, {0, -120}, {520, 150});
    ui::AddImage(*fight, {0.55f, 0.16f, 0.12f, 1}, true);
    fight->AddComponent<Button>()->onClick.AddListener([ref = Ref<SimpleMenu>(menu)] {
        if (ref) ref->Fight();
    });
    ui::AddLabel(*ui::MakeFill("Popisek", fight), "FIGHT", 70, glm::vec4(1), TextAnchor::MiddleCenter, true);
}

}  // namespace

void RegisterScenes(World& world, std::shared_ptr<const GameData> data, SceneOptions options) {
    world.RegisterScene({"Init", 0, [data, options](World&) { BuildInit(*data, options); }});
    world.RegisterScene({"Menu", 1, [data](World&) { BuildMenu(*data); }});
    world.RegisterScene(
        {"Level", 2, [data](World& w) { BuildLevelScene(w, data, *LevelAssets::For(data)); }});
}

}  // namespace rl
