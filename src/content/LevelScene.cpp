#include "content/LevelScene.h"

#include <random>

#include "content/BulletTemplate.h"
#include "content/EnemyTemplates.h"
#include "content/GameData.h"
#include "content/LevelHud.h"
#include "content/LevelMeshes.h"
#include "content/LevelSound.h"
#include "content/LevelStartPositions.h"
#include "content/ScopeHud.h"
#include "content/ShotCard.h"
#include "content/TeamHud.h"
#include "content/TutorialContent.h"
#include "content/UiBuild.h"
#include "content/WeaponHud.h"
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
        out.push_back({p, unit(rng) * 360, 0.8f + 0.5f * unit(rng), static_cast<int>(unit(rng) * 3) % 3});
        blocked.push_back(p);
    }
    return out;
}

MaterialPtr VertexColoured(bool doubleSided = false) {
    auto m = Material::Create(ShaderKind::Lit);
    m->doubleSided = doubleSided;
    return m;
}

SceneObject* StaticMesh(std::string name, const MeshPtr& mesh, const MaterialPtr& material,
                        glm::vec3 position, float yaw, SceneObject* parent) {
    SceneObject* o = CreateObject(std::move(name), parent);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles({0, yaw, 0});
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(material);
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
    const MaterialPtr solid = VertexColoured();
    const MaterialPtr twoSided = VertexColoured(true);

    SceneObject* map = CreateObject("Mapa");
    {
        const glm::vec2 c = layout.corner();
        // One object collides as the whole height field; its patches draw as its children.
        SceneObject* terrain = CreateObject("Teren", map);
        terrain->transform().SetPosition({c.x, 0, c.y});
        for (std::size_t i = 0; i < assets.terrain.size(); ++i)
            StaticMesh("Dil" + std::to_string(i), assets.terrain[i], solid, {c.x, 0, c.y}, 0, terrain);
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
            StaticMesh("KonecLevelu", assets.backdrop, backdropMaterial, {0, 0, 0}, 0, map);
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
        SceneObject* o = StaticMesh(b.name, assets.buildings[i], twoSided,
                                    {b.position.x, layout.GroundOf(b), b.position.y}, b.yaw, map);
        AddMeshCollider(*o, *assets.buildings[i]);
    }
    for (std::size_t i = 0; i < level.towers.size(); ++i) {
        const LevelTower& t = level.towers[i];
        SceneObject* o =
            StaticMesh(t.name, assets.towers[i], solid,
                       {t.position.x, layout.TerrainHeight(t.position), t.position.y}, t.yaw, map);
        AddMeshCollider(*o, *assets.towers[i]);
    }
    for (std::size_t i = 0; i < level.props.size(); ++i) {
        const LevelProp& p = level.props[i];
        SceneObject* o =
            StaticMesh(p.name, assets.props[i], solid,
                       {p.position.x, layout.TerrainHeight(p.position) - 0.05f, p.position.y}, p.yaw, map);
        const PropBox box = PropCollider(p);
        auto* c = o->AddComponent<BoxCollider>();
        c->center = box.center;
        c->size = box.size;
    }
    int n = 0;
    for (const TreePlace& t : PlaceTrees(data)) {
        SceneObject* o = StaticMesh(
            "Strom" + std::to_string(n++), assets.trees[static_cast<std::size_t>(t.variant)], solid,
            {t.position.x, layout.TerrainHeight(t.position) - 0.1f, t.position.y}, t.yaw, map);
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

void SetLook() {
    RenderSettings::Reset();
    RenderSettings::fogColor = {0.74f, 0.78f, 0.80f, 1};
    RenderSettings::fogStartDistance = 180;
    RenderSettings::fogEndDistance = 900;
    RenderSettings::skyTopColor = {0.36f, 0.55f, 0.82f, 1};
    RenderSettings::skyHorizonColor = {0.76f, 0.80f, 0.84f, 1};
    RenderSettings::sunDirection = {-0.45f, -0.75f, 0.5f};
}

}  // namespace

std::shared_ptr<LevelAssets> LevelAssets::Make(const GameData& data) {
    auto a = std::make_shared<LevelAssets>();
    a->terrain = TerrainMeshes(*data.layout);
    a->backdrop = BackdropMesh(data.level.backdrop);
    for (const auto& b : data.level.buildings) a->buildings.push_back(BuildingMesh(b));
    for (const auto& t : data.level.towers) a->towers.push_back(TowerMesh(t));
    for (const auto& p : data.level.props) a->props.push_back(PropMesh(p));
    for (int v = 0; v < 3; ++v) a->trees.push_back(TreeMesh(v));
    a->soldiers = SoldierTemplates();
    return a;
}

std::shared_ptr<const LevelAssets> LevelAssets::For(const std::shared_ptr<const GameData>& data) {
    static std::weak_ptr<const GameData> cachedFor;
    static std::shared_ptr<const LevelAssets> cached;
    if (cached && cachedFor.lock() == data) return cached;
    cached = Make(*data);
    cachedFor = data;
    return cached;
}

void BuildLevelScene(World&, const std::shared_ptr<const GameData>& data, const LevelAssets& assets) {
    SetLook();
    // First: its first frame makes the start positions, before EngineInit's first frame.
    CreateObject("Level")->AddComponent<LevelStartPositions>()->data = data;
    BuildMap(*data, assets);
    BuildPlayer(*data, assets);
    CreateObject("EngineInit")->AddComponent<EngineInit>();
}

}  // namespace rl
