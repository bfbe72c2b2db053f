#pragma once
// The controller of the menu scene (single instance, Menu::Instance(), on the main camera's object next
// to PrvniSpusteni and KontrolaAchievementu): switches the menu's panels, shows the balances, runs the
// free gold gift and the rewarded videos that pay currency, holds the settings (music, graphics quality,
// sensitivity), sends a player still in the tutorial straight into the next tutorial mission, and takes
// the back key.
//
// The level sets the static flags before it loads "Menu"; the menu serves and clears them when it opens.
// The free gold gift waits 24 h after it was taken, in UTC Unix seconds (protected string "freeGold").
#include <string>
#include <vector>

#include "foundation/GUINastavText.h"
#include "foundation/SingletonComponent.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace rl {

class MissionManager;

class Menu : public SingletonComponent<Menu> {
public:
    static constexpr int kFreeGold = 5;            // gold of the free gift
    static constexpr int kVideoNormalni = 100;     // dog tags of the video reward
    static constexpr int kFreeGoldCekani = 86400;  // s between two free gifts

    AudioMixerPtr audioMixer;                 // its "volume" (dB) mutes the game during a video
    static inline bool jdiDoUpgradu = false;  // open the menu on its upgrade panel (set by the level)
    static inline bool showAd = false;  // offer a skippable video when the menu opens (set by the level)
    Ref<SceneObject> loadingPanel;      // shown before a scene change
    Ref<SceneObject> hlavniPanel;
    Ref<SceneObject> upgradePanel;
    Ref<SceneObject> misePanel;  // the mission cards
    Ref<SceneObject> optionsPanel;
    Ref<SceneObject> zbranePanel;
    Ref<SceneObject> shopSpodniLista;  // the shop's bottom bar, hidden while the upgrade panel is open
    Ref<TextLabel> textMenaNormalni;
    Ref<TextLabel> textMenaGold;
    Ref<SceneObject> freeGold;                          // the free gold gift control
    Ref<TextLabel> textFreeGold;                        // "5" when the gift is available, else the time left
    std::vector<Ref<SceneObject>> skryjKdyzJeTutorial;  // hidden while the tutorial runs
    Ref<SceneObject> optionsMusicOn;
    Ref<SceneObject> optionsMusicOff;
    Ref<MissionManager> missionManager;  // runtime: the persistent mission manager
    Ref<GUINastavText> textCitlivosti;   // the sensitivity label; its plainPrefs is the setting's key
    Ref<TextLabel> textKvality;          // the quality level's name
    int _videoRewardIndex = 0;           // runtime: 0 = 100 dog tags, 1 = the free gold gift

    // Registers the single instance, sets the game-time scale to 1 and runs the first launch of the
    // PrvniSpusteni on this object.
    void OnCreate() override;
    void OnStart() override;
    // The free gold countdown and the back key: back shows the main panel alone (the other panels and
    // the shop's bottom bar hidden); back on the main panel alone quits.
    void OnUpdate() override;
    void OnDestroy() override;

    // Balances, free gold label, music switch and quality label.
    void NastavMenuGUI();
    // The main panel's play button.
    void Fight();
    void UpdateFreeGoldTime();
    // The video buttons: 0 pays 100 dog tags, 1 the free gold gift.
    void RewardVideo(int index);
    void RewardZiskan(bool success);
    void OnAdStarted();
    void OnAdEnded();
    void NastavMusic(bool state);
    void OnMusicClicked(bool state);
    // -1, +1: the quality arrows; 0 only refreshes.
    void NastavKvalitu(int zmena);
    void NastaveniCitlivost(int posun);
    void OnUIClicked();

private:
    void ZvukKliknuti();
    void NajdiMissionManager();
};

}  // namespace rl
