#pragma once
// A mission card: on its first frame it draws a mission not yet offered since the level last opened,
// decides whether the extra rewards hold this time, and shows the mission's description, rewards and a
// picture. Its play button (PustMisi) starts the mission: from the menu's mission panel (the sniper must
// have at least minimumZivotu health) or from the level's next-mission panel. A mission from the player's
// own file shows its mark (vlastniMise) with the mission's name.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

namespace rl {

class MissionManager;

class MissionPlay : public Component {
public:
    Ref<TextLabel> textPopis;      // the mission's description
    Ref<SceneObject> imageNormal;  // the normal-currency reward, hidden when there is none
    Ref<TextLabel> textRewardNormal;
    Ref<SceneObject> imageGold;  // the gold reward
    Ref<TextLabel> textRewardGold;
    Ref<SceneObject> imageVrtulnik;  // the support-strike reward
    Ref<TextLabel> textRewardVrtulnik;
    Ref<Image> obrazekMise;              // shows one picture drawn from hlavy
    std::vector<SpritePtr> hlavy;        // the pictures to draw from
    float minimumZivotu = 20;            // the sniper's least health to start a mission from the menu
    Ref<MissionManager> missionManager;  // runtime: found on the first frame
    ObjectTemplate vybranaMise;          // runtime: the mission this card offers
    Ref<SceneObject> vlastniMise;        // the mark of a mission from the player's own file; hidden otherwise
    Ref<TextLabel> textVlastniMise;      // in the mark: that mission's name, as the player wrote it

    // Finds the mission manager and draws a mission from its normal missions.
    void OnStart() override;
    // The play button.
    void PustMisi();
    // Draws a mission from `poleMisi` that has not been drawn yet (gives up after 1,000 repeats), then
    // shows it on the card.
    void HledejMisi(const std::vector<ObjectTemplate>& poleMisi);
    // The extra-reward draw: the chance is 100 - 2 x completed missions, within 5 ... 100 percent.
    void ZmenRewardPodleMisi();
    // The chance of the extra rewards, in percent, after `pocetSplnenychMisi` completed missions.
    static int SanceNaExtraReward(int pocetSplnenychMisi);
    // Waits one frame, then loads "Level". Run on the persistent mission manager.
    static Routine IE_LoadLevel();

    // What a card shows of a mission, read from its template without creating the mission.
    struct Nahled {
        int rewardNormal = 0;
        int rewardGold = 0;
        int rewardVrtulnik = 0;
        std::string popis;     // the description (EnginePopisky)
        bool vlastni = false;  // the player's own mission (Engine.vlastniMise)
    };
    static Nahled NahledMise(const ObjectTemplate& mise);
};

}  // namespace rl
