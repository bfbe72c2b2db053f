// Physics cost in a level-sized world: a 256 × 256 height field, 300 static boxes, 20 humanoids of 11
// capsules each (kinematic bones with joints), optionally 5 of them as ragdolls, and the trigger volume
// around the play area.
// Goals: a 1,000 m ray cast under 5 µs; a step with every humanoid kinematic and idle under 100 µs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {

constexpr int kSamples = 256;
constexpr float kSpacing = 2;  // metres between samples: a 510 m square
// 256 samples have 255 gaps between them, and 255 × 2 m is 510 m, so half is 255: the ground runs
// from -255 to 255 on both axes with the world origin in its middle.
constexpr float kHalf = (kSamples - 1) * kSpacing / 2;

// Ground height at a world position, within 11 m either way of zero. The height field is sampled
// from it, and boxes, humanoids and the sniper are placed by it, so a change of shape moves them
// all together.
float Terrain(float x, float z) {
    return 8 * std::sin(x / 40) * std::cos(z / 55) + 3 * std::sin(x / 13 + z / 17);
}

// A tiny deterministic generator, so every run builds the same level.
struct Lcg {
    std::uint32_t s = 12345;
    float Next(float lo, float hi) {
        // The unsigned product wraps at 32 bits. Dropping the low 8 bits, the least random ones of
        // such a generator, leaves 24, which a float holds exactly, so the fraction stays below 1.
        // A fraction of 0.5 between 2 and 10 gives 6.
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

struct Bone {
    const char* name;
    int parent;
    glm::vec3 offset;  // from the parent bone
    float radius, height;
    int direction;
    glm::vec3 centre;
    int joint;  // 0 none, 1 character joint, 2 hinge
    glm::vec3 axis;
};

// A parent must stand before its children, because Build looks it up by index among the bones
// already made. Order matters elsewhere too: the linecast bench takes entry 1 as the chest, and
// the animated one leaves entry 0, the hips, still.
const Bone kBones[] = {
    {"Hips", -1, {0, 1.0f, 0}, 0.15f, 0.4f, 0, {0, 0, 0}, 0, {}},
    {"Chest", 0, {0, 0.15f, 0}, 0.16f, 0.5f, 1, {0, 0.22f, 0}, 2, {1, 0, 0}},
    {"Head", 1, {0, 0.5f, 0}, 0.11f, 0.28f, 1, {0, 0.12f, 0}, 1, {0, 1, 0}},
    {"ArmL", 1, {-0.2f, 0.42f, 0}, 0.06f, 0.32f, 0, {-0.15f, 0, 0}, 1, {-1, 0, 0}},
    {"ForearmL", 3, {-0.3f, 0, 0}, 0.05f, 0.3f, 0, {-0.15f, 0, 0}, 2, {0, 1, 0}},
    {"ArmR", 1, {0.2f, 0.42f, 0}, 0.06f, 0.32f, 0, {0.15f, 0, 0}, 1, {1, 0, 0}},
    {"ForearmR", 5, {0.3f, 0, 0}, 0.05f, 0.3f, 0, {0.15f, 0, 0}, 2, {0, 1, 0}},
    {"ThighL", 0, {-0.1f, -0.08f, 0}, 0.08f, 0.46f, 1, {0, -0.22f, 0}, 1, {0, -1, 0}},
    {"ShinL", 7, {0, -0.45f, 0}, 0.06f, 0.45f, 1, {0, -0.22f, 0}, 2, {1, 0, 0}},
    {"ThighR", 0, {0.1f, -0.08f, 0}, 0.08f, 0.46f, 1, {0, -0.22f, 0}, 1, {0, -1, 0}},
    {"ShinR", 9, {0, -0.45f, 0}, 0.06f, 0.45f, 1, {0, -0.22f, 0}, 2, {1, 0, 0}},
};

// The raw pointers lead into `world` and are good only while it lives. Moving a Level keeps them
// valid, since the World itself stays where it is on the heap.
struct Level {
    std::unique_ptr<rl::World> world;
    rl::PhysicsWorld* physics = nullptr;
    std::vector<std::vector<rl::SceneObject*>> humanoids;  // bones of each
    std::vector<rl::RigidBody*> ragdollBodies;
    glm::vec3 sniper{0};
};

// The first `ragdolls` humanoids are dynamic, the others kinematic. Neither argument changes how
// many random numbers are drawn, so boxes and humanoids start in the same places whatever is
// passed. The 250 steps at the end are 5 simulated seconds, spent before any timing.
Level Build(int ragdolls, bool playArea = true) {
    Level lv;
    lv.world = std::make_unique<rl::World>();
    rl::World& w = *lv.world;
    Lcg rng;

    auto* ground = w.CreateObject("Terrain");
    // The object sits at the field's corner, so sample 0 lies at -255 and sample 255 at 255. The
    // heights below are computed for those same world positions, x running fastest.
    ground->transform().SetPosition({-kHalf, 0, -kHalf});
    auto* field = ground->AddComponent<rl::HeightFieldCollider>();
    field->samplesX = field->samplesZ = kSamples;
    field->width = field->length = (kSamples - 1) * kSpacing;
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x)
            field->heights.push_back(
                Terrain(static_cast<float>(x) * kSpacing - kHalf, static_cast<float>(z) * kSpacing - kHalf));

    for (int i = 0; i < 300; ++i) {
        const float x = rng.Next(-240, 240), z = rng.Next(-240, 240);
        const glm::vec3 size(rng.Next(2, 10), rng.Next(2, 8), rng.Next(2, 10));
        auto* o = w.CreateObject("Box");
        // Half the height puts the bottom on the ground, and 0.5 m less sinks it in, so that a
        // slope leaves less of a gap under the downhill side. A box 4 m high reaches from 0.5 m
        // below the ground at its centre to 3.5 m above.
        o->transform().SetPosition({x, Terrain(x, z) + size.y / 2 - 0.5f, z});
        o->transform().SetEulerAngles({0, rng.Next(0, 360), 0});
        o->AddComponent<rl::BoxCollider>()->size = size;
    }

    if (playArea) {
        auto* area = w.CreateObject("PlayArea");
        area->transform().SetPosition({0, 50, 0});
        auto* areaBox = area->AddComponent<rl::BoxCollider>();
        // Centred at a height of 50, it spans -300 to 300 across and -100 to 200 in height, so the
        // whole terrain and everyone on it lie inside the trigger.
        areaBox->size = {600, 300, 600};
        areaBox->isTrigger = true;
    }

    for (int h = 0; h < 20; ++h) {
        const float x = rng.Next(-200, 200), z = rng.Next(-200, 200);
        auto* root = w.CreateObject("Enemy");
        root->transform().SetPosition({x, Terrain(x, z), z});
        std::vector<rl::SceneObject*> bones;
        std::vector<rl::RigidBody*> bodies;
        for (const Bone& b : kBones) {
            auto* o = w.CreateObject(b.name, b.parent < 0 ? root : bones[static_cast<std::size_t>(b.parent)]);
            o->transform().SetLocalPosition(b.offset);
            auto* body = o->AddComponent<rl::RigidBody>();
            body->mass = 5;
            body->isKinematic = h >= ragdolls;
            auto* cap = o->AddComponent<rl::CapsuleCollider>();
            cap->radius = b.radius;
            cap->height = b.height;
            cap->direction = b.direction;
            cap->center = b.centre;
            if (b.joint == 1) {
                auto* j = o->AddComponent<rl::CharacterJoint>();
                j->connectedBody = bodies[static_cast<std::size_t>(b.parent)];
                j->axis = b.axis;
                // The swing axis must not be parallel to the twist axis. Head and thighs twist
                // about y and so swing about x; the arms twist about x and swing about y.
                j->swingAxis = std::abs(b.axis.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            } else if (b.joint == 2) {
                auto* j = o->AddComponent<rl::HingeJoint>();
                j->connectedBody = bodies[static_cast<std::size_t>(b.parent)];
                j->axis = b.axis;
                j->minLimit = -5;
                j->maxLimit = 120;
            }
            bones.push_back(o);
            bodies.push_back(body);
            if (h < ragdolls) lv.ragdollBodies.push_back(body);
        }
        lv.humanoids.push_back(bones);
    }
    lv.sniper = {0, Terrain(0, -230) + 25, -230};
    lv.physics = &w.System<rl::PhysicsWorld>();
    // Let the ragdolls fall and settle, and idle bodies go to sleep.
    for (int i = 0; i < 250; ++i) lv.physics->OnPhysics(0.02f);
    return lv;
}

void BM_Raycast1000m(benchmark::State& state) {
    Level lv = Build(5);
    Lcg rng;
    std::vector<glm::vec3> dirs;
    for (int i = 0; i < 256; ++i) {
        const glm::vec3 target(rng.Next(-250, 250), rng.Next(-10, 20), rng.Next(-200, 250));
        // Directions are worked out before the timed loop, so that it holds the ray cast and not
        // the random numbers or square roots.
        dirs.push_back(glm::normalize(target - lv.sniper));
    }
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        // The mask wraps the index only because the count, 256, is a power of two; it must change
        // together with the number of directions.
        const auto hit =
            lv.physics->Raycast(lv.sniper, dirs[i++ & 255], 1000, rl::Physics::DefaultRaycastLayers);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast1000m);

void BM_Linecast10m(benchmark::State& state) {
    Level lv = Build(5);
    Lcg rng;
    std::vector<std::pair<glm::vec3, glm::vec3>> segments;
    for (int i = 0; i < 256; ++i) {
        // From 5 m beside a humanoid's chest through it, give or take half a metre.
        const auto& bones = lv.humanoids[static_cast<std::size_t>(i) % lv.humanoids.size()];
        const glm::vec3 chest = bones[1]->transform().position();
        const glm::vec3 dir =
            glm::normalize(glm::vec3(rng.Next(-1, 1), rng.Next(-0.2f, 0.2f), rng.Next(-1, 1)));
        const glm::vec3 miss(rng.Next(-0.5f, 0.5f), rng.Next(-0.5f, 0.5f), rng.Next(-0.5f, 0.5f));
        // Both ends shift by the same `miss`, so the segment stays 10 m long and keeps its
        // direction, passing the chest at up to about 0.87 m.
        segments.emplace_back(chest - dir * 5.0f + miss, chest + dir * 5.0f + miss);
    }
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto& s = segments[i++ & 255];
        const auto hit = lv.physics->Linecast(s.first, s.second, rl::Physics::DefaultRaycastLayers);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Linecast10m);

// One fixed step with every humanoid kinematic and standing still.
void BM_StepAllKinematicIdle(benchmark::State& state) {
    Level lv = Build(0);
    for (auto _ : state) lv.physics->OnPhysics(0.02f);
}
BENCHMARK(BM_StepAllKinematicIdle);

// One fixed step while 20 kinematic humanoids are animated: every bone turns a little each step.
void BM_StepAllKinematicAnimated(benchmark::State& state) {
    Level lv = Build(0, state.range(0) != 0);
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        // Bones start at 1, so the hips stay put while 200 others turn. Each swings 10 degrees
        // either way, out of phase by its index, and by at most about 0.6 degrees a step. Setting
        // the angles is part of the time measured.
        for (auto& bones : lv.humanoids)
            for (std::size_t b = 1; b < bones.size(); ++b)
                bones[b]->transform().SetLocalEulerAngles(
                    {10 * std::sin(t * 3 + static_cast<float>(b)), 0, 0});
        lv.physics->OnPhysics(0.02f);
    }
}
BENCHMARK(BM_StepAllKinematicAnimated)->ArgName("playArea")->Arg(1)->Arg(0);

// One fixed step with 5 ragdolls kept awake on the terrain and 15 idle kinematic humanoids.
void BM_StepFiveRagdollsAwake(benchmark::State& state) {
    Level lv = Build(5, state.range(0) != 0);
    for (auto _ : state) {
        // Woken before every step, since settled bodies would fall asleep again and the step would
        // then cost less than the case named here.
        for (rl::RigidBody* b : lv.ragdollBodies) b->WakeUp();
        lv.physics->OnPhysics(0.02f);
    }
}
// Both runs build the same level but for the trigger volume, so the difference between them is
// what it costs.
BENCHMARK(BM_StepFiveRagdollsAwake)->ArgName("playArea")->Arg(1)->Arg(0);

}  // namespace
