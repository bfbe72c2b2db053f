#pragma once
// The real level with the player lifted high above the map, facing +Z, the sway and the wind held
// still, so that a test can put its own walls in front of the camera at exact distances.
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "support/LevelFixture.h"
#include "weapon/Mireni.h"
#include "weapon/Ovladani.h"
#include "weapon/Shake.h"
#include "weapon/Strileni.h"
#include "weapon/Vitr.h"

namespace rltest {

class WeaponFixture : public LevelFixture {
protected:
    static constexpr float kVyska = 4000;  // m: above everything of the map

    void OpenHigh(const std::string& engineJson = R"({"ukolMise": "ZabijVsechny"})", int enemies = 1) {
        OpenLevel(engineJson, nlohmann::json{{"pocetSpawnu", enemies}}.dump());
        player().transform().SetPositionAndRotation({0, kVyska, 0}, glm::quat(1, 0, 0, 0));
        player().GetComponent<rl::Shake>()->SetEnabled(false);
        player().GetComponent<rl::Vitr>()->SetEnabled(false);
        camera().transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    rl::SceneObject& camera() const { return rl::Camera::main()->gameObject(); }
    rl::Mireni& mireni() const { return *player().GetComponent<rl::Mireni>(); }
    rl::Ovladani& ovladani() const { return *player().GetComponent<rl::Ovladani>(); }
    rl::Strileni& strileni() const { return *player().GetComponent<rl::Strileni>(); }

    // A wide wall whose near face is `distance` m straight ahead of the camera.
    rl::SceneObject* Wall(float distance, const std::string& tag = "Untagged") {
        rl::SceneObject* o = world_->CreateObject("TestWall");
        o->tag = tag;
        o->transform().SetPosition(camera().transform().position() + glm::vec3(0, 0, distance + 0.5f));
        auto* box = o->AddComponent<rl::BoxCollider>();
        box->size = {600, 600, 1};
        return o;
    }
    // The bent shot's direction relative to the camera, as Euler angles in (-180, 180].
    glm::vec3 Bend() const {
        const glm::quat rel =
            glm::inverse(camera().transform().rotation()) * mireni().smerVystrelu->transform().rotation();
        glm::vec3 e = rl::Transform::ToEuler(rel);
        for (int i = 0; i < 3; ++i)
            if (e[i] > 180) e[i] -= 360;
        return e;
    }
};

}  // namespace rltest
