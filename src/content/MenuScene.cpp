#include "content/MenuScene.h"

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/GameData.h"
#include "content/Icons.h"
#include "content/SoundBank.h"
#include "content/UiBuild.h"
#include "foundation/GUIDialog.h"
#include "foundation/GUINastavText.h"
#include "mission/MissionPlay.h"
#include "mission/Zivoty.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/ContentFolder.h"
#include "platform/device/JsonFile.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/Keys.h"
#include "progress/KupZbran.h"
#include "progress/Menu.h"
#include "progress/PridavaniPanel.h"
#include "progress/PrvniSpusteni.h"
#include "progress/ShopData.h"
#include "progress/ShopObecny.h"
#include "progress/ShopZbran.h"
#include "progress/SocialButtons.h"
#include "services/KontrolaAchievementu.h"
#include "services/ServicesSetup.h"
#include "weapon/ZbranParametry.h"

namespace rl {
namespace {

constexpr int kPocetKaretMisi = 3;
constexpr int kKrokCitlivosti = 5;

constexpr glm::vec4 kPanel = ui::kPanel;
constexpr glm::vec4 kTlacitko = ui::kButton;
constexpr glm::vec4 kTlacitkoHlavni = ui::kMainButton;
constexpr glm::vec4 kText = ui::kText;
constexpr glm::vec4 kZlato = icons::kGoldColor;
constexpr glm::vec4 kDogtag = icons::kDogtagColor;
constexpr glm::vec4 kPruh{0.85f, 0.62f, 0.18f, 1};       // bars and values of the shop
constexpr glm::vec4 kLista{0.06f, 0.07f, 0.06f, 0.95f};  // the bars along the top and the bottom
constexpr glm::vec4 kZbran{0.86f, 0.87f, 0.82f, 1};      // the rifles' pictures

SceneObject* Prvek(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size, glm::vec4 color) {
    SceneObject* o = ui::MakeElement(name, parent, anchor, pos, size);
    ui::AddImage(*o, color);
    return o;
}

TextLabel* Text(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                std::string text, float fontSize, TextAnchor alignment = TextAnchor::MiddleCenter,
                glm::vec4 color = kText) {
    SceneObject* o = ui::MakeElement(name, parent, anchor, pos, size);
    return ui::AddLabel(*o, std::move(text), fontSize, color, alignment, true);
}

// A button named after its handler, with a caption.
SceneObject* Tlacitko(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size, const std::string& popisek, std::function<void()> handler,
                      glm::vec4 color = kTlacitko, float fontSize = 48) {
    SceneObject* o = ui::MakeElement(name, parent, anchor, pos, size);
    ui::AddImage(*o, color, true);
    auto* button = o->AddComponent<Button>();
    button->onClick.AddListener(std::move(handler));
    ui::ShowPress(*button);
    if (!popisek.empty())
        ui::AddLabel(*ui::MakeFill("Popisek", o), popisek, fontSize, kText, TextAnchor::MiddleCenter, true);
    return o;
}

// A bar: a dark background with the filled image `name` over it.
Image* Pruh(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    SceneObject* pozadi = Prvek(name + "Pozadi", parent, anchor, pos, size, {0.05f, 0.05f, 0.05f, 1});
    SceneObject* o = ui::MakeFill(name, pozadi);
    auto* image = o->AddComponent<Image>();
    image->color = kPruh;
    image->raycastTarget = false;
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->SetFillAmount(0);
    return image;
}

std::shared_ptr<AnimationClip> Meritko(const char* name, float from, float to) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->Add("", AnimProperty::LocalScaleX, AnimationCurve::Linear(0, from, 0.2f, to));
    clip->Add("", AnimProperty::LocalScaleY, AnimationCurve::Linear(0, from, 0.2f, to));
    return clip;
}

// The purchase panel: it grows in ("IN") and shrinks away ("OUT").
ObjectTemplate PanelKupovani() {
    return {
        "panelKupovani", [](SceneObject& root) {
            RectTransform& rect = RectTransform::Of(root);
            rect.SetSizeDelta({520, 340});
            ui::AddImage(root, ui::kWindow, true);
            auto controller = std::make_shared<AnimatorController>();
            controller->AddState("Zavreno", Meritko("Zavreno", 0, 0));
            controller->AddState("IN", Meritko("IN", 0, 1));
            controller->AddState("OUT", Meritko("OUT", 1, 0));
            controller->defaultState = "Zavreno";
            controller->AddTransition("", "IN", "IN");
            controller->AddTransition("", "OUT", "OUT");
            auto* animator = root.AddComponent<Animator>();
            animator->controller = controller;
            auto* p = root.AddComponent<PridavaniPanel>();
            p->animator = animator;
            p->rectTr = &rect;
            // A thin light frame, so that the panel stands out from the items under it.
            for (const auto& [anchor, size] : {std::pair{glm::vec2{0.5f, 1}, glm::vec2{520, 3}},
                                               {glm::vec2{0.5f, 0}, glm::vec2{520, 3}},
                                               {glm::vec2{0, 0.5f}, glm::vec2{3, 340}},
                                               {glm::vec2{1, 0.5f}, glm::vec2{3, 340}}})
                Prvek("Okraj", &root, anchor, {0, 0}, size, ui::kFrame);
            p->ikonka = ui::AddIcon(&root, "ikonka", {0, 1}, {20, -20}, 80, nullptr);
            p->textPopisek =
                Text("textPopisek", &root, {0, 1}, {115, -20}, {385, 80}, "", 32, TextAnchor::MiddleLeft);
            // The value now, an arrow and the value after the upgrade.
            p->textPuvodni = Text("textPuvodni", &root, {0, 1}, {20, -112}, {160, 60}, "", 38);
            SceneObject* zmena = ui::MakeElement("zmenaParametru", &root, {0, 1}, {190, -112}, {310, 60});
            p->zmenaParametru = zmena;
            Text("Sipka", zmena, {0, 0.5f}, {0, 0}, {60, 60}, ">", 38);
            p->textBudouci = Text("textBudouci", zmena, {0, 0.5f}, {70, 0}, {240, 60}, "", 38,
                                  TextAnchor::MiddleCenter, kPruh);
            p->textCasZbyvajici = Text("textCasZbyvajici", &root, {0.5f, 1}, {0, -178}, {300, 44}, "", 30);
            // The two prices, each with its currency's icon, on the buttons that pay them.
            auto tlacitko = [&](const char* jmeno, const char* handler, glm::vec2 misto, glm::vec4 barva,
                                const SpritePtr& ikona, glm::vec4 barvaIkony, void (PridavaniPanel::*fn)()) {
                SceneObject* o = ui::MakeElement(jmeno, &root, {0.5f, 0}, misto, {230, 90});
                Tlacitko(
                    handler, o, {0.5f, 0.5f}, {0, 0}, {230, 90}, "", [p, fn] { (p->*fn)(); }, barva);
                ui::AddIcon(o, "ikona", {0, 0.5f}, {18, 0}, 56, ikona, barvaIkony);
                return o;
            };
            p->buttonNormalniKoupeni =
                tlacitko("buttonNormalniKoupeni", "KupNormalni", {-125, 20}, {0.32f, 0.36f, 0.38f, 1},
                         icons::DogTag(), kDogtag, &PridavaniPanel::KupNormalni);
            p->textCenaNormalni = Text("textCenaNormalni", p->buttonNormalniKoupeni.Get(), {1, 0.5f},
                                       {-12, 0}, {140, 90}, "", 40, TextAnchor::MiddleCenter, kDogtag);
            p->buttonGoldKoupeni = tlacitko("buttonGoldKoupeni", "KupGold", {125, 20}, ui::kGoldButton,
                                            icons::GoldCoin(), kZlato, &PridavaniPanel::KupGold);
            p->textCenaGold = Text("textCenaGold", p->buttonGoldKoupeni.Get(), {1, 0.5f}, {-12, 0}, {140, 90},
                                   "", 40, TextAnchor::MiddleCenter, kZlato);
            // The pointer towards the item, on the side the item asks for.
            auto sipka = [&](const char* jmeno, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                             icons::Pointing smer) {
                SceneObject* o = Prvek(jmeno, &root, anchor, pos, size, ui::kFrame);
                o->GetComponent<Image>()->sprite = icons::Pointer(smer);
                return o;
            };
            p->sipkaLeva = sipka("sipkaLeva", {0, 0.5f}, {-30, 0}, {30, 60}, icons::Pointing::Left);
            p->sipkaSpodni = sipka("sipkaSpodni", {0.5f, 0}, {0, -30}, {60, 30}, icons::Pointing::Down);
            p->sipkaPrava = sipka("sipkaPrava", {1, 0.5f}, {30, 0}, {30, 60}, icons::Pointing::Right);
        }};
}

// The message box: the trigger "Zobraz" shows its window for three seconds.
void MessageBox(SceneObject* canvas) {
    SceneObject* o = ui::MakeFill("GUIDialog", canvas);
    auto* dialog = o->AddComponent<GUIDialog>();
    auto* zvuk = o->AddComponent<SoundSource>();
    zvuk->clip = SoundBank::Get("dialog");
    zvuk->playOnAwake = false;
    dialog->_myAudio = zvuk;
    SceneObject* okno = Prvek("okno", o, {0.5f, 0.5f}, {0, 0}, {1200, 260}, ui::kWindow);
    for (const auto& [anchor, size] :
         {std::pair{glm::vec2{0.5f, 1}, glm::vec2{1200, 3}}, {glm::vec2{0.5f, 0}, glm::vec2{1200, 3}}})
        Prvek("Okraj", okno, anchor, {0, 0}, size, ui::kFrame);
    SceneObject* text = ui::MakeFill("dialogText", okno);
    RectTransform::Of(*text).SetOffsetMin({40, 20});
    RectTransform::Of(*text).SetOffsetMax({-40, -20});
    dialog->dialogText = ui::AddLabel(*text, "", 50, kText, TextAnchor::MiddleCenter, true);
    okno->SetActive(false);
    auto controller = std::make_shared<AnimatorController>();
    auto skryto = std::make_shared<AnimationClip>("Skryto");
    skryto->Add("okno", AnimProperty::Active, AnimationCurve::Constant(0, 0.1f, 0));
    auto zobraz = std::make_shared<AnimationClip>("Zobraz");
    zobraz->Add("okno", AnimProperty::Active, AnimationCurve::Constant(0, 2.5f, 1));
    controller->AddState("Skryto", skryto);
    controller->AddState("Zobraz", zobraz, 1, "Skryto");
    controller->defaultState = "Skryto";
    controller->AddTransition("", "Zobraz", "Zobraz");
    auto* animator = o->AddComponent<Animator>();
    animator->controller = controller;
    dialog->animator = animator;
}

// The menu's click for a plain button, before the button's own action.
void ZvukKliknuti(Button& button, const Ref<Menu>& m) {
    button.onClick.AddListener([m] {
        if (m) m->OnUIClicked();
    });
}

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

void BuildMenuScene(const GameData& data) {
    RenderSettings::Reset();

    // The controller first: its first launch writes what the weapons and items read when created.
    SceneObject* camera = CreateObject("Main Camera");
    camera->tag = "MainCamera";
    auto* cam = camera->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.10f, 0.12f, 0.10f, 1};
    auto* menu = camera->AddComponent<Menu>();
    auto* prvni = camera->AddComponent<PrvniSpusteni>();
    camera->AddComponent<KontrolaAchievementu>();
    menu->audioMixer = AudioMixer::Main();
    const Ref<Menu> m = menu;

