// Trigger events: enter and exit for colliders of every kind of mover, to both objects, after the steps;
// exits for colliders disabled, deactivated or destroyed inside.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/PhysicsTestSupport.h"

using namespace rltest;
using Lines = std::vector<std::string>;

namespace {

struct Scene {
    Lines log;  // outlives the World
    rl::World w;
    rl::SceneObject* volume = nullptr;

    Scene() {
        volume = Place(w, "Volume", {0, 0, 0});
        AddBox(volume, {2, 2, 2})->isTrigger = true;
        volume->AddComponent<TriggerLog>(&log);
    }
    // A small sphere collider on its own object, at rest inside the volume.
    rl::SceneObject* Occupant(const std::string& name, const glm::vec3& at = {0, 0, 0}) {
        auto* o = Place(w, name, at);
        AddSphere(o, 0.25f);
        o->AddComponent<TriggerLog>(&log);
        return o;
    }
};

}  // namespace

TEST(PhysicsTriggers, EnterAndExitForEveryKindOfMover) {
    enum class Mover { Kinematic, Static, Dynamic };
    for (Mover kind : {Mover::Kinematic, Mover::Static, Mover::Dynamic}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Scene s;
        rl::SceneObject* m = s.Occupant("Mover", {-3, 0, 0});
        if (kind == Mover::Kinematic) AddBody(m, 1, true);
        if (kind == Mover::Dynamic) AddBody(m, 1, false, false)->SetVelocity({15, 0, 0});  // 0.3 m per step
        // Frame k puts the sphere's centre at x = −3 + 0.3 k: it touches the 2 m box from k = 6 to k = 14.
        std::vector<std::pair<int, Lines>> seen;
        for (int k = 1; k <= 20; ++k) {
            if (kind != Mover::Dynamic) m->transform().SetPosition({-3 + 0.3f * static_cast<float>(k), 0, 0});
            s.log.clear();
            s.w.Step(kStep);
            if (!s.log.empty()) seen.emplace_back(k, s.log);
        }
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].first, 6);
        EXPECT_EQ(seen[0].second, (Lines{"Volume enter Mover", "Mover enter Volume"}));
        EXPECT_EQ(seen[1].first, 15);
        EXPECT_EQ(seen[1].second, (Lines{"Volume exit Mover", "Mover exit Volume"}));
    }
}

TEST(PhysicsTriggers, EventsWaitForThePhysicsPhaseAndSkipWhatWasDestroyed) {
    Scene s;
    s.Occupant("A");
    rl::SceneObject* b = s.Occupant("B");
    s.w.Step(kStep);
    EXPECT_EQ(s.log, (Lines{"Volume enter A", "A enter Volume", "Volume enter B", "B enter Volume"}));
    // A handler that removes a collider: its exit comes in the same phase, after the events already due.
    s.log.clear();
    auto* c = s.Occupant("C");
    struct DisableOnEnter : rl::Component {
        rl::Ref<rl::Collider> target;
        void OnTriggerEnter(rl::Collider&) override {
            if (target) target->SetEnabled(false);
        }
    };
    s.volume->AddComponent<DisableOnEnter>()->target = b->GetComponent<rl::Collider>();
    s.w.Step(kStep);
    EXPECT_EQ(s.log, (Lines{"Volume enter C", "C enter Volume", "Volume exit B", "B exit Volume"}));
    (void)c;
}

TEST(PhysicsTriggers, DisabledOrDeactivatedInsideExitsAtTheNextPhase) {
    Scene s;
    rl::SceneObject* a = s.Occupant("A");
    rl::SceneObject* b = s.Occupant("B");
    s.w.Step(kStep);
    s.log.clear();

    a->GetComponent<rl::Collider>()->SetEnabled(false);
    b->SetActive(false);
    EXPECT_TRUE(s.log.empty()) << "not before the physics phase";
    s.w.SetTimeScale(0);  // delivered even when no step is taken
    s.w.Step(kStep);
    EXPECT_EQ(s.log, (Lines{"Volume exit A", "A exit Volume", "Volume exit B"}))
        << "an inactive object hears nothing";

    s.log.clear();
    s.w.SetTimeScale(1);
    a->GetComponent<rl::Collider>()->SetEnabled(true);
    s.w.Step(kStep);
    EXPECT_EQ(s.log, (Lines{"Volume enter A", "A enter Volume"}));
}

