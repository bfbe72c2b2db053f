#include "content/ScopeView.h"

#include <algorithm>
#include <cmath>

#include "content/Icons.h"
#include "content/UiBuild.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace rl {
namespace {

// The dark round the view, as in a scope held to the eye.
constexpr glm::vec4 kOkoli{0.012f, 0.014f, 0.012f, 1};

Image* Picture(SceneObject& o, const SpritePtr& sprite, glm::vec4 color = glm::vec4(1)) {
    ui::AddImage(o, color);
    auto* image = o.GetComponent<Image>();
    image->sprite = sprite;
    return image;
}

}  // namespace

SceneObject& ScopeView::Build(SceneObject& scopeImage) {
    auto* view = scopeImage.AddComponent<ScopeView>();
    SceneObject* square = ui::MakeElement("okular", &scopeImage, {0.5f, 0.5f}, {0, 0}, {1080, 1080});
    Picture(*square, icons::ScopeEyepiece(), kOkoli);
    view->okular = &RectTransform::Of(*square);
    // The surround: strips along the screen's sides, as deep as the view leaves free.
    const ui::Side sides[] = {ui::Side::Left, ui::Side::Right, ui::Side::Bottom, ui::Side::Top};
    const char* names[] = {"OkoliVlevo", "OkoliVpravo", "OkoliDole", "OkoliNahore"};
    for (std::size_t i = 0; i < 4; ++i) {
        SceneObject* o = ui::MakeEdge(names[i], &scopeImage, sides[i], 0);
        ui::AddImage(*o, kOkoli);
        view->okoli[i] = &RectTransform::Of(*o);
    }
    // The reticle, under the name the automation and the tests know it by.
    SceneObject* reticle = ui::MakeFill("Zamerovac", square);
    view->vodorovne =
        Picture(*ui::MakeElement("Vodorovne", reticle, {0.5f, 0.5f}, {0, 0}, {1080, 20}), nullptr);
    view->svisle = Picture(*ui::MakeElement("Svisle", reticle, {0.5f, 0.5f}, {0, 0}, {20, 1080}), nullptr);
    view->tecka = Picture(*ui::MakeElement("Tecka", reticle, {0.5f, 0.5f}, {0, 0}, {8, 8}), nullptr);
    return *square;
}

void ScopeView::OnStart() {
    Rozvrhni();
}

void ScopeView::OnUpdate() {
    if (screen_ != glm::ivec2(Screen::width(), Screen::height())) Rozvrhni();
}

void ScopeView::Rozvrhni() {
    screen_ = {Screen::width(), Screen::height()};
    RectTransform* square = okular.Get();
    Canvas* canvas = square ? square->canvas() : nullptr;
    if (!canvas) return;
    const float scale = canvas->scaleFactor();
    const glm::vec2 size = canvas->size();
    const float side = std::min(size.x, size.y);
    square->SetSizeDelta({side, side});
    const float across = (size.x - side) / 2, upDown = (size.y - side) / 2;
    const float depths[] = {across, across, upDown, upDown};
    for (std::size_t i = 0; i < 4; ++i) {
        RectTransform* o = okoli[i].Get();
        if (!o) continue;
        const bool horizontal = i < 2;
        // A unit over the view's edge, so that no seam of the world shows between them.
        o->SetSizeWithCurrentAnchors(
            horizontal ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, depths[i] + 1);
        o->gameObject().SetActive(depths[i] > 0.01f);
    }

    // The reticle at the eyepiece's size in pixels: each picture shown texel for pixel.
    const int pixels = static_cast<int>(std::lround(side * scale));
    const float t = static_cast<float>(icons::ReticleThickness(pixels)) / scale;
    const float d = static_cast<float>(icons::ReticleDotSize(pixels)) / scale;
    const float length = static_cast<float>(pixels) / scale;
    if (Image* h = vodorovne.Get()) {
        h->sprite = icons::ReticleLine(pixels, icons::ReticleAxis::Horizontal);
        RectTransform::Of(h->gameObject()).SetSizeDelta({length, t});
    }
    if (Image* v = svisle.Get()) {
        v->sprite = icons::ReticleLine(pixels, icons::ReticleAxis::Vertical);
        RectTransform::Of(v->gameObject()).SetSizeDelta({t, length});
    }
    if (Image* dot = tecka.Get()) {
        dot->sprite = icons::ReticleDot(pixels);
        RectTransform::Of(dot->gameObject()).SetSizeDelta({d, d});
    }
}

}  // namespace rl
