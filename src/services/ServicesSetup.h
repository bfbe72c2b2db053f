#pragma once
// What the scene builders need to put the online services into the scenes: the designer data of the
// achievements (data/achievements.json) and leaderboards (data/leaderboards.json) read into the
// components' fields, the achievement notice, and the menu's view buttons.
//
//   "Init", on the object tagged "MissionManager", after the music's SoundSource (the store takes the
//   source of its object when it is created; in a template the order does not matter):
//       auto* z = object.AddComponent<AchievmentyZasobnik>();
//       services::Apply(achievements, *z, SoundBank::Get);
//       services::BuildAchievementNotice(object, *z);
//   "Menu", on the object holding the helpers (one per loading of the menu), in a template so that the
//   fields are set before their creation step:
//       services::Apply(leaderboards, *object.AddComponent<GoogleHelper>());
//       services::Apply(leaderboards, *object.AddComponent<GameCenterHelper>());
//   a view button, named services::ViewHandlerName(view):
//       services::WireViewButton(*button, services::ServiceView::Skore, 0);
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "services/GameCenterHelper.h"
#include "services/GoogleHelper.h"

namespace rl {

class AchievmentyZasobnik;
class Button;
class SceneObject;

namespace services {

struct AchievementEntry {
    std::string name;         // shown by the notice; its upper case is the stored key
    std::string description;  // shown by the local service's achievements view
    std::string androidID;
    std::string appleID;
    std::string sound;  // optional: a clip played besides the common one
};

struct AchievementsData {
    std::vector<AchievementEntry> achievements;  // in the index order of the conditions
    std::string noticeTrigger = "Zobraz";        // the notice animator's trigger
    std::string noticeSound = "achievement";     // the clip of every unlock; "" none
};

struct LeaderboardEntry {
    std::string title;
    std::string androidID;
    std::string appleID;
    std::string promennaSkore;     // the protected key it posts
    int pocetDesetinnychMist = 0;  // 0 "Zadne", 1 "Jedno", 2 "Dve", 3 "Tri" (iPhone only)
    bool promennaJeCas = false;
    int maximalniSkore = 0;  // 0: no limit
};

struct LeaderboardsData {
    std::vector<LeaderboardEntry> leaderboards;
    GoogleHelper::AutoPrihlaseni androidAutoPrihlaseni = GoogleHelper::AutoPrihlaseni::OnFirstFrame;
    bool androidVynutPoslaniPriZobrazeni = true;
    GameCenterHelper::AutoPrihlaseni iphoneAutoPrihlaseni = GameCenterHelper::AutoPrihlaseni::OnFirstFrame;
    bool iphoneVynutPoslaniPriZobrazeni = true;
};

// Each returns "" when the file was read, else what is wrong (file, entry and field).
std::string LoadAchievements(const std::filesystem::path& file, AchievementsData& out);
std::string LoadLeaderboards(const std::filesystem::path& file, LeaderboardsData& out);

// The clip of a sound name, or nullptr (content passes SoundBank::Get).
using ClipLookup = std::function<SoundClipPtr(std::string_view name)>;

// Names, identifiers, the notice trigger and the sounds.
void Apply(const AchievementsData& data, AchievmentyZasobnik& zasobnik, const ClipLookup& clips);
// Identifiers, keys, decimals, time flags, maxima and the sign-in settings. Android has no "Tri": such
// a leaderboard posts nothing there.
void Apply(const LeaderboardsData& data, GoogleHelper& helper);
void Apply(const LeaderboardsData& data, GameCenterHelper& helper);

// The on-screen notice, on its own canvas under `parent` (kept with it across scenes), hidden until an
// unlock; sets the store's achievmentObjekt, achievmentText and achievmentAnimator. It slides in at the
// top of the screen when the trigger fires and fades after three seconds (real time).
//   AchievementNotice      Canvas
//     achievmentObjekt     UiGroup, Image, Animator
//       Heading            TextLabel "ACHIEVEMENT UNLOCKED"
//       achievmentText     TextLabel
SceneObject* BuildAchievementNotice(SceneObject& parent, AchievmentyZasobnik& zasobnik);

// The views the menu's buttons open.
enum class ServiceView { Skore, SkoreVsechna, Achievmenty };
// The handler a view button calls on the running platform, also the button's object name:
// "ZobrazGooglePlaySkore", "ZobrazGooglePlaySkoreVsechna", "ZobrazGooglePlayAchievmenty" on Android,
// "ZobrazGameCenterSkore", "ZobrazGameCenterSkoreVsechna", "ZobrazGameCenterAchievmenty" on iPhone.
std::string_view ViewHandlerName(ServiceView view);
// Makes the button call that handler on the helper's instance (the platform is read at the click).
void WireViewButton(Button& button, ServiceView view, int indexTabulky = 0);

}  // namespace services
}  // namespace rl
