#pragma once
// The game's process-wide state as a new run of the program has it: no single-instance component
// registered (mission manager, in-level UI, interface sounds, message box, menu, advert controller, both
// game-service helpers), the advert controller's events and counter, the menu's hand-over flags from the
// level, and the game services' sign-in flags.
//
// The test main runs it before every test. A test that starts a new world within itself (a fixture's
// Restart) and the benchmarks call it themselves. It needs no GoogleTest.
#include "foundation/AudioMaster.h"
#include "foundation/GUIDialog.h"
#include "mission/IngameUI.h"
#include "mission/MissionManager.h"
#include "progress/Menu.h"
#include "services/AdsController.h"
#include "services/GameCenterHelper.h"
#include "services/GameCenterManager.h"
#include "services/GoogleHelper.h"

namespace rltest {

inline void ResetSingletons() {
    rl::MissionManager::ResetRegistrationForTests();
    rl::IngameUI::ResetRegistrationForTests();
    rl::AudioMaster::ResetRegistrationForTests();
    rl::GUIDialog::ResetRegistrationForTests();
    rl::Menu::ResetRegistrationForTests();
    rl::AdsController::ResetRegistrationForTests();
    rl::GoogleHelper::ResetRegistrationForTests();
    rl::GameCenterHelper::ResetRegistrationForTests();
    rl::AdsController::ResetStaticsForTests();
    rl::Menu::jdiDoUpgradu = false;
    rl::Menu::showAd = false;
    rl::GoogleHelper::prihlasen = false;
    rl::GoogleHelper::prihlaseniSelhalo = false;
    rl::GameCenterHelper::prihlasen = false;
    rl::GameCenterManager::gameCenterInit = false;
}

}  // namespace rltest