    SceneObject* sluzby = CreateObject("GameServices");
    {
        services::LeaderboardsData leaderboards;
        if (const std::string e =
                services::LoadLeaderboards(ContentFolder::Path() / "leaderboards.json", leaderboards);
            !e.empty())
            Log::Warning("{}", e);
        services::Apply(leaderboards, *sluzby->AddComponent<GoogleHelper>());
        services::Apply(leaderboards, *sluzby->AddComponent<GameCenterHelper>());
    }

    // The weapons, by index.
    SceneObject* zbraneObjekt = CreateObject("Zbrane");
    std::vector<ZbranParametry*> zbrane;
    for (const ShopDataEntry& e : data.shop.zbrane) {
        auto* z = CreateObject(e.name, zbraneObjekt)->AddComponent<ZbranParametry>();
        ApplyWeaponEntry(e.fields, *z);
        z->ikonkaZbrane = icons::Rifle(static_cast<int>(zbrane.size()));
        zbrane.push_back(z);
        prvni->zbranParametry.emplace_back(z);
    }
    auto zbranPodleJmena = [&zbrane](std::string_view jmeno) -> ZbranParametry* {
        for (ZbranParametry* z : zbrane)
            if (z->gameObject().name == jmeno) return z;
        return nullptr;
    };

    SceneObject* zivotyObjekt = CreateObject("Zivoty");
    auto* zivoty = zivotyObjekt->AddComponent<Zivoty>();

