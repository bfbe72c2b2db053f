/*
 * Reads the achievement and leaderboard JSON into plain structs, copies these into the fields of
 * the service components, and builds the unlock notice and the click handlers of the menu's view
 * buttons. The loaders stop at the first fault and pass it up as text, an empty text meaning
 * success. The Apply functions fill parallel arrays, so index i has to mean the same entry in
 * each. Achievements must be applied before the notice is built, because its animator takes the
 * trigger name from the store.
 */
#include "services/ServicesSetup.h"

#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/JsonFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "services/AchievmentyZasobnik.h"

namespace rl::services {
namespace {
using Json = nlohmann::json;

constexpr int kNoticeSortingOrder = 20000;  // above the game's interface, below the service views

// Reads an optional text field; "" when read or absent, else the fault.
std::string Text(const Json& o, const char* field, std::string& out, const std::string& where) {
    const auto it = o.find(field);
    // An absent field leaves out untouched, so the default the caller put there survives. A field
    // that is present but empty does overwrite it, and a null or a number is a fault.
    if (it == o.end()) return {};
    if (!it->is_string()) return fmt::format("{}: \"{}\" must be a text", where, field);
    out = it->get<std::string>();
    return {};
}

// Follows the contract of Text: an absent field keeps the caller's default. A 1 or a quoted "true"
// is refused, since only a JSON boolean passes.
std::string Flag(const Json& o, const char* field, bool& out, const std::string& where) {
    const auto it = o.find(field);
    if (it == o.end()) return {};
    if (!it->is_boolean()) return fmt::format("{}: \"{}\" must be true or false", where, field);
    out = it->get<bool>();
    return {};
}

// A template because the enum nested in ServiceHelper is a distinct type for each helper. Writes
// out only for a recognised name, so an absent or empty field keeps the default, which is
// OnFirstFrame for both platforms in LeaderboardsData.
template <class E>
std::string AutoPrihlaseni(const Json& o, E& out, const std::string& where) {
    std::string name;
    if (std::string e = Text(o, "autoPrihlaseni", name, where); !e.empty()) return e;
    if (name.empty()) return {};
    if (name == "Vypnuto") {
        out = E::Vypnuto;
    } else if (name == "OnCreate") {
        out = E::OnCreate;
    } else if (name == "OnFirstFrame") {
        out = E::OnFirstFrame;
    } else {
        return fmt::format("{}: autoPrihlaseni \"{}\" is none of Vypnuto, OnCreate, OnFirstFrame", where,
                           name);
    }
    return {};
}

void Hide(SceneObject& o) {
    o.SetActive(false);
}

}  // namespace

// Fills out while reading: a fault in achievement 3 leaves entries 0 to 2 in it, so the data is
// complete only when the returned text is empty.
std::string LoadAchievements(const std::filesystem::path& file, AchievementsData& out) {
    Json root;
    if (std::string e = ReadJsonObjectOrError(file, root); !e.empty()) return e;
    const std::string where = file.string();
    // The notice object is optional, and so is each of its fields; without them the trigger and
    // sound already in out remain.
    if (const auto notice = root.find("notice"); notice != root.end()) {
        if (!notice->is_object()) return where + ": \"notice\" must be an object";
        if (std::string e = Text(*notice, "trigger", out.noticeTrigger, where + ": notice"); !e.empty())
            return e;
        if (std::string e = Text(*notice, "sound", out.noticeSound, where + ": notice"); !e.empty()) return e;
    }
    const auto list = root.find("achievements");
    if (list == root.end() || !list->is_array()) return where + ": expected an \"achievements\" array";
    // Emptied so that reading into the same struct again replaces the entries and does not append
    // to them.
    out.achievements.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string at = fmt::format("{}: achievement {}", where, i);
        if (!entry.is_object()) return at + " must be an object";
        AchievementEntry a;
        // Pairs each field name with the member that receives it, so one loop and one fault check
        // serve all five texts. Only the name is required, and the check after the loop treats an
        // absent and an empty one alike.
        for (auto [field, value] : {std::pair{"name", &a.name}, std::pair{"description", &a.description},
                                    std::pair{"androidID", &a.androidID}, std::pair{"appleID", &a.appleID},
                                    std::pair{"sound", &a.sound}})
            if (std::string e = Text(entry, field, *value, at); !e.empty()) return e;
        if (a.name.empty()) return at + " has no \"name\"";
        // The position in the file becomes the index that KontrolaAchievementu passes to Over, so
        // reordering the file changes which condition unlocks which achievement.
        out.achievements.push_back(std::move(a));
    }
    return {};
}

