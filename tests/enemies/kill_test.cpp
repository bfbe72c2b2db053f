// [enemies][EnemyTarget][RagdollPrepinac][ZbranConstrain] Kills on the real level: the counters, the
// lifetime count and the hit marker per zone, a second hit on a dead enemy, dismemberment once per body
// with its mesh variants and blood, and the weapon dropping from the hand once.
#include <gtest/gtest.h>

#include "enemies/Enemy.h"
#include "enemies/EnemyTarget.h"
#include "enemies/GUIZasahIkonka.h"
#include "enemies/RagdollPrepinac.h"
#include "enemies/ZbranConstrain.h"
#include "mission/Body.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "progress/EncryptedPrefs.h"
#include "support/LevelFixture.h"
#include "weapon/Mireni.h"
#include "weapon/Nadech.h"
#include "weapon/Ovladani.h"

namespace rltest {
namespace {

using Part = rl::EnemyTarget::CastTela;

// Plays kills without firing: Hit sets up the aim as a shot would and calls the zone directly, so
// the results can be checked at once, before a frame moves anything on.
class Kills : public LevelFixture {
protected:
    // Opens the level from a fixed start position with n enemies. The two steps let the enemies
    // start, which the ragdoll setup relies on, and the size check guards the indices that the
    // tests use.
    void Open(int n = 3) {
        OpenLevel(R"({"ukolMise": "ZabijVsechny", "vynutPozici": true, "vynucenaPozice": "StartPozice Vez"})",
                  nlohmann::json{{"pocetSpawnu", n}}.dump());
        Step(2);
        ASSERT_EQ(enemies().size(), static_cast<std::size_t>(n));
    }
    rl::EnemyTarget* Zone(int enemy, Part part, int which = 0) const {
        // The countdown in which runs only for zones of the wanted part, because the comparison
        // before it cuts the others off. Asking for Noha with which = 1 passes over the first leg
        // and returns the second; with too few such zones the result is null.
        for (rl::EnemyTarget* z :
             enemies()[static_cast<std::size_t>(enemy)]->GetComponentsInChildren<rl::EnemyTarget>())
            if (z->castTela == part && which-- == 0) return z;
        return nullptr;
    }
    // A shot on the zone, as the ordinary shot resolves it.
    void Hit(rl::EnemyTarget* zone) {
        // The aim must be filled in before the zone is called: the call takes no arguments, and
        // dismemberment finds the part that was hit through the aimed body.
        auto* mireni = player().GetComponent<rl::Mireni>();
        mireni->zamirenyRB = zone->GetComponent<rl::RigidBody>();
        mireni->zamirenyKonec = zone->transform().position();
        zone->ZabijEnemyhoTarget();
    }
    rl::RagdollPrepinac& Ragdoll(int enemy) const {
        return *enemies()[static_cast<std::size_t>(enemy)]->GetComponent<rl::RagdollPrepinac>();
    }
    int Count(const std::string& name) const {
        int n = 0;
        world_->VisitHierarchy(false, [&](rl::SceneObject& o) {
            n += o.name == name ? 1 : 0;
            return true;
        });
        return n;
    }
    // The index found here also selects the matching entry in the ragdoll's lists of joints and of
    // replacement meshes. A body that is not among the triggering ones gives the size of the list,
    // which the caller must check before indexing.
    std::size_t PartIndex(int enemy, rl::EnemyTarget* zone) const {
        const auto& rbs = Ragdoll(enemy).spousteciRB;
        for (std::size_t i = 0; i < rbs.size(); ++i)
            if (rbs[i].Get() == zone->GetComponent<rl::RigidBody>()) return i;
        return rbs.size();
    }
};

TEST_F(Kills, EveryZoneKillsOnceAndCountsItsOwnWay) {
    struct Case {
        Part part;
        const char* label;
        // Pointers to members let one loop read a different counter and set different points for
        // each zone. Arms and legs share the same pair.
        int rl::Engine::*counter;
        int rl::Body::*points;
    };
    const Case cases[] = {
        {Part::Hlava, "HEADSHOT", &rl::Engine::pocetZabitychHeadshotem, &rl::Body::bodyHead},
        {Part::Telo, "BODY", &rl::Engine::pocetZabitychBody, &rl::Body::bodyBody},
        {Part::Ruka, "LIMB", &rl::Engine::pocetZabitychLimb, &rl::Body::bodyLimb},
        {Part::Noha, "LIMB", &rl::Engine::pocetZabitychLimb, &rl::Body::bodyLimb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Restart();
        // Stored before the level opens and starting at 7, so that the 8 expected later proves the
        // kill was added to the lifetime count and did not overwrite it.
        rl::EncryptedPrefs::SetInt(rl::Keys::PocetZabitych, 7);
        Open();
        auto* body = player().GetComponent<rl::Body>();
        body->*c.points = 50;
        rl::Enemy* e = enemies()[1];
        ASSERT_TRUE(Ragdoll(1).muzuMenitAnimator) << "set up by the enemy's start";
        // Drops what was logged while the level opened, so the later search covers only the
        // messages of this kill.
        log_.Clear();
        Hit(Zone(1, c.part));

        EXPECT_TRUE(e->zapocitan);
        EXPECT_FALSE(e->muzuNastavitChovani);
        EXPECT_EQ(engine().pocetZabitych, 1);
        EXPECT_EQ(engine().*c.counter, 1);
        // The sum rules out a kill counted under two zones at once, which the check of the single
        // counter would miss.
        EXPECT_EQ(engine().pocetZabitychHeadshotem + engine().pocetZabitychBody + engine().pocetZabitychLimb,
                  1);
        EXPECT_EQ(engine().pocetZabitychSnadechem, 0);
        EXPECT_EQ(engine().jakyVojakZabit, e->typEnemy);
        // The streak window is still full because no frame has run since the hit.
        EXPECT_FLOAT_EQ(vrade().odpocetCasuZabitiPosledniho, vrade().casNaZabitiVrade);
        EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::PocetZabitych), 8);
        EXPECT_FALSE(log_.Contains("Zabit s nadechem"));
        // The marker is checked only where the player has one. The 50 points set above must come
        // out as +50.
        if (rl::GUIZasahIkonka* marker = player().GetComponent<rl::Ovladani>()->guiZasahIkonka.Get()) {
            EXPECT_EQ(marker->vrchniText->text, c.label);
            EXPECT_EQ(marker->pocetBoduText->text, "+50");
        }
        // The body is a ragdoll now; the other enemies are untouched.
        for (const auto& rb : Ragdoll(1).rigidBody) EXPECT_FALSE(rb->isKinematic);
        EXPECT_FALSE(e->GetComponent<rl::Animator>()->enabled());
        for (const auto& rb : Ragdoll(0).rigidBody) EXPECT_TRUE(rb->isKinematic);
        EXPECT_FALSE(enemies()[0]->zapocitan);

        // A second hit throws and bleeds again but counts nothing.
        const int blood = Count("casticeNormalni");
        Hit(Zone(1, Part::Telo));
        EXPECT_EQ(engine().pocetZabitych, 1);
        EXPECT_EQ(engine().*c.counter, 1);
        EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::PocetZabitych), 8);
        EXPECT_EQ(Count("casticeNormalni"), blood + 1);
    }
}