    SceneObject* canvas = ui::MakeCanvas("Canvas");
    ui::AddImage(*ui::MakeFill("Pozadi", canvas), {0.10f, 0.12f, 0.10f, 1});

    // ---- the balances, at the right of a bar along the top
    SceneObject* lista = ui::MakeEdge("horniLista", canvas, ui::Side::Top, 110);
    ui::AddImage(*lista, kLista);
    ui::AddIcon(lista, "ikonaMenaNormalni", {1, 0.5f}, {-580, 0}, 70, icons::DogTag(), kDogtag);
    menu->textMenaNormalni = Text("textMenaNormalni", lista, {1, 0.5f}, {-330, 0}, {240, 90}, "0", 54,
                                  TextAnchor::MiddleLeft, kDogtag);
    ui::AddIcon(lista, "ikonaMenaGold", {1, 0.5f}, {-230, 0}, 70, icons::GoldCoin(), kZlato);
    menu->textMenaGold =
        Text("textMenaGold", lista, {1, 0.5f}, {-20, 0}, {200, 90}, "0", 54, TextAnchor::MiddleLeft, kZlato);

    // ---- main panel
    SceneObject* hlavni = ui::MakeFill("hlavniPanel", canvas);
    menu->hlavniPanel = hlavni;
    Text("Titulek", hlavni, {0.5f, 0.5f}, {0, 200}, {1400, 200}, "RIDGELINE", 150);
    Tlacitko(
        "Fight", hlavni, {0.5f, 0.5f}, {0, 40}, {560, 170}, "FIGHT",
        [m] {
            if (m) m->Fight();
        },
        kTlacitkoHlavni, 80);
    SceneObject* options = Tlacitko("Options", hlavni, {0.5f, 0.5f}, {0, -130}, {440, 110}, "OPTIONS", [m] {
        if (!m) return;
        m->OnUIClicked();
        if (m->hlavniPanel) m->hlavniPanel->SetActive(false);
        if (m->optionsPanel) m->optionsPanel->SetActive(true);
    });
    SceneObject* free = Tlacitko("freeGold", hlavni, {0, 0}, {60, 60}, {380, 150}, "",
                                 [m] {
                                     if (m) m->RewardVideo(1);
                                 },
                                 {0.40f, 0.32f, 0.08f, 1});
    menu->freeGold = free;
    Text("Titulek", free, {0.5f, 1}, {0, -10}, {380, 50}, "FREE GOLD", 34, TextAnchor::MiddleCenter, kZlato);
    ui::AddIcon(free, "ikona", {0, 0}, {22, 24}, 64, icons::GoldCoin(), kZlato);
    menu->textFreeGold = Text("textFreeGold", free, {1, 0}, {-20, 10}, {270, 80}, "5", 50);
    SceneObject* video = Tlacitko("RewardVideo", hlavni, {0, 0}, {470, 60}, {380, 150}, "", [m] {
        if (m) m->RewardVideo(0);
    });
    Text("Titulek", video, {0.5f, 1}, {0, -10}, {380, 50}, "WATCH VIDEO", 34);
    ui::AddIcon(video, "ikona", {0, 0}, {22, 24}, 64, icons::DogTag(), kDogtag);
    Text("Odmena", video, {1, 0}, {-20, 10}, {270, 80}, "+100", 50, TextAnchor::MiddleCenter, kDogtag);