// Works like LoadAchievements, with the same partial result after a fault. The two platform
// objects are optional, while the leaderboards array must be there, though it may be empty.
std::string LoadLeaderboards(const std::filesystem::path& file, LeaderboardsData& out) {
    Json root;
    if (std::string e = ReadJsonObjectOrError(file, root); !e.empty()) return e;
    const std::string where = file.string();
    if (const auto android = root.find("android"); android != root.end()) {
        if (!android->is_object()) return where + ": \"android\" must be an object";
        if (std::string e = AutoPrihlaseni(*android, out.androidAutoPrihlaseni, where + ": android");
            !e.empty())
            return e;
        if (std::string e = Flag(*android, "vynutPoslaniPriZobrazeni", out.androidVynutPoslaniPriZobrazeni,
                                 where + ": android");
            !e.empty())
            return e;
    }
    if (const auto iphone = root.find("iphone"); iphone != root.end()) {
        if (!iphone->is_object()) return where + ": \"iphone\" must be an object";
        if (std::string e = AutoPrihlaseni(*iphone, out.iphoneAutoPrihlaseni, where + ": iphone"); !e.empty())
            return e;
        if (std::string e = Flag(*iphone, "vynutPoslaniPriZobrazeni", out.iphoneVynutPoslaniPriZobrazeni,
                                 where + ": iphone");
            !e.empty())
            return e;
    }
    const auto list = root.find("leaderboards");
    if (list == root.end() || !list->is_array()) return where + ": expected a \"leaderboards\" array";
    out.leaderboards.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string at = fmt::format("{}: leaderboard {}", where, i);
        if (!entry.is_object()) return at + " must be an object";
        LeaderboardEntry b;
        for (auto [field, value] :
             {std::pair{"title", &b.title}, std::pair{"androidID", &b.androidID},
              std::pair{"appleID", &b.appleID}, std::pair{"promennaSkore", &b.promennaSkore}})
            if (std::string e = Text(entry, field, *value, at); !e.empty()) return e;
        if (b.promennaSkore.empty()) return at + " has no \"promennaSkore\"";
        // Preset so that an absent field means no decimals. An empty text written in the file
        // replaces the preset, matches no name and is refused.
        std::string mista = "Zadne";
        if (std::string e = Text(entry, "pocetDesetinnychMist", mista, at); !e.empty()) return e;
        static constexpr std::string_view kMista[] = {"Zadne", "Jedno", "Dve", "Tri"};
        // Stays -1 when no name matches. Otherwise the position in kMista is the stored number,
        // "Dve" giving 2, and Apply casts it to the helpers' enums, so the array order has to
        // follow their values.
        b.pocetDesetinnychMist = -1;
        for (int m = 0; m < 4; ++m)
            if (mista == kMista[m]) b.pocetDesetinnychMist = m;
        if (b.pocetDesetinnychMist < 0)
            return fmt::format("{}: pocetDesetinnychMist \"{}\" is none of Zadne, Jedno, Dve, Tri", at,
                               mista);
        if (std::string e = Flag(entry, "promennaJeCas", b.promennaJeCas, at); !e.empty()) return e;
        if (const auto m = entry.find("maximalniSkore"); m != entry.end()) {
            // The type test comes first because it guards the get calls, and the range is tested
            // in 64 bits before the value is narrowed to int: 2147483647 passes, while 2147483648,
            // -1 and 1.5 are refused.
            if (!m->is_number_integer() || m->get<std::int64_t>() < 0 || m->get<std::int64_t>() > INT32_MAX)
                return at + ": \"maximalniSkore\" must be a whole number from 0";
            b.maximalniSkore = m->get<int>();
        }
        out.leaderboards.push_back(std::move(b));
    }
    return {};
}

void Apply(const AchievementsData& data, AchievmentyZasobnik& zasobnik, const ClipLookup& clips) {
    // The lists are cleared first, so applying data a second time replaces the earlier entries.
    zasobnik.achievmentyJmena.clear();
    zasobnik.androidID.clear();
    zasobnik.appleID.clear();
    zasobnik.zvukKonkretniAchievmentu.clear();
    bool anySound = false;
    for (const AchievementEntry& a : data.achievements) {
        zasobnik.achievmentyJmena.push_back(a.name);
        zasobnik.androidID.push_back(a.androidID);
        zasobnik.appleID.push_back(a.appleID);
        anySound = anySound || !a.sound.empty();
    }
    // If one achievement names a sound, each gets a slot, null where it has none, so the slots
    // stay aligned with the names: sounds "", "x", "" give null, the clip, null. With no sound at
    // all the list stays empty. Testing clips matters because calling an empty std::function
    // throws.
    if (anySound && clips) {
        for (const AchievementEntry& a : data.achievements)
            zasobnik.zvukKonkretniAchievmentu.push_back(a.sound.empty() ? nullptr : clips(a.sound));
    }
    zasobnik.achievmentAnimatorTrigger = data.noticeTrigger;
    // The conditional binds last, so the lookup runs only when a sound is named and clips holds a
    // function.
    zasobnik.zvukObecnyAchievmentu = !data.noticeSound.empty() && clips ? clips(data.noticeSound) : nullptr;
}

