/*
 * Registers the three scenes with the world as builder callbacks, so registering creates no
 * objects itself; each scene's objects are made when its callback runs. "Init" gathers the mission
 * templates, sounds, achievements, notices and services, then hands over either to one chosen
 * mission or to the menu. The callbacks share the loaded game data through a shared pointer.
 */
#include "content/Scenes.h"

#include "content/FirstLaunch.h"
#include "content/GameData.h"
#include "content/LevelScene.h"
#include "content/MenuScene.h"
#include "content/MissionShortcut.h"
#include "content/PlayerMissions.h"
#include "content/SoundBank.h"
#include "content/StoreNotices.h"
#include "foundation/AudioMaster.h"
#include "foundation/DoMenu.h"
#include "mission/MissionManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/AssetCache.h"
#include "platform/device/ContentFolder.h"
#include "platform/physics/Collider.h"
#include "progress/HlaseniUkladani.h"
#include "progress/Pristupnost.h"
#include "progress/PrvniSpusteni.h"
#include "services/AchievmentyZasobnik.h"
#include "services/AdsController.h"
#include "services/GameCenterManager.h"
#include "services/ServicesSetup.h"

namespace rl {
namespace {

// Makes one template per entry in the same order, so entry i becomes template i. The tutorial list
// relies on this, since its missions are picked by index.
std::vector<ObjectTemplate> Templates(const std::vector<MissionEntry>& missions) {
    std::vector<ObjectTemplate> out;
    out.reserve(missions.size());
    for (const MissionEntry& m : missions) out.push_back(MissionTemplate(m));
    return out;
}

// Order matters in two places: the achievements are applied to their component before the notice
// is built from it, and the store notices exist before the player missions' notice, which takes a
// pointer to their component.
void BuildInit(const GameData& data, const SceneOptions& options) {
    Pristupnost::UplatniVelikostTextu();  // the player's text size, from the first screen on
    SceneObject* manager = CreateObject("MissionManager");
    manager->tag = std::string(MissionManager::kTag);
    auto* mm = manager->AddComponent<MissionManager>();
    // The player's own missions after the game's: every mission is told apart by its name, never by its
    // place in the list, so adding or removing them moves nothing of the game's missions.
    mm->mise = Templates(data.missions.mise);
    // Appending keeps the game's missions at their positions: with 20 of them, the player's first
    // lands at index 20. The temporary list lives until the loop ends, so its templates can be
    // moved out instead of copied.
    for (ObjectTemplate& t : Templates(data.playerMissions.mise)) mm->mise.push_back(std::move(t));
    mm->miseTutorialy = Templates(data.missions.miseTutorialy);
    auto* music = manager->AddComponent<SoundSource>();
    music->clip = SoundBank::Get("musicLoop");
    music->loop = true;
    music->playOnAwake = false;
    auto* zasobnik = manager->AddComponent<AchievmentyZasobnik>();
    services::AchievementsData achievements;
    // A load error is only logged, and the start goes on with whatever `achievements` holds by
    // then, at worst its initial state.
    if (const std::string e =
            services::LoadAchievements(ContentFolder::Path() / "achievements.json", achievements);
        !e.empty())
        Log::Warning("{}", e);
    services::Apply(achievements, *zasobnik, SoundBank::Get);
    services::BuildAchievementNotice(*manager, *zasobnik);

    SceneObject* storeNotices = BuildStoreNotices();
    for (const std::string& e : data.playerMissions.refused) Log::Warning("{}", e);
    if (!data.playerMissions.mise.empty())
        Log::Info("{}: {} of your missions added", data.playerMissions.file, data.playerMissions.mise.size());
    // Built even when nothing was refused; its panel starts inactive.
    BuildPlayerMissionsNotice(data.playerMissions, storeNotices->GetComponent<HlaseniUkladani>());
    CreateObject("AdsController")->AddComponent<AdsController>();
    CreateObject("GameCenterManager")->AddComponent<GameCenterManager>();

    SceneObject* audio = CreateObject("AudioMaster");
    auto* master = audio->AddComponent<AudioMaster>();
    master->_myAudio = audio->AddComponent<SoundSource>();
    master->_myAudio->playOnAwake = false;
    master->_clickClip = SoundBank::Get("click");
    master->_purchaseClip = SoundBank::Get("purchase");
    master->_weaponClip = SoundBank::Get("weaponSelect");

    // Exactly one of the two objects is created, so the start scene has a single way onward.
    if (options.mission) {
        SceneObject* start = CreateObject("MissionShortcut");
        auto* shortcut = start->AddComponent<MissionShortcut>();
        // A name found in no list leaves `mise` as the component was constructed.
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

// Each callback captures `data` by value, which keeps the game data alive as long as the world
// holds the scenes. `options` is copied too, so the caller's object may go away before "Init" is
// built.
void RegisterScenes(World& world, std::shared_ptr<const GameData> data, SceneOptions options) {
    // Takes effect during registration, ahead of the scene callbacks, so "Init" already sees the
    // chosen profile.
    if (options.platform) DeviceProfile::SetPlatform(*options.platform);
    world.RegisterScene({"Init", 0, [data, options](World&) { BuildInit(*data, options); }});
    // The collision meshes' trees are kept in the data folder with the other things made once.
    MeshCollider::SetCache(
        {[](const std::string& name, const std::string& key) { return AssetCache::Read(name, key); },
         [](const std::string& name, const std::string& key, const std::vector<std::uint8_t>& bytes) {
             AssetCache::Write(name, key, bytes);
         }});
    world.RegisterScene({"Menu", 1, [data](World&) {
                             BuildMenu(*data);
                             // While the player looks at the menu, the level's first opening is made ready.
                             CreateObject("LevelPrep")->AddComponent<LevelPrep>()->data = data;
                         }});
    world.RegisterScene(
        {"Level", 2, [data](World& w) { BuildLevelScene(w, data, *LevelAssets::For(data)); }});
}

}  // namespace rl
