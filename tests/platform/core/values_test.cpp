// Random ranges, Euler angles, the fixed culture and the clock.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

TEST(CoreRandom, IntRangeExcludesItsTopFloatRangeIncludesBothEnds) {
    // A fixed seed makes the 2000 draws the same on every run.
    rl::Random::Seed(7);
    bool sawMin = false, sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = rl::Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMin |= v == 0;
        // The top of the range, 3, is excluded, so 2 is the largest value that can come.
        sawTop |= v == 2;
        const float f = rl::Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        const float u = rl::Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawTop);
    // An empty range gives its lower bound, and so does one whose top lies below it.
    EXPECT_EQ(rl::Random::Range(5, 5), 5);
    EXPECT_EQ(rl::Random::Range(5, 4), 5);
}

TEST(CoreRandom, SeedRepeatsAndQueuedValuesComeFirst) {
    rl::Random::Seed(42);
    // The wide range makes it unlikely that two unrelated draws would match by chance.
    const int a = rl::Random::Range(0, 1000000);
    rl::Random::Seed(42);
    EXPECT_EQ(rl::Random::Range(0, 1000000), a);
    rl::Random::QueueInt(9);
    rl::Random::QueueFloat(1.0f);
    // A queued value is returned as it is, even outside the range asked for: 9 from a range of 0
    // to 3. Range with ints takes from the int queue, Value from the float queue.
    EXPECT_EQ(rl::Random::Range(0, 3), 9);
    EXPECT_EQ(rl::Random::Value(), 1.0f);
    // The queues are shared by the whole process, so nothing may stay behind for the next test.
    rl::Random::ClearQueues();
}

TEST(CoreTransform, EulerConventionsAndRange) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},   // positive yaw turns right
        {{90, 0, 0}, {0, -1, 0}},  // positive pitch turns down
        {{0, -90, 0}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        // Forward is +Z, so turning that vector shows where each rotation faces.
        const glm::vec3 f = rl::Transform::FromEuler(c.euler) * glm::vec3(0, 0, 1);
        EXPECT_NEAR(f.x, c.forward.x, 1e-5);
        EXPECT_NEAR(f.y, c.forward.y, 1e-5);
        EXPECT_NEAR(f.z, c.forward.z, 1e-5);
    }
    // Angles come back between 0 and 360: -10 reads as 350 and -30 as 330, while 15 stays.
    const glm::vec3 e = rl::Transform::ToEuler(rl::Transform::FromEuler({-10, -30, 15}));
    EXPECT_NEAR(e.x, 350, 1e-3);
    EXPECT_NEAR(e.y, 330, 1e-3);
    EXPECT_NEAR(e.z, 15, 1e-3);
    const glm::vec3 z = rl::Transform::ToEuler(rl::Transform::FromEuler({0, 0, 0}));
    // Compared exactly, as a tiny negative angle wrapped round to nearly 360 would be wrong.
    EXPECT_EQ(z, glm::vec3(0));
}

TEST(CoreTransform, LookAtAndParentedWorldPlacement) {
    rl::World w;
    auto* p = w.CreateObject("p");
    auto* c = w.CreateObject("c", p);
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});
    c->transform().SetLocalPosition({0, 0, 2});  // 2 ahead of the parent, which faces +X
    // The parent's yaw of 90 turns the child's local +Z into world +X: 10 + 2 = 12.
    EXPECT_NEAR(c->transform().position().x, 12, 1e-5);
    // The target lies straight along +Z from the child at (12, 0, 0), so its world yaw must be 0
    // although its parent is turned by 90.
    c->transform().LookAt({12, 0, 10});
    EXPECT_NEAR(c->transform().forward().z, 1, 1e-5);
    EXPECT_NEAR(c->transform().eulerAngles().y, 0, 1e-3);
    c->transform().SetParent(nullptr);
    // Leaving the parent keeps the world position; keeping the local one would give x = 0.
    EXPECT_NEAR(c->transform().position().x, 12, 1e-5);
}

