#include "content/LevelScene.h"

#include <cmath>
#include <functional>
#include <future>
#include <random>
#include <system_error>

#include "content/BulletTemplate.h"
#include "content/EnemyTemplates.h"
#include "content/GameData.h"
#include "content/Icons.h"
#include "content/LevelHud.h"
#include "content/LevelMeshes.h"
#include "content/LevelSound.h"
#include "content/LevelStartPositions.h"
#include "content/ScopeHud.h"
#include "content/ShotCard.h"
#include "content/SoundBank.h"
#include "content/TeamHud.h"
#include "content/TutorialContent.h"
#include "content/UiBuild.h"
#include "content/WeaponHud.h"
#include "content/WorldTextures.h"
#include "mission/Body.h"
#include "mission/EnemyZasobnik.h"
#include "mission/EngineInit.h"
#include "mission/IngameUI.h"
#include "mission/Zivoty.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/UploadAhead.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "weapon/Mireni.h"
#include "weapon/Nadech.h"
#include "weapon/Ovladani.h"
#include "weapon/Strileni.h"
#include "weapon/Termovize.h"
#include "weapon/Vitr.h"
#include "weapon/Zoom.h"

namespace rl {
namespace {

struct TreePlace {
    glm::vec2 position;
    float yaw;
    float scale;
    int variant;
};

// Trees scattered in the ring round the village, away from buildings, props and start positions.
std::vector<TreePlace> PlaceTrees(const GameData& data) {
    const LevelTrees& t = data.level.trees;
    std::mt19937 rng(t.seed);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<glm::vec2> blocked;
    for (const auto& b : data.level.buildings) blocked.push_back(b.position);
    for (const auto& p : data.level.props) blocked.push_back(p.position);
    for (const auto& tw : data.level.towers) blocked.push_back(tw.position);
    for (const auto& p : data.level.startPositions) {
        const glm::vec3 s = data.layout->StandPoint(p);
        blocked.emplace_back(s.x, s.z);
    }
    std::vector<TreePlace> out;
    for (int tries = 0; static_cast<int>(out.size()) < t.count && tries < t.count * 50; ++tries) {
        const float a = unit(rng) * 6.2831853f;
        const float r = t.minRadius + (t.maxRadius - t.minRadius) * std::sqrt(unit(rng));
        const glm::vec2 p(std::cos(a) * r, std::sin(a) * r);
        bool free = true;
        for (const glm::vec2& b : blocked) free = free && glm::distance(b, p) > t.keepOut;
        if (!free) continue;
        out.push_back({p, unit(rng) * 360, 0.8f + 0.5f * unit(rng),
                       static_cast<int>(unit(rng) * kTreeVariants) % kTreeVariants});
        blocked.push_back(p);
    }
    return out;
}

// One material per finish: lit vertex colours under its tiling detail picture.
MaterialPtr FinishMaterial(Finish f) {
    auto m = Material::Create(ShaderKind::Lit);
    auto detail = [&](world::Surface s) {
        m->detailTexture = world::SurfaceTexture(s);
        m->detailScale = glm::vec2(1.0f / world::TileMetres(s));
    };
    switch (f) {
        case Finish::Plain:
        case Finish::Foliage:
            break;
        case Finish::Plaster:
            detail(world::Surface::Plaster);
            break;
        case Finish::Brick:
            detail(world::Surface::Brick);
            break;
        case Finish::RoofTiles:
            detail(world::Surface::RoofTiles);
            break;
        case Finish::Concrete:
            detail(world::Surface::Concrete);
            break;
        case Finish::Ground:
            detail(world::Surface::Ground);
            break;
        case Finish::Wood:
            detail(world::Surface::Wood);
            break;
        case Finish::Burlap:
            detail(world::Surface::Burlap);
            break;
        case Finish::Metal:
            detail(world::Surface::Metal);
            break;
    }
    return m;
}

// Small parts (sills, shutters, wheels) are left out beyond this (metres as a 60-degree view sees them).
constexpr float kSmallPartsDistance = 160;
constexpr float kTreeDistance = 520;
constexpr float kCoarseTerrainDistance = 170;
constexpr float kFarTerrainDistance = 330;
constexpr float kCoarsePropDistance = 130;

// An object of the map with one renderer per part of `piece` (as children, each in its finish).
SceneObject* MapObject(std::string name, const MapPiece& piece, const LevelAssets& assets, glm::vec3 position,
                       float yaw, SceneObject* parent, float drawDistance = 0) {
    SceneObject* o = CreateObject(name, parent);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles({0, yaw, 0});
    int i = 0;
    for (const MapPart& part : piece.parts) {
        SceneObject* child = CreateObject(name + "." + std::to_string(i++), o);
        auto* r = child->AddComponent<MeshRenderer>();
        r->SetMesh(part.mesh);
        r->SetSharedMaterial(assets.materials[static_cast<std::size_t>(part.finish)]);
        r->drawDistance = part.small ? kSmallPartsDistance : drawDistance;
        if (part.coarse) {
            r->lodMesh = part.coarse;
            r->lodDistance = kCoarsePropDistance;
        }
    }
    return o;
}

SceneObject* StaticMesh(std::string name, const MeshPtr& mesh, const MaterialPtr& material,
                        glm::vec3 position, float yaw, SceneObject* parent, bool castShadows = true) {
    SceneObject* o = CreateObject(std::move(name), parent);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles({0, yaw, 0});
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(material);
    r->castShadows = castShadows;
    return o;
}

void AddMeshCollider(SceneObject& o, const Mesh& mesh) {
    auto* c = o.AddComponent<MeshCollider>();
    c->vertices = mesh.vertices;
    c->triangles = mesh.triangles;
}

void BuildMap(const GameData& data, const LevelAssets& assets) {
    const LevelData& level = data.level;
    const LevelLayout& layout = *data.layout;
    const MaterialPtr& ground = assets.materials[static_cast<std::size_t>(Finish::Ground)];

    SceneObject* map = CreateObject("Mapa");
    {
        const glm::vec2 c = layout.corner();
        // One object collides as the whole height field; its patches draw as its children.
        SceneObject* terrain = CreateObject("Teren", map);
        terrain->transform().SetPosition({c.x, 0, c.y});
        for (std::size_t i = 0; i < assets.terrain.patches.size(); ++i) {
            SceneObject* patch = StaticMesh("Dil" + std::to_string(i), assets.terrain.patches[i], ground,
                                            {c.x, 0, c.y}, 0, terrain, false);
            auto* r = patch->GetComponent<MeshRenderer>();
            r->lodMesh = assets.terrain.coarse[i];
            r->lodDistance = kCoarseTerrainDistance;
            r->farMesh = assets.terrain.far[i];
            r->farDistance = kFarTerrainDistance;
        }
        auto* hf = terrain->AddComponent<HeightFieldCollider>();
        hf->samplesX = layout.samples();
        hf->samplesZ = layout.samples();
        hf->heights = layout.heights();
        hf->width = level.terrain.size;
        hf->length = level.terrain.size;
    }
    {
        auto backdropMaterial = Material::Create(ShaderKind::Lit);
        backdropMaterial->doubleSided = true;
        SceneObject* backdrop =
            StaticMesh("KonecLevelu", assets.backdrop, backdropMaterial, {0, 0, 0}, 0, map, false);
        backdrop->tag = "KonecLevelu";
        AddMeshCollider(*backdrop, *assets.backdrop);
    }
    {
        // The play area: a bullet that leaves it has missed everything. It encloses the backdrop ring
        // (which stands from its radius to 20 units beyond), so a bullet strikes the backdrop first.
        SceneObject* area = CreateObject("HraniceLevelu", map);
        auto* box = area->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->triggersOnly = true;  // it watches the bullets (triggers) leave, not the enemies' bones
        const float side = 2 * (level.backdrop.radius + 40);
        box->size = {side, 400, side};
        box->center = {0, 150, 0};
    }
    for (std::size_t i = 0; i < level.buildings.size(); ++i) {
        const LevelBuilding& b = level.buildings[i];
        SceneObject* o = MapObject(b.name, assets.buildings[i], assets,
                                   {b.position.x, layout.GroundOf(b), b.position.y}, b.yaw, map);
        if (assets.buildings[i].collider) AddMeshCollider(*o, *assets.buildings[i].collider);
    }
    for (std::size_t i = 0; i < level.towers.size(); ++i) {
        const LevelTower& t = level.towers[i];
        SceneObject* o =
            MapObject(t.name, assets.towers[i], assets,
                      {t.position.x, layout.TerrainHeight(t.position), t.position.y}, t.yaw, map);
        if (assets.towers[i].collider) AddMeshCollider(*o, *assets.towers[i].collider);
    }
    for (std::size_t i = 0; i < level.props.size(); ++i) {
        const LevelProp& p = level.props[i];
        SceneObject* o =
            MapObject(p.name, assets.props[i], assets,
                      {p.position.x, layout.TerrainHeight(p.position) - 0.05f, p.position.y}, p.yaw, map);
        const std::vector<PropBox> boxes = PropColliders(p);
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            SceneObject* holder = o;
            if (k > 0) {
                holder = CreateObject(p.name + ".Kryt" + std::to_string(k), o);
                holder->transform().SetLocalEulerAngles({0, boxes[k].yaw, 0});
            }
            auto* c = holder->AddComponent<BoxCollider>();
            c->center =
                k > 0 ? glm::vec3(glm::inverse(Transform::FromEuler({0, boxes[k].yaw, 0})) * boxes[k].center)
                      : boxes[k].center;
            c->size = boxes[k].size;
        }
    }
    int n = 0;
    for (const TreePlace& t : PlaceTrees(data)) {
        SceneObject* o = MapObject(
            "Strom" + std::to_string(n++), assets.trees[static_cast<std::size_t>(t.variant)], assets,
            {t.position.x, layout.TerrainHeight(t.position) - 0.1f, t.position.y}, t.yaw, map, kTreeDistance);
        o->transform().SetLocalScale(glm::vec3(t.scale));
        auto* trunk = o->AddComponent<CapsuleCollider>();
        trunk->radius = 0.3f;
        trunk->height = 4.5f;
        trunk->center = {0, 2.0f, 0};
    }
}

// A control of the HUD: a round-cornered square with its caption, at the right edge. Its handler comes
// with the scope's aids (ui::MakeButtonOver).
SceneObject* HudButton(std::string name, SceneObject* canvas, glm::vec2 position, std::string caption) {
    return ui::MakeButtonFace(std::move(name), canvas, {1, 0}, position, {180, 150}, caption,
                              {0.1f, 0.12f, 0.1f, 0.55f}, 26, glm::vec4(1));
}

void BuildPlayer(const GameData& data, const LevelAssets& assets) {
    SceneObject* player = CreateObject("Player");
    player->tag = "Player";
    auto* strileni = player->AddComponent<Strileni>();
    (void)strileni;
    player->AddComponent<Zivoty>();
    auto* ingameUI = player->AddComponent<IngameUI>();
    player->AddComponent<Vitr>();
    player->AddComponent<Mireni>();
    auto* nadech = player->AddComponent<Nadech>();
    auto* zoom = player->AddComponent<Zoom>();
    auto* body = player->AddComponent<Body>();
    body->bodyHead = data.level.player.bodyHead;
    body->bodyLimb = data.level.player.bodyLimb;
    body->bodyBody = data.level.player.bodyBody;
    auto* termovize = player->AddComponent<Termovize>();
    player->AddComponent<EnemyZasobnik>()->enemies = assets.soldiers;
    player->AddComponent<Ovladani>();
    auto* audio = player->AddComponent<SoundSource>();
    audio->playOnAwake = false;

    SceneObject* camera = CreateObject("Main Camera", player);
    camera->tag = "MainCamera";
    camera->transform().SetLocalPosition({0, data.level.player.eyeHeight, 0});
    auto* cam = camera->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 1500;
    camera->AddComponent<AudioListener>();

    SceneObject* hud = ui::MakeCanvas("HUD");
    SceneObject* panel = ui::MakeElement("ukolMisePanel", hud, {0.5f, 1}, {0, -24}, {1280, 72});
    ui::AddImage(*panel, {0, 0, 0, 0.5f});
    SceneObject* text = ui::MakeFill("ukolMiseText", panel);
    ingameUI->ukolMisePanel = panel;
    ingameUI->ukolMiseText = ui::AddLabel(*text, "", 38, glm::vec4(1), TextAnchor::MiddleCenter, true);

    // The scope with its reticle comes with the level's HUD (BuildLevelHud).
    zoom->buttonZoom = HudButton("buttonZoom", hud, {-40, 615}, "ZOOM");
    nadech->buttonNadech = HudButton("buttonNadech", hud, {-40, 450}, "BREATH");
    termovize->buttonTermovize = HudButton("buttonTermovize", hud, {-40, 285}, "THERMAL");
    BuildLevelHud(*hud, *player);
    BuildWeaponHud(*hud, *player);
    BuildTeamHud(*hud, *player);
    BuildScopeHud(*hud, *player);
    BuildShotCard(*hud, *player);
    BuildTutorialContent(*hud, *player);
    BuildBullet(*player);
    BuildLevelSound(*player);
}

// Where shadows fall: round the village, the tower and the props, from the ground to above the roofs.
Bounds ShadowArea(const GameData& data) {
    const LevelData& level = data.level;
    glm::vec2 lo(1e9f), hi(-1e9f);
    auto take = [&](glm::vec2 p, float reach) {
        lo = glm::min(lo, p - glm::vec2(reach));
        hi = glm::max(hi, p + glm::vec2(reach));
    };
    for (const auto& b : level.buildings) take(b.position, std::max(b.width, b.depth));
    for (const auto& t : level.towers) take(t.position, 8);
    for (const auto& p : level.props) take(p.position, std::max(p.length, 8.0f));
    if (lo.x > hi.x) return {};
    float top = 0;
    for (const auto& b : level.buildings)
        top = std::max(top, data.layout->GroundOf(b) + LevelLayout::RoofTop(b) + 6);
    float bottom = 1e9f;
    for (const float h : data.layout->heights()) bottom = std::min(bottom, h);
    return Bounds::FromMinMax({lo.x, bottom - 1, lo.y}, {hi.x, top + 20, hi.y});
}

void SetLook(const GameData& data) {
    RenderSettings::Reset();
    // A clear summer afternoon: the sun high on one side of the valley (the start positions look across
    // it, so shadows fall sideways and show the shapes), a blue-grey haze that turns gold towards the
    // sun, fair-weather clouds.
    RenderSettings::sunDirection = {-0.55f, -0.72f, -0.42f};
    RenderSettings::sunColor = {1.0f, 0.93f, 0.80f, 1};
    RenderSettings::sunIntensity = 0.95f;
    RenderSettings::ambientLight = {0.44f, 0.49f, 0.57f, 1};
    RenderSettings::fogColor = {0.71f, 0.77f, 0.84f, 1};
    RenderSettings::fogSunColor = {0.94f, 0.87f, 0.74f, 1};
    RenderSettings::fogSunSpread = 6;
    RenderSettings::fogStartDistance = 60;
    RenderSettings::fogEndDistance = 760;
    RenderSettings::skyTopColor = {0.30f, 0.50f, 0.80f, 1};
    RenderSettings::skyHorizonColor = {0.66f, 0.76f, 0.88f, 1};
    RenderSettings::skyClouds = world::Clouds();
    RenderSettings::skyCloudScale = 0.35f;
    RenderSettings::skyCloudColor = {1, 0.98f, 0.95f, 1};
    RenderSettings::skyCloudDrift = {0.004f, 0.0015f};
    RenderSettings::shadowArea = ShadowArea(data);
    RenderSettings::shadowDistance = 260;
}

}  // namespace

