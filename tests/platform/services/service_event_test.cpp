// [platform][services] Event and ServicePump: listeners that die with their objects, attaching once,
// removal during a call; calls posted for a later frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/Event.h"
#include "platform/services/LocalServiceView.h"
#include "platform/services/ServicePump.h"
#include "support/Recorder.h"

using rltest::Frames;

namespace {

// Writes the name of its object to a log it does not own. The log must be set before the event is
// invoked, since the methods use the pointer unchecked.
struct Listener : rl::Component {
    std::vector<std::string>* log = nullptr;
    void OnEnded() { log->push_back(gameObject().name); }
    void OnValue(int v) { log->push_back(gameObject().name + std::to_string(v)); }
};

}  // namespace

TEST(ServiceEventTest, MemberListenersAttachOnceAndDieWithTheirObject) {
    rl::World w;
    std::vector<std::string> log;
    rl::Event<> ended;
    auto* a = w.CreateObject("a")->AddComponent<Listener>();
    auto* b = w.CreateObject("b")->AddComponent<Listener>();
    a->log = b->log = &log;
    // The first Remove finds nothing and does no harm; each later one takes off the listener that
    // the round before added. After three rounds "a" is attached once.
    for (int i = 0; i < 3; ++i) {
        ended.Remove(a, &Listener::OnEnded);
        ended.Add(a, &Listener::OnEnded);
    }
    ended.Add(b, &Listener::OnEnded);
    ended.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    // Nobody removes the listener of "a" by hand. Once the frame has completed the destruction,
    // Invoke must pass it over, and it no longer counts as attached.
    w.Destroy(&a->gameObject());
    Frames(w, 1);
    log.clear();
    ended.Invoke();
    EXPECT_EQ(log, std::vector<std::string>{"b"});
    EXPECT_EQ(ended.listenerCount(), 1u);
}

TEST(ServiceEventTest, AListenerRemovedDuringACallIsNotCalled) {
    rl::World w;
    std::vector<std::string> log;
    rl::Event<int> changed;
    auto* second = w.CreateObject("second")->AddComponent<Listener>();
    second->log = &log;
    // The first listener changes the list while Invoke is going through it. The second was
    // attached when the call began, yet must not receive the 7.
    changed.Add([&](int) {
        log.push_back("first");
        changed.Remove(second, &Listener::OnValue);
    });
    changed.Add(second, &Listener::OnValue);
    changed.Invoke(7);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST(ServicePumpTest, PostedCallsRunAtALaterFrameInDueOrder) {
    rl::ServicePump::ClearForTests();
    rl::World w;
    std::vector<std::string> log;
    // Posted first but due last: the order of running follows the due time, not the order of
    // posting.
    rl::ServicePump::Post([&] { log.push_back("late"); }, 0.1f);
    rl::ServicePump::Post(
        [&] {
            log.push_back("soon");
            // A call posted from a running one waits for the next frame even with no delay, so
            // calls that post themselves again cannot keep a single frame busy for ever.
            rl::ServicePump::Post([&] { log.push_back("posted while running"); }, 0);
        },
        0);
    EXPECT_TRUE(log.empty());
    Frames(w, 1);
    EXPECT_EQ(log, std::vector<std::string>{"soon"});
    Frames(w, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"soon", "posted while running"}));
    // Seven frames in all, about 0.12 s, so the 0.1 s call is due.
    Frames(w, 5);
    EXPECT_EQ(log.back(), "late");
    EXPECT_EQ(rl::ServicePump::PendingCount(), 0u);
}

TEST(ServicePumpTest, TheBackKeyGoesToTheLatestOverlayOnly) {
    rl::ServicePump::ClearForTests();
    rl::Input::Reset();
    rl::World w;
    w.inputHook = [] { rl::Input::BeginFrame(); };
    // The references turn false once their component is destroyed, so they can be tested after the
    // views close, where plain pointers would dangle.
    rl::Ref<rl::LocalServiceView> view =
        w.CreateObject("GameServiceView")->AddComponent<rl::LocalServiceView>();
    rl::Ref<rl::LocalServiceView> standIn = w.CreateObject("AdStandIn")->AddComponent<rl::LocalServiceView>();
    rl::Input::FeedKeyDown(rl::Key::Escape);
    Frames(w, 1);
    EXPECT_FALSE(standIn) << "the latest overlay closed";
    EXPECT_TRUE(view);
    // The key has to go up first for the second down to count as a new press.
    rl::Input::FeedKeyUp(rl::Key::Escape);
    rl::Input::FeedKeyDown(rl::Key::Escape);
    Frames(w, 1);
    EXPECT_FALSE(view);
    rl::Input::Reset();
}
