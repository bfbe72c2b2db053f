/*
 * Builds the parts of the level's screen and enemies that concern the team and hangs them on
 * objects that already exist. BuildTeamHud looks up components on the player, builds widgets under
 * the HUD and stores pointers to them in those components, which are what drives them later.
 * Rockets, icons and enemies are handled as templates: their lambdas run when an object is built
 * from them, not while the HUD is put together. Clips find what they animate by object name, so
 * the names of the labels and the paths in the clips have to change together.
 */
#include "content/TeamHud.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/Icons.h"
#include "content/LevelHud.h"
#include "content/SoundBank.h"
#include "content/UiBuild.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyDetekce.h"
#include "enemies/EnemyTarget.h"
#include "enemies/GUIDetekceIkonka.h"
#include "enemies/GUISledujObjekt.h"
#include "enemies/GUIZasahIkonka.h"
#include "enemies/LeteckyUtok.h"
#include "enemies/PoziceIkonky.h"
#include "enemies/Raketa.h"
#include "foundation/GUINastavText.h"
#include "foundation/GUIPruhlednostGetter.h"
#include "foundation/GUIPruhlednostSetter.h"
#include "mission/EnemyZasobnik.h"
#include "mission/Zivoty.h"
#include "mission/ZrcadleniHud.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "progress/Keys.h"
#include "weapon/Mireni.h"
#include "weapon/Ovladani.h"
#include "weapon/Strileni.h"