// A held breath is counted on top of the zone: the same kill raises both the limb counter and the
// breath counter.
TEST_F(Kills, AKillWithTheBreathHeld) {
    Open();
    player().GetComponent<rl::Nadech>()->dechZadrzen = true;
    Hit(Zone(0, Part::Noha));
    EXPECT_EQ(engine().pocetZabitychSnadechem, 1);
    EXPECT_EQ(engine().pocetZabitychLimb, 1);
    EXPECT_TRUE(log_.Contains("Zabit s nadechem"));
}

TEST_F(Kills, DismembermentOncePerBody) {
    struct Case {
        float draw;
        bool blownApart;
    };
    // Above 0.5 blows apart; 0.5 and below shoots off.
    for (const Case& c : {Case{0.75f, true}, Case{0.5f, false}, Case{0.2f, false}}) {
        SCOPED_TRACE(c.draw);
        Restart();
        Open();
        rl::EnemyTarget* head = Zone(0, Part::Hlava);
        // The head allows both ways of coming off, so the draw alone decides between them.
        ASSERT_TRUE(head->ustrel && head->rozstrel);
        const std::size_t i = PartIndex(0, head);
        rl::RagdollPrepinac& r = Ragdoll(0);
        ASSERT_LT(i, r.spousteciRB.size());
        auto& skin = *r.cilNahrazovani.front();
        // Keeps the undamaged mesh, since the renderer's mesh is replaced by the hit and the
        // triangle counts are compared afterwards.
        const rl::MeshPtr whole = skin.sharedMesh();
        rl::Joint* joint = r.pridruzenyJoint[i].Get();
        ASSERT_NE(joint, nullptr);

        // Queued right before the hit, so that nothing else can use up the draw.
        rl::Random::QueueFloat(c.draw);
        Hit(head);
        EXPECT_TRUE(r.postavaRozctvrcena);
        if (c.blownApart) {
            EXPECT_EQ(skin.sharedMesh(), r.pridruzenyMeshRozstreleny[i]);
            EXPECT_LT(skin.sharedMesh()->triangleCount(), whole->triangleCount());
            EXPECT_EQ(Count("casticeRozstreleni"), 1);
            EXPECT_FALSE(r.muzuRozstreleny);
            // Blowing a part away swaps the mesh and leaves the joint unbreakable. Shooting it off
            // instead sets both of the joint's limits to 0.
            EXPECT_TRUE(std::isinf(joint->breakForce));
        } else {
            EXPECT_EQ(skin.sharedMesh(), r.pridruzenyMeshUstreleny[i]);
            EXPECT_EQ(Count("casticeUstreleni"), 1);
            EXPECT_FALSE(r.muzuUstreleny);
            EXPECT_EQ(joint->breakForce, 0);
            EXPECT_EQ(joint->breakTorque, 0);
        }
        // The hit that takes the part off shows its own particles in place of the ordinary blood,
        // so the two later hits account for exactly two.
        EXPECT_EQ(Count("casticeNormalni"), 0);

        // Later hits, also on zones that could come off, only bleed.
        const rl::MeshPtr after = skin.sharedMesh();
        Hit(Zone(0, Part::Ruka));
        Hit(Zone(0, Part::Noha, 1));
        EXPECT_EQ(skin.sharedMesh(), after);
        EXPECT_EQ(Count("casticeNormalni"), 2);
        EXPECT_EQ(Count("casticeRozstreleni") + Count("casticeUstreleni"), 1);
    }
}

