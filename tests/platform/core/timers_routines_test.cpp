// Timers by method and routines: game time, scale 0, stopping with their object.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/Recorder.h"

using rltest::Frames;

namespace {

// Counts how often each timer fires; a timer is named by its method, which is also how it is
// queried and cancelled.
struct Ticker : rl::Component {
    int once = 0, repeats = 0;
    void OnceInvoke() { ++once; }
    void RepeatInvoke() { ++repeats; }
};

// Routines that log each step they reach, so a test can tell how far one has run and in which
// order.
struct Runner : rl::Component {
    std::vector<std::string> steps;
    rl::Routine Timed() {
        steps.push_back("start");
        co_await rl::WaitSeconds{0.5f};
        steps.push_back("after 0.5");
        // Timed goes on only when Nested has run to its end.
        co_await Nested();
        steps.push_back("after nested");
    }
    rl::Routine Nested() {
        steps.push_back("nested");
        co_await rl::NextFrame{};
        steps.push_back("nested next");
    }
    rl::Routine Frames() {
        // Never returns by itself: it goes on until it is stopped or its object is deactivated or
        // destroyed.
        for (;;) {
            steps.push_back("frame");
            co_await rl::NextFrame{};
        }
    }
    rl::Routine End() {
        co_await rl::EndOfFrame{};
        steps.push_back("end");
    }
};

}  // namespace

TEST(CoreTimers, FireInDueOrderOnGameTime) {
    rl::World w;
    auto* t = w.CreateObject("t")->AddComponent<Ticker>();
    t->Invoke(&Ticker::OnceInvoke, 0.1f);
    t->InvokeRepeating(&Ticker::RepeatInvoke, 0.0f, 0.25f);
    EXPECT_TRUE(t->IsInvoking(&Ticker::OnceInvoke));
    Frames(w, 1);
    EXPECT_EQ(t->once, 0);
    // A delay of 0 fires in the first frame; 1/60 s is still short of the other timer's 0.1 s.
    EXPECT_EQ(t->repeats, 1);
    Frames(w, 6);  // 7/60 s
    EXPECT_EQ(t->once, 1);
    EXPECT_FALSE(t->IsInvoking(&Ticker::OnceInvoke));
    EXPECT_TRUE(t->IsInvoking(&Ticker::RepeatInvoke));
    Frames(w, 53);  // 1 s in all: repeats at 0, .25, .5, .75, 1.0
    EXPECT_EQ(t->repeats, 5);
    t->CancelInvoke(&Ticker::RepeatInvoke);
    // Left running, the timer would fire four more times in this second.
    Frames(w, 60);
    EXPECT_EQ(t->repeats, 5);
    // Without a method it asks about any timer: one has fired and the other is cancelled.
    EXPECT_FALSE(t->IsInvoking());
}

TEST(CoreTimers, StandStillAtScaleZeroWhileNextFrameRoutinesRun) {
    rl::World w;
    auto* o = w.CreateObject("o");
    auto* t = o->AddComponent<Ticker>();
    auto* r = o->AddComponent<Runner>();
    t->Invoke(&Ticker::OnceInvoke, 0.05f);
    r->StartRoutine(r->Timed());
    r->StartRoutine(r->Frames());
    w.SetTimeScale(0);
    Frames(w, 120);
    EXPECT_EQ(t->once, 0);
    // One step at once from StartRoutine, then one for each of the 120 frames.
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "frame"), 121);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "after 0.5"), 0);
    EXPECT_DOUBLE_EQ(w.time(), 0.0);
    w.SetTimeScale(1);
    // 31/60 s is about 0.517 s, past both the 0.05 s timer and the 0.5 s wait, which had used up
    // none of their time while the scale was 0.
    Frames(w, 31);
    EXPECT_EQ(t->once, 1);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "after 0.5"), 1);
}

TEST(CoreTimers, DieWithTheirComponent) {
    rl::World w;
    auto* t = w.CreateObject("t")->AddComponent<Ticker>();
    t->InvokeRepeating(&Ticker::RepeatInvoke, 0.1f, 0.1f);
    // The component is gone after the first frame, so the check below asks the World and not t.
    w.Destroy(&t->gameObject());
    Frames(w, 30);
    EXPECT_EQ(w.pendingTimerCount(), 0u);
}

TEST(CoreRoutines, NestedRoutinesAndEndOfFrame) {
    rl::World w;
    auto* r = w.CreateObject("o")->AddComponent<Runner>();
    r->StartRoutine(r->Timed());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"start"})) << "the first step runs at once";
    Frames(w, 30);
    // Nested starts in the same frame in which the wait ends, with no frame between.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"start", "after 0.5", "nested"}));
    Frames(w, 1);
    // Nested's last step and Timed's next one share this frame.
    EXPECT_EQ(r->steps.back(), "after nested");
    r->steps.clear();
    r->StartRoutine(r->End());
    // End waits before its first push, so starting it logs nothing yet.
    EXPECT_TRUE(r->steps.empty());
    Frames(w, 1);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"end"}));
}

TEST(CoreRoutines, StopWithDeactivationDestructionAndByHandle) {
    rl::World w;
    auto* o = w.CreateObject("o");
    auto* r = o->AddComponent<Runner>();
    r->StartRoutine(r->Frames());
    Frames(w, 2);
    o->SetActive(false);
    // No frame runs between the two calls, so the deactivation itself must drop the routine.
    o->SetActive(true);
    const auto before = r->steps.size();
    Frames(w, 3);
    EXPECT_EQ(r->steps.size(), before) << "deactivation stops routines for good";

    rl::RoutineHandle h = r->StartRoutine(r->Frames());
    Frames(w, 1);
    r->StopRoutine(h);
    const auto stopped = r->steps.size();
    Frames(w, 3);
    EXPECT_EQ(r->steps.size(), stopped);

    r->StartRoutine(r->Timed());
    w.Destroy(o);
    Frames(w, 60);  // the routine's frame is gone with the component; nothing resumes into it
    EXPECT_FALSE(w.Find("o"));
}

TEST(CoreRoutines, ARoutineMayDeactivateItsOwnObject) {
    struct SelfStop : rl::Component {
        int after = 0;
        rl::Routine Go() {
            co_await rl::NextFrame{};
            gameObject().SetActive(false);
            // The routine is running inside its own coroutine frame here, so the deactivation must
            // not free that frame until the routine suspends. The second increment is never
            // reached, which leaves after at 1.
            ++after;  // still runs to the next suspension
            co_await rl::NextFrame{};
            ++after;
        }
    };
    rl::World w;
    auto* s = w.CreateObject("s")->AddComponent<SelfStop>();
    s->StartRoutine(s->Go());
    Frames(w, 5);
    EXPECT_EQ(s->after, 1);
}