namespace {

// The making of the level's assets, a piece per step: the terrain, the backdrop, the buildings, the
// towers, the props, the trees, each finish's material (its detail picture), the soldiers.
constexpr int kMeshSteps = 6;  // the first steps make plain meshes only: a worker thread may make them
constexpr int kAssetSteps = kMeshSteps + kFinishes + 1;

void MakeAssetPiece(const GameData& data, LevelAssets& a, int step) {
    if (step == 0) {
        a.terrain = MakeTerrainMeshes(*data.layout);
    } else if (step == 1) {
        a.backdrop = BackdropMesh(data.level.backdrop);
    } else if (step == 2) {
        for (const auto& b : data.level.buildings) a.buildings.push_back(BuildingPiece(b));
    } else if (step == 3) {
        for (const auto& t : data.level.towers) a.towers.push_back(TowerPiece(t));
    } else if (step == 4) {
        for (const auto& p : data.level.props) a.props.push_back(PropPiece(p));
    } else if (step == 5) {
        for (int v = 0; v < kTreeVariants; ++v) a.trees.push_back(TreePiece(v));
    } else if (step < kMeshSteps + kFinishes) {
        const int f = step - kMeshSteps;
        a.materials[static_cast<std::size_t>(f)] = FinishMaterial(static_cast<Finish>(f));
    } else {
        a.soldiers = SoldierTemplates(&a.soldierBodies);
    }
}

// The assets of one data, kept once made; and those being made piece by piece ahead of the level.
struct KeptAssets {
    std::weak_ptr<const GameData> madeFor;
    std::shared_ptr<const LevelAssets> made;
    std::weak_ptr<const GameData> makingFor;
    std::shared_ptr<LevelAssets> making;
    int nextStep = 0;
    // The meshes of `aheadFor`, being made on a worker thread (MakeMeshesAhead).
    std::weak_ptr<const GameData> aheadFor;
    std::future<LevelAssets> ahead;
};

KeptAssets& Kept() {
    static KeptAssets k;
    return k;
}

// Makes the next piece of `data`'s assets; true when they are all made (and kept).
bool MakeNextAssetPiece(const std::shared_ptr<const GameData>& data) {
    KeptAssets& k = Kept();
    if (k.made && k.madeFor.lock() == data) return true;
    if (!k.making || k.makingFor.lock() != data) {
        k.making = std::make_shared<LevelAssets>();
        k.makingFor = data;
        k.nextStep = 0;
    }
    if (k.nextStep == 0 && k.ahead.valid() && k.aheadFor.lock() == data) {
        LevelAssets meshes = k.ahead.get();
        LevelAssets& a = *k.making;
        a.terrain = std::move(meshes.terrain);
        a.backdrop = std::move(meshes.backdrop);
        a.buildings = std::move(meshes.buildings);
        a.towers = std::move(meshes.towers);
        a.props = std::move(meshes.props);
        a.trees = std::move(meshes.trees);
        k.nextStep = kMeshSteps;
    }
    MakeAssetPiece(*data, *k.making, k.nextStep++);
    if (k.nextStep < kAssetSteps) return false;
    k.made = std::move(k.making);
    k.madeFor = data;
    k.making.reset();
    return true;
}

}  // namespace