// A body hit leaves the figure whole. For the second enemy the aimed body is cleared and the zone
// is called directly, because Hit would fill it in again. No index can then be found, so the mesh
// stays and no particles appear, yet the body is marked as dismembered and the kill still counts.
TEST_F(Kills, ABodyHitBleedsAndAPartNotAmongTheDetachableUsesUpTheDismemberment) {
    Open();
    Hit(Zone(0, Part::Telo));
    EXPECT_FALSE(Ragdoll(0).postavaRozctvrcena);
    EXPECT_EQ(Count("casticeNormalni"), 1);

    // A shot-off zone hit while the aim holds no body of this enemy.
    rl::EnemyTarget* arm = Zone(1, Part::Ruka);
    const rl::MeshPtr whole = Ragdoll(1).cilNahrazovani.front()->sharedMesh();
    auto* mireni = player().GetComponent<rl::Mireni>();
    mireni->zamirenyRB = nullptr;
    rl::Random::QueueFloat(0.9f);
    arm->ZabijEnemyhoTarget();
    EXPECT_TRUE(Ragdoll(1).postavaRozctvrcena);
    EXPECT_EQ(Ragdoll(1).cilNahrazovani.front()->sharedMesh(), whole);
    EXPECT_EQ(Count("casticeRozstreleni"), 0);
    EXPECT_EQ(engine().pocetZabitych, 2);
}

TEST_F(Kills, TheWeaponFollowsTheHandAndDropsOnce) {
    Open();
    rl::Enemy* e = enemies()[0];
    rl::ZbranConstrain* zbran = e->zbranConstrain.Get();
    ASSERT_NE(zbran, nullptr);
    Step();
    EXPECT_LT(glm::distance(zbran->transform().position(), zbran->kCemuPripnout->transform().position()),
              1e-4f);
    EXPECT_TRUE(zbran->rb->isKinematic);
    // Still after frames of standing (no animation moving the arm): when the hand moves, or something
    // moves the weapon off it.
    e->GetComponent<rl::Animator>()->SetEnabled(false);
    Step(10);
    // Position within 0.0001 and rotation within about half a degree: a quaternion dot product of
    // 0.99999 is the cosine of half the angle between them.
    auto inHand = [&] {
        const rl::Transform& ruka = zbran->kCemuPripnout->transform();
        return glm::distance(zbran->transform().position(), ruka.position()) < 1e-4f &&
               glm::dot(zbran->transform().rotation(), ruka.rotation()) > 0.99999f;
    };
    // Turns the parent of the hand, so the hand moves although its own local pose is unchanged.
    // The animator is off by now, otherwise its pose could replace this one.
    rl::Transform& predlokti = zbran->kCemuPripnout->transform().parent()->gameObject().transform();
    predlokti.SetLocalEulerAngles({-40, 10, 0});
    Step();
    EXPECT_TRUE(inHand()) << "follows the hand";
    // Here the hand stays still and the weapon is moved, so a follower that reacted only to
    // movement of the hand would leave it hanging.
    zbran->transform().SetPosition(zbran->transform().position() + glm::vec3(0, 0.5f, 0));
    Step();
    EXPECT_TRUE(inHand()) << "put back in the hand";

    Hit(Zone(0, Part::Telo));
    // The hit itself only clears the holding flag; the release, which makes the body
    // non-kinematic, is expected after the next step.
    EXPECT_FALSE(zbran->drziZbran);
    Step();
    EXPECT_TRUE(zbran->zbranPustena);
    EXPECT_FALSE(zbran->rb->isKinematic);
    const glm::vec3 start = zbran->transform().position();
    Step(5);
    EXPECT_GT(glm::distance(zbran->transform().position(), start), 1e-3f) << "thrown and falling";
    // The start position alone would not prove the drop, since the hand of a falling ragdoll moves
    // too. The distance from the hand shows that the weapon is no longer carried along.
    EXPECT_GT(glm::distance(zbran->transform().position(), zbran->kCemuPripnout->transform().position()),
              1e-3f);
}

}  // namespace
}  // namespace rltest