    SceneObject* tym = Prvek("Tym", hlavni, {1, 0}, {-60, 60}, {620, 230}, kPanel);
    Text("Sniper", tym, {0, 1}, {20, -15}, {220, 90}, "SNIPER", 40, TextAnchor::MiddleLeft);
    Text("Spotter", tym, {0, 0}, {20, 15}, {220, 90}, "SPOTTER", 40, TextAnchor::MiddleLeft);
    zivoty->textZivotyHlavniho = Text("textZivotyHlavniho", tym, {0, 1}, {250, -15}, {160, 90}, "100", 46);
    zivoty->textZivotyPomocneho = Text("textZivotyPomocneho", tym, {0, 0}, {250, 15}, {160, 90}, "100", 46);
    zivoty->textCasHlavniho =
        Text("textCasHlavniho", tym, {1, 1}, {-20, -15}, {180, 90}, "", 40, TextAnchor::MiddleRight);
    zivoty->textCasPomocneho =
        Text("textCasPomocneho", tym, {1, 0}, {-20, 15}, {180, 90}, "", 40, TextAnchor::MiddleRight);

    // SCORES opens the view of every leaderboard.
    SceneObject* zebricek =
        ui::MakeElement(std::string(services::ViewHandlerName(services::ServiceView::SkoreVsechna)), hlavni,
                        {0, 1}, {40, -140}, {300, 90});
    ui::AddImage(*zebricek, kTlacitko, true);
    ZvukKliknuti(*zebricek->AddComponent<Button>(), m);
    ui::ShowPress(*zebricek->GetComponent<Button>());
    services::WireViewButton(*zebricek->GetComponent<Button>(), services::ServiceView::SkoreVsechna, 0);
    ui::AddLabel(*ui::MakeFill("Popisek", zebricek), "SCORES", 40, kText, TextAnchor::MiddleCenter, true);
    SceneObject* uspechy =
        ui::MakeElement(std::string(services::ViewHandlerName(services::ServiceView::Achievmenty)), hlavni,
                        {0, 1}, {360, -140}, {400, 90});
    ui::AddImage(*uspechy, kTlacitko, true);
    ZvukKliknuti(*uspechy->AddComponent<Button>(), m);
    ui::ShowPress(*uspechy->GetComponent<Button>());
    services::WireViewButton(*uspechy->GetComponent<Button>(), services::ServiceView::Achievmenty, 0);
    ui::AddLabel(*ui::MakeFill("Popisek", uspechy), "ACHIEVEMENTS", 40, kText, TextAnchor::MiddleCenter,
                 true);
    menu->skryjKdyzJeTutorial = {options, free, video, zebricek, uspechy};

