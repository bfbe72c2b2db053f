#include "content/Scenes.h"

#include "content/FirstLaunch.h"
#include "content/GameData.h"
#include "content/LevelScene.h"
#include "content/MenuScene.h"
#include "content/MissionShortcut.h"
#include "content/SoundBank.h"
#include "content/StoreNotices.h"
#include "foundation/AudioMaster.h"
#include "foundation/DoMenu.h"
#include "mission/MissionManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/ContentFolder.h"
#include "progress/PrvniSpusteni.h"
#include "services/AchievmentyZasobnik.h"
#include "services/AdsController.h"
#include "services/GameCenterManager.h"
#include "services/ServicesSetup.h"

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
    auto* zasobnik = manager->AddComponent<AchievmentyZasobnik>();
    services::AchievementsData achievements;
    if (const std::string e =
            services::LoadAchievements(ContentFolder::Path() / "achievements.json", achievements);
        !e.empty())
        Log::Warning("{}", e);
    services::Apply(achievements, *zasobnik, SoundBank::Get);
    services::BuildAchievementNotice(*manager, *zasobnik);

    BuildStoreNotices();
    CreateObject("AdsController")->AddComponent<AdsController>();
    CreateObject("GameCenterManager")->AddComponent<GameCenterManager>();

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
    BuildMenuScene(data);
}

}  // namespace

void RegisterScenes(World& world, std::shared_ptr<const GameData> data, SceneOptions options) {
    if (options.platform) DeviceProfile::SetPlatform(*options.platform);
    world.RegisterScene({"Init", 0, [data, options](World&) { BuildInit(*data, options); }});
    world.RegisterScene({"Menu", 1, [data](World&) { BuildMenu(*data); }});
    world.RegisterScene(
        {"Level", 2, [data](World& w) { BuildLevelScene(w, data, *LevelAssets::For(data)); }});
}

}  // namespace rl
