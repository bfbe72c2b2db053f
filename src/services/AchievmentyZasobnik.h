#pragma once
// The achievement store, on the persistent object tagged "MissionManager": knows the achievements'
// names and service identifiers, unlocks them in the protected store (the name in upper case holds 1),
// announces each unlock with the notice and its sounds, and reports every unlocked achievement to the
// game service once the player is signed in.
//
// The three arrays are parallel, in the index order of KontrolaAchievementu's conditions.
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace rl {

class AchievmentyZasobnik : public Component {
public:
    std::vector<std::string> achievmentyJmena;  // the names, shown by the notice
    std::vector<std::string> androidID;         // the Android game-service identifier of each
    std::vector<std::string> appleID;           // the Game Center identifier of each
    std::vector<bool> achievmentyStavy;         // runtime: unlocked, reloaded from the store before use
    Ref<SceneObject> achievmentObjekt;          // the on-screen notice; hidden when the store is created
    Ref<TextLabel> achievmentText;              // shows the unlocked achievement's name
    Ref<Animator> achievmentAnimator;           // plays the notice
    std::string achievmentAnimatorTrigger;      // the trigger that plays it
    SoundClipPtr zvukObecnyAchievmentu;         // played for every unlock
    std::vector<SoundClipPtr> zvukKonkretniAchievmentu;  // when not empty: one more clip per achievement
    Ref<SoundSource> au;                                 // runtime: the sound source of this object

    void OnCreate() override;

    // Unlocks the named achievement (names compare in upper case); true only when it was newly
    // unlocked by this call.
    bool AchievmentSplnen(std::string_view jmeno);
    void NactiStavyAchievmentu();
    // Stores, announces and sounds one unlock; `konkretniZvukAchievmentu` may be empty.
    void UlozAchievment(std::string_view ach_Nazev, const SoundClipPtr& konkretniZvukAchievmentu);
    // Reloads the states and starts reporting the unlocked achievements.
    void PosliAchievmentyNaServer();
    // Reports one achievement as complete to the service of the running platform.
    void PosliAchievmentNaServer(const std::string& idAchApple, const std::string& idAchAndroid);

private:
    Routine PosliAchievmentyNaServerCekej();
};

}  // namespace rl
