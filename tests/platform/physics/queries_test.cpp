// Ray casts, segment casts and overlap spheres against every collider kind, with layers and masks.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsTestSupport.h"

using namespace rltest;

namespace {

// Checks ray casts, segment casts and sphere overlaps against colliders whose hits can be worked
// out by hand. Small builders add one collider to an object and return it, so a test can compare
// the pointer a query reports with the one it built. The table tests make a new World inside the
// loop, so a case never meets the collider of the case before it. The queries are static calls
// that take no world, and no test here takes a physics step: a query has to find the current scene
// by itself.
rl::MeshCollider* AddQuad(rl::SceneObject* o) {
    // The square [-1, 1]² in the object's z = 0 plane.
    auto* m = o->AddComponent<rl::MeshCollider>();
    // The corners run counter-clockwise seen from +z. The ray cases expect a normal that faces the
    // ray from either side.
    m->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // Both triangles share the diagonal from corner 0 to corner 2. The ray cases pass through
    // (0.2, 0.3), off that diagonal, so they meet one triangle clearly.
    m->triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

// 3 × 3 samples over 2 m × 2 m rising 0.5 m per metre along x: height = 1 + 0.5 x.
rl::HeightFieldCollider* AddSlope(rl::SceneObject* o) {
    auto* h = o->AddComponent<rl::HeightFieldCollider>();
    // Three samples span two intervals, so 2 m of width puts the samples 1 m apart.
    h->samplesX = h->samplesZ = 3;
    h->width = h->length = 2;
    // Heights go in row by row with x running fastest. Each row is 1, 1.5, 2, so the surface tilts
    // along x alone and its upward normal is (-0.5, 1, 0) made unit.
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) h->heights.push_back(1 + 0.5f * static_cast<float>(x));
    return h;
}

// The direction is 0, 1 or 2 for the x, y or z axis. The height includes both caps: with radius
// 0.5 and height 3 the tips lie 1.5 from the centre and the cap centres 1 from it.
rl::CapsuleCollider* AddCapsule(rl::SceneObject* o, float radius, float height, int direction) {
    auto* c = o->AddComponent<rl::CapsuleCollider>();
    c->radius = radius;
    c->height = height;
    c->direction = direction;
    return c;
}

// The tolerance applies to each component by itself, not to the length of the difference.
void ExpectVec(const glm::vec3& got, const glm::vec3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// One ray and the hit it must give. The distance is in world units along the normalized direction,
// whatever the length of the vector passed in, and build must return the collider that is to be
// hit.
struct RayCase {
    const char* name;
    std::function<rl::Collider*(rl::World&)> build;
    glm::vec3 origin, direction;
    float distance;
    glm::vec3 normal;
};

}  // namespace

TEST(PhysicsQueries, RaycastHitsEachColliderKindWhereItsTransformPutsIt) {
    const RayCase cases[] = {
        {"box",
         [](rl::World& w) {
             return AddBox(Place(w, "c", {0, 0, 5}), {2, 2, 2});
         },
         {0, 0, 0},
         {0, 0, 1},
         4,
         {0, 0, -1}},
        {"box turned a quarter about y: its x extent lies along z",
         [](rl::World& w) {
             auto* o = Place(w, "c", {0, 0, 5});
             // The turn brings the 1 m extent along z, so the near face is at 5 - 0.5 = 4.5.
             // Without it the 4 m extent would put the face at 3.
             o->transform().SetEulerAngles({0, 90, 0});
             return AddBox(o, {1, 2, 4});
         },
         {0, 0, 0},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"box with centre and scale",
         [](rl::World& w) {
             auto* o = Place(w, "c", {0, 0, 5});
             o->transform().SetLocalScale({2, 2, 2});
             auto* b = AddBox(o, {1, 1, 1});
             // The object's scale applies to the centre as well as the size: the box's middle is
             // at 5 + 1 × 2 = 7 and its half depth is 1, so the hit is at 6.
             b->center = {0, 0, 1};
             return b;
         },
         {0, 0, 0},
         {0, 0, 1},
         6,
         {0, 0, -1}},
        {"sphere scaled by its largest axis",
         [](rl::World& w) {
             auto* o = Place(w, "c", {0, 0, 5});
             // The largest scale, 3, is on y, yet it widens the sphere in every direction: the
             // radius is 0.5 × 3 = 1.5 and the hit along z is at 3.5.
             o->transform().SetLocalScale({1, 3, 1});
             return AddSphere(o, 0.5f);
         },
         {0, 0, 0},
         {0, 0, 1},
         3.5f,
         {0, 0, -1}},
        {"capsule along z, end on",
         [](rl::World& w) {
             return AddCapsule(Place(w, "c", {0, 0, 5}), 0.5f, 3, 2);
         },
         {0, 0, 0},
         {0, 0, 1},
         3.5f,
         {0, 0, -1}},
        {"capsule along y, side on",
         [](rl::World& w) {
             return AddCapsule(Place(w, "c", {0, 0, 5}), 0.5f, 3, 1);
         },
         {0, 0, 0},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"capsule along x, on its cap",
         [](rl::World& w) {
             // The cap's centre is at x = 1, so the ray at x = 1.3 passes 0.3 beside it. The cap
             // is sqrt(0.25 - 0.09) = 0.4 deep there, giving 5 - 0.4 = 4.6 and the normal (0.3, 0,
             // -0.4) / 0.5.
             return AddCapsule(Place(w, "c", {0, 0, 5}), 0.5f, 3, 0);
         },
         {1.3f, 0, 0},
         {0, 0, 1},
         4.6f,
         {0.6f, 0, -0.8f}},
        {"mesh seen from its front",
         [](rl::World& w) {
             return AddQuad(Place(w, "c", {0, 0, 5}));
         },
         {0.2f, 0.3f, 0},
         {0, 0, 1},
         5,
         {0, 0, -1}},
        {"mesh seen from its back",
         [](rl::World& w) {
             return AddQuad(Place(w, "c", {0, 0, 5}));
         },
         {0.2f, 0.3f, 9},
         {0, 0, -1},
         4,
         {0, 0, 1}},
        {"height field",
         [](rl::World& w) {
             // The object's position is the field's corner, not its middle. World x = 10.5 is
             // local x = 0.5, where the height is 1.25, so the surface is at y = -1.75 and the ray
             // from y = 7 travels 8.75.
             return AddSlope(Place(w, "c", {10, -3, 20}));
         },
         {10.5f, 7, 21},
         {0, -1, 0},
         7 - (-3 + 1.25f),
         glm::normalize(glm::vec3(-0.5f, 1, 0))},
    };
    for (const RayCase& k : cases) {
        SCOPED_TRACE(k.name);
        rl::World w;
        rl::Collider* target = k.build(w);
        // Tripling the direction would show up as a third of the distance if the hit were measured
        // in multiples of the vector.
        const auto hit = rl::Physics::Raycast(k.origin, k.direction * 3.0f);  // direction need not be unit
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, target);
        // With no body on the object, the hit carries a null rigidbody and falls back to the
        // collider's own transform.
        EXPECT_EQ(hit->rigidbody, nullptr);
        EXPECT_EQ(hit->transform, &target->transform());
        EXPECT_NEAR(hit->distance, k.distance, 1e-4f);
        ExpectVec(hit->point, k.origin + glm::normalize(k.direction) * k.distance);
        ExpectVec(hit->normal, k.normal);
        EXPECT_FALSE(rl::Physics::Raycast(k.origin, k.direction, k.distance - 0.01f))
            << "shorter than the hit";
        EXPECT_FALSE(rl::Physics::Raycast(k.origin, -k.direction)) << "pointing away";
    }
}