void Apply(const LeaderboardsData& data, GoogleHelper& helper) {
    helper.autoPrihlaseni = data.androidAutoPrihlaseni;
    helper.vynutPoslaniPriZobrazeni = data.androidVynutPoslaniPriZobrazeni;
    helper.idTabulkySkore.clear();
    helper.promennaSkore.clear();
    helper.pocetDesetinnychMist.clear();
    helper.promennaJeCas.clear();
    helper.maximalniSkore.clear();
    // One pass fills all five arrays, which keeps leaderboard i of the file at entry i in each,
    // including the index a view button passes.
    for (const LeaderboardEntry& b : data.leaderboards) {
        helper.idTabulkySkore.push_back(b.androidID);
        helper.promennaSkore.push_back(b.promennaSkore);
        // A stored 3 has no enumerator on Android; the enum's fixed underlying type lets the cast
        // carry the number through unchanged.
        helper.pocetDesetinnychMist.push_back(
            static_cast<GoogleHelper::PocetDesetinnychMist>(b.pocetDesetinnychMist));
        helper.promennaJeCas.push_back(b.promennaJeCas);
        helper.maximalniSkore.push_back(b.maximalniSkore);
    }
}

// Hands over no time flags and no maxima, so those two settings of the file affect only the
// Android helper.
void Apply(const LeaderboardsData& data, GameCenterHelper& helper) {
    helper.autoPrihlaseni = data.iphoneAutoPrihlaseni;
    helper.vynutPoslaniPriZobrazeni = data.iphoneVynutPoslaniPriZobrazeni;
    helper.idTabulkySkore.clear();
    helper.promennaSkore.clear();
    helper.pocetDesetinnychMist.clear();
    for (const LeaderboardEntry& b : data.leaderboards) {
        helper.idTabulkySkore.push_back(b.appleID);
        helper.promennaSkore.push_back(b.promennaSkore);
        helper.pocetDesetinnychMist.push_back(
            static_cast<GameCenterHelper::PocetDesetinnychMist>(b.pocetDesetinnychMist));
    }
}

// Builds the tree from the top down, as each object is created under an existing parent. Only the
// child achievmentObjekt is switched off at the end; the canvas object that is returned stays
// active.
SceneObject* BuildAchievementNotice(SceneObject& parent, AchievmentyZasobnik& zasobnik) {
    World& world = parent.world();
    SceneObject* canvasObject = world.CreateObject("AchievementNotice", &parent);
    RectTransform::Of(*canvasObject);
    canvasObject->AddComponent<Canvas>()->sortingOrder = kNoticeSortingOrder;

    SceneObject* notice = world.CreateObject("achievmentObjekt", canvasObject);
    RectTransform& rt = RectTransform::Of(*notice);
    // Anchors and pivot share the middle of the top edge, so the 900 by 150 panel hangs from there
    // and the -30 leaves a gap of 30 units above it.
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({900, 150});
    rt.SetAnchoredPosition({0, -30});
    auto* group = notice->AddComponent<UiGroup>();
    group->alpha = 0;
    // The group, the background and both labels all decline raycasts, so the notice does not take
    // touches meant for the buttons beneath it, although its canvas is sorted above them.
    group->blocksRaycasts = false;
    group->interactable = false;
    auto* background = notice->AddComponent<Image>();
    background->color = {0.05f, 0.07f, 0.05f, 0.9f};
    background->raycastTarget = false;

    SceneObject* heading = world.CreateObject("Heading", notice);
    RectTransform& hr = RectTransform::Of(*heading);
    // The heading takes the upper 45 percent of the panel and the name the lower 55, which is 67.5
    // and 82.5 of the 150 units before the insets. The shared 0.55 has to change in both places.
    hr.SetAnchors({0, 0.55f}, {1, 1});
    hr.SetOffsetMin({20, 0});
    hr.SetOffsetMax({-20, -10});
    auto* headingText = heading->AddComponent<TextLabel>();
    headingText->text = "ACHIEVEMENT UNLOCKED";
    headingText->fontSize = 34;
    headingText->alignment = TextAnchor::MiddleCenter;
    headingText->color = {0.95f, 0.78f, 0.25f, 1};
    headingText->raycastTarget = false;

    SceneObject* name = world.CreateObject("achievmentText", notice);
    RectTransform& nr = RectTransform::Of(*name);
    nr.SetAnchors({0, 0}, {1, 0.55f});
    nr.SetOffsetMin({20, 10});
    nr.SetOffsetMax({-20, 0});
    // Gets no text here; the store receives this label as achievmentText further down.
    auto* nameText = name->AddComponent<TextLabel>();
    nameText->fontSize = 50;
    nameText->bold = true;
    nameText->alignment = TextAnchor::MiddleCenter;
    nameText->raycastTarget = false;

    // Hidden (alpha 0) until the trigger; then in from above, three seconds up, and out.
    auto hidden = std::make_shared<AnimationClip>("Skryto");
    hidden->Add("", AnimProperty::GroupAlpha, AnimationCurve::Constant(0, 0.1f, 0));
    auto shown = std::make_shared<AnimationClip>("Zobrazeno");
    // The keys are time and alpha: full at 0.3 seconds, held until 3.3, gone at 3.8.
    shown->Add("", AnimProperty::GroupAlpha,
               AnimationCurve::Linear({{0, 0}, {0.3f, 1}, {3.3f, 1}, {3.8f, 0}}));
    // Ends at the -30 set as the anchored position above, so the two must change together. At the
    // starting 120 the 150 high panel still reaches 30 units into the screen, and it is the alpha
    // of 0 that conceals it there.
    shown->Add("", AnimProperty::AnchoredPositionY, AnimationCurve::EaseInOut(0, 120, 0.3f, -30));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Skryto", hidden);
    controller->AddState("Zobrazeno", shown, 1, "Skryto");
    // The transition is bound to the trigger name as it is now, so changing the store's name after
    // this call would leave the animator listening for the old one.
    controller->AddTransition("", "Zobrazeno",
                              zasobnik.achievmentAnimatorTrigger.empty()
                                  ? std::string("Zobraz")
                                  : zasobnik.achievmentAnimatorTrigger);
    controller->defaultState = "Skryto";
    auto* animator = notice->AddComponent<Animator>();
    animator->controller = controller;
    animator->updateMode = Animator::UpdateMode::UnscaledTime;  // the menu may open with the game paused

    // Repeats the fallback used for the transition, so that the store and the animator agree on
    // the name.
    if (zasobnik.achievmentAnimatorTrigger.empty()) zasobnik.achievmentAnimatorTrigger = "Zobraz";
    zasobnik.achievmentObjekt = notice;
    zasobnik.achievmentText = nameText;
    zasobnik.achievmentAnimator = animator;
    Hide(*notice);
    return canvasObject;
}