TEST(CoreTransform, OnlyARealChangeRaisesTheChangeStampAndMovesTheChildren) {
    rl::World w;
    auto* p = w.CreateObject("p");
    auto* c = w.CreateObject("c", p);
    p->transform().SetPosition({1, 2, 3});
    p->transform().SetEulerAngles({0, 30, 0});
    const glm::vec3 target{4, 5, 6};
    const glm::quat turn = rl::Transform::FromEuler({10, 20, 0});
    // World values under a moved and turned parent go through a conversion to local ones. Setting
    // the same target again below must count as no change despite any rounding in that conversion.
    c->transform().SetPositionAndRotation(target, turn);
    const std::uint64_t parentStamp = p->transform().changeStamp(), childStamp = c->transform().changeStamp();
    // What each setter already holds, as code that pins an object to a place every frame sets it:
    // nothing changes (physics, which watches the stamps, has nothing to move).
    p->transform().SetLocalPosition(p->transform().localPosition());
    p->transform().SetLocalRotation(p->transform().localRotation());
    p->transform().SetLocalScale(p->transform().localScale());
    c->transform().SetPosition(target);
    c->transform().SetRotation(turn);
    c->transform().SetPositionAndRotation(target, turn);
    EXPECT_EQ(p->transform().changeStamp(), parentStamp);
    EXPECT_EQ(c->transform().changeStamp(), childStamp);
    // A real change raises its own stamp and its children's, and they follow.
    p->transform().SetPosition({1, 2, 4});
    EXPECT_GT(p->transform().changeStamp(), parentStamp);
    EXPECT_GT(c->transform().changeStamp(), childStamp);
    // The parent's z went from 3 to 4, which carries the child from 6 to 7.
    EXPECT_NEAR(c->transform().position().z, 7, 1e-5);
    // An object's own position is the origin of its own space, so this fails if the inverse was
    // not renewed after the parent moved.
    EXPECT_NEAR(glm::length(c->transform().InverseTransformPoint(c->transform().position())), 0, 1e-5);
}

TEST(CoreCulture, NumbersRoundTripInTheirShortestForm) {
    const std::pair<float, const char*> cases[] = {{87.5f, "87.5"}, {100.0f, "100"}, {-0.25f, "-0.25"},
                                                   {0.1f, "0.1"},   {0.0f, "0"},     {1e20f, "1E+20"}};
    // The text is the shortest that reads back as the same float: 0.1f gives "0.1", not the longer
    // digits of its exact value.
    for (const auto& [v, text] : cases) {
        EXPECT_EQ(rl::Culture::FormatNumber(v), text);
        EXPECT_EQ(rl::Culture::ParseFloat(rl::Culture::FormatNumber(v)), v);
    }
    // The whole text must be a number: a comma is no decimal separator, and the leading 1 or 12 is
    // not accepted alone.
    EXPECT_FALSE(rl::Culture::ParseFloat("1,5"));
    EXPECT_FALSE(rl::Culture::ParseInt("12x"));
}

TEST(CoreCulture, DateTimeRoundTripAndTextsThatDoNotParse) {
    const rl::DateTime d{2026, 12, 23, 8, 1, 1};
    EXPECT_EQ(rl::Culture::FormatDateTime(d), "2026-12-23T08:01:01");
    EXPECT_EQ(rl::Culture::ParseDateTime("2026-12-23T08:01:01"), d);
    // The form is strict: each field has its full width in digits, T stands between date and time,
    // nothing follows the seconds, and the day and hour must exist, so February 30 and hour 24 are
    // refused.
    for (const char* bad :
         {"", "garbage", "2026-12-23 08:01:01", "2026-02-30T00:00:00", "2026-12-23T24:00:00",
          "2026-1-23T08:01:01", "2026-12-23T08:01:01Z", "+026-12-23T08:01:01"}) {
        EXPECT_FALSE(rl::Culture::ParseDateTime(bad)) << bad;
    }
}

TEST(CoreClock, LocalTimeFollowsTzAndTheShift) {
    const char* old = std::getenv("TZ");
    // A copy, since the setenv below may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    setenv("TZ", "Europe/Prague", 1);
    // Makes the C library read TZ again; the same is needed after the old value is put back.
    tzset();
    // 2026-07-01T10:00:00Z is noon in Prague (summer time).
    const std::int64_t t = rl::DateTime{2026, 7, 1, 10, 0, 0}.UtcToUnix();
    // Prague is two hours ahead of UTC in summer, so 10:00 becomes 12:00.
    EXPECT_EQ(rl::DateTime::LocalFromUnix(t), (rl::DateTime{2026, 7, 1, 12, 0, 0}));
    EXPECT_EQ(rl::DateTime::LocalFromUnix(t).LocalToUnix(), t);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    const std::int64_t now = rl::Clock::UnixNow();
    rl::Clock::SetShift(3600);
    // The real clock may tick between the two readings, hence the 2 s of tolerance.
    EXPECT_NEAR(static_cast<double>(rl::Clock::UnixNow() - now), 3600, 2);
    // The shift is shared by the process and would otherwise reach later tests.
    rl::Clock::SetShift(0);
}