    // ---- upgrade panel
    SceneObject* upgrade = ui::MakeFill("upgradePanel", canvas);
    menu->upgradePanel = upgrade;
    auto zpet = [m](SceneObject* parent, glm::vec2 anchor, glm::vec2 pos, auto&& navrat) {
        return Tlacitko("Zpet", parent, anchor, pos, {240, 100}, "BACK", [m, navrat] {
            if (!m) return;
            m->OnUIClicked();
            navrat(*m);
        });
    };
    zpet(upgrade, {0, 1}, {30, -130}, [](Menu& menu) {
        if (menu.upgradePanel) menu.upgradePanel->SetActive(false);
        if (menu.hlavniPanel) menu.hlavniPanel->SetActive(true);
    });

    // General items in two columns at the left, the weapon display in the middle, the weapon's five
    // statistics in a column at the right; the columns keep to their edges on a wide screen.
    constexpr float kHorniOkraj = -250;  // the top of the columns
    std::vector<ShopObecny*> polozky;
    std::vector<Ref<ShopObecny>> statyZbrane;
    int obecnych = 0, statu = 0;
    for (const ShopDataEntry& e : data.shop.polozky) {
        const bool stat = e.fields.contains("zbranParametry");
        const glm::vec2 velikost = stat ? glm::vec2{400, 125} : glm::vec2{370, 170};
        glm::vec2 kotva, stred;
        ShopObecny::SmerSipky smer;
        if (!stat) {
            const int sloupec = obecnych % 2, radek = obecnych / 2;
            kotva = {0, 1};
            stred = {60 + sloupec * 400 + velikost.x / 2, kHorniOkraj - radek * 190 - velikost.y / 2};
            smer = ShopObecny::SmerSipky::Leva;
            ++obecnych;
        } else {
            kotva = {1, 1};
            stred = {-40 - velikost.x / 2, kHorniOkraj - statu * 140 - velikost.y / 2};
            smer = ShopObecny::SmerSipky::Prava;
            ++statu;
        }
        // Centred pivots: the purchase panel is placed from the item's centre.
        SceneObject* o = ui::MakeElement(e.name, upgrade, kotva, stred, velikost);
        RectTransform::Of(*o).SetPivot({0.5f, 0.5f});
        RectTransform::Of(*o).SetAnchoredPosition(stred);
        ui::AddImage(*o, kPanel, true);
        auto* item = o->AddComponent<ShopObecny>();
        ApplyShopItemEntry(e.fields, *item, zbranPodleJmena);
        item->smerSipky = smer;
        auto* button = o->AddComponent<Button>();
        button->onClick.AddListener([ref = Ref<ShopObecny>(item)] {
            if (ref) ref->ZobrazPridavaniPanelu(true);
        });
        ui::ShowPress(*button);
        // The icon at the top left; the caption beside it (two lines where it needs them), the value
        // and the time left under it, the bar along the bottom.
        const float ikona = stat ? 60 : 76;
        const float x = 28 + ikona;
        const float sirka = velikost.x - x - 15;
        item->ikonka =
            ui::AddIcon(o, "ikonka", {0, 1}, {15, -12}, ikona, icons::ForShopItem(item->encryptedPrefs));
        if (!item->ikonka->sprite) {
            item->ikonka->sprite = std::make_shared<Sprite>();
            item->ikonka->sprite->name = e.name;
            item->ikonka->color = kPruh;
        }
        const float vyskaPopisku = stat ? 36 : 64;
        Text("textPopisek", o, {0, 1}, {x, -8}, {sirka, vyskaPopisku}, item->popisek, stat ? 28 : 27,
             TextAnchor::MiddleLeft);
        const float y = -10 - vyskaPopisku;
        item->textHodnota =
            Text("textHodnota", o, {0, 1}, {x, y}, {sirka - 130, 42}, "", 32, TextAnchor::MiddleLeft, kPruh);
        item->textCasZbyvajici =
            Text("textCasZbyvajici", o, {1, 1}, {-15, y}, {120, 42}, "", 30, TextAnchor::MiddleRight);
        item->imageProgress = Pruh("imageProgress", o, {0.5f, 0}, {0, 12}, {velikost.x - 30, 16});
        item->panelKupovani = PanelKupovani();
        polozky.push_back(item);
        if (stat) statyZbrane.emplace_back(item);
        zivoty->shopObecny.emplace_back(item);
        if (e.name == Keys::ButtonZivoty1p) prvni->zivoty1 = item;
        if (e.name == Keys::ButtonZivoty2p) prvni->zivoty2 = item;
        if (item->encryptedPrefs == Keys::Breath) prvni->breath = item;
        if (item->encryptedPrefs == Keys::Thermal) prvni->thermal = item;
    }

