#include "content/ScopeHud.h"

#include <string>

#include "content/Icons.h"
#include "content/LevelHud.h"
#include "content/SoundBank.h"
#include "content/ThermalLook.h"
#include "content/UiBuild.h"
#include "foundation/GUIFillAmount.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "weapon/Laser.h"
#include "weapon/Nadech.h"
#include "weapon/Termovize.h"
#include "weapon/Vitr.h"
#include "weapon/Zoom.h"

namespace rl {
namespace {

constexpr glm::vec4 kGauge{0.55f, 0.9f, 0.55f, 0.9f};
constexpr glm::vec4 kTrack{0, 0, 0, 0.45f};
constexpr glm::vec4 kPale{0.85f, 0.88f, 0.84f, 1};

// The designers' values of the scope's aids.
constexpr float kZoomMinimum = 60;       // degrees, the widest view (the slider's wide end)
constexpr float kNabijeniNadechu = 6;    // s for the breath gauge to refill
constexpr float kVybijeniTermovize = 8;  // s one use of thermal vision lasts
constexpr glm::vec4 kLaserColor{1, 0.15f, 0.1f, 0.8f};

// The zoom slider, in canvas units.
constexpr float kSliderSirka = 96;   // wide enough for a thumb
constexpr float kSliderVyska = 450;  // from the top of the zoom box to the middle of the thermal box
constexpr float kKnoflik = 80;       // the handle's size
constexpr float kZnacka = 38;        // the mark at each end, beyond the handle's reach
constexpr float kKonec = kKnoflik / 2 + kZnacka;  // from each end to the handle's travel

// A button named after its handler, filling its container (the container keeps its caption). A press
// lights up the container, the part that shows.
Button* HandlerButton(std::string name, SceneObject& container) {
    SceneObject* o = ui::MakeFill(std::move(name), &container);
    ui::AddImage(*o, glm::vec4(0), true);
    auto* button = o->AddComponent<Button>();
    if (auto* image = container.GetComponent<Image>()) button->targetGraphic = image;
    ui::ShowPress(*button);
    return button;
}

// The aid's icon at the top of its button, and the caption (or read-out) `text` moved under it, above
// the gauge's place.
void IconAbove(SceneObject& container, SceneObject* text, const SpritePtr& icon) {
    ui::AddIcon(&container, "Ikona", {0.5f, 1}, {0, -12}, 58, icon);
    if (!text) return;
    RectTransform& r = RectTransform::Of(*text);
    r.SetAnchors({0, 0}, {1, 1});
    r.SetOffsetMin({0, 30});
    r.SetOffsetMax({0, -74});
}

// A gauge along the bottom of its container: a filled bar moved by a GUIFillAmount.
GUIFillAmount* Gauge(std::string name, SceneObject& container) {
    SceneObject* track = ui::MakeElement(name + "Pozadi", &container, {0.5f, 0}, {0, 12}, {150, 14});
    ui::AddImage(*track, kTrack);
    SceneObject* bar = ui::MakeFill(std::move(name), track);
    auto* image = bar->AddComponent<Image>();
    image->color = kGauge;
    image->raycastTarget = false;
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillOrigin = Image::kOriginLeft;
    auto* fill = bar->AddComponent<GUIFillAmount>();
    fill->image = image;
    return fill;
}

void BuildZoom(SceneObject& player) {
    auto* zoom = player.GetComponent<Zoom>();
    if (!zoom || !zoom->buttonZoom) return;
    zoom->fovToZoom = AnimationCurve::Linear({{7.5f, 8}, {15, 4}, {30, 2}, {60, 1}});
    zoom->zoomMinimum = kZoomMinimum;
    SceneObject& container = *zoom->buttonZoom;
    // The container's caption gives way to the read-out.
    if (SceneObject* caption = container.FindChild("Popisek")) caption->SetActive(false);
    SceneObject* text = ui::MakeFill("fovText", &container);
    zoom->fovText = ui::AddLabel(*text, "ZOOM 1", 30, glm::vec4(1), TextAnchor::MiddleCenter, true);
    IconAbove(container, text, icons::Magnifier());

    // The slider left of the aids' column, from the top of the zoom box down past the breath box: a
    // track with marks, lit up to the handle, a round handle with the magnifier on it, and the ends
    // marked. The whole strip takes touches, and a touch anywhere on it moves the handle there.
    SceneObject* s =
        ui::MakeElement("sliderZoom", &container, {0, 1}, {-14 - kSliderSirka / 2, -kSliderVyska / 2},
                        {kSliderSirka, kSliderVyska});
    RectTransform::Of(*s).SetPivot({0.5f, 0.5f});
    ui::AddImage(*s, glm::vec4(0), true);
    const float drazka = kSliderVyska - 2 * kKonec;  // the handle's travel
    SceneObject* okraj = ui::MakeElement("Drazka", s, {0.5f, 0.5f}, {0, 0}, {18, drazka + 18});
    ui::AddImage(*okraj, {0.85f, 0.9f, 0.85f, 0.3f});
    ui::AddImage(*ui::MakeElement("Vnitrek", okraj, {0.5f, 0.5f}, {0, 0}, {10, drazka + 10}),
                 {0, 0, 0, 0.7f});
    for (int i = 0; i <= 4; ++i)
        ui::AddImage(*ui::MakeElement("Znacka", s, {0.5f, 0.5f},
                                      {-22, drazka * (static_cast<float>(i) / 4 - 0.5f)}, {14, 3}),
                     {0.85f, 0.9f, 0.85f, 0.6f});
    SceneObject* fillArea = ui::MakeElement("FillArea", s, {0.5f, 0.5f}, {0, 0}, {10, drazka});
    SceneObject* fill = ui::MakeFill("Fill", fillArea);
    ui::AddImage(*fill, {0.55f, 0.9f, 0.5f, 0.9f});
    ui::AddLabel(*ui::MakeElement("Plus", s, {0.5f, 1}, {0, 0}, {kSliderSirka, kZnacka}), "+", 40, kPale,
                 TextAnchor::MiddleCenter, true);
    ui::AddLabel(*ui::MakeElement("Minus", s, {0.5f, 0}, {0, 0}, {kSliderSirka, kZnacka}), "-", 40, kPale,
                 TextAnchor::MiddleCenter, true);
    SceneObject* handleArea = ui::MakeElement("HandleArea", s, {0.5f, 0.5f}, {0, 0}, {kSliderSirka, drazka});
    SceneObject* handle = ui::MakeElement("Handle", handleArea, {0.5f, 0}, {0, 0}, {kKnoflik, kKnoflik});
    RectTransform::Of(*handle).SetPivot({0.5f, 0.5f});
    ui::AddImage(*handle, {0.88f, 0.93f, 0.86f, 1});
    handle->GetComponent<Image>()->sprite = icons::Knob();
    ui::AddIcon(handle, "Ikona", {0.5f, 0.5f}, {0, 0}, kKnoflik * 0.62f, icons::Magnifier());
    auto* slider = s->AddComponent<Slider>();
    slider->direction = Slider::Direction::BottomToTop;
    slider->fillRect = &RectTransform::Of(*fill);
    slider->handleRect = &RectTransform::Of(*handle);
    slider->targetGraphic = handle->GetComponent<Image>();
    ui::ShowPress(*slider);
    slider->onValueChanged.AddListener([ref = Ref<Zoom>(zoom)](float) {
        if (Zoom* z = ref.Get()) z->NastavZoom();
    });
    zoom->sliderZoom = slider;
}

void BuildNadech(SceneObject& player) {
    auto* nadech = player.GetComponent<Nadech>();
    if (!nadech || !nadech->buttonNadech) return;
    nadech->nabijeniNadechu = kNabijeniNadechu;
    nadech->breathInClip = SoundBank::Get("breathIn");
    nadech->breathOutClip = SoundBank::Get("breathOut");
    HandlerButton("ZadrzDech", *nadech->buttonNadech)->onClick.AddListener([ref = Ref<Nadech>(nadech)] {
        if (Nadech* n = ref.Get()) n->ZadrzDech();
    });
    nadech->vyplnNadechu = Gauge("vyplnNadechu", *nadech->buttonNadech);
    IconAbove(*nadech->buttonNadech, nadech->buttonNadech->FindChild("Popisek"), icons::Lungs());
}

void BuildVitr(SceneObject& hud, SceneObject& player) {
    auto* vitr = player.GetComponent<Vitr>();
    if (!vitr) return;
    // At the left, under the team's health.
    // The arrow turns with the wind: its square keeps clear of the caption and the number whichever
    // way it points.
    SceneObject* panel =
        ui::MakeElement("vitrPanel", &ScopePanelOf(hud, player), {0, 1}, {30, -300}, {200, 214});
    ui::AddImage(*panel, {0, 0, 0, 0.35f});
    SceneObject* caption = ui::MakeElement("Popisek", panel, {0.5f, 1}, {0, -4}, {200, 36});
    ui::AddLabel(*caption, "WIND", 26, kPale, TextAnchor::MiddleCenter, true);
    SceneObject* arrow = ui::MakeElement("vitrSipka", panel, {0.5f, 0.5f}, {0, 0}, {70, 70});
    ui::AddImage(*arrow, kPale);
    arrow->GetComponent<Image>()->sprite = icons::WindArrow();
    SceneObject* number = ui::MakeElement("vitrSipkaText", panel, {0.5f, 0}, {0, 6}, {200, 40});
    vitr->vitrSipkaText = ui::AddLabel(*number, "0", 30, glm::vec4(1), TextAnchor::MiddleCenter, true);
    vitr->vitrPanel = panel;
    vitr->vitrSipka = arrow;
}

void BuildTermovize(SceneObject& player) {
    auto* termovize = player.GetComponent<Termovize>();
    if (!termovize) return;
    termovize->vybijeniTermovize = kVybijeniTermovize;
    termovize->termoClip = SoundBank::Get("thermalOn");
    // White-hot: the thermal palette turns the brightest colours white and yellow.
    termovize->termovizeEnemy = Material::Create(ShaderKind::Glow, {1, 0.97f, 0.9f, 1}, "termovizeEnemy");
    for (Camera* camera : player.GetComponentsInChildren<Camera>(true)) {
        if (!camera->gameObject().CompareTag("MainCamera")) continue;
        auto* grading = camera->gameObject().AddComponent<ColorGrading>();
        thermal::SetLook(*grading);
        grading->SetEnabled(false);  // on while the view is thermal
    }
    if (!termovize->buttonTermovize) return;
    HandlerButton("ZapniTermovizi", *termovize->buttonTermovize)
        ->onClick.AddListener([ref = Ref<Termovize>(termovize)] {
            if (Termovize* t = ref.Get()) t->ZapniTermovizi();
        });
    termovize->vyplnTermovize = Gauge("vyplnTermovize", *termovize->buttonTermovize);
    IconAbove(*termovize->buttonTermovize, termovize->buttonTermovize->FindChild("Popisek"),
              icons::ThermalEye());
}

void BuildLaser(SceneObject& player) {
    auto* laser = player.GetComponent<Laser>();
    if (!laser) laser = player.AddComponent<Laser>();
    SceneObject* line = CreateObject("line", &player);
    auto* renderer = line->AddComponent<LineRenderer>();
    renderer->SetPositionCount(2);
    renderer->SetWidth(0.04f, 0.04f);
    renderer->SetColors(kLaserColor, kLaserColor);
    renderer->SetMaterial(Material::Create(ShaderKind::Additive, glm::vec4(1), "laser"));
    renderer->SetEnabled(false);
    laser->line = renderer;
    laser->start = CreateObject("start", &player);
    laser->end = CreateObject("end", &player);
}

}  // namespace

void BuildScopeHud(SceneObject& hud, SceneObject& player) {
    BuildZoom(player);
    BuildNadech(player);
    BuildVitr(hud, player);
    BuildTermovize(player);
    BuildLaser(player);
}

}  // namespace rl
