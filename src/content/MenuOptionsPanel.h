#pragma once
// The menu's options panel (optionsPanel): the title, Zpet (back to the main panel), the music switch
// (optionsMusicOn/OnMusicClicked, optionsMusicOff/OnMusicClicked), the quality (NastavKvalitu[0] down,
// textKvality, NastavKvalitu[1] up), the aiming sensitivity (NastaveniCitlivost[0] -5, textCitlivosti,
// NastaveniCitlivost[1] +5) and the community links (SocialButtons: OnDiscordClicked,
// OnInstagramClicked, OnTwitterClicked, OnYoutubeClicked), whose addresses come from the "social"
// object of settings.json in the data folder.
#include "platform/core/SceneObject.h"

namespace rl {

class Menu;

SceneObject* BuildOptionsPanel(SceneObject& canvas, Menu& menu);

}  // namespace rl
