// The test programs' main: GoogleTest, with the log kept quiet unless RIDGELINE_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("RIDGELINE_TEST_LOG")) rl::Log::SetCapture([](const rl::LogLine&) {});
    return RUN_ALL_TESTS();
}
