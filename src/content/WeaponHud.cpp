#include "content/WeaponHud.h"

#include <memory>
#include <string>

#include "content/Icons.h"
#include "content/LevelHud.h"
#include "content/SoundBank.h"
#include "content/UiBuild.h"
#include "foundation/GUIFillAmount.h"
#include "foundation/GUINastavText.h"
#include "mission/IngameUI.h"
#include "mission/ZvukZDalky.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/Keys.h"
#include "weapon/KulkaOdraz.h"
#include "weapon/Mireni.h"
#include "weapon/Ovladani.h"
#include "weapon/Shake.h"
#include "weapon/Strileni.h"

namespace rl {

namespace {

constexpr glm::vec4 kButtonColor{0.1f, 0.12f, 0.1f, 0.6f};
constexpr glm::vec4 kGaugeBack{0, 0, 0, 0.45f};
constexpr glm::vec4 kGaugeFill{0.55f, 0.9f, 0.5f, 0.95f};
constexpr float kSwayScale = 3;     // sway scale before the handling stat is taken off
constexpr int kKrokCitlivosti = 5;  // sensitivity step of the minus and plus buttons

template <class T, class F>
Button* AddButton(SceneObject& o, T* target, F call, glm::vec4 color = kButtonColor) {
    ui::AddImage(o, color, true);
    auto* b = o.AddComponent<Button>();
    b->onClick.AddListener([ref = Ref<T>(target), call] {
        if (T* t = ref.Get()) call(*t);
    });
    ui::ShowPress(*b);
    return b;
}

SceneObject* Caption(SceneObject* parent, std::string text, float size) {
    SceneObject* o = ui::MakeFill("Popisek", parent);
    ui::AddLabel(*o, std::move(text), size, glm::vec4(1), TextAnchor::MiddleCenter, true);
    return o;
}

// A horizontal gauge that fills from the left; starts full.
GUIFillAmount* Gauge(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size) {
    SceneObject* back = ui::MakeElement(name + "Pozadi", parent, anchor, position, size);
    ui::AddImage(*back, kGaugeBack);
    SceneObject* o = ui::MakeFill(std::move(name), back);
    ui::AddImage(*o, kGaugeFill);
    auto* image = o->GetComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillOrigin = Image::kOriginLeft;
    auto* g = o->AddComponent<GUIFillAmount>();
    g->image = image;
    g->SetFill(1);
    return g;
}

// The sway at rest, the four recoil kicks and the still aim of a held breath. Every angle stays small
// and non-negative: Shake scales the helper's Euler angles as the transform reports them, in [0, 360).
AnimatorControllerPtr ShakeController() {
    auto c = std::make_shared<AnimatorController>();
    auto klid = std::make_shared<AnimationClip>("Klid", true);
    klid->Add("", AnimProperty::LocalEulerX,
              AnimationCurve::Linear({{0, 0.05f}, {1.7f, 0.3f}, {3.4f, 0.05f}}));
    klid->Add("", AnimProperty::LocalEulerY,
              AnimationCurve::Linear({{0, 0.2f}, {1.2f, 0.02f}, {2.6f, 0.35f}, {3.4f, 0.2f}}));
    c->AddState("Klid", klid);
    auto bez = std::make_shared<AnimationClip>("Bez Shaku", true);
    bez->Add("", AnimProperty::LocalEulerX, AnimationCurve::Constant(0, 1, 0));
    bez->Add("", AnimProperty::LocalEulerY, AnimationCurve::Constant(0, 1, 0));
    c->AddState("Bez Shaku", bez);
    c->AddTransition("", "Bez Shaku", "Bez Shaku");
    const glm::vec2 kopy[] = {{1.6f, 0.3f}, {1.3f, 0.7f}, {1.9f, 0.1f}, {1.1f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Shake" + std::to_string(i + 1);
        auto kop = std::make_shared<AnimationClip>(name);
        kop->Add("", AnimProperty::LocalEulerX,
                 AnimationCurve::Linear({{0, 0}, {0.06f, kopy[i].x}, {0.45f, 0.05f}}));
        kop->Add("", AnimProperty::LocalEulerY,
                 AnimationCurve::Linear({{0, 0.2f}, {0.08f, kopy[i].y}, {0.45f, 0.2f}}));
        c->AddState(name, kop, 1, "Klid");
        c->AddTransition("", name, name);
    }
    c->defaultState = "Klid";
    return c;
}

// The rifle's kick back towards the shoulder.
AnimatorControllerPtr KopnutiController() {
    auto c = std::make_shared<AnimatorController>();
    auto klid = std::make_shared<AnimationClip>("Klid", true);
    klid->Add("", AnimProperty::LocalPositionZ, AnimationCurve::Constant(0, 1, 0));
    c->AddState("Klid", klid);
    auto kop = std::make_shared<AnimationClip>("kopnutiZbrane");
    kop->Add("", AnimProperty::LocalPositionZ, AnimationCurve::Linear({{0, 0}, {0.05f, -0.08f}, {0.3f, 0}}));
    c->AddState("kopnutiZbrane", kop, 1, "Klid");
    return c;
}

// Dust where a missed shot lands, and the sound of it; the mark removes itself.
ObjectTemplate KulkaOdrazTemplate() {
    return ObjectTemplate{
        "kulkaOdraz", [](SceneObject& root) {
            root.AddComponent<KulkaOdraz>();
            // Heard from where it landed, after the bullet's flight and the sound's way back.
            auto* zvuk = root.AddComponent<ZvukZDalky>();
            zvuk->klip = SoundBank::Get("impactGround");
            zvuk->hlasitost = 0.9f;
            auto* p = root.AddComponent<ParticleEmitter>();
            p->SetSharedMaterial(Material::Create(ShaderKind::Transparent, glm::vec4(1), "Prach"));
            p->looping = false;
            p->duration = 0.2f;
            p->rateOverTime = 0;
            p->burstCount = 14;
            p->startLifetime = {0.4f, 0.9f};
            p->startSpeed = {0.6f, 1.8f};
            p->startSize = {0.12f, 0.3f};
            p->startColor = {0.45f, 0.4f, 0.32f, 0.9f};
            p->endColor = {0.45f, 0.4f, 0.32f, 0};
            p->gravityModifier = 0.3f;
            p->coneAngle = 180;
        }};
}

}  // namespace

void BuildWeaponHud(SceneObject& hud, SceneObject& player) {
    auto* strileni = player.GetComponent<Strileni>();
    auto* mireni = player.GetComponent<Mireni>();
    auto* ovladani = player.GetComponent<Ovladani>();
    auto* ingameUI = player.GetComponent<IngameUI>();
    Camera* camera = player.GetComponentInChildren<Camera>(true);
    if (!strileni || !mireni || !ovladani || !camera) return;
    SceneObject& kamera = camera->gameObject();

    // Sway and recoil.
    SceneObject* helper = CreateObject("shakeHelper", &player);
    auto* shakeAnimator = helper->AddComponent<Animator>();
    shakeAnimator->controller = ShakeController();
    auto* shake = player.AddComponent<Shake>();
    shake->maxVelikostShaku = kSwayScale;
    shake->shakeAnimator = shakeAnimator;
    shake->shakeHelper = helper;
    shake->trKamera = &kamera;

    SceneObject* puska = CreateObject("animatorKopnuti", &kamera);
    auto* kopnuti = puska->AddComponent<Animator>();
    kopnuti->controller = KopnutiController();
    strileni->animatorKopnuti = kopnuti;
    strileni->kulkaOdraz = KulkaOdrazTemplate();
    strileni->zvukVystrel = SoundBank::Get("rifleShot");
    strileni->zvukNabijeni = SoundBank::Get("reload");

    mireni->smerVystrelu = CreateObject("smerVystrelu");

    // The controls go with the scope panel; what belongs to the sight, with the scope image.
    SceneObject& panel = ScopePanelOf(hud, player);
    SceneObject& sight = ScopeImageOf(hud, player);
    SceneObject& eyepiece = ScopeEyepieceOf(hud, player);

    // Fire buttons and rounds, in the right fifth.
    SceneObject* fire = ui::MakeElement("VystrelNormalni", &panel, {1, 0}, {-40, 40}, {230, 230});
    AddButton(*fire, strileni, [](Strileni& s) { s.VystrelNormalni(); });
    Caption(fire, "FIRE", 40);
    SceneObject* rizeny = ui::MakeElement("VystrelRizeny", &panel, {1, 0}, {-290, 40}, {150, 150});
    AddButton(*rizeny, strileni, [](Strileni& s) { s.VystrelRizeny(true); });
    Caption(rizeny, "GUIDED", 26);
    strileni->imageNabijeniRizeny = Gauge("imageNabijeniRizeny", rizeny, {0.5f, 0}, {0, -22}, {150, 12});
    strileni->imageFireRate = Gauge("imageFireRate", fire, {0.5f, 0}, {0, -22}, {230, 12});
    // The rounds left, after a cartridge, at the top of the fire button.
    SceneObject* naboje = ui::MakeElement("textPocetNaboju", &panel, {1, 0}, {-54, 208}, {80, 56});
    strileni->textPocetNaboju = ui::AddLabel(*naboje, "0", 44, glm::vec4(1), TextAnchor::MiddleRight, true);
    ui::AddIcon(&panel, "ikonaNaboju", {1, 0}, {-138, 210}, 52, icons::Bullet());

    SceneObject* nabijeni = ui::MakeElement("nabijeniPanel", &panel, {0.5f, 0.5f}, {0, -190}, {420, 90});
    ui::AddImage(*nabijeni, {0, 0, 0, 0.5f});
    ui::AddLabel(*ui::MakeElement("Popisek", nabijeni, {0.5f, 1}, {0, -6}, {400, 44}), "RELOADING", 34,
                 glm::vec4(1), TextAnchor::MiddleCenter, true);
    strileni->imageNabijeni = Gauge("imageNabijeni", nabijeni, {0.5f, 0}, {0, 14}, {380, 16});
    ovladani->nabijeniPanel = nabijeni;  // Ovladani hides it when created

    // The hit marker's panel (the team's HUD puts the marker in it): shown by an ordinary shot, hidden by
    // a controlled one.
    SceneObject* zasah = ui::MakeFill("zasahIkonkaPanel", &panel);
    strileni->zasahIkonkaPanel = zasah;
    // The true impact: four short red ticks round the point, open in the middle so that a far target
    // stays in sight; centred on the point that Mireni moves it to.
    SceneObject* ukazatel = ui::MakeElement("ukazatelSkutecnehoVystrelu", &sight, {0, 0}, {0, 0}, {30, 30});
    RectTransform::Of(*ukazatel).SetPivot({0.5f, 0.5f});
    const glm::vec4 cervena{0.95f, 0.2f, 0.15f, 0.95f};
    const std::pair<glm::vec2, glm::vec2> carky[] = {
        {{0.5f, 1}, {4, 10}}, {{0.5f, 0}, {4, 10}}, {{0, 0.5f}, {10, 4}}, {{1, 0.5f}, {10, 4}}};
    for (const auto& [kotva, velikost] : carky)
        ui::AddImage(*ui::MakeElement("Carka", ukazatel, kotva, {0, 0}, velikost), cervena);
    mireni->ukazatelSkutecnehoVystrelu = ukazatel;
    // The range, in the reticle's lower right quarter, clear of a target held on the cross: below the
    // horizontal line, a third of the way out to the post.
    SceneObject* deska = ui::MakeElement("vzdalenostDeska", &eyepiece, {0.68f, 0.445f}, {0, 0}, {230, 46});
    RectTransform::Of(*deska).SetPivot({0.5f, 0.5f});
    ui::AddImage(*deska, {0, 0, 0, 0.35f});
    SceneObject* vzdalenost = ui::MakeFill("vzdalenostText", deska);
    mireni->vzdalenostText =
        ui::AddLabel(*vzdalenost, "", 30, {1, 1, 1, 0.92f}, TextAnchor::MiddleCenter, true);

    // Sensitivity in the pause panel's window, under its buttons (on the HUD when there is no window).
    SceneObject* kam = &hud;
    if (ingameUI && ingameUI->pauzaPanel) {
        SceneObject* okno = ingameUI->pauzaPanel->FindChild("Okno");
        kam = okno ? okno : ingameUI->pauzaPanel.Get();
    }
    SceneObject* radek = ui::MakeElement("Citlivost", kam, {0.5f, 0}, {0, 95}, {520, 90});
    ui::AddLabel(*ui::MakeElement("Nadpis", radek, {0, 0.5f}, {0, 0}, {220, 80}), "AIM", 36, ui::kText,
                 TextAnchor::MiddleLeft, true);
    SceneObject* minus = ui::MakeElement("NastaveniCitlivostMinus", radek, {0.5f, 0.5f}, {-40, 0}, {90, 80});
    AddButton(
        *minus, ovladani, [](Ovladani& o) { o.NastaveniCitlivost(-kKrokCitlivosti); }, ui::kButton);
    Caption(minus, "-", 44);
    SceneObject* hodnota = ui::MakeElement("textCitlivosti", radek, {0.5f, 0.5f}, {70, 0}, {110, 80});
    ui::AddLabel(*hodnota, "", 40, ui::kText, TextAnchor::MiddleCenter, true);
    auto* nastav = hodnota->AddComponent<GUINastavText>();
    nastav->plainPrefs = std::string(Keys::NastaveniCitlivost);
    ovladani->textCitlivosti = nastav;
    SceneObject* plus = ui::MakeElement("NastaveniCitlivostPlus", radek, {0.5f, 0.5f}, {180, 0}, {90, 80});
    AddButton(
        *plus, ovladani, [](Ovladani& o) { o.NastaveniCitlivost(kKrokCitlivosti); }, ui::kButton);
    Caption(plus, "+", 44);
}

}  // namespace rl
