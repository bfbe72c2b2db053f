/*
 * Steps a world with one object and expects one frame.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

TEST(CoreSmoke, WorldSteps) {
    rl::World w;
    w.CreateObject("a");
    w.Step(1 / 60.f);
    EXPECT_EQ(w.frameCount(), 1);
}