TEST(PhysicsQueries, NearestHitWinsAndReportsItsBody) {
    rl::World w;
    // The far box is made first, so taking the first collider found instead of the nearest would
    // fail.
    AddBox(Place(w, "far", {0, 0, 10}), {1, 1, 1});
    // A body whose collider sits on a child object: the hit names the collider and the body's transform.
    auto* bodyObj = Place(w, "body", {0, 0, 6});
    rl::RigidBody* body = AddBody(bodyObj, 1, true);
    // Place takes a world position even under a parent: the sphere is at z = 5 and its front at
    // 4.5. Read as an offset from the parent it would be at 11, behind the far box.
    rl::SphereCollider* part = AddSphere(Place(w, "part", {0, 0, 5}, bodyObj), 0.5f);
    const auto hit = rl::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, part);
    EXPECT_EQ(hit->rigidbody, body);
    EXPECT_EQ(part->attachedRigidbody(), body);
    EXPECT_EQ(hit->transform, &bodyObj->transform());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
}

TEST(PhysicsQueries, MasksLayersTriggersDisabledCollidersAndRaysFromInside) {
    rl::LayerMask::SetLayerName(9, "QueriesTestEnemy");
    ASSERT_EQ(rl::LayerMask::NameToLayer("QueriesTestEnemy"), 9);
    EXPECT_EQ(rl::LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(rl::LayerMask::LayerToName(0), "Default");
    // A mask holds one bit per layer, so layers 0 and 9 give 1 + 512 = 513.
    EXPECT_EQ(rl::LayerMask::GetMask({"Default", "QueriesTestEnemy"}).value, (1u << 0) | (1u << 9));

    rl::World w;
    // The boxes stand in a row along z, 2 m apart, so the collider a ray reports shows exactly
    // which ones in front of it were passed over.
    auto* ignored = Place(w, "ignored", {0, 0, 2});
    ignored->layer = rl::LayerMask::NameToLayer("Ignore Raycast");
    rl::BoxCollider* ignoredBox = AddBox(ignored, {1, 1, 1});
    auto* enemy = Place(w, "enemy", {0, 0, 4});
    enemy->layer = 9;
    rl::BoxCollider* enemyBox = AddBox(enemy, {1, 1, 1});
    AddBox(Place(w, "trigger", {0, 0, 6}), {1, 1, 1})->isTrigger = true;
    rl::BoxCollider* off = AddBox(Place(w, "disabled", {0, 0, 8}), {1, 1, 1});
    off->SetEnabled(false);
    rl::BoxCollider* wall = AddBox(Place(w, "wall", {0, 0, 10}), {1, 1, 1});

    const glm::vec3 o(0, 0, 0), fwd(0, 0, 1);
    EXPECT_EQ(rl::Physics::Raycast(o, fwd)->collider, enemyBox)
        << "the default mask leaves out Ignore Raycast";
    EXPECT_EQ(rl::Physics::Raycast(o, fwd, rl::Physics::kInfinity, rl::Physics::AllLayers)->collider,
              ignoredBox);
    EXPECT_EQ(
        rl::Physics::Raycast(o, fwd, rl::Physics::kInfinity, rl::LayerMask::GetMask({"Default"}))->collider,
        wall)
        << "past the enemy layer, the trigger and the disabled box";
    // An empty mask selects no layer, so even the wall is passed over.
    EXPECT_FALSE(rl::Physics::Raycast(o, fwd, rl::Physics::kInfinity, rl::LayerMask(0)));
    // Layers are read at query time.
    enemy->layer = 0;
    EXPECT_EQ(
        rl::Physics::Raycast(o, fwd, rl::Physics::kInfinity, rl::LayerMask::GetMask({"Default"}))->collider,
        enemyBox);
    // A ray that starts inside a box does not hit that box.
    EXPECT_EQ(rl::Physics::Raycast({0, 0, 4}, fwd)->collider, wall);
    // Enabling takes effect for the very next query. The ray starts at z = 7, beyond the trigger,
    // and meets this box before the wall.
    off->SetEnabled(true);
    EXPECT_EQ(rl::Physics::Raycast({0, 0, 7}, fwd)->collider, off);
    // A zero vector cannot be normalized; the query must report no hit rather than work with the
    // result.
    EXPECT_FALSE(rl::Physics::Raycast(o, {0, 0, 0})) << "no direction";
}

TEST(PhysicsQueries, LinecastStopsAtItsEndAndUnlimitedRaysReachFar) {
    rl::World w;
    // A box 1 m thick centred at y = -0.5 has its top face at y = 0.
    AddBox(Place(w, "floor", {0, -0.5f, 0}), {4, 1, 4});
    rl::BoxCollider* far = AddBox(Place(w, "backdrop", {0, 0, 900}), {100, 100, 2});
    // The segment ends 0.01 above the floor: no hit; through it: the top face.
    EXPECT_FALSE(rl::Physics::Linecast({0, 10, 0}, {0, 0.01f, 0}));
    const auto down = rl::Physics::Linecast({0, 10, 0}, {0, -0.2f, 0});
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->distance, 10, 1e-4f);
    ExpectVec(down->normal, {0, 1, 0});
    EXPECT_FALSE(rl::Physics::Linecast({0, 10, 0}, {0, 10, 0})) << "a segment of no length";
    // No distance is passed, so the default must reach the backdrop's face at 900 - 1 = 899. At y
    // = 1 the ray runs above the floor.
    const auto ahead = rl::Physics::Raycast({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->collider, far);
    // The tolerance is wider than elsewhere because neighbouring floats near 899 are already about
    // 6e-5 apart.
    EXPECT_NEAR(ahead->distance, 899, 1e-3f);
    EXPECT_FALSE(rl::Physics::Raycast({0, 1, 0}, {0, 0, 1}, 898.9f));
    EXPECT_FALSE(rl::Physics::Raycast({0, 1, 0}, {0, 0, -1})) << "nothing behind";
}

TEST(PhysicsQueries, QueriesSeeTransformMovesBeforeTheNextStep) {
    rl::World w;
    auto* parent = Place(w, "parent", {0, 0, 5});
    rl::BoxCollider* box = AddBox(Place(w, "box", {0, 0, 5}, parent), {1, 1, 1});
    // This cast comes before the move on purpose: the box has then been queried at its old place,
    // and a position kept from that query would make the next checks fail.
    ASSERT_TRUE(rl::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // Moving the parent moves the static box with it, with no physics step in between.
    parent->transform().SetPosition({0, 3, 5});
    EXPECT_FALSE(rl::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    const auto hit = rl::Physics::Raycast({0, 3, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    // A new scale resizes it.
    box->transform().SetLocalScale({1, 1, 3});
    // Depth 1 × 3 gives a half depth of 1.5, so the face is at 5 - 1.5 = 3.5.
    EXPECT_NEAR(rl::Physics::Raycast({0, 3, 0}, {0, 0, 1})->distance, 3.5f, 1e-4f);
    // So does Refresh after a change of its fields.
    box->size = {1, 1, 2};
    box->Refresh();
    // The new size still goes through the scale set above: 2 × 3 = 6 deep, so the face is at 5 - 3
    // = 2.
    EXPECT_NEAR(rl::Physics::Raycast({0, 3, 0}, {0, 0, 1})->distance, 2, 1e-4f);
}

namespace {
// The test puts the sphere's centre at surface + outward × radius, so outward must be a unit
// vector and the sphere meets the collider at just that point.
struct TouchCase {
    const char* name;
    std::function<rl::Collider*(rl::World&)> build;
    glm::vec3 surface, outward;  // a point on the surface and its outward normal
};
}  // namespace

TEST(PhysicsQueries, OverlapSphereCountsTouchingButNotOneCentimetreAway) {
    const float r = 0.5f;
    const TouchCase cases[] = {
        {"box face",
         [](rl::World& w) {
             return AddBox(Place(w, "c", {0, 0, 0}), {2, 2, 2});
         },
         {1, 0, 0},
         {1, 0, 0}},
        {"box corner",
         [](rl::World& w) {
             // The near miss at the corner puts the centre at about 1.29 on each axis. A test
             // against the box merely grown by 0.5 per side would reach 1.5 and count it, so the
             // true distance to the corner is needed.
             return AddBox(Place(w, "c", {0, 0, 0}), {2, 2, 2});
         },
         {1, 1, 1},
         glm::normalize(glm::vec3(1, 1, 1))},
        {"turned box",
         [](rl::World& w) {
             auto* o = Place(w, "c", {3, 0, 0});
             // The turn stands the 4 m extent upright, so the top is at y = 2; unturned it would
             // be at 1.
             o->transform().SetEulerAngles({0, 0, 90});
             return AddBox(o, {4, 2, 2});
         },
         {3, 2, 0},
         {0, 1, 0}},
        {"sphere",
         [](rl::World& w) {
             return AddSphere(Place(w, "c", {0, 0, 0}), 1);
         },
         {0, 1, 0},
         {0, 1, 0}},
        {"capsule cap",
         [](rl::World& w) {
             return AddCapsule(Place(w, "c", {0, 0, 0}), 0.5f, 3, 1);
         },
         {0, 1.5f, 0},
         {0, 1, 0}},
        {"capsule side",
         [](rl::World& w) {
             return AddCapsule(Place(w, "c", {0, 0, 0}), 0.5f, 3, 1);
         },
         {0, 0.5f, -0.5f},
         {0, 0, -1}},
        {"mesh",
         [](rl::World& w) {
             // The point (0.5, 0.5) lies on the diagonal both triangles share, yet the collider
             // must be listed once.
             return AddQuad(Place(w, "c", {0, 0, 0}));
         },
         {0.5f, 0.5f, 0},
         {0, 0, -1}},
        {"mesh edge",
         [](rl::World& w) {
             // Here the sphere approaches within the mesh's own plane, so it touches the rim of
             // the square and not its face.
             return AddQuad(Place(w, "c", {0, 0, 0}));
         },
         {1, 0, 0},
         {1, 0, 0}},
        {"height field",
         [](rl::World& w) {
             return AddSlope(Place(w, "c", {0, 0, 0}));
         },
         {1, 1.5f, 1},
         glm::normalize(glm::vec3(-0.5f, 1, 0))},
    };
    for (const TouchCase& k : cases) {
        SCOPED_TRACE(k.name);
        rl::World w;
        rl::Collider* target = k.build(w);
        // Touching has to count even though a diagonal outward vector is rounded, while the next
        // check's gap of 1 cm must not.
        EXPECT_EQ(rl::Physics::OverlapSphere(k.surface + k.outward * r, r),
                  std::vector<rl::Collider*>{target});
        EXPECT_TRUE(rl::Physics::OverlapSphere(k.surface + k.outward * (r + 0.01f), r).empty());
    }
}

TEST(PhysicsQueries, OverlapSphereListsEveryColliderInCreationOrderWithinTheMask) {
    rl::World w;
    auto* bodyObj = Place(w, "body", {0, 0, 0});
    AddBody(bodyObj, 1, true);
    rl::SphereCollider* a = AddSphere(bodyObj, 0.5f);
    // This box spans x from 0.5 to 1.5 and reaches into the 1 m sphere. It shares a body with the
    // first collider, and both are listed: results are per collider, not per body.
    rl::BoxCollider* b = AddBox(Place(w, "b", {1, 0, 0}, bodyObj), {1, 1, 1});
    auto* other = Place(w, "other", {-1, 0, 0});
    other->layer = 2;
    rl::BoxCollider* c = AddBox(other, {1, 1, 1});
    // The trigger's lower face is at y = 0.5, inside the sphere, so it is missing from the result
    // because it is a trigger. The next box starts at y = 4.5 and is simply out of reach.
    AddBox(Place(w, "trigger", {0, 1, 0}), {1, 1, 1})->isTrigger = true;
    AddBox(Place(w, "far", {0, 5, 0}), {1, 1, 1});
    // Unlike Raycast, the overlap's default mask takes in layer 2, so the third box is listed here
    // and drops out once DefaultRaycastLayers is passed.
    EXPECT_EQ(rl::Physics::OverlapSphere({0, 0, 0}, 1), (std::vector<rl::Collider*>{a, b, c}));
    EXPECT_EQ(rl::Physics::OverlapSphere({0, 0, 0}, 1, rl::Physics::DefaultRaycastLayers),
              (std::vector<rl::Collider*>{a, b}));
    // A negative radius finds nothing. If it were only squared, -1 would act like 1 and return the
    // same colliders as above.
    EXPECT_TRUE(rl::Physics::OverlapSphere({0, 0, 0}, -1).empty());
}