namespace rl {
namespace {

constexpr glm::vec4 kRed{0.9f, 0.15f, 0.1f, 1};
constexpr glm::vec4 kAmber{1.0f, 0.75f, 0.2f, 1};
// Separate from ui::kPanel, which other screens use: a change here touches only the plates and
// panels of this HUD.
constexpr glm::vec4 kPanel{0, 0, 0, 0.45f};

// The image sits on the returned object itself, so whatever is later hung under it belongs to the
// plate and is hidden with it.
SceneObject* Element(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color) {
    SceneObject* o = ui::MakeElement(std::move(name), parent, anchor, position, size);
    ui::AddImage(*o, color);
    return o;
}

// Returns the label and not its object, because callers store it straight into component fields;
// the object is still reachable through gameObject().
TextLabel* Label(std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                 std::string text, float fontSize, glm::vec4 color = glm::vec4(1)) {
    SceneObject* o = ui::MakeElement(std::move(name), parent, anchor, position, size);
    return ui::AddLabel(*o, std::move(text), fontSize, color, TextAnchor::MiddleCenter, true);
}

// A one-state-per-trigger controller: an idle state, and for every name a state entered from any state
// by the trigger of that name, playing `clip` of it.
std::shared_ptr<AnimatorController> Controller(
    const std::vector<std::pair<std::string, AnimationClipPtr>>& states) {
    // The idle clip has no curves. No transition leads back to idle, so a clip has to end in the
    // look that should remain: the damage flash ends at full green and blue, the icon clips at
    // scale 0.
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Klid", std::make_shared<AnimationClip>("Klid"));
    c->defaultState = "Klid";
    for (const auto& [name, clip] : states) {
        c->AddState(name, clip);
        // The empty source name stands for any state. One name serves as both state and trigger,
        // so a trigger fired by a component must be spelt exactly like the entry in `states`.
        c->AddTransition("", name, name);
    }
    return c;
}

// ---- the team's health

void BuildHealth(SceneObject& hud, Zivoty& zivoty) {
    SceneObject* panel = Element("animatorZivotu", &hud, {0, 1}, {30, -130}, {360, 150}, kPanel);
    Label("Sniper", panel, {0, 1}, {10, -8}, {160, 60}, "SNIPER", 30);
    Label("Spotter", panel, {0, 0}, {10, 8}, {160, 60}, "SPOTTER", 30);
    zivoty.textZivotyHlavniho = Label("textZivotyHlavniho", panel, {1, 1}, {-10, -8}, {170, 60}, "100", 40);
    zivoty.textZivotyPomocneho = Label("textZivotyPomocneho", panel, {1, 0}, {-10, 8}, {170, 60}, "100", 40);
    // The flash: the hit member's number turns red and back.
    auto flash = [](const std::string& label) {
        // `label` is the path from the animator's object to the number. Red is not animated and
        // stays at the label's own 1, so the colour starts at (1, 0.15, 0.1), is about (1, 0.58,
        // 0.55) after 0.25 s and is white again at 0.5 s. A label of another colour would need
        // other end values.
        auto clip = std::make_shared<AnimationClip>(label);
        clip->Add(label, AnimProperty::ColorG, AnimationCurve::Linear(0, 0.15f, 0.5f, 1));
        clip->Add(label, AnimProperty::ColorB, AnimationCurve::Linear(0, 0.1f, 0.5f, 1));
        return clip;
    };
    // The animator has to sit on the panel, the direct parent of both numbers, for the clips'
    // one-name paths to resolve. The triggers are the state names (zivotyHlavniho,
    // zivotyPomocneho), not the label names.
    auto* animator = panel->AddComponent<Animator>();
    animator->controller = Controller(
        {{"zivotyHlavniho", flash("textZivotyHlavniho")}, {"zivotyPomocneho", flash("textZivotyPomocneho")}});
    zivoty.animatorZivotu = animator;
    // For the left hand the panel goes to the right, its names still before their numbers.
    if (auto* zrcadleni = hud.GetComponent<ZrcadleniHud>()) zrcadleni->zachovatVnitrek.emplace_back(panel);

    // The overlay at the screen edges follows the shared alpha.
    SceneObject* kraje = ui::MakeFill("ublizeniKraje", &hud);
    // One getter holds the alpha for all four edges, and Zivoty is given only this object, so it
    // needs to know nothing of the separate images.
    auto* getter = kraje->AddComponent<GUIPruhlednostGetter>();
    zivoty.ublizeniKraje = getter;
    const struct {
        const char* name;
        ui::Side side;
        float depth;
    } edges[] = {{"Horni", ui::Side::Top, 90},
                 {"Dolni", ui::Side::Bottom, 90},
                 {"Leva", ui::Side::Left, 110},
                 {"Prava", ui::Side::Right, 110}};
    for (const auto& e : edges) {
        SceneObject* o = ui::MakeEdge(e.name, kraje, e.side, e.depth);
        // Starts with alpha 0, so the red edges are invisible until the shared alpha rises.
        ui::AddImage(*o, {0.7f, 0, 0, 0});
        o->AddComponent<GUIPruhlednostSetter>()->pruhlednostGetter = getter;
    }
}

// ---- the support strike

ObjectTemplate RaketaTemplate() {
    return ObjectTemplate{"Raketa", [](SceneObject& root) {
                              auto* raketa = root.AddComponent<Raketa>();
                              auto* body = root.AddComponent<RigidBody>();
                              // Kinematic and without gravity: the physics does not move the
                              // rocket, its own code has to. The trigger sphere below reports
                              // overlaps without pushing what it meets.
                              body->isKinematic = true;
                              body->useGravity = false;
                              auto* sphere = root.AddComponent<SphereCollider>();
                              sphere->isTrigger = true;
                              sphere->radius = 0.6f;
                              raketa->raketaCollider = sphere;
                              SceneObject* telo = CreateObject("raketaMesh", &root);
                              // Turns the child's y axis onto the rocket's z axis. Only the mesh
                              // child is turned, so the root's own axes stay free for the flight
                              // direction.
                              telo->transform().SetLocalEulerAngles({90, 0, 0});
                              auto* r = telo->AddComponent<MeshRenderer>();
                              r->SetMesh(Mesh::Capsule(0.15f, 1.4f, 8));
                              r->SetSharedMaterial(Material::Create(ShaderKind::Lit));
                              raketa->raketaMesh = r;
                              SceneObject* kour = CreateObject("kourZrakety", &root);
                              auto* smoke = kour->AddComponent<ParticleEmitter>();
                              // With 40 particles a second living 1.5 to 2.5 s, a steady trail
                              // holds between 60 and 100 of them, about 80 on average.
                              smoke->rateOverTime = 40;
                              smoke->startLifetime = {1.5f, 2.5f};
                              smoke->startSpeed = {0.2f, 0.6f};
                              smoke->startSize = {0.4f, 0.7f};
                              smoke->endSize = 4;
                              smoke->startColor = {0.8f, 0.8f, 0.8f, 0.7f};
                              smoke->endColor = {0.6f, 0.6f, 0.6f, 0};
                              raketa->kourZrakety = kour;
                              // The explosion is a template inside the template, so building a
                              // rocket creates no explosion yet. Its emitter has rate 0 and gives
                              // all 60 particles in one burst, then destroys its own object, so
                              // whoever creates it need not keep track of it.
                              raketa->vybuch = ObjectTemplate{"vybuch", [](SceneObject& v) {
                                                                  auto* e = v.AddComponent<ParticleEmitter>();
                                                                  e->looping = false;
                                                                  e->duration = 0.2f;
                                                                  e->rateOverTime = 0;
                                                                  e->burstCount = 60;
                                                                  e->coneAngle = 180;
                                                                  e->startSpeed = {4, 14};
                                                                  e->startLifetime = {0.6f, 1.6f};
                                                                  e->startSize = {1, 2.5f};
                                                                  e->endSize = 2.5f;
                                                                  e->drag = 1.5f;
                                                                  e->startColor = {1, 0.7f, 0.2f, 1};
                                                                  e->endColor = {0.3f, 0.3f, 0.3f, 0};
                                                                  e->destroyWhenDone = true;
                                                              }};
                              // Asked for when a rocket is built, not when the HUD is: unless the
                              // clip was made ahead or requested before, the first rocket pays for
                              // making it. Later rockets share the kept clip.
                              raketa->audioVybuch = {SoundBank::Get("explosion")};
                              auto* au = root.AddComponent<SoundSource>();
                              au->playOnAwake = false;
                              au->SetSpatialBlend(1);
                              au->maxDistance = 800;
                          }};
}

void BuildStrike(SceneObject& hud, SceneObject& player) {
    // Unlike the other parts, the strike does not look for an existing component but adds its own,
    // so each call gives the player one more LeteckyUtok and one more button.
    auto* utok = player.AddComponent<LeteckyUtok>();
    // The parent is the panel that ScopePanelOf gives, not the HUD root, so the button shows and
    // hides with that panel, which must exist by now.
    SceneObject* button =
        ui::MakeElement("SpustLeteckyUtok", &ScopePanelOf(hud, player), {1, 0}, {-40, 780}, {180, 150});
    // The button's own caption stays empty because a label, an icon and a counter are placed on it
    // separately.
    ui::AddButton(*button, "", ui::CallOn(utok, [](LeteckyUtok& u) { u.SpustLeteckyUtok(); }),
                  {0.1f, 0.12f, 0.1f, 0.55f});
    // The caption at the top; the rocket and the strikes left under it.
    Label("Popisek", button, {0.5f, 1}, {0, -10}, {170, 44}, "STRIKE", 26);
    ui::AddIcon(button, "Ikona", {0.5f, 0}, {-38, 22}, 60, icons::Rocket(), icons::kSupportColor);
    SceneObject* counter = ui::MakeElement("guiNastavText", button, {0.5f, 0}, {34, 20}, {90, 64});
    ui::AddLabel(*counter, "0", 44, kAmber, TextAnchor::MiddleCenter, true);
    auto* text = counter->AddComponent<GUINastavText>();
    // The type must agree with how the value under Keys::Support is stored, which is as a
    // protected float.
    text->typPromenne = GUINastavText::TypPromenne::Float;
    text->encryptedPrefs = std::string(Keys::Support);
    utok->guiNastavText = text;
    utok->buttonLeteckyUtok = button;

    // A child of the player, so the launch point moves and turns with it: 45 units up and 40 back
    // along z, about 60 from the player's origin.
    SceneObject* start = CreateObject("poziceLeteckeho", &player);
    start->transform().SetLocalPosition({0, 45, -40});
    utok->poziceLeteckeho = start;
    utok->raketaTemplate = RaketaTemplate();
}

// ---- icons

ObjectTemplate IkonkaVarovani() {
    return ObjectTemplate{
        "ikonkaVarovani", [](SceneObject& root) {
            // The root's image is fully transparent; what the player sees is the triangle, a child
            // that moves with the root.
            ui::AddImage(root, {0, 0, 0, 0});
            RectTransform::Of(root).SetSizeDelta({70, 70});
            ui::AddIcon(&root, "Trojuhelnik", {0.5f, 0.5f}, {0, 0}, 70, icons::Warning(), kRed);
            root.AddComponent<GUISledujObjekt>();
        }};
}

ObjectTemplate DetekceIkonka() {
    return ObjectTemplate{
        "detekceIkonka", [](SceneObject& root) {
            ui::AddImage(root, {0, 0, 0, 0});
            RectTransform::Of(root).SetSizeDelta({200, 80});
            auto* ikonka = root.AddComponent<GUIDetekceIkonka>();
            root.AddComponent<GUISledujObjekt>();
            // The bar's panel and the six plates below share the centre of the root. The plates
            // start switched off, so at first only the bar can be seen.
            SceneObject* panel = Element("detekcePanel", &root, {0.5f, 0.5f}, {0, 0}, {160, 20}, kPanel);
            ikonka->detekcePanel = panel;
            SceneObject* bar = ui::MakeFill("ukazatelDetekce", panel);
            ui::AddImage(*bar, kAmber);
            auto* image = bar->GetComponent<Image>();
            // A filled image is cut off by its fill amount instead of being resized: 0 shows
            // nothing, 0.25 shows 40 of the panel's 160 units.
            image->type = Image::Type::Filled;
            image->fillMethod = Image::FillMethod::Horizontal;
            image->SetFillAmount(0);
            ikonka->ukazatelDetekce = image;
            ui::AddIcon(panel, "Ikona", {0, 0.5f}, {-46, 0}, 40, icons::Eye(), kAmber);
            // The kinds: a plate as wide as its text, with a helmet (an officer's star) before it.
            const std::pair<const char*, const char*> kinds[] = {
                {"typNikdo", "ENEMY"}, {"typA", "A"}, {"typB", "B"},
                {"typC", "C"},         {"typD", "D"}, {"typOfficer", "OFFICER"}};
            // Runs parallel to `kinds`: entry i of one belongs to entry i of the other. A new kind
            // needs a line in both at the same place, the loop's count of 6 raised, and the star's
            // index 5 kept on typOfficer.
            Ref<SceneObject>* fields[] = {&ikonka->typNikdo, &ikonka->typA, &ikonka->typB,
                                          &ikonka->typC,     &ikonka->typD, &ikonka->typOfficer};
            for (std::size_t i = 0; i < 6; ++i) {
                SceneObject* deska = Element(kinds[i].first, &root, {0.5f, 0.5f}, {0, 0}, {200, 56}, kPanel);
                TextLabel* l =
                    Label("Text", deska, {0, 0.5f}, {56, 0}, {200, 56}, kinds[i].second, 34, kAmber);
                // Label centres its text; here it must start right at 56, behind the icon,
                // whatever its length.
                l->alignment = TextAnchor::MiddleLeft;
                // The width is measured from the text, so the 200 given above is only provisional.
                // A text 100.3 wide gives 101 + 4 = 105, and a plate of 56 + 105 + 14 = 175: room
                // for the icon, the text and a right margin.
                const float sirka = std::ceil(l->preferredWidth()) + 4;
                RectTransform::Of(l->gameObject()).SetSizeDelta({sirka, 56});
                RectTransform::Of(*deska).SetSizeDelta({56 + sirka + 14, 56});
                ui::AddIcon(deska, "Ikona", {0, 0.5f}, {10, 0}, 40, i == 5 ? icons::Star() : icons::Helmet(),
                            kAmber);
                deska->SetActive(false);
                *fields[i] = deska;
            }
            // The empty path means the animator's own object, so the whole icon shrinks, to half
            // size after 0.25 s and to nothing at 0.5 s. Until the trigger comes, the idle state
            // leaves it at full size.
            auto out = std::make_shared<AnimationClip>("AnimaceIkonkyOut");
            out->Add("", AnimProperty::LocalScaleX, AnimationCurve::Linear(0, 1, 0.5f, 0));
            out->Add("", AnimProperty::LocalScaleY, AnimationCurve::Linear(0, 1, 0.5f, 0));
            auto* animator = root.AddComponent<Animator>();
            animator->controller = Controller({{"AnimaceIkonkyOut", out}});
            ikonka->animator = animator;
        }};
}

// The marker in the weapon's hit-marker panel, so that it shows and hides with it.
void BuildHitMarker(SceneObject& hud, SceneObject& player, Ovladani& ovladani) {
    auto* strileni = player.GetComponent<Strileni>();
    // Falls back to the HUD root when the player has no Strileni or its panel is not set, so the
    // marker is still built but no longer hides with that panel. The panel must therefore be
    // assigned before this runs.
    SceneObject* panel = strileni && strileni->zasahIkonkaPanel ? strileni->zasahIkonkaPanel.Get() : &hud;
    SceneObject* marker = ui::MakeElement("guiZasahIkonka", panel, {0.5f, 0.5f}, {330, 120}, {360, 240});
    auto* z = marker->AddComponent<GUIZasahIkonka>();
    SceneObject* lebka =
        &ui::AddIcon(marker, "lebkaIkonka", {0.5f, 1}, {0, 0}, 70, icons::Skull(), {0.92f, 0.92f, 0.88f, 1})
             ->gameObject();
    SceneObject* zlata =
        &ui::AddIcon(marker, "zlataIkonka", {0.5f, 1}, {0, 0}, 70, icons::GoldCoin(), icons::kGoldColor)
             ->gameObject();
    // Skull and coin occupy the same spot, so both start switched off.
    lebka->SetActive(false);
    zlata->SetActive(false);
    z->lebkaIkonka = lebka;
    z->zlataIkonka = zlata;
    z->vrchniText = Label("vrchniText", marker, {0.5f, 0.5f}, {0, 10}, {360, 50}, "", 34);
    z->pocetBoduText = Label("pocetBoduText", marker, {0.5f, 0.5f}, {0, -36}, {360, 50}, "", 40, kAmber);
    z->spodniText = Label("spodniText", marker, {0.5f, 0}, {0, 10}, {360, 44}, "", 28);
    // The marker pops in and fades away.
    auto in = std::make_shared<AnimationClip>("AnimaceIkonkyIn");
    // Scale over time: 1.6 at the start, 1 from 0.2 s to 2.5 s, 0 at 3 s; so 1.3 at 0.1 s and 0.5
    // at 2.75 s. The final 0 keeps the marker out of sight after the clip, as no transition
    // returns to the hidden state.
    in->Add("", AnimProperty::LocalScaleX, AnimationCurve::Linear({{0, 1.6f}, {0.2f, 1}, {2.5f, 1}, {3, 0}}));
    in->Add("", AnimProperty::LocalScaleY, AnimationCurve::Linear({{0, 1.6f}, {0.2f, 1}, {2.5f, 1}, {3, 0}}));
    auto* animator = marker->AddComponent<Animator>();
    auto c = Controller({{"AnimaceIkonkyIn", in}});
    // Hidden until the first kill.
    auto hidden = std::make_shared<AnimationClip>("Klid");
    hidden->Add("", AnimProperty::LocalScaleX, AnimationCurve::Constant(0, 1, 0));
    hidden->Add("", AnimProperty::LocalScaleY, AnimationCurve::Constant(0, 1, 0));
    // The plain idle state would leave the marker at full size from the start, so a state that
    // holds the scale at 0 replaces it as the default. The state goes by "Skryta"; "Klid" is only
    // its clip's name.
    c->AddState("Skryta", hidden);
    c->defaultState = "Skryta";
    animator->controller = c;
    z->animator = animator;
    ovladani.guiZasahIkonka = z;
}

// ---- the enemies

void DoplnEnemyho(SceneObject& root) {
    // Runs on a freshly built enemy, after its own build has made the component and the skeleton.
    // An object without an Enemy is left untouched.
    Enemy* enemy = root.GetComponent<Enemy>();
    if (!enemy) return;
    if (SceneObject* hlava = root.FindChild("Pelvis/Chest/Head")) {
        // The anchor is a child of the root, not of the head, so it does not inherit the head's
        // turning; PoziceIkonky gets the head instead. The start position is in world space, one
        // unit above the head: a head at height 1.7 puts it at 2.7. Without a head at this path,
        // no anchor is set.
        SceneObject* kotva = CreateObject("poziceDetekceIkonky", &root);
        kotva->AddComponent<PoziceIkonky>()->hlava = hlava;
        kotva->transform().SetPosition(hlava->transform().position() + glm::vec3(0, 1, 0));
        enemy->poziceDetekceIkonky = kotva;
    }
    CreateObject("EnemyDetekce", &root)->AddComponent<EnemyDetekce>()->enemy = enemy;
    if (SceneObject* hrud = root.FindChild("Pelvis/Chest"))
        enemy->targetLeteckeho = hrud->GetComponent<EnemyTarget>();
    // Loops from the moment it is played until it is stopped; playOnAwake is off so that a new
    // enemy is silent.
    auto* au = root.AddComponent<SoundSource>();
    au->playOnAwake = false;
    au->loop = true;
    au->clip = SoundBank::Get("enemyGunfire");
    au->SetSpatialBlend(1);
    // Heard across the valley, from its side: the first warning of an attack, before its icon is found.
    au->minDistance = 45;
    au->maxDistance = 600;
    enemy->au = au;
    // A second source on its own child, so a death cry and the looping gunfire do not share one
    // player and stopping one does not cut the other. No clip is set here; the choice of three is
    // in audioClipsDeath.
    auto* auDeath = CreateObject("auDeath", &root)->AddComponent<SoundSource>();
    auDeath->playOnAwake = false;
    auDeath->SetSpatialBlend(1);
    auDeath->minDistance = 30;
    auDeath->maxDistance = 600;
    enemy->auDeath = auDeath;
    enemy->audioClipsDeath = {SoundBank::Get("death"), SoundBank::Get("death2"), SoundBank::Get("death3")};
    // Keeps the mesh that the body has right after being built; without a "Telo" child or a
    // skinned renderer on it, the field stays as it was.
    if (SceneObject* telo = root.FindChild("Telo"))
        if (auto* skin = telo->GetComponent<SkinnedMeshRenderer>()) enemy->zakladniMesh = skin->sharedMesh();
}

}  // namespace

// Each part is built only if the player has the component it serves, except the strike, which is
// always built. The hit marker reads a panel from Strileni and the strike button needs the scope
// panel, so both must be in place before the call.
void BuildTeamHud(SceneObject& hud, SceneObject& player) {
    if (auto* zivoty = player.GetComponent<Zivoty>()) BuildHealth(hud, *zivoty);
    BuildStrike(hud, player);
    if (auto* ovladani = player.GetComponent<Ovladani>()) {
        ovladani->ikonkaVarovani = IkonkaVarovani();
        BuildHitMarker(hud, player, *ovladani);
    }
    if (auto* mireni = player.GetComponent<Mireni>()) mireni->detekceIkonka = DetekceIkonka();
    if (auto* zasobnik = player.GetComponent<EnemyZasobnik>()) {
        // By reference, because the pool's own templates are to change. Only enemies built after
        // this get the additions.
        for (ObjectTemplate& t : zasobnik->enemies) {
            // The old build is copied into the lambda before the assignment replaces it; captured
            // by reference, it would end up calling itself without end. Wrapping twice would add
            // every anchor and sound twice.
            t.build = [base = t.build](SceneObject& root) {
                // The original build goes first, since DoplnEnemyho searches for the component and
                // bones it creates; an empty build is skipped.
                if (base) base(root);
                DoplnEnemyho(root);
            };
        }
    }
}

}  // namespace rl
