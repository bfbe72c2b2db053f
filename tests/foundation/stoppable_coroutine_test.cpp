// StoppableCoroutine: own timing, Stop with its callback, WaitFor; Observable's listener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Functions.h"
#include "foundation/Observable.h"
#include "foundation/StoppableCoroutine.h"
#include "platform/core/World.h"
#include "support/Recorder.h"

using rltest::Frames;

namespace {

struct Host : rl::Component {
    std::vector<std::string> steps;
    // Three steps with a different wait before each later one, so the log shows exactly how far
    // the routine got.
    rl::Routine Payload() {
        steps.push_back("start");
        co_await rl::WaitSeconds{0.5f};
        steps.push_back("after 0.5");
        co_await rl::NextFrame{};
        steps.push_back("end");
    }
    // The co_return makes it a coroutine although it never waits, so it is over within its first
    // step.
    rl::Routine Instant() {
        steps.push_back("instant");
        co_return;
    }
    // The handle is taken by reference and a coroutine does not copy what it refers to, so it must
    // live until the waiter is done.
    rl::Routine Waiter(const rl::StoppableCoroutine& other) {
        co_await other.WaitFor();
        steps.push_back("waited");
    }
};

class StoppableCoroutineTest : public ::testing::Test {
protected:
    rl::World w;
    // Members are initialised in the order they are declared, so w must stay above host.
    Host* host = w.CreateObject("host")->AddComponent<Host>();
};

}  // namespace

TEST_F(StoppableCoroutineTest, PayloadKeepsItsOwnTimingAndFinishesWithoutTheStopCallback) {
    int stops = 0;
    rl::StoppableCoroutine sc = rl::Functions::StartCoroutineEx(*host, host->Payload());
    sc.OnStopCallback = [&] { ++stops; };
    EXPECT_EQ(host->steps, std::vector<std::string>{"start"});  // the first step ran at once
    EXPECT_FALSE(sc.terminated());

    // A frame lasts 1/60 s: after 29 frames the half second is not yet over, the 30th completes
    // it, and the 31st serves the NextFrame wait.
    Frames(w, 29);
    EXPECT_EQ(host->steps.size(), 1u);
    Frames(w, 1);  // 0.5 s
    EXPECT_EQ(host->steps.back(), "after 0.5");
    EXPECT_FALSE(sc.terminated());
    Frames(w, 1);
    EXPECT_EQ(host->steps.back(), "end");
    EXPECT_TRUE(sc.terminated());
    EXPECT_EQ(stops, 0);
}

TEST_F(StoppableCoroutineTest, StopEndsThePayloadAndCallsTheCallbackOnce) {
    int stops = 0;
    rl::StoppableCoroutine sc(*host, host->Payload());
    sc.OnStopCallback = [&] { ++stops; };
    sc.Stop();
    sc.Stop();
    EXPECT_TRUE(sc.terminated());
    EXPECT_EQ(stops, 1);
    // One second is well past the half second and one frame the payload would need, so a routine
    // still running would have added steps.
    Frames(w, 60);
    EXPECT_EQ(host->steps, std::vector<std::string>{"start"});
}

TEST_F(StoppableCoroutineTest, APayloadDoneInItsFirstStepIsTerminatedAtOnce) {
    rl::StoppableCoroutine sc(*host, host->Instant());
    EXPECT_EQ(host->steps, std::vector<std::string>{"instant"});
    EXPECT_TRUE(sc.terminated());
}

TEST_F(StoppableCoroutineTest, StoppedWithItsObjectCountsAsTerminated) {
    rl::StoppableCoroutine sc(*host, host->Payload());
    // Deactivating the object ends its routines without Stop being called, and the handle must
    // notice that by itself.
    host->gameObject().SetActive(false);
    EXPECT_TRUE(sc.terminated());
}

TEST_F(StoppableCoroutineTest, DroppingTheHandleLeavesTheRoutineRunning) {
    { rl::StoppableCoroutine dropped(*host, host->Payload()); }
    Frames(w, 31);
    EXPECT_EQ(host->steps.back(), "end");
}

TEST_F(StoppableCoroutineTest, WaitForEndsOnTheFirstCheckAfterTermination) {
    rl::StoppableCoroutine sc(*host, host->Payload());
    // The payload is still running, so the waiter suspends and writes nothing. After Stop it goes
    // on at its next check, one frame later.
    host->StartRoutine(host->Waiter(sc));
    Frames(w, 30);
    EXPECT_EQ(host->steps.back(), "after 0.5");
    sc.Stop();
    Frames(w, 1);
    EXPECT_EQ(host->steps.back(), "waited");

    // Already over: the waiter goes on at once.
    host->steps.clear();
    host->StartRoutine(host->Waiter(sc));
    EXPECT_EQ(host->steps, std::vector<std::string>{"waited"});
    // A handle without a routine counts as over, so waiting on it cannot hang.
    const rl::StoppableCoroutine none;
    host->steps.clear();
    host->StartRoutine(host->Waiter(none));
    EXPECT_EQ(host->steps, std::vector<std::string>{"waited"});
}

TEST(Observable, EveryAssignmentCallsTheListenerAlsoWithAnEqualValue) {
    rl::Observable<int> score = 3;  // from a value: no listener called
    std::vector<int> heard;
    score.OnChanged = [&](const int& v) { heard.push_back(v); };
    // The setter does not compare with the old value, so the same 5 twice gives two calls.
    score.Value(5);
    score.Value(5);
    EXPECT_EQ(heard, (std::vector<int>{5, 5}));
    const int read = score;
    EXPECT_EQ(read, 5);

    EXPECT_TRUE(score.Equals(rl::Observable<int>(5)));
    EXPECT_FALSE(score.Equals(rl::Observable<int>(6)));
    EXPECT_FALSE(score.Equals(5)) << "a plain value is not a holder";
    // The held type must match too: a holder of long with the same 5 is not equal.
    EXPECT_FALSE(score.Equals(rl::Observable<long>(5)));
    EXPECT_EQ(score.GetHashCode(), std::hash<int>{}(5));
    EXPECT_EQ(score.ToString(), "5");

    // Setting through Value(9) would have kept the listener; the plain assignment replaces the
    // whole holder, callback included.
    score = 9;  // a new holder from the value: the listener goes with the old one
    EXPECT_FALSE(score.OnChanged);
}