    // The weapon display, between the columns.
    SceneObject* displej = Prvek("ShopZbran", upgrade, {0.5f, 1}, {190, kHorniOkraj}, {560, 560}, kPanel);
    auto* shopZbran = displej->AddComponent<ShopZbran>();
    shopZbran->shopPolozkaZbran = statyZbrane;
    for (ZbranParametry* z : zbrane) shopZbran->zbranParametry.emplace_back(z);
    shopZbran->textNazevZbrane = Text("textNazevZbrane", displej, {0.5f, 1}, {0, -20}, {400, 90}, "", 60);
    shopZbran->ikonka = ui::AddIcon(displej, "ikonka", {0.5f, 0.5f}, {0, 30}, 340, nullptr, kZbran);
    RectTransform::Of(shopZbran->ikonka->gameObject()).SetSizeDelta({340, 136});
    const Ref<ShopZbran> sz = shopZbran;
    for (const auto& [kotva, x, popisek, posun] :
         {std::tuple{glm::vec2{0, 0.5f}, 15.0f, "<", -1}, {glm::vec2{1, 0.5f}, -15.0f, ">", 1}}) {
        const int smer = posun;
        SceneObject* sipka =
            Tlacitko("ZmenZbranOffset", displej, kotva, {x, 30}, {90, 150}, popisek, [sz, smer] {
                if (sz) sz->ZmenZbranOffset(smer);
            });
        ZvukKliknuti(*sipka->GetComponent<Button>(), m);
    }
    SceneObject* neniKoupena =
        Prvek("neniKoupenaIkonka", displej, {0.5f, 0.5f}, {0, -80}, {380, 60}, {0.55f, 0.10f, 0.08f, 1});
    ui::AddLabel(*ui::MakeFill("Popisek", neniKoupena), "NOT OWNED", 40, kText, TextAnchor::MiddleCenter,
                 true);
    shopZbran->neniKoupenaIkonka = neniKoupena;
    shopZbran->chooseMissionButton = Tlacitko(
        "chooseMissionButton", displej, {0.5f, 0}, {0, 20}, {460, 110}, "MISSIONS",
        [m] {
            if (!m) return;
            m->OnUIClicked();
            if (m->upgradePanel) m->upgradePanel->SetActive(false);
            if (m->misePanel) m->misePanel->SetActive(true);
        },
        kTlacitkoHlavni, 54);
    Tlacitko("Zbrane", upgrade, {0.5f, 1}, {190, kHorniOkraj - 580}, {560, 110}, "WEAPONS", [m] {
        if (!m) return;
        m->OnUIClicked();
        if (m->upgradePanel) m->upgradePanel->SetActive(false);
        if (m->zbranePanel) m->zbranePanel->SetActive(true);
        if (m->shopSpodniLista) m->shopSpodniLista->SetActive(true);
    });

