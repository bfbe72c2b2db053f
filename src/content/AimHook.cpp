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
    // The look angles that put the shot, bent as the aim bends it at the zone's distance and turned by
    // this frame's sway, on the zone. The bend turns about the view's own axes, so the angles are found
    // by a few corrections from the first guess (the bend and the sway taken off the zone's direction).
    const float cilDoprava = Stupne(std::atan2(smer.x, smer.z));
    const float cilNahoru = Stupne(std::atan2(smer.y, std::hypot(smer.x, smer.z)));
    const Vitr* vitr = player->GetComponent<Vitr>();
    const Mireni::OhybStrely ohyb =
        Mireni::Ohyb(mireni->poklesStrely, d, vitr ? vitr->vyslednyVitr : glm::vec3(0));
    const Shake* shake = player->GetComponent<Shake>();
    const glm::vec2 kyv = shake && shake->enabled() ? shake->Kyv() : glm::vec2(0);
    auto pohledKamery = [&](float doprava, float nahoru) {
        return Transform::FromEuler({kyv.x - nahoru, kyv.y + doprava, 0});
    };
    float doprava = cilDoprava - ohyb.vitrDoprava - kyv.y;
    float nahoru = cilNahoru + ohyb.dolu() + kyv.x;
    for (int krok = 0; krok < 8; ++krok) {
        const glm::vec3 f = Mireni::OhnutySmer(pohledKamery(doprava, nahoru), ohyb) * glm::vec3(0, 0, 1);
        const float chybaDoprava = cilDoprava - Stupne(std::atan2(f.x, f.z));
        const float chybaNahoru = cilNahoru - Stupne(std::atan2(f.y, std::hypot(f.x, f.z)));
        doprava += chybaDoprava;
        nahoru += chybaNahoru;
        if (std::abs(chybaDoprava) + std::abs(chybaNahoru) < 1e-5f) break;
    }
    if (std::abs(doprava) > 90 || std::abs(nahoru) > 45) {
        error = fmt::format("enemy {} {} is out of the view's reach ({:.1f} right, {:.1f} up)", enemyIndex,
                            zone, doprava, nahoru);
        return false;
    }
    ovladani->otaceniX = doprava;
    ovladani->otaceniY = nahoru;
    // The camera turns now, as the sway step will put it, so that this frame's aim already sees it.
    const glm::quat pohled = pohledKamery(doprava, nahoru);
    kamera->transform().SetLocalRotation(pohled);
    // The bend above holds for the zone's distance. Straight ahead now lies whatever the raised view
    // meets; start the aim's smoothing where one frame of it (the runner's next step) gives the zone's
    // distance.
    float rovne = d;
    if (auto hit = Physics::Raycast(oko, player->transform().rotation() * pohled * glm::vec3(0, 0, 1)))
        rovne = hit->distance;
    mireni->vzdalenostRovneho = rovne;
    mireni->animovanaVzdalenostRovneho = Mireni::VyhlazenaPred(d, rovne, ScriptRunner::kFrameSeconds);
    return true;
}

}  // namespace rl
