// [content][Level] The level map as the data builds it: start positions, spawn points on solid ground at
// their distances, soldiers that can be seen from their start position, the scene's tagged objects.
#include <gtest/gtest.h>

#include <set>

#include "content/EnemyTemplates.h"
#include "enemies/EnemyTarget.h"
#include "mission/EnemySpawn.h"
#include "mission/EnemyZasobnik.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "support/LevelFixture.h"

namespace rltest {
namespace {

// Every test here starts in the same freshly opened level, with one spawn asked for. The tests
// compare the objects in the world with the level data they were built from, and some place
// further soldiers of their own and remove them again.
class LevelContent : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        OpenLevel(R"({"ukolMise": "ZabijVsechny"})", R"({"pocetSpawnu": 1})");
    }
};

TEST_F(LevelContent, TheMapHasItsPartsAndTags) {
    const auto& level = data_->level;
    EXPECT_GE(level.buildings.size(), 12u);
    EXPECT_EQ(level.terrain.size, 600);
    ASSERT_NE(world_->FindWithTag("KonecLevelu"), nullptr);
    EXPECT_EQ(world_->FindWithTag("KonecLevelu")->layer, 0);
    auto* area = world_->Find("HraniceLevelu");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->GetComponent<rl::BoxCollider>()->isTrigger);
    auto* camera = rl::Camera::main();
    ASSERT_NE(camera, nullptr);
    // As a child of the player, the camera follows his moves and turns.
    EXPECT_EQ(camera->transform().parent(), &player().transform());
    ASSERT_NE(world_->Find("ukolMisePanel"), nullptr);
    ASSERT_NE(world_->Find("ukolMiseText"), nullptr);
    // Ties the data to the world: each building must be found as an object under its own name.
    for (const auto& b : level.buildings) EXPECT_NE(world_->Find(b.name), nullptr) << b.name;
}

// Takes each start position's spawn points in turn and checks the distance, the ground below and,
// for windows and roofs, a free line from the player's eye.
TEST_F(LevelContent, StartPositionsHaveTheirSpawnPointsOnSolidGroundAtTheirDistances) {
    const auto positions = world_->FindObjectsWithTag("StartPozice");
    ASSERT_GE(positions.size(), 3u);
    for (rl::SceneObject* p : positions) {
        SCOPED_TRACE(p->name);
        ASSERT_NE(p->transform().Find("End Pozice"), nullptr);
        const auto spawns = p->GetComponentsInChildren<rl::EnemySpawn>();
        EXPECT_GE(spawns.size(), 8u);
        EXPECT_LE(spawns.size(), 12u);
        const glm::vec3 eye = p->transform().position() + glm::vec3(0, data_->level.player.eyeHeight, 0);
        const auto* start = data_->level.FindStartPosition(p->name);
        ASSERT_NE(start, nullptr);
        // The index pairs a spawn component with the data entry of the same number, so the
        // children must come in the order in which the data lists them.
        for (std::size_t i = 0; i < spawns.size(); ++i) {
            SCOPED_TRACE(i);
            const glm::vec3 at = spawns[i]->transform().position();
            // Measured on the ground plane, x and z only, so the height of a roof does not add to
            // the distance.
            const float d = glm::distance(glm::vec2(at.x, at.z), glm::vec2(eye.x, eye.z));
            EXPECT_GE(d, 40);
            EXPECT_LE(d, 400);
            // Snapped: something solid right under the spawn point.
            const auto below = rl::Physics::Raycast(at + glm::vec3(0, 0.2f, 0), {0, -1, 0}, 0.5f);
            ASSERT_TRUE(below.has_value());
            // The ray starts 0.2 m above the point, so hitting at 0.2 m means the ground is right
            // at it. A point floating 0.1 m up would give 0.3 and fail; one more than 0.3 m up
            // finds nothing within the ray's 0.5 m.
            EXPECT_NEAR(below->distance, 0.2f, 0.02f);
            // A soldier at a window or on a roof can be seen from the start position (head and shoulders);
            // one behind a corner or cover is hidden until he leans out.
            const rl::SpawnAt kind = start->spawns[i].at;
            if (kind == rl::SpawnAt::Window || kind == rl::SpawnAt::Roof) {
                // Height of the aimed spot above the spawn point, lower for a kneeling soldier.
                const float head = spawns[i]->postoj == rl::Enemy::Postoj::Klecici ? 1.05f : 1.5f;
                const auto seen = rl::Physics::Linecast(eye, at + glm::vec3(0, head, 0));
                // A line that ends on a soldier's body zone met no wall, so it counts as seen,
                // whichever soldier it is.
                const bool onASoldier = seen && seen->collider->GetComponent<rl::EnemyTarget>();
                // The message is only put together when the check fails, and then seen does hold a
                // hit, so reading from it is fine.
                EXPECT_TRUE(!seen || onASoldier)
                    << (kind == rl::SpawnAt::Window ? "window" : "roof") << " of " << start->spawns[i].target
                    << " blocked by " << seen->collider->gameObject().name << " at "
                    << glm::distance(seen->point, at) << " m from the spawn point";
            }
        }
    }
}