std::string_view ViewHandlerName(ServiceView view) {
    // Any platform other than IPhone gets the Google names. WireViewButton splits the same way,
    // which keeps a button's name and its action in step.
    const bool iphone = DeviceProfile::platform() == DeviceProfile::Platform::IPhone;
    switch (view) {
        case ServiceView::Skore:
            return iphone ? "ZobrazGameCenterSkore" : "ZobrazGooglePlaySkore";
        case ServiceView::SkoreVsechna:
            return iphone ? "ZobrazGameCenterSkoreVsechna" : "ZobrazGooglePlaySkoreVsechna";
        case ServiceView::Achievmenty:
            return iphone ? "ZobrazGameCenterAchievmenty" : "ZobrazGooglePlayAchievmenty";
    }
    // Reached only by a value outside the enum, and gives that case an empty name.
    return {};
}

void WireViewButton(Button& button, ServiceView view, int indexTabulky) {
    // Captures the view and the index by value, because the listener runs long after this call has
    // returned.
    button.onClick.AddListener([view, indexTabulky] {
        if (DeviceProfile::platform() == DeviceProfile::Platform::IPhone) {
            // Looked up at each click and not captured, since the helpers belong to one loading of
            // the menu and a kept pointer could outlive its helper.
            GameCenterHelper* helper = GameCenterHelper::Instance();
            if (!helper) {
                Log::Warning("{}: no GameCenterHelper in the scene", ViewHandlerName(view));
                return;
            }
            switch (view) {
                case ServiceView::Skore:
                    helper->ZobrazGameCenterSkore(indexTabulky);
                    break;
                case ServiceView::SkoreVsechna:
                    helper->ZobrazGameCenterSkoreVsechna();
                    break;
                case ServiceView::Achievmenty:
                    helper->ZobrazGameCenterAchievmenty();
                    break;
            }
            // Ends the iPhone case here, so that the click does not go on to the Google helper
            // below.
            return;
        }
        GoogleHelper* helper = GoogleHelper::Instance();
        if (!helper) {
            Log::Warning("{}: no GoogleHelper in the scene", ViewHandlerName(view));
            return;
        }
        switch (view) {
            // The only view for which indexTabulky matters; the other two ignore it.
            case ServiceView::Skore:
                helper->ZobrazGooglePlaySkore(indexTabulky);
                break;
            case ServiceView::SkoreVsechna:
                helper->ZobrazGooglePlaySkoreVsechna();
                break;
            case ServiceView::Achievmenty:
                helper->ZobrazGooglePlayAchievmenty();
                break;
        }
    });
}

}  // namespace rl::services
