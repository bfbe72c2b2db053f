// Touch phases made from fed events.
#include <gtest/gtest.h>

#include "platform/input/Input.h"

// Feeds touch and key events into the static Input and checks what each BeginFrame makes of them.
// Both tests call Reset first because that state is shared, and fed events are looked at only
// after the next BeginFrame.
TEST(CoreInput, ATapWithinOneFrameIsSeenBeganThenEnded) {
    rl::Input::Reset();
    rl::Input::FeedTouchDown(0, {10, 10});
    rl::Input::FeedTouchMove(0, {14, 10});
    rl::Input::FeedTouchUp(0, {15, 10});
    rl::Input::BeginFrame();
    ASSERT_EQ(rl::Input::TouchCount(), 1);
    EXPECT_EQ(rl::Input::GetTouch(0).phase, rl::TouchPhase::Began);
    EXPECT_EQ(rl::Input::GetTouch(0).position, glm::vec2(10, 10));
    rl::Input::BeginFrame();
    ASSERT_EQ(rl::Input::TouchCount(), 1);
    EXPECT_EQ(rl::Input::GetTouch(0).phase, rl::TouchPhase::Ended);
    EXPECT_EQ(rl::Input::GetTouch(0).position, glm::vec2(15, 10));
    // Measured from the position reported in the frame before: 15 - 10 = 5. The move to 14 never
    // shows as a step of its own.
    EXPECT_EQ(rl::Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));
    rl::Input::BeginFrame();
    EXPECT_EQ(rl::Input::TouchCount(), 0);
}

TEST(CoreInput, HeldTouchIsStationaryAndKeysGoDownOnce) {
    rl::Input::Reset();
    rl::Input::FeedTouchDown(3, {1, 1});
    rl::Input::FeedKeyDown(rl::Key::Escape);
    rl::Input::BeginFrame();
    EXPECT_TRUE(rl::Input::BackPressed());
    rl::Input::BeginFrame();
    EXPECT_FALSE(rl::Input::BackPressed());
    EXPECT_TRUE(rl::Input::GetKey(rl::Key::Escape));
    // The finger was fed with id 3, but GetTouch takes an index into the current touches.
    EXPECT_EQ(rl::Input::GetTouch(0).phase, rl::TouchPhase::Stationary);
    rl::Input::FeedTouchMove(3, {4, 5});
    rl::Input::BeginFrame();
    EXPECT_EQ(rl::Input::GetTouch(0).phase, rl::TouchPhase::Moved);
    EXPECT_EQ(rl::Input::GetTouch(0).deltaPosition, glm::vec2(3, 4));
    rl::Input::Reset();
}