// Every soldier behind cover (a building's corner, sandbags, crates, a vehicle, a wall) shows his head
// when he leans out or rises to fire; one behind a corner or kneeling behind cover is out of sight of
// his start position while he waits (a standing one behind chest-high cover may show his head).
TEST_F(LevelContent, SoldiersBehindCoverHideAndShowThemselvesToFire) {
    // Soldiers are placed by hand from the player's list of templates instead of through the spawn
    // points, so that the test picks the stance and knows when each one started.
    const auto& templates = player().GetComponent<rl::EnemyZasobnik>()->enemies;
    int checked = 0;
    for (rl::SceneObject* p : world_->FindObjectsWithTag("StartPozice")) {
        const auto* start = data_->level.FindStartPosition(p->name);
        ASSERT_NE(start, nullptr);
        const glm::vec3 eye = p->transform().position() + glm::vec3(0, data_->level.player.eyeHeight, 0);
        const auto spawns = p->GetComponentsInChildren<rl::EnemySpawn>();
        for (std::size_t i = 0; i < spawns.size(); ++i) {
            const rl::LevelSpawn& s = start->spawns[i];
            if (s.at != rl::SpawnAt::Corner && s.at != rl::SpawnAt::Cover) continue;
            // A spawn that allows kneeling or standing is tried in both stances, since either may
            // come up in the game; any other has just its own.
            std::vector<rl::Enemy::Postoj> stances{spawns[i]->postoj};
            if (spawns[i]->postoj == rl::Enemy::Postoj::KleciciNeboStojici)
                stances = {rl::Enemy::Postoj::Klecici, rl::Enemy::Postoj::Stojici};
            for (const rl::Enemy::Postoj postoj : stances) {
                SCOPED_TRACE(p->name + " behind " + s.target + ", stance " +
                             std::to_string(static_cast<int>(postoj)));
                rl::SceneObject* o = world_->Instantiate(templates.at(0), spawns[i]->transform().position(),
                                                         spawns[i]->transform().rotation());
                auto* e = o->GetComponent<rl::Enemy>();
                // Stance and side are set before the first step, so that the soldier takes up his
                // waiting pose with them from the start.
                e->postoj = postoj;
                e->strana = spawns[i]->strana;
                // Gives him 30 frames to settle into the waiting pose before his head is measured.
                Step(30);
                rl::Transform* head = o->transform().Find("Pelvis/Chest/Head");
                ASSERT_NE(head, nullptr);
                // Worked out anew on each call, because the head moves with the animation; the
                // point lies 0.13 above the head bone's origin.
                auto headAt = [&] { return head->TransformPoint({0, 0.13f, 0}); };
                // True when nothing is in the way or the first thing hit is a zone of this very
                // soldier. Unlike in the test above, another soldier in the line counts as
                // blocking.
                auto seen = [&] {
                    const auto hit = rl::Physics::Linecast(eye, headAt());
                    const auto* zone = hit ? hit->collider->GetComponent<rl::EnemyTarget>() : nullptr;
                    return !hit || (zone && zone->enemy.Get() == e);
                };
                // Serves the failure message only, naming what stood in the line.
                auto blocker = [&] {
                    const auto hit = rl::Physics::Linecast(eye, headAt());
                    return hit ? "behind " + hit->collider->gameObject().name : std::string("in the open");
                };
                if (postoj != rl::Enemy::Postoj::Stojici)
                    EXPECT_FALSE(seen()) << "his head shows while he waits, "
                                         << headAt().y - o->transform().position().y << " m up";
                // The trigger's name depends on stance and side, so that a soldier at a corner
                // leans out on the side where he has a view.
                o->GetComponent<rl::Animator>()->SetTrigger(
                    std::string(rl::Enemy::TriggerUtok(postoj, e->strana)));
                // The movement takes time; checked too early, the head would still be behind the
                // cover.
                Step(40);
                EXPECT_TRUE(seen()) << "he fires without showing his head: " << blocker();
                // He has to be gone before the next one is placed: two stances of one spawn use
                // the same spot, and his body could block the other's line.
                world_->Destroy(o);
                Step();
                ++checked;
            }
        }
    }
    // Keeps the test from passing because nothing was behind cover. It counts stances, so a spawn
    // tried both ways adds two.
    EXPECT_GE(checked, 9);
}

