#include "content/AimHook.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "enemies/Enemy.h"
#include "enemies/EnemyTarget.h"
#include "mission/EngineEnemy.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "weapon/Mireni.h"
#include "weapon/Ovladani.h"
#include "weapon/Shake.h"
#include "weapon/Vitr.h"

namespace rl {

namespace {

constexpr float kVitrNaMetr = 0.015f;  // as the aim bends the shot

bool ZonaZeJmena(std::string_view zone, EnemyTarget::CastTela& out) {
    if (zone == "head")
        out = EnemyTarget::CastTela::Hlava;
    else if (zone == "body")
        out = EnemyTarget::CastTela::Telo;
    else if (zone == "arm")
        out = EnemyTarget::CastTela::Ruka;
    else if (zone == "leg")
        out = EnemyTarget::CastTela::Noha;
    else
        return false;
    return true;
}

float Stupne(float rad) {
    return rad * 180.0f / 3.14159265358979f;
}

}  // namespace

bool AimAtEnemyZone(int enemyIndex, std::string_view zone, std::string& error) {
    World* world = World::CurrentOrNull();
    SceneObject* engineObject = world ? world->FindWithTag("Engine") : nullptr;
    SceneObject* player = world ? world->FindWithTag("Player") : nullptr;
    EngineEnemy* engineEnemy = engineObject ? engineObject->GetComponent<EngineEnemy>() : nullptr;
    Ovladani* ovladani = player ? player->GetComponent<Ovladani>() : nullptr;
    Mireni* mireni = player ? player->GetComponent<Mireni>() : nullptr;
    SceneObject* kamera = world ? world->FindWithTag("MainCamera") : nullptr;
    if (!engineEnemy || !ovladani || !mireni || !kamera) {
        error = "no mission with enemies is running";
        return false;
    }
    EnemyTarget::CastTela part{};
    if (!ZonaZeJmena(zone, part)) {
        error = fmt::format("unknown zone \"{}\" (head, body, arm or leg)", zone);
        return false;
    }
    if (enemyIndex < 0 || enemyIndex >= static_cast<int>(engineEnemy->enemy.size()) ||
        !engineEnemy->enemy[static_cast<std::size_t>(enemyIndex)]) {
        error = fmt::format("no enemy {} (the mission has {})", enemyIndex, engineEnemy->enemy.size());
        return false;
    }
    Enemy* enemy = engineEnemy->enemy[static_cast<std::size_t>(enemyIndex)].Get();
    // Of the zones of that part, the first one in plain sight (a pelvis may sit behind cover where the
    // chest does not).
    const glm::vec3 oko = kamera->transform().position();
    auto stredZony = [](EnemyTarget* z) {
        Collider* c = z->GetComponent<Collider>();
        return c ? z->transform().TransformPoint(c->center) : z->transform().position();
    };
    EnemyTarget* target = nullptr;
    for (EnemyTarget* z : enemy->GetComponentsInChildren<EnemyTarget>()) {
        if (z->castTela != part) continue;
        if (!target) target = z;
        const glm::vec3 p = stredZony(z);
        const glm::vec3 k = p + glm::normalize(p - oko) * 0.5f;
        if (auto hit = Physics::Linecast(oko, k, LayerMask::GetMask({"Default"}));
            hit && &hit->collider->gameObject() == &z->gameObject()) {
            target = z;
            break;
        }
    }
    if (!target) {
        error = fmt::format("enemy {} has no {} zone", enemyIndex, zone);
        return false;
    }
    const glm::vec3 cil = stredZony(target);
    const glm::vec3 smer = glm::inverse(player->transform().rotation()) * (cil - oko);
    const float d = glm::length(smer);
    if (d < 1e-3f) {
        error = "the zone is at the camera";
        return false;
    }
    // The look angles that put the bent shot on the zone, less this frame's sway.
    float doprava = Stupne(std::atan2(smer.x, smer.z));
    float nahoru = Stupne(std::atan2(smer.y, std::hypot(smer.x, smer.z)));
    const Vitr* vitr = player->GetComponent<Vitr>();
    const glm::vec3 w = vitr ? vitr->vyslednyVitr : glm::vec3(0);
    nahoru += d * mireni->poklesStrely - w.y * d * kVitrNaMetr;
    doprava -= w.x * d * kVitrNaMetr;
    float swayX = 0, swayY = 0;  // degrees the sway adds to the camera's Euler angles this frame
    if (const Shake* shake = player->GetComponent<Shake>(); shake && shake->shakeHelper && shake->enabled()) {
        const glm::vec3 e = shake->shakeHelper->transform().localEulerAngles();
        auto male = [](float a) { return a > 180 ? a - 360 : a; };
        swayX = male(e.x) * shake->maxVelikostShaku;
        swayY = male(e.y) * shake->maxVelikostShaku;
    }
    nahoru += swayX;
    doprava -= swayY;
    if (std::abs(doprava) > 90 || std::abs(nahoru) > 45) {
        error = fmt::format("enemy {} {} is out of the view's reach ({:.1f} right, {:.1f} up)", enemyIndex,
                            zone, doprava, nahoru);
        return false;
    }
    ovladani->otaceniX = doprava;
    ovladani->otaceniY = nahoru;
    // The camera turns now, as the sway step will put it, so that this frame's aim already sees it.
    kamera->transform().SetLocalEulerAngles({swayX - nahoru, swayY + doprava, 0});
    // The bend above holds for the zone's distance. Straight ahead now lies whatever the raised view
    // meets; start the aim's smoothing where one frame of it (the runner's next step) gives the zone's
    // distance.
    const glm::quat pohled =
        player->transform().rotation() * Transform::FromEuler({swayX - nahoru, swayY + doprava, 0});
    float rovne = d;
    if (auto hit = Physics::Raycast(oko, pohled * glm::vec3(0, 0, 1))) rovne = hit->distance;
    const float k = std::min(1.0f, 3.0f * ScriptRunner::kFrameSeconds);
    mireni->vzdalenostRovneho = rovne;
    mireni->animovanaVzdalenostRovneho = k < 1 ? (d - k * rovne) / (1 - k) : d;
    return true;
}

}  // namespace rl