std::shared_ptr<LevelAssets> LevelAssets::Make(const GameData& data) {
    auto a = std::make_shared<LevelAssets>();
    for (int step = 0; step < kAssetSteps; ++step) MakeAssetPiece(data, *a, step);
    return a;
}

void LevelAssets::MakeMeshesAhead(const std::shared_ptr<const GameData>& data) {
    KeptAssets& k = Kept();
    if (!data || k.ahead.valid() || (k.made && k.madeFor.lock() == data) ||
        (k.making && k.makingFor.lock() == data))
        return;
    k.aheadFor = data;
    try {
        k.ahead = std::async(std::launch::async, [data] {
            LevelAssets meshes;
            for (int step = 0; step < kMeshSteps; ++step) MakeAssetPiece(*data, meshes, step);
            return meshes;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the meshes are made on the main thread as ever.
    }
}

void LevelAssets::WaitForMeshesAhead() {
    KeptAssets& k = Kept();
    if (k.ahead.valid()) k.ahead.wait();
}

std::shared_ptr<const LevelAssets> LevelAssets::For(const std::shared_ptr<const GameData>& data) {
    // Whatever was made ahead is finished here.
    while (!MakeNextAssetPiece(data)) {
    }
    return Kept().made;
}

void LevelPrep::OnUpdate() {
    if (!data || done_) return;
    // The menu's first frames are the player's first look at it: they are left alone.
    if (++frames_ <= kFramesLeftAlone) return;
    if (!MakeNextAssetPiece(data)) return;
    if (jobs_.empty()) Plan();
    if (next_ < jobs_.size()) jobs_[next_++]();
    if (next_ == jobs_.size()) {
        jobs_.clear();
        done_ = true;
    }
}

namespace {

// The GPU copies of what the level draws, made by the window's renderer a few a frame from now on.
void UploadAheadOf(const LevelAssets& a) {
    for (const auto* group : {&a.terrain.patches, &a.terrain.coarse, &a.terrain.far})
        for (const MeshPtr& m : *group) UploadAhead::Add(m);
    UploadAhead::Add(a.backdrop);
    for (const MeshPtr& m : a.soldierBodies) UploadAhead::Add(m);
    for (const auto* group : {&a.buildings, &a.towers, &a.props, &a.trees})
        for (const MapPiece& piece : *group)
            for (const MapPart& part : piece.parts) {
                UploadAhead::Add(part.mesh);
                UploadAhead::Add(part.coarse);
            }
    for (const MaterialPtr& m : a.materials)
        if (m) {
            UploadAhead::Add(m->mainTexture);
            UploadAhead::Add(m->detailTexture);
        }
}

void UploadAheadOf(const SpritePtr& sprite) {
    if (sprite) UploadAhead::Add(sprite->texture);
}

}  // namespace

void LevelPrep::Plan() {
    const std::shared_ptr<const LevelAssets> assets = Kept().made;
    // One a frame: the GPU copies of the map's meshes and pictures, the collision meshes' trees, the
    // level's sounds, the HUD's pictures, the sky.
    const auto tree = [](const MeshPtr& m) {
        if (m) MeshCollider::Prepare(m->vertices, m->triangles);
    };
    jobs_.push_back([assets] { UploadAheadOf(*assets); });
    jobs_.push_back([assets, tree] { tree(assets->backdrop); });
    for (const auto* group : {&assets->buildings, &assets->towers})
        for (const MapPiece& piece : *group)
            jobs_.push_back([assets, &piece, tree] { tree(piece.collider); });
    for (const char* clip :
         {"windBed",      "birdCall",     "birdCall2",     "dogBark",      "bulletFlight", "impactFlesh",
          "impactFlesh2", "impactGround", "impactGround2", "victory",      "defeat",       "breathIn",
          "breathOut",    "thermalOn",    "explosion",     "enemyGunfire", "death",        "death2",
          "death3",       "rifleShot",    "reload"})
        jobs_.push_back([clip] { SoundBank::Get(clip); });
    jobs_.push_back([] { UploadAheadOf(icons::ScopeEyepiece()); });
    jobs_.push_back([this] {
        // The reticle is drawn for the eyepiece's size in pixels, as the scope lays it out.
        const Canvas* canvas = FindObjectOfType<Canvas>();
        if (!canvas) return;
        const glm::vec2 size = canvas->size();
        const int pixels = static_cast<int>(std::lround(std::min(size.x, size.y) * canvas->scaleFactor()));
        UploadAheadOf(icons::ReticleLine(pixels, icons::ReticleAxis::Horizontal));
        UploadAheadOf(icons::ReticleLine(pixels, icons::ReticleAxis::Vertical));
        UploadAheadOf(icons::ReticleDot(pixels));
    });
    jobs_.push_back([] {
        for (int shade = 0; shade < 3; ++shade) UploadAheadOf(icons::Soldier(shade));
    });
    jobs_.push_back([] {
        for (auto* icon : {&icons::WindArrow, &icons::Skull, &icons::Rocket, &icons::Magnifier, &icons::Lungs,
                           &icons::Warning, &icons::ThermalEye, &icons::Star, &icons::Knob, &icons::Helmet,
                           &icons::Eye, &icons::Bullet})
            UploadAheadOf(icon());
    });
    jobs_.push_back([this] {
        // The HUD's other pictures, made with the menu: the upgrades' and the weapons' icons.
        for (auto* icon : {&icons::Heart, &icons::Shield, &icons::StrikeRocket, &icons::Crosshair,
                           &icons::Magazine, &icons::Reload})
            UploadAheadOf(icon());
        for (std::size_t i = 0; i < data->shop.zbrane.size(); ++i)
            UploadAheadOf(icons::Rifle(static_cast<int>(i)));
    });
    jobs_.push_back([] {
        // What the first soldier made in a level draws once: its stances and its rifle's flashes.
        SoldierController();
        for (int i = 0; i < world::kMuzzleFlashVariants; ++i) UploadAhead::Add(world::MuzzleFlash(i));
    });
    jobs_.push_back([] { UploadAhead::Add(world::Clouds()); });
}

void BuildLevelScene(World&, const std::shared_ptr<const GameData>& data, const LevelAssets& assets) {
    SetLook(*data);
    // First: its first frame makes the start positions, before EngineInit's first frame.
    CreateObject("Level")->AddComponent<LevelStartPositions>()->data = data;
    BuildMap(*data, assets);
    BuildPlayer(*data, assets);
    CreateObject("EngineInit")->AddComponent<EngineInit>();
}

}  // namespace rl