    // ---- weapons panel
    SceneObject* zbranePanel = ui::MakeFill("zbranePanel", canvas);
    menu->zbranePanel = zbranePanel;
    const int pocetZbrani = static_cast<int>(zbrane.size());
    for (int i = 0; i < pocetZbrani; ++i) {
        // One card per weapon, between the bars: the name, the rifle, five statistics, the price and
        // the buttons.
        const float x = (static_cast<float>(i) - (pocetZbrani - 1) / 2.0f) * 450;
        SceneObject* karta =
            Prvek("KartaZbrane" + std::to_string(i), zbranePanel, {0.5f, 0.5f}, {x, 10}, {420, 800}, kPanel);
        auto* kup = karta->AddComponent<KupZbran>();
        kup->zbranParametry = zbrane[static_cast<std::size_t>(i)];
        kup->shopZbran = shopZbran;
        kup->textNazevZbrane = Text("textNazevZbrane", karta, {0.5f, 1}, {0, -12}, {400, 70}, "", 50);
        SceneObject* puska = &ui::AddIcon(karta, "ikonka", {0.5f, 1}, {0, -88}, 110,
                                          zbrane[static_cast<std::size_t>(i)]->ikonkaZbrane, kZbran)
                                  ->gameObject();
        RectTransform::Of(*puska).SetSizeDelta({300, 110});
        struct Stat {
            const char* nazev;
            const char* text;
            const char* image;
            Ref<TextLabel> KupZbran::*t;
            Ref<Image> KupZbran::*b;
        };
        const Stat staty[] = {
            {"HANDLING", "textHandling", "imageHandling", &KupZbran::textHandling, &KupZbran::imageHandling},
            {"ZOOM", "textZoom", "imageZoom", &KupZbran::textZoom, &KupZbran::imageZoom},
            {"FIRE RATE", "textFirerate", "imageFirerate", &KupZbran::textFirerate, &KupZbran::imageFirerate},
            {"CLIP SIZE", "textClipsize", "imageClipsize", &KupZbran::textClipsize, &KupZbran::imageClipsize},
            {"RELOADING", "textReloading", "imageReloading", &KupZbran::textReloading,
             &KupZbran::imageReloading}};
        for (int s = 0; s < 5; ++s) {
            const float y = -210 - s * 68.0f;
            Text(std::string("Nazev") + std::to_string(s), karta, {0, 1}, {20, y}, {250, 40}, staty[s].nazev,
                 28, TextAnchor::MiddleLeft);
            kup->*staty[s].t = Text(staty[s].text, karta, {1, 1}, {-20, y}, {140, 40}, "", 28,
                                    TextAnchor::MiddleRight, kPruh);
            kup->*staty[s].b = Pruh(staty[s].image, karta, {0.5f, 1}, {0, y - 44}, {380, 14});
        }
        // The gold price beside a coin, over the buy control (the coin goes with the control).
        kup->cena =
            Text("cena", karta, {0.5f, 0}, {140, 138}, {300, 60}, "", 44, TextAnchor::MiddleLeft, kZlato);
        const Ref<KupZbran> k = kup;
        // An owned weapon's card selects it (with the weapon-select sound) and opens the upgrade panel
        // for it; the buy control covers it until then.
        Tlacitko("NastavZbran", karta, {0.5f, 0}, {0, 20}, {380, 110}, "UPGRADE", [k] {
            if (k) k->Kup();
        });
        SceneObject* koupeni = ui::MakeElement("koupeni", karta, {0.5f, 0}, {0, 20}, {380, 110});
        Tlacitko(
            "Kup", koupeni, {0.5f, 0.5f}, {0, 0}, {380, 110}, "BUY",
            [k] {
                if (k) k->Kup();
            },
            ui::kGoldButton, 54);
        ui::AddIcon(koupeni, "ikona", {0.5f, 1}, {-44, 64}, 52, icons::GoldCoin(), kZlato);
        kup->koupeni = koupeni;
    }
    SceneObject* spodni = ui::MakeEdge("shopSpodniLista", canvas, ui::Side::Bottom, 130);
    ui::AddImage(*spodni, kLista);
    menu->shopSpodniLista = spodni;
    zpet(spodni, {0, 0.5f}, {30, 0}, [](Menu& menu) {
        if (menu.zbranePanel) menu.zbranePanel->SetActive(false);
        if (menu.shopSpodniLista) menu.shopSpodniLista->SetActive(false);
        if (menu.upgradePanel) menu.upgradePanel->SetActive(true);
    });

    // ---- mission panel
    SceneObject* mise = ui::MakeFill("misePanel", canvas);
    menu->misePanel = mise;
    Text("Titulek", mise, {0.5f, 1}, {0, -130}, {1200, 100}, "CHOOSE A MISSION", 70);
    zpet(mise, {0, 1}, {30, -130}, [](Menu& menu) {
        if (menu.misePanel) menu.misePanel->SetActive(false);
        if (menu.upgradePanel) menu.upgradePanel->SetActive(true);
    });
    const std::vector<SpritePtr> hlavy = {icons::Soldier(0), icons::Soldier(1), icons::Soldier(2)};
    for (int i = 0; i < kPocetKaretMisi; ++i) {
        const float x = (static_cast<float>(i) - (kPocetKaretMisi - 1) / 2.0f) * 600;
        SceneObject* karta =
            Prvek("MissionCard" + std::to_string(i), mise, {0.5f, 0.5f}, {x, -60}, {560, 720}, kPanel);
        auto* play = karta->AddComponent<MissionPlay>();
        play->hlavy = hlavy;
        // The mission's picture on a field of its own.
        Prvek("obrazekPozadi", karta, {0.5f, 1}, {0, -20}, {520, 250}, {0.30f, 0.35f, 0.27f, 1});
        play->obrazekMise = ui::AddIcon(karta, "obrazekMise", {0.5f, 1}, {0, -25}, 240, nullptr);
        play->textPopis = Text("textPopis", karta, {0.5f, 1}, {0, -290}, {520, 150}, "", 36);
        auto odmena = [&](const char* image, const char* text, glm::vec2 pos, const SpritePtr& ikona,
                          glm::vec4 barva, Ref<SceneObject>& io, Ref<TextLabel>& to) {
            SceneObject* o = ui::MakeElement(image, karta, {0.5f, 0}, pos, {160, 120});
            ui::AddIcon(o, "ikona", {0.5f, 1}, {0, 0}, 60, ikona, barva);
            to = Text(text, o, {0.5f, 0}, {0, 0}, {160, 55}, "", 40, TextAnchor::MiddleCenter, barva);
            io = o;
        };
        odmena("imageNormal", "textRewardNormal", {-175, 160}, icons::DogTag(), kDogtag, play->imageNormal,
               play->textRewardNormal);
        odmena("imageGold", "textRewardGold", {0, 160}, icons::GoldCoin(), kZlato, play->imageGold,
               play->textRewardGold);
        odmena("imageVrtulnik", "textRewardVrtulnik", {175, 160}, icons::Rocket(), icons::kSupportColor,
               play->imageVrtulnik, play->textRewardVrtulnik);
        const Ref<MissionPlay> p = play;
        Tlacitko(
            "PustMisi", karta, {0.5f, 0}, {0, 25}, {460, 110}, "PLAY",
            [p] {
                if (p) p->PustMisi();
            },
            kTlacitkoHlavni, 60);
    }

