// The test programs' main: GoogleTest, with the log kept quiet unless RIDGELINE_TEST_LOG is set, and the
// process-wide state the game may change (log switch, random queues, clock shift, input, the singletons)
// put back before every test, so no test sees what an earlier one left.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "support/Singletons.h"

namespace {
class ResetGlobals : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        rl::Log::SetEnabled(true);
        rl::Random::ClearQueues();
        rl::Clock::SetShift(0);
        rl::Input::Reset();
        rltest::ResetSingletons();
    }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("RIDGELINE_TEST_LOG")) rl::Log::SetCapture([](const rl::LogLine&) {});
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetGlobals);
    return RUN_ALL_TESTS();
}