TEST(PhysicsTriggers, DestroyedInsideTellsTheOtherSideOnce) {
    Scene s;
    rl::SceneObject* a = s.Occupant("A");
    s.Occupant("B");
    // A trigger inside C's own tree: when C goes, nobody is told about that pair.
    rl::SceneObject* c = s.Occupant("C", {5, 0, 0});
    auto* inner = Place(s.w, "Inner", {5, 0, 0}, c);
    AddBox(inner, {1, 1, 1})->isTrigger = true;
    inner->AddComponent<TriggerLog>(&s.log);
    s.w.Step(kStep);
    s.log.clear();

    s.w.Destroy(a);
    s.w.Destroy(c);
    s.w.Step(kStep);  // destroyed at the end of this frame
    EXPECT_EQ(s.log, (Lines{"Volume exit A"}));
    s.log.clear();
    Steps(s.w, 3);
    EXPECT_TRUE(s.log.empty());

    // The trigger itself destroyed: its occupant hears the exit.
    s.w.Destroy(s.volume);
    s.w.Step(kStep);
    EXPECT_EQ(s.log, (Lines{"B exit Volume"}));
}

TEST(PhysicsTriggers, ASceneThatGoesAsAWholeHearsNoExitsOfItsOwn) {
    Lines log;
    {
        rl::World w;
        w.RegisterScene({"Level", 0, [&](rl::World& wd) {
                             auto* area = Place(wd, "Area", {0, 0, 0});
                             AddBox(area, {4, 4, 4})->isTrigger = true;
                             area->AddComponent<TriggerLog>(&log);
                             AddSphere(Place(wd, "Bullet", {0, 0, 0}), 0.25f);
                         }});
        w.RegisterScene({"Menu", 1, [](rl::World&) {}});
        w.LoadSceneNow("Level");
        // A kept sensor in the same place: it outlives the level, so it is told the level's colliders left.
        auto* sensor = Place(w, "Sensor", {0, 0, 0});
        AddBox(sensor, {1, 1, 1})->isTrigger = true;
        sensor->AddComponent<TriggerLog>(&log);
        sensor->KeepAcrossScenes();
        w.Step(kStep);
        log.clear();

        w.LoadScene(1);
        w.Step(kStep);
        std::sort(log.begin(), log.end());
        EXPECT_EQ(log, (Lines{"Sensor exit Area", "Sensor exit Bullet"})) << "the level's area is not told";

        w.LoadSceneNow("Level");
        w.Step(kStep);
        log.clear();
    }
    EXPECT_TRUE(log.empty()) << "the world's end tells nobody";
}

TEST(PhysicsTriggers, AStaticTriggerAroundStaticCollidersAndBodies) {
    // The play area: a large trigger around terrain, scenery and bodies sees all of them, once.
    Lines log;
    rl::World w;
    auto* area = Place(w, "Area", {0, 0, 0});
    AddBox(area, {100, 100, 100})->isTrigger = true;
    area->AddComponent<TriggerLog>(&log);
    AddBox(Place(w, "Wall", {10, 0, 0}), {1, 5, 1});
    auto* ragdoll = Place(w, "Bone", {0, 10, 0});
    AddBody(ragdoll, 1, false, false);
    AddSphere(ragdoll, 0.2f);
    AddBox(Place(w, "Part", {0, 11, 0}, ragdoll), {0.3f, 0.3f, 0.3f});
    Steps(w, 3);
    EXPECT_EQ(log, (Lines{"Area enter Wall", "Area enter Bone", "Area enter Part"}));
}

TEST(PhysicsTriggers, ATriggerForTriggersOnlySeesOtherTriggersAndNoSolidMover) {
    Scene s;
    rl::BoxCollider* volume = s.volume->GetComponent<rl::BoxCollider>();
    volume->triggersOnly = true;
    volume->Refresh();
    rl::SceneObject* solid = s.Occupant("Solid", {-3, 0, 0});
    AddBody(solid, 1, true);
    rl::SceneObject* probe = s.Occupant("Probe", {-3, 0, 0});
    probe->GetComponent<rl::SphereCollider>()->isTrigger = true;
    probe->GetComponent<rl::SphereCollider>()->Refresh();
    AddBody(probe, 1, true);
    Lines all;
    for (int k = 1; k <= 20; ++k) {
        // Side by side through the volume, apart from each other.
        const float x = -3 + 0.3f * static_cast<float>(k);
        solid->transform().SetPosition({x, 0, -0.6f});
        probe->transform().SetPosition({x, 0, 0.6f});
        s.log.clear();
        s.w.Step(kStep);
        all.insert(all.end(), s.log.begin(), s.log.end());
    }
    EXPECT_EQ(all,
              (Lines{"Volume enter Probe", "Probe enter Volume", "Volume exit Probe", "Probe exit Volume"}));
}
