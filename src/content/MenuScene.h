#pragma once
// The scene "Menu", laid out for a phone in landscape (1920 x 1080 reference):
//
//   Main Camera        Camera, Menu, PrvniSpusteni, KontrolaAchievementu
//   GameServices       GoogleHelper, GameCenterHelper
//   Zbrane             the weapons: Zbran0 ... (ZbranParametry)
//   Zivoty             Zivoty (the team's health and the time until full)
//   Canvas
//     Pozadi
//     horniLista       the balances with their icons: textMenaNormalni, textMenaGold
//     hlavniPanel      Fight, Options, freeGold (textFreeGold), RewardVideo, the health of both, the
//                      service view buttons
//     upgradePanel     the twelve upgrade-shop items (named as in data/shop.json), ShopZbran with
//                      ZmenZbranOffset[0] (previous), ZmenZbranOffset[1] (next), neniKoupenaIkonka and
//                      chooseMissionButton, Zbrane (to the weapons panel), Zpet
//     zbranePanel      KartaZbrane0 ... (KupZbran, each with its buy control koupeni/Kup)
//     shopSpodniLista  Zpet (back to the upgrade panel)
//     misePanel        MissionCard0 ... MissionCard2 (MissionPlay, each with PustMisi), Zpet
//     optionsPanel     optionsMusicOn/OnMusicClicked, optionsMusicOff/OnMusicClicked, NastavKvalitu[0]
//                      (down), textKvality, NastavKvalitu[1] (up), NastaveniCitlivost[0] (-5),
//                      textCitlivosti, NastaveniCitlivost[1] (+5), SocialButtons (OnDiscordClicked,
//                      OnInstagramClicked, OnTwitterClicked, OnYoutubeClicked), Zpet
//     GUIDialog        the message box (okno/dialogText), shown by its trigger "Zobraz"
//     loadingPanel
//
// The purchase panel of every item is the template PanelKupovani (clips "IN" and "OUT"). The community
// addresses come from the "social" object of settings.json in the data folder.
//
// Each panel has its builder: MenuMainPanel (horniLista, hlavniPanel), MenuShop (upgradePanel,
// zbranePanel, shopSpodniLista), MenuMissionPanel, MenuOptionsPanel; MenuBuild holds what they share.
namespace rl {

struct GameData;

void BuildMenuScene(const GameData& data);

}  // namespace rl