    // ---- options
    SceneObject* moznosti = ui::MakeFill("optionsPanel", canvas);
    menu->optionsPanel = moznosti;
    Text("Titulek", moznosti, {0.5f, 1}, {0, -130}, {1200, 100}, "OPTIONS", 70);
    zpet(moznosti, {0, 1}, {30, -130}, [](Menu& menu) {
        if (menu.optionsPanel) menu.optionsPanel->SetActive(false);
        if (menu.hlavniPanel) menu.hlavniPanel->SetActive(true);
    });
    Text("Hudba", moznosti, {0.5f, 0.5f}, {-330, 220}, {420, 100}, "MUSIC", 54, TextAnchor::MiddleLeft);
    SceneObject* musicOn = ui::MakeElement("optionsMusicOn", moznosti, {0.5f, 0.5f}, {220, 220}, {460, 100});
    Tlacitko("OnMusicClicked", musicOn, {0.5f, 0.5f}, {0, 0}, {460, 100}, "ON",
             [m] {
                 if (m) m->OnMusicClicked(false);
             },
             {0.20f, 0.45f, 0.20f, 1});
    menu->optionsMusicOn = musicOn;
    SceneObject* musicOff =
        ui::MakeElement("optionsMusicOff", moznosti, {0.5f, 0.5f}, {220, 220}, {460, 100});
    Tlacitko("OnMusicClicked", musicOff, {0.5f, 0.5f}, {0, 0}, {460, 100}, "OFF",
             [m] {
                 if (m) m->OnMusicClicked(true);
             },
             {0.40f, 0.16f, 0.12f, 1});
    menu->optionsMusicOff = musicOff;

    Text("Kvalita", moznosti, {0.5f, 0.5f}, {-330, 80}, {420, 100}, "QUALITY", 54, TextAnchor::MiddleLeft);
    Tlacitko("NastavKvalitu", moznosti, {0.5f, 0.5f}, {40, 80}, {100, 100}, "<", [m] {
        if (m) m->NastavKvalitu(-1);
    });
    menu->textKvality = Text("textKvality", moznosti, {0.5f, 0.5f}, {220, 80}, {240, 100}, "", 50);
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
    nastavText->plainPrefs = std::string(Keys::NastaveniCitlivost);
    menu->textCitlivosti = nastavText;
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
        SceneObject* odkaz = Tlacitko(
            odkazy[i].handler, social, {0.5f, 0.5f}, {(i - 1.5f) * 350, 0}, {320, 110}, odkazy[i].popisek,
            [s, fn] {
                if (s) (s.Get()->*fn)();
            },
            {0.22f, 0.26f, 0.34f, 1}, 40);
        ZvukKliknuti(*odkaz->GetComponent<Button>(), m);
    }

    MessageBox(canvas);

    SceneObject* loading = ui::MakeFill("loadingPanel", canvas);
    ui::AddImage(*loading, {0.03f, 0.03f, 0.03f, 1});
    ui::AddLabel(*ui::MakeFill("Popisek", loading), "LOADING...", 80, kText, TextAnchor::MiddleCenter, true);
    menu->loadingPanel = loading;

    // Only the main panel shows when the menu opens; the menu's first frame sets the panels again.
    for (SceneObject* o : {upgrade, zbranePanel, spodni, mise, moznosti, loading}) o->SetActive(false);
}

}  // namespace rl
