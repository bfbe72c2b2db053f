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
#include "progress/Pristupnost.h"
#include "progress/SocialButtons.h"

namespace rl {

using namespace menu_ui;

namespace {

constexpr int kKrokCitlivosti = 5;

struct SocialAdresy {
    std::string discord, instagram, twitter, youtube;
};

SocialAdresy NactiSocialAdresy() {
    SocialAdresy out;
    const auto file = ContentFolder::Path() / "settings.json";
    nlohmann::json j;
    if (!ReadJsonObject(file, j).ok() || !j.contains("social") || !j["social"].is_object()) {
        Log::Warning("{}: no \"social\" addresses", file.string());
        return out;
    }
    const nlohmann::json& s = j["social"];
    auto text = [&](const char* key) {
        return s.contains(key) && s[key].is_string() ? s[key].get<std::string>() : "";
    };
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
    // Two columns of rows, each a caption at the left and its control at the right: the game's sound,
    // picture and aim on the left; on the right the settings for either hand and every eye.
    constexpr float kVlevo = -710, kVlevoOvladani = -250;  // the left column: captions, controls
    constexpr float kVpravo = 230, kVpravoOvladani = 670;  // the right column
    constexpr float kRadky[] = {200, 60, -80, -220};       // the rows, from the top
    constexpr glm::vec2 kPopisek{380, 100}, kPrepinac{460, 100};
    auto popisek = [&](const char* name, float x, float y, const char* text) {
        Text(name, moznosti, {0.5f, 0.5f}, {x, y}, kPopisek, text, 54, TextAnchor::MiddleLeft);
    };

    popisek("Hudba", kVlevo, kRadky[0], "MUSIC");
    SceneObject* musicOn =
        ui::MakeElement("optionsMusicOn", moznosti, {0.5f, 0.5f}, {kVlevoOvladani, kRadky[0]}, kPrepinac);
    ui::MakeButton("OnMusicClicked", musicOn, {0.5f, 0.5f}, {0, 0}, kPrepinac, "ON",
                   [m] {
                       if (m) m->OnMusicClicked(false);
                   },
                   {0.20f, 0.45f, 0.20f, 1});
    menu.optionsMusicOn = musicOn;
    SceneObject* musicOff =
        ui::MakeElement("optionsMusicOff", moznosti, {0.5f, 0.5f}, {kVlevoOvladani, kRadky[0]}, kPrepinac);
    ui::MakeButton("OnMusicClicked", musicOff, {0.5f, 0.5f}, {0, 0}, kPrepinac, "OFF",
                   [m] {
                       if (m) m->OnMusicClicked(true);
                   },
                   {0.40f, 0.16f, 0.12f, 1});
    menu.optionsMusicOff = musicOff;

    // A value between a down and an up arrow, across the control's width.
    constexpr float kSipka = 100, kHodnota = 240;
    const float dolu = kVlevoOvladani - (kPrepinac.x - kSipka) / 2;
    const float nahoru = kVlevoOvladani + (kPrepinac.x - kSipka) / 2;
    popisek("Kvalita", kVlevo, kRadky[1], "QUALITY");
    ui::MakeButton("NastavKvalitu", moznosti, {0.5f, 0.5f}, {dolu, kRadky[1]}, {kSipka, 100}, "<", [m] {
        if (m) m->NastavKvalitu(-1);
    });
    menu.textKvality =
        Text("textKvality", moznosti, {0.5f, 0.5f}, {kVlevoOvladani, kRadky[1]}, {kHodnota, 100}, "", 50);
    ui::MakeButton("NastavKvalitu", moznosti, {0.5f, 0.5f}, {nahoru, kRadky[1]}, {kSipka, 100}, ">", [m] {
        if (m) m->NastavKvalitu(1);
    });

    popisek("Citlivost", kVlevo, kRadky[2], "SENSITIVITY");
    ui::MakeButton("NastaveniCitlivost", moznosti, {0.5f, 0.5f}, {dolu, kRadky[2]}, {kSipka, 100}, "<", [m] {
        if (m) m->NastaveniCitlivost(-kKrokCitlivosti);
    });
    SceneObject* citlivost = ui::MakeElement("textCitlivosti", moznosti, {0.5f, 0.5f},
                                             {kVlevoOvladani, kRadky[2]}, {kHodnota, 100});
    ui::AddLabel(*citlivost, "", 50, kText, TextAnchor::MiddleCenter, true);
    auto* nastavText = citlivost->AddComponent<GUINastavText>();
    nastavText->plainPrefs = std::string(Keys::NastaveniCitlivost);
    menu.textCitlivosti = nastavText;
    ui::MakeButton("NastaveniCitlivost", moznosti, {0.5f, 0.5f}, {nahoru, kRadky[2]}, {kSipka, 100}, ">",
                   [m] {
                       if (m) m->NastaveniCitlivost(kKrokCitlivosti);
                   });

    // Each a button that shows its choice and changes it when tapped.
    auto* pristupnost = moznosti->AddComponent<Pristupnost>();
    const Ref<Pristupnost> p = pristupnost;
    auto prepinac = [&](const char* name, const char* handler, int radek, const char* text,
                        void (Pristupnost::*fn)()) {
        const float y = kRadky[radek];
        popisek(name, kVpravo, y, text);
        SceneObject* b =
            ui::MakeButton(handler, moznosti, {0.5f, 0.5f}, {kVpravoOvladani, y}, kPrepinac, "?", [p, fn] {
                if (p) (p.Get()->*fn)();
            });
        SceneObject* caption = b->FindChild("Popisek");
        return Ref<TextLabel>(caption ? caption->GetComponent<TextLabel>() : nullptr);
    };
    pristupnost->textLevaRuka = prepinac("Ruka", "PrepniLevaRuku", 0, "HAND", &Pristupnost::PrepniLevaRuku);
    pristupnost->textDech = prepinac("Dech", "PrepniDech", 1, "BREATH", &Pristupnost::PrepniDech);
    pristupnost->textPaleta = prepinac("Paleta", "PrepniPaletu", 2, "THERMAL", &Pristupnost::PrepniPaletu);
    pristupnost->textVelikost =
        prepinac("Velikost", "PrepniVelikostTextu", 3, "TEXT SIZE", &Pristupnost::PrepniVelikostTextu);
    pristupnost->Nastav();

    SceneObject* social = ui::MakeElement("SocialButtons", moznosti, {0.5f, 0}, {0, 80}, {1400, 120});
    auto* sb = social->AddComponent<SocialButtons>();
    const SocialAdresy adresy = NactiSocialAdresy();
    sb->DISCORD_URL = adresy.discord;
    sb->INSTAGRAM_URL = adresy.instagram;
    sb->TWITTER_URL = adresy.twitter;
    sb->YOUTUBE_URL = adresy.youtube;
    const Ref<SocialButtons> s = sb;
    const struct {
        const char* handler;
        const char* popisek;
        void (SocialButtons::*fn)();
    } odkazy[] = {{"OnDiscordClicked", "DISCORD", &SocialButtons::OnDiscordClicked},
                  {"OnInstagramClicked", "INSTAGRAM", &SocialButtons::OnInstagramClicked},
                  {"OnTwitterClicked", "TWITTER", &SocialButtons::OnTwitterClicked},
                  {"OnYoutubeClicked", "YOUTUBE", &SocialButtons::OnYoutubeClicked}};
    for (int i = 0; i < 4; ++i) {
        const auto fn = odkazy[i].fn;
        SceneObject* odkaz = ui::MakeButton(
            odkazy[i].handler, social, {0.5f, 0.5f}, {(i - 1.5f) * 350, 0}, {320, 110}, odkazy[i].popisek,
            [s, fn] {
                if (s) (s.Get()->*fn)();
            },
            {0.22f, 0.26f, 0.34f, 1}, 40);
        ZvukKliknuti(*odkaz->GetComponent<Button>(), m);
    }
    return moznosti;
}

}  // namespace rl
