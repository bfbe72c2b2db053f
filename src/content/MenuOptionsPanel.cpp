/*
 * Builds the options panel: music, quality, sensitivity and the community links. Clicks on the
 * settings go to Menu, which also receives the labels and the two music objects so that it can
 * show the current state. The links go to a SocialButtons component instead, whose addresses are
 * read from settings.json while the panel is being built. A missing or unusable file costs just
 * the addresses; the panel is built all the same.
 */
#include "content/MenuOptionsPanel.h"

#include <string>

#include <nlohmann/json.hpp>

#include "content/MenuBuild.h"
#include "foundation/GUINastavText.h"
#include "platform/core/Log.h"
#include "platform/device/ContentFolder.h"
#include "platform/device/JsonFile.h"
#include "platform/ui/Button.h"
#include "progress/Keys.h"
#include "progress/Menu.h"
#include "progress/SocialButtons.h"

namespace rl {

using namespace menu_ui;

namespace {

// Size of one press in either direction: the "<" button passes -5 and the ">" button 5.
constexpr int kKrokCitlivosti = 5;

struct SocialAdresy {
    std::string discord, instagram, twitter, youtube;
};

// Reads the addresses and reports trouble by warning, not by failing: if the file or its "social"
// object cannot be used, all four strings come back empty.
SocialAdresy NactiSocialAdresy() {
    SocialAdresy out;
    const auto file = ContentFolder::Path() / "settings.json";
    nlohmann::json j;
    // The order matters: the file must have been read before "social" is looked up, and the key
    // must exist before its type is tested.
    if (!ReadJsonObject(file, j).ok() || !j.contains("social") || !j["social"].is_object()) {
        Log::Warning("{}: no \"social\" addresses", file.string());
        return out;
    }
    const nlohmann::json& s = j["social"];
    // A key that is missing or not a string gives an empty string, so one bad entry does not spoil
    // the others. With "discord": 5, for example, discord is empty and instagram is still read.
    auto text = [&](const char* key) {
        return s.contains(key) && s[key].is_string() ? s[key].get<std::string>() : "";
    };
    // Filled by position, so the order must follow the fields of SocialAdresy; swapping two of
    // them would compile and mix up the links.
    out = {text("discord"), text("instagram"), text("twitter"), text("youtube")};
    return out;
}

}  // namespace

SceneObject* BuildOptionsPanel(SceneObject& canvas, Menu& menu) {
    const Ref<Menu> m = &menu;
    SceneObject* moznosti = ui::MakeFill("optionsPanel", &canvas);
    menu.optionsPanel = moznosti;
    Text("Titulek", moznosti, {0.5f, 1}, {0, -130}, {1200, 100}, "OPTIONS", 70);
    Zpet(m, moznosti, {0, 1}, {30, -130}, [](Menu& mn) {
        if (mn.optionsPanel) mn.optionsPanel->SetActive(false);
        if (mn.hlavniPanel) mn.hlavniPanel->SetActive(true);
    });
    Text("Hudba", moznosti, {0.5f, 0.5f}, {-330, 220}, {420, 100}, "MUSIC", 54, TextAnchor::MiddleLeft);
    // optionsMusicOn and optionsMusicOff lie on the same spot and are meant to show in turn. Each
    // label names the present state while the click asks for the opposite: the ON button passes
    // false, the OFF button true.
    SceneObject* musicOn = ui::MakeElement("optionsMusicOn", moznosti, {0.5f, 0.5f}, {220, 220}, {460, 100});
    Tlacitko("OnMusicClicked", musicOn, {0.5f, 0.5f}, {0, 0}, {460, 100}, "ON",
             [m] {
                 if (m) m->OnMusicClicked(false);
             },
             {0.20f, 0.45f, 0.20f, 1});
    menu.optionsMusicOn = musicOn;
    SceneObject* musicOff =
        ui::MakeElement("optionsMusicOff", moznosti, {0.5f, 0.5f}, {220, 220}, {460, 100});
    Tlacitko("OnMusicClicked", musicOff, {0.5f, 0.5f}, {0, 0}, {460, 100}, "OFF",
             [m] {
                 if (m) m->OnMusicClicked(true);
             },
             {0.40f, 0.16f, 0.12f, 1});
    menu.optionsMusicOff = musicOff;

    Text("Kvalita", moznosti, {0.5f, 0.5f}, {-330, 80}, {420, 100}, "QUALITY", 54, TextAnchor::MiddleLeft);
    // Both arrows carry the same object name and differ by order of creation, down first and up
    // second. Keep that order for anything that finds them by index.
    Tlacitko("NastavKvalitu", moznosti, {0.5f, 0.5f}, {40, 80}, {100, 100}, "<", [m] {
        if (m) m->NastavKvalitu(-1);
    });
    menu.textKvality = Text("textKvality", moznosti, {0.5f, 0.5f}, {220, 80}, {240, 100}, "", 50);
    Tlacitko("NastavKvalitu", moznosti, {0.5f, 0.5f}, {400, 80}, {100, 100}, ">", [m] {
        if (m) m->NastavKvalitu(1);
    });

    Text("Citlivost", moznosti, {0.5f, 0.5f}, {-330, -60}, {420, 100}, "SENSITIVITY", 54,
         TextAnchor::MiddleLeft);
    Tlacitko("NastaveniCitlivost", moznosti, {0.5f, 0.5f}, {40, -60}, {100, 100}, "<", [m] {
        if (m) m->NastaveniCitlivost(-kKrokCitlivosti);
    });
    SceneObject* citlivost =
        ui::MakeElement("textCitlivosti", moznosti, {0.5f, 0.5f}, {220, -60}, {240, 100});
    ui::AddLabel(*citlivost, "", 50, kText, TextAnchor::MiddleCenter, true);
    auto* nastavText = citlivost->AddComponent<GUINastavText>();
    // The text is tied to its setting by this key. The menu is given the GUINastavText component
    // here, not the bare label it gets for the quality.
    nastavText->plainPrefs = std::string(Keys::NastaveniCitlivost);
    menu.textCitlivosti = nastavText;
    Tlacitko("NastaveniCitlivost", moznosti, {0.5f, 0.5f}, {400, -60}, {100, 100}, ">", [m] {
        if (m) m->NastaveniCitlivost(kKrokCitlivosti);
    });

    SceneObject* social = ui::MakeElement("SocialButtons", moznosti, {0.5f, 0}, {0, 80}, {1400, 120});
    auto* sb = social->AddComponent<SocialButtons>();
    const SocialAdresy adresy = NactiSocialAdresy();
    sb->DISCORD_URL = adresy.discord;
    sb->INSTAGRAM_URL = adresy.instagram;
    sb->TWITTER_URL = adresy.twitter;
    sb->YOUTUBE_URL = adresy.youtube;
    const Ref<SocialButtons> s = sb;
    // One row per link: the object's name, its caption and the SocialButtons method it calls. The
    // bound of the loop below must match the number of rows.
    const struct {
        const char* handler;
        const char* popisek;
        void (SocialButtons::*fn)();
    } odkazy[] = {{"OnDiscordClicked", "DISCORD", &SocialButtons::OnDiscordClicked},
                  {"OnInstagramClicked", "INSTAGRAM", &SocialButtons::OnInstagramClicked},
                  {"OnTwitterClicked", "TWITTER", &SocialButtons::OnTwitterClicked},
                  {"OnYoutubeClicked", "YOUTUBE", &SocialButtons::OnYoutubeClicked}};
    for (int i = 0; i < 4; ++i) {
        // Copied out of the table because the handler runs long after this local array is gone.
        const auto fn = odkazy[i].fn;
        // The row is centred: i - 1.5 gives x of -525, -175, 175 and 525. At 320 wide the buttons
        // stand 30 apart.
        SceneObject* odkaz = Tlacitko(
            odkazy[i].handler, social, {0.5f, 0.5f}, {(i - 1.5f) * 350, 0}, {320, 110}, odkazy[i].popisek,
            [s, fn] {
                if (s) (s.Get()->*fn)();
            },
            {0.22f, 0.26f, 0.34f, 1}, 40);
        // These handlers do not pass through Menu, so the menu's click handling is attached to the
        // button separately.
        ZvukKliknuti(*odkaz->GetComponent<Button>(), m);
    }
    return moznosti;
}

}  // namespace rl
