// [content][AimHook] The automation's aim-at on the real level: the bent shot lands on the asked zone
// of each enemy, also far away in a strong wind, and the errors for a missing enemy, an unknown zone and
// no mission.
#include <gtest/gtest.h>

#include "content/AimHook.h"
#include "enemies/EnemyTarget.h"
#include "support/LevelFixture.h"
#include "weapon/Mireni.h"
#include "weapon/Vitr.h"

namespace rltest {
namespace {

class AimHook : public LevelFixture {
protected:
    // Aims at `zone` of enemy i with the hook and steps the frame in which the aim looks: the hit zone
    // under the bent shot, which must belong to that enemy (nullptr after a failure).
    rl::EnemyTarget* AimAndLook(int i, const char* zone) {
        std::string error;
        EXPECT_TRUE(rl::AimAtEnemyZone(i, zone, error)) << error;
        Step();
        rl::SceneObject* hit = player().GetComponent<rl::Mireni>()->zamirenyObjekt.Get();
        EXPECT_NE(hit, nullptr);
        auto* target = hit ? hit->GetComponent<rl::EnemyTarget>() : nullptr;
        EXPECT_NE(target, nullptr) << "hit " << (hit ? hit->name : "nothing");
        if (!target) return nullptr;
        EXPECT_EQ(target->enemy.Get(), enemies()[static_cast<std::size_t>(i)]);
        return target;
    }
};

TEST_F(AimHook, TheShotLandsOnTheZoneOfEachEnemy) {
    OpenLevel(R"({"ukolMise": "ZabijVsechny", "vynutPozici": true, "vynucenaPozice": "StartPozice Vez"})",
              R"({"pocetSpawnu": 3})");
    Step(2);
    // Out in the open, above the map, at three distances and sides.
    player().transform().SetPosition({0, 3000, 0});
    const glm::vec3 at[] = {{-20, 2990, 60}, {35, 3004, 150}, {5, 2985, 300}};
    for (int i = 0; i < 3; ++i) enemies()[static_cast<std::size_t>(i)]->transform().SetPosition(at[i]);
    Step();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        AimAndLook(i, "body");
    }
    std::string error;
    EXPECT_FALSE(rl::AimAtEnemyZone(3, "body", error));
    EXPECT_EQ(error, "no enemy 3 (the mission has 3)");
    EXPECT_FALSE(rl::AimAtEnemyZone(0, "foot", error));
    EXPECT_EQ(error, "unknown zone \"foot\" (head, body, arm or leg)");
}

// Far shots in a strong, steady wind: the bend is several metres at the target, so the view the hook
// chooses only puts the shot on a head if it bends the shot exactly as the aim does.
TEST_F(AimHook, AWindyShotAt300MetresLandsOnTheZone) {
    OpenLevel(R"({"ukolMise": "ZabijVsechny", "vynutPozici": true, "vynucenaPozice": "StartPozice Vez"})",
              R"({"pocetSpawnu": 3})");
    Step(2);
    player().transform().SetPosition({0, 3000, 0});
    struct Case {
        glm::vec3 at;
        glm::vec2 wind;  // sideways, vertical
    };
    const Case cases[] = {
        {{5, 2985, 300}, {2.5f, 0.6f}},     // below, wind from the left and lifting
        {{30, 2992, 296}, {-3.0f, -0.9f}},  // wind from the right and pressing down
        {{80, 2990, 285}, {4.0f, 0.0f}},    // to the right, a side wind alone
    };
    for (int i = 0; i < 3; ++i) {
        // Facing the sniper, so that nothing of the enemy stands in front of the head.
        rl::Transform& t = enemies()[static_cast<std::size_t>(i)]->transform();
        t.SetPosition(cases[i].at);
        t.LookAt({0, cases[i].at.y, 0});
    }
    auto* vitr = player().GetComponent<rl::Vitr>();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The mission has no wind of its own: the wind set here holds still.
        vitr->vyslednyVitr = vitr->novyVitr = {cases[i].wind, 0};
        Step();
        const rl::EnemyTarget* hit = AimAndLook(i, "head");
        if (hit) EXPECT_EQ(hit->castTela, rl::EnemyTarget::CastTela::Hlava);
    }
}

TEST_F(AimHook, NoMission) {
    std::string error;
    EXPECT_FALSE(rl::AimAtEnemyZone(0, "head", error));
    EXPECT_EQ(error, "no mission with enemies is running");
}

}  // namespace
}  // namespace rltest
