/*
 * Turns the camera's pose into a bent shot and records what that shot meets. OnUpdate passes the
 * frame time to Zamer, which smooths the straight ray's distance, derives the bend from it and
 * casts a second ray along the bent direction. A ray that meets nothing leaves its earlier results
 * standing, so readers can get values from a former frame.
 */
#include "weapon/Mireni.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameTime.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextLabel.h"
#include "weapon/Ovladani.h"
#include "weapon/Vitr.h"

namespace rl {

namespace {
constexpr float kVitrNaMetr = 0.015f;  // degrees of wind bend per unit of wind and metre
}

Mireni::OhybStrely Mireni::Ohyb(float poklesStrely, float vzdalenost, glm::vec3 vitr) {
    // At 200 m, a drop of 0.005 and wind (2, 1, 0) give 1 degree down, 3 up and 6 right; dolu() is
    // then -2, so the shot rises. The wind's z has no effect.
    return {vzdalenost * poklesStrely, vitr.y * vzdalenost * kVitrNaMetr, vitr.x * vzdalenost * kVitrNaMetr};
}

glm::quat Mireni::OhnutySmer(const glm::quat& pohled, const OhybStrely& ohyb) {
    return pohled * Transform::FromEuler({0, ohyb.vitrDoprava, 0}) *
           Transform::FromEuler({ohyb.dolu(), 0, 0});
}

float Mireni::VyhlazenaVzdalenost(float vyhlazena, float rovne, float deltaTime) {
    // The cap keeps a frame longer than a third of a second from overshooting rovne.
    return vyhlazena + (rovne - vyhlazena) * std::min(1.0f, 3.0f * deltaTime);
}

float Mireni::VyhlazenaPred(float cil, float rovne, float deltaTime) {
    // Inverts VyhlazenaVzdalenost: cil 100, rovne 200 and 0.1 s give k = 0.3 and (100 - 60) / 0.7,
    // about 57.1, which one frame brings back to 100. At k = 1 the division would be by zero.
    const float k = std::min(1.0f, 3.0f * deltaTime);
    return k < 1 ? (cil - k * rovne) / (1 - k) : cil;
}

void Mireni::OnCreate() {
    // Cameras register when enabled, after every OnCreate of a new scene: find it by its tag.
    if (SceneObject* c = FindWithTag("MainCamera")) {
        kamera = c;
        kameraCamera_ = c->GetComponent<Camera>();
    }
    ovladani = GetComponent<Ovladani>();
    vitr = GetComponent<Vitr>();
    defaultMask_ = static_cast<int>(LayerMask::GetMask({"Default"}).value);
}

void Mireni::OnUpdate() {
    if (ovladani && !ovladani->muzuOvladatKameru) return;
    Zamer(GameTime::DeltaTime());
}

void Mireni::Zamer(float deltaTime) {
    if (!kamera) return;
    const Transform& kam = kamera->transform();
    const glm::vec3 start = kam.position();
    const glm::quat rot = kam.rotation();

    // 1. Straight ahead.
    if (auto hit = Physics::Raycast(start, rot * glm::vec3(0, 0, 1))) {
        // With no hit the last distance stays, and the smoothing keeps moving towards it.
        vzdalenostRovneho = hit->distance;
        zamirenyRootRovneho = &hit->collider->transform().root()->gameObject();
    }

    // 2.-4. The bent shot.
    animovanaVzdalenostRovneho =
        VyhlazenaVzdalenost(animovanaVzdalenostRovneho, vzdalenostRovneho, deltaTime);
    const glm::vec3 w = vitr ? vitr->vyslednyVitr : glm::vec3(0);
    const glm::quat ohnuty = OhnutySmer(rot, Ohyb(poklesStrely, animovanaVzdalenostRovneho, w));
    if (smerVystrelu) smerVystrelu->transform().SetPositionAndRotation(start, ohnuty);

    // 5. Where the shot lands.
    if (auto hit = Physics::Raycast(start, ohnuty * glm::vec3(0, 0, 1), Physics::kInfinity,
                                    LayerMask(static_cast<std::uint32_t>(defaultMask_)))) {
        SceneObject& zasazeny = hit->collider->gameObject();
        if (vzdalenostText)
            vzdalenostText->text = zasazeny.CompareTag("KonecLevelu")
                                       ? std::string("Infinity")
                                       : fmt::format("{} YARDS", static_cast<int>(hit->distance));
        // Stored for a "KonecLevelu" hit too; only the read-out treats that tag differently.
        zamirenyKonec = hit->point;
        zamirenyRB = hit->collider->attachedRigidbody();
        zamirenyObjekt = &zasazeny;
        zamirenyTag = zasazeny.tag;
    }

    // 6. The marker of the true impact point.
    if (ukazatelSkutecnehoVystrelu && kameraCamera_)
        ukazatelSkutecnehoVystrelu->transform().SetPosition(kameraCamera_->WorldToScreenPoint(zamirenyKonec));
}

}  // namespace rl