TEST_F(LevelContent, SoldierTemplatesHaveElevenZonesWithBodiesAndJoints) {
    const auto templates = rl::SoldierTemplates();
    ASSERT_GE(templates.size(), 2u);
    std::set<std::string> names;
    for (const rl::ObjectTemplate& t : templates) {
        SCOPED_TRACE(t.name);
        names.insert(t.name);
        // Placed at height 50 so the ray further down, at 51.6, can be aimed at his head in world
        // coordinates.
        rl::SceneObject* s = world_->Instantiate(t, {0, 50, 0});
        auto* enemy = s->GetComponent<rl::Enemy>();
        ASSERT_NE(enemy, nullptr);
        const auto zones = s->GetComponentsInChildren<rl::EnemyTarget>();
        ASSERT_EQ(zones.size(), 11u);
        int heads = 0;
        for (rl::EnemyTarget* z : zones) {
            rl::SceneObject& bone = z->gameObject();
            EXPECT_EQ(bone.tag, "EnemyTarget");
            EXPECT_EQ(bone.layer, 0);
            EXPECT_EQ(z->enemy.Get(), enemy);
            EXPECT_NE(bone.GetComponent<rl::Collider>(), nullptr) << bone.name;
            ASSERT_NE(bone.GetComponent<rl::RigidBody>(), nullptr) << bone.name;
            // A kinematic body is not moved by gravity or by its joints, so the bones stay where
            // the animation puts them.
            EXPECT_TRUE(bone.GetComponent<rl::RigidBody>()->isKinematic);
            // The pelvis is the root of the body and has no bone above it to hang from, so it
            // alone may lack a joint.
            if (bone.name != "Pelvis") EXPECT_NE(bone.GetComponent<rl::Joint>(), nullptr) << bone.name;
            heads += z->castTela == rl::EnemyTarget::CastTela::Hlava ? 1 : 0;
        }
        EXPECT_EQ(heads, 1);
        EXPECT_NE(s->transform().Find("Pelvis/Chest/UpperArm.R/LowerArm.R/Zbran"), nullptr);
        // The head is hit by a ray from the front at head height.
        const auto hit = rl::Physics::Raycast({0, 50 + 1.6f, -5}, {0, 0, 1});
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->GetComponent<rl::EnemyTarget>()->castTela, rl::EnemyTarget::CastTela::Hlava);
        // The next template is placed at the same point, where this soldier would otherwise catch
        // its ray.
        world_->Destroy(s);
        Step();
    }
    // A set drops duplicates, so equal sizes mean that no two templates share a name.
    EXPECT_EQ(names.size(), templates.size());
}

// First looks for the trigger names among all transitions, whatever state they leave from, then
// follows one path on a live soldier: kneel, peek out, come back.
TEST_F(LevelContent, SoldierAnimationHasEveryTriggerOfTheStances) {
    const auto controller = rl::SoldierController();
    std::set<std::string> triggers;
    for (const auto& t : controller->transitions) triggers.insert(t.trigger);
    for (const char* name : {"IN Stojici", "IN Klecici", "IN Strileni za rohem", "IN Strileni za rohem M",
                             "IN Strileni klecici", "IN Strileni stojici", "IN Vykukovani za rohem",
                             "IN Vykukovani za rohem M", "IN Vykukovani klecici", "IN Vykukovani stojici",
                             "OUT Strileni za rohem", "OUT Strileni za rohem M", "OUT Strileni klecici",
                             "OUT Strileni stojici", "OUT Vykukovani za rohem", "OUT Vykukovani za rohem M",
                             "OUT Vykukovani klecici", "OUT Vykukovani stojici"})
        EXPECT_TRUE(triggers.count(name)) << name;
    // A trigger moves the soldier into its state.
    rl::Enemy* e = enemies().at(0);
    auto* animator = e->GetComponent<rl::Animator>();
    animator->SetTrigger("IN Klecici");
    // The animator takes up a trigger during a step, so each one gets its own. Setting all three
    // at once would not show that each leads on from the state before it.
    Step();
    EXPECT_TRUE(animator->IsInState("Klecici"));
    animator->SetTrigger("IN Vykukovani klecici");
    Step();
    animator->SetTrigger("OUT Vykukovani klecici");
    Step();
    EXPECT_TRUE(animator->IsInState("Klecici"));
}

}  // namespace
}  // namespace rltest
