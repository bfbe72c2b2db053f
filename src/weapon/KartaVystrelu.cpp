#include "weapon/KartaVystrelu.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "enemies/Enemy.h"
#include "platform/core/GameTime.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "progress/Keys.h"
#include "weapon/Nadech.h"
#include "weapon/Ovladani.h"
#include "weapon/Zoom.h"

namespace rl {
namespace {

constexpr float kTihoveZrychleni = 9.81f;  // m/s²
constexpr float kPrichod = 0.22f;          // s for the card to slide in
constexpr float kOdchod = 0.15f;           // s for it to fade away
constexpr float kPosunPrichodu = 60;       // canvas units it slides in from, from the left

void Text(const Ref<TextLabel>& l, std::string text) {
    if (TextLabel* t = l.Get()) t->text = std::move(text);
}

int Bajt(float c) {
    return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

// Turns a screen element so that its up axis points along (x, y).
void Natoc(const Ref<SceneObject>& o, glm::vec2 smer) {
    if (!o) return;
    const bool ukaz = glm::length(smer) > 1e-4f;
    o->SetActive(ukaz);
    if (ukaz)
        o->transform().SetLocalRotation(glm::angleAxis(std::atan2(-smer.x, smer.y), glm::vec3(0, 0, 1)));
}

}  // namespace

// ---------------------------------------------------------------- the figures

float KartaVystrelu::ZnackyNaSklon(float zorneUhly, glm::vec2 obrazovka, float podilZnacky) {
    // The screen's half height sees half the field of view; the eyepiece's radius is half the screen's
    // shorter side, and a mark podilZnacky of it.
    const float znackaPx = podilZnacky * std::min(obrazovka.x, obrazovka.y) / 2;
    const float tanPul = std::tan(glm::radians(zorneUhly) / 2);
    if (znackaPx <= 0 || tanPul <= 0) return 0;
    return obrazovka.y / 2 / tanPul / znackaPx;
}

glm::vec2 KartaVystrelu::NaObrazovce(const Mireni::OhybStrely& ohyb, float zorneUhly, glm::vec2 obrazovka,
                                     float podilZnacky) {
    // The bent shot in the view's own axes, as the aim turns it, projected as the camera does.
    const glm::vec3 d = Mireni::OhnutySmer(glm::quat(1, 0, 0, 0), ohyb) * glm::vec3(0, 0, 1);
    if (d.z <= 1e-4f) return glm::vec2(0);
    return glm::vec2(d.x, d.y) / d.z * ZnackyNaSklon(zorneUhly, obrazovka, podilZnacky);
}

float KartaVystrelu::CasLetu(float vzdalenost, float poklesStupne) {
    const float pokles = vzdalenost * std::tan(glm::radians(poklesStupne));
    return pokles > 0 ? std::sqrt(2 * pokles / kTihoveZrychleni) : 0;
}

KartaVystrelu::Pribeh KartaVystrelu::Spocitej(const Zamer& z, float vzdalenost, float podilZnacky) {
    Pribeh p;
    p.vzdalenost = vzdalenost;
    p.casLetu = CasLetu(vzdalenost, z.ohyb.pokles);
    // Where the shot lands: all of its side is the wind's; of its height, the drop is what the shot
    // would show without the wind's lift, the rest the wind's.
    const glm::vec2 cely = NaObrazovce(z.ohyb, z.zorneUhly, z.obrazovka, podilZnacky);
    Mireni::OhybStrely jenPokles = z.ohyb;
    jenPokles.vitrNahoru = 0;
    p.pokles = -NaObrazovce(jenPokles, z.zorneUhly, z.obrazovka, podilZnacky).y;
    p.vitr = {cely.x, cely.y + p.pokles};
    return p;
}

KartaVystrelu::Vedle KartaVystrelu::Odchylka(const glm::vec3& cil, const glm::vec3& bod,
                                             const glm::vec3& smer, const Zamer& z, float podilZnacky) {
    const glm::vec3 s = glm::normalize(smer);
    const glm::vec3 nejblizsi = bod + s * glm::dot(cil - bod, s);
    const glm::vec3 odchylka = nejblizsi - cil;
    const float vzdalenost = std::max(glm::distance(cil, z.odkud), 1e-3f);
    const float meritko = ZnackyNaSklon(z.zorneUhly, z.obrazovka, podilZnacky) / vzdalenost;
    auto znacky = [&](const glm::vec3& osa) { return glm::dot(odchylka, osa) * meritko; };
    Vedle m;
    m.nahoru = znacky(z.pohled * glm::vec3(0, 1, 0));
    m.doprava = znacky(z.pohled * glm::vec3(1, 0, 0));
    return m;
}

std::string KartaVystrelu::SmerMinuti(float nahoru, float doprava) {
    // A direction is named when it is at least 0.4 of the larger: a miss mostly high is "HIGH", one
    // as far left as high "HIGH LEFT".
    const float vetsi = std::max(std::abs(nahoru), std::abs(doprava));
    if (vetsi < 0.05f) return "";
    std::string out;
    if (std::abs(nahoru) >= 0.4f * vetsi) out = nahoru > 0 ? "HIGH" : "LOW";
    if (std::abs(doprava) >= 0.4f * vetsi)
        out += std::string(out.empty() ? "" : " ") + (doprava > 0 ? "RIGHT" : "LEFT");
    return out;
}

std::string KartaVystrelu::SlovoZony(EnemyTarget::CastTela zona) {
    switch (zona) {
        case EnemyTarget::CastTela::Hlava:
            return "HEADSHOT";
        case EnemyTarget::CastTela::Telo:
            return "BODY SHOT";
        case EnemyTarget::CastTela::Ruka:
            return "ARM SHOT";
        case EnemyTarget::CastTela::Noha:
            return "LEG SHOT";
    }
    return "";
}

std::string KartaVystrelu::Znacky(float znacky) {
    const float z = std::abs(znacky);
    if (z >= 9.95f) return fmt::format("{:.0f} MARKS", z);  // tenths no longer tell anything
    return fmt::format("{:.1f} {}", z, z >= 0.95f && z < 1.05f ? "MARK" : "MARKS");
}

// ---------------------------------------------------------------- the component

void KartaVystrelu::OnCreate() {
    ovladani_ = GetComponent<Ovladani>();
    zoom_ = GetComponent<Zoom>();
    nadech_ = GetComponent<Nadech>();
}

void KartaVystrelu::OnStart() {
    nejdelsiDosud = PreferenceStore::GetFloat(Keys::NejdelsiVystrel);
    Priprav(karta_, panelKarty);
    Priprav(poznamka_, panelPoznamky);
    pripraveno_ = true;
}

void KartaVystrelu::Priprav(Zobrazeni& z, const Ref<SceneObject>& panel) {
    z.panel = panel;
    SceneObject* p = panel.Get();
    if (!p) return;
    UiGroup* g = p->GetComponent<UiGroup>();
    if (!g) g = p->AddComponent<UiGroup>();
    g->blocksRaycasts = false;  // a drag over it still turns the view
    z.skupina = g;
    z.posun = 0;
    z.vpravo = RectTransform::Of(*p).anchorMin().x > 0.5f;
    p->SetActive(false);
}

void KartaVystrelu::OnUpdate() {
    const float dt = GameTime::DeltaTime();
    for (Zobrazeni* z : {&karta_, &poznamka_}) {
        if (z->stav == Stav::Stoji && z->cas >= kNejkratsi && Zamireno()) Odejdi(*z);
        Krok(*z, dt);
    }
}

bool KartaVystrelu::Zamireno() const {
    const Ovladani* o = ovladani_.Get();
    if (!o || !o->muzuOvladatKameru) return false;  // the bullet's camera gives the view
    const glm::vec2 pohled(o->otaceniX, o->otaceniY);
    if (std::abs(pohled.x - pohledUkazani_.x) + std::abs(pohled.y - pohledUkazani_.y) > kPohyb) return true;
    return zoom_ && std::abs(zoom_->novyZoom - zoomUkazani_) > 0.01f;
}

void KartaVystrelu::Ukaz(Zobrazeni& z) {
    SceneObject* p = z.panel.Get();
    if (!p) return;
    z.stav = Stav::Prichazi;
    z.cas = 0;
    p->SetActive(true);
    if (const Ovladani* o = ovladani_.Get()) pohledUkazani_ = {o->otaceniX, o->otaceniY};
    if (zoom_) zoomUkazani_ = zoom_->novyZoom;
    Krok(z, 0);
}

void KartaVystrelu::Odejdi(Zobrazeni& z) {
    if (z.stav == Stav::Skryto || z.stav == Stav::Odchazi) return;
    z.stav = Stav::Odchazi;
    z.cas = 0;
}

void KartaVystrelu::Krok(Zobrazeni& z, float dt) {
    SceneObject* p = z.panel.Get();
    if (!p || z.stav == Stav::Skryto) return;
    z.cas += dt;
    float alfa = 1, posun = 0;
    if (z.stav == Stav::Prichazi) {
        const float t = std::min(1.0f, z.cas / kPrichod);
        const float e = 1 - (1 - t) * (1 - t) * (1 - t);  // eases out
        alfa = t;
        posun = -kPosunPrichodu * (1 - e);
        if (t >= 1) {
            z.stav = Stav::Stoji;
            z.cas = 0;
        }
    } else if (z.stav == Stav::Odchazi) {
        alfa = 1 - std::min(1.0f, z.cas / kOdchod);
        if (alfa <= 0) {
            z.stav = Stav::Skryto;
            p->SetActive(false);
            return;
        }
    }
    if (UiGroup* g = z.skupina.Get()) g->alpha = alfa;
    // The panel's own place is where it stands less the slide: the HUD may have been mirrored for the
    // other hand meanwhile (which turns the slide with it), and the panel comes in from its own edge.
    RectTransform& r = RectTransform::Of(*p);
    const bool vpravo = r.anchorMin().x > 0.5f;
    if (vpravo != z.vpravo) {
        z.posun = -z.posun;
        z.vpravo = vpravo;
    }
    const glm::vec2 misto = r.anchoredPosition() - glm::vec2(z.posun, 0);
    z.posun = vpravo ? -posun : posun;
    r.SetAnchoredPosition(misto + glm::vec2(z.posun, 0));
}

void KartaVystrelu::Zamir() {
    Schovej();
    const Camera* kamera = Camera::main();
    const Mireni* mireni = GetComponent<Mireni>();
    if (!kamera || !mireni) {
        zamer_.reset();
        return;
    }
    Zamer z;
    z.ohyb = mireni->ohyb;
    z.zorneUhly = kamera->fieldOfView;
    z.obrazovka = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Transform& t = kamera->transform();
    z.odkud = t.position();
    z.pohled = t.rotation();
    z.smer = mireni->smerVystrelu ? mireni->smerVystrelu->transform().forward() : t.forward();
    // As the trigger was pressed: a controlled bullet may fly on after the breath is let go.
    z.sNadechem = nadech_ && nadech_->dechZadrzen;
    zamer_ = z;
}

void KartaVystrelu::Zabiti(const glm::vec3& bod, const EnemyTarget& zona) {
    if (!zamer_) return;
    Pribeh p = Spocitej(*zamer_, glm::distance(zamer_->odkud, bod), podilZnacky);
    p.zona = zona.castTela;
    p.sNadechem = zamer_->sNadechem;
    posledni = p;
    if (p.vzdalenost > nejdelsiVystrel) {
        nejdelsiVystrel = p.vzdalenost;
        nejdelsiZona = p.zona;
    }
    if (p.vzdalenost > PreferenceStore::GetFloat(Keys::NejdelsiVystrel))
        PreferenceStore::SetFloat(Keys::NejdelsiVystrel, p.vzdalenost);

    const glm::vec4 barva = barvyZon[static_cast<std::size_t>(p.zona) % barvyZon.size()];
    Text(textZona, SlovoZony(p.zona));
    if (TextLabel* t = textZona.Get()) t->color = barva;
    if (Image* i = pruhKarty.Get()) i->color = barva;
    Text(textVzdalenost,
         fmt::format("{}<size=34><color=#ccd1c2> YARDS</color></size>", static_cast<int>(p.vzdalenost)));
    Text(textCasLetu, fmt::format("{:.2f} s", p.casLetu));
    Text(textPokles, Znacky(p.pokles));
    // A drift too small to show on the reticle is none.
    Text(textVitr, glm::length(p.vitr) < 0.05f ? std::string("NONE") : Znacky(glm::length(p.vitr)));
    Natoc(sipkaVitru, p.vitr);
    Text(textNadech, p.sNadechem ? "HELD" : "NOT HELD");
    if (TextLabel* t = textNadech.Get()) t->color = p.sNadechem ? barvaNadechu : barvaBezNadechu;
    if (ikonaNadechu) ikonaNadechu->SetActive(p.sNadechem);
    if (pripraveno_) Ukaz(karta_);
}

void KartaVystrelu::Minuti(std::optional<glm::vec3> zasah) {
    if (zamer_) Minuti(zamer_->odkud, zamer_->smer, zasah);
}

void KartaVystrelu::Minuti(const glm::vec3& odkud, const glm::vec3& smer, std::optional<glm::vec3> zasah) {
    if (!zamer_ || glm::length(smer) < 1e-6f) return;
    // The zone of a soldier still standing that the shot passed nearest, in front of the muzzle.
    const glm::vec3 vpred = zamer_->pohled * glm::vec3(0, 0, 1);
    std::optional<Vedle> nejblizsi;
    float nejmene = kDosahMinuti;
    float vzdalenostCile = 0;
    for (const EnemyTarget* zona : FindObjectsOfType<EnemyTarget>()) {
        const Enemy* e = zona->enemy.Get();
        if (!e || e->zapocitan) continue;
        const Collider* tvar = zona->GetComponent<Collider>();
        const glm::vec3 c =
            tvar ? zona->transform().TransformPoint(tvar->center) : zona->transform().position();
        if (glm::dot(c - zamer_->odkud, vpred) <= 0) continue;
        const Vedle m = Odchylka(c, odkud, smer, *zamer_, podilZnacky);
        const float vedle = std::hypot(m.nahoru, m.doprava);
        if (vedle < nejmene) {
            nejmene = vedle;
            nejblizsi = m;
            vzdalenostCile = glm::distance(c, zamer_->odkud);
        }
    }
    if (!nejblizsi) return;
    // Struck more than a body's depth short of the zone: cover took it.
    nejblizsi->kryt = zasah && glm::distance(*zasah, zamer_->odkud) < vzdalenostCile - 1.0f;
    posledniMinuti = nejblizsi;

    const std::string smerSlova = SmerMinuti(nejblizsi->nahoru, nejblizsi->doprava);
    const float kolik = std::hypot(nejblizsi->nahoru, nejblizsi->doprava);
    Text(textPoznamkaNadpis, nejblizsi->kryt ? "HIT COVER" : "MISSED");
    Text(textPoznamka, smerSlova.empty() ? std::string("ON THE LINE") : Znacky(kolik) + " " + smerSlova);
    Natoc(sipkaMinuti, smerSlova.empty() ? glm::vec2(0) : glm::vec2(nejblizsi->doprava, nejblizsi->nahoru));
    if (pripraveno_) Ukaz(poznamka_);
}

void KartaVystrelu::Schovej() {
    for (Zobrazeni* z : {&karta_, &poznamka_}) {
        z->stav = Stav::Skryto;
        if (SceneObject* p = z->panel.Get()) p->SetActive(false);
    }
}

void KartaVystrelu::UkazNejdelsiVystrel() {
    if (SceneObject* p = panelNejdelsiVystrel.Get()) p->SetActive(nejdelsiVystrel > 0);
    TextLabel* t = textNejdelsiVystrel.Get();
    if (!t || nejdelsiVystrel <= 0) return;
    const glm::vec4 barva = barvyZon[static_cast<std::size_t>(nejdelsiZona) % barvyZon.size()];
    std::string text = fmt::format(
        "LONGEST SHOT\n<size=56><color=#ffffff>{}</color></size> "
        "YARDS\n<color=#{:02x}{:02x}{:02x}>{}</color>",
        static_cast<int>(nejdelsiVystrel), Bajt(barva.x), Bajt(barva.y), Bajt(barva.z),
        SlovoZony(nejdelsiZona));
    if (nejdelsiDosud > 0 && nejdelsiVystrel > nejdelsiDosud) text += "\n<color=#f5c733>NEW BEST</color>";
    t->text = text;
}

}  // namespace rl
