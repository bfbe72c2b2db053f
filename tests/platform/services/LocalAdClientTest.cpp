// [platform][services] The local ad client: configuration after its delay, loads and fill, the
// stand-in video's close control and reward, and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/AppInfo.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/AdStandIn.h"
#include "platform/services/LocalAdClient.h"
#include "platform/services/ServicePump.h"
#include "platform/ui/Button.h"
#include "support/Recorder.h"

using rltest::Frames;
using Events = std::vector<std::string>;

namespace {

// The word returned here becomes part of the event strings the tests compare, as in "closed
// rewarded rewardedvideo". The switch has no default, so a compiler that warns about unhandled
// enumerators can point here when a kind is added; a value outside the enumeration falls through
// to "?".
std::string Name(rl::AdKind kind) {
    switch (kind) {
        case rl::AdKind::Interstitial:
            return "interstitial";
        case rl::AdKind::SkippableVideo:
            return "skippable";
        case rl::AdKind::RewardedVideo:
            return "rewarded";
    }
    return "?";
}

// The listeners attached in SetUp turn the client's callbacks into strings in events. A test calls
// the client, runs frames of w to let time pass, then compares the whole list, so a missing, extra
// or reordered event fails it.
class LocalAdClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pump and the input are static, so calls or keys left by an earlier test would
        // otherwise turn up in this one.
        rl::ServicePump::ClearForTests();
        rl::Input::Reset();
        w.inputHook = [] { rl::Input::BeginFrame(); };
        // At 60 frames a second the configuration delay is 30 frames, a load 12, the skippable
        // video 60 and the rewarded one 120. The frame counts in the tests are chosen to fall
        // clearly on one side of these.
        settings.configDelaySeconds = 0.5f;
        settings.loadSeconds = 0.2f;
        settings.skippableVideoSeconds = 1;
        settings.rewardedVideoSeconds = 2;
        settings.rewardAmount = 3;
        settings.rewardName = "coins";
        client.Configure(settings);
        client.OnConfigLoaded.Add([this] { events.push_back("configLoaded"); });
        client.OnConfigFailToLoad.Add([this](const std::string&) { events.push_back("configFailed"); });
        client.OnAdAvailable.Add([this](const rl::AdEvent& e) {
            events.push_back("available " + Name(e.kind) + " " + e.placement);
        });
        client.OnAdNotAvailable.Add([this](const rl::AdEvent& e) {
            events.push_back("notAvailable " + Name(e.kind) + " " + e.placement);
        });
        client.OnAdClosed.Add(
            [this](const rl::AdEvent& e) { events.push_back("closed " + Name(e.kind) + " " + e.placement); });
        client.OnRewardValidated.Add([this](const rl::AdReward& r) {
            events.push_back("validated " + std::to_string(r.amount) + " " + r.name + " " + r.placement +
                             (r.isValid ? " valid" : " invalid"));
        });
    }
    // Runs before the fixture's members are destroyed, so calls still posted are dropped while the
    // client and the events list exist.
    void TearDown() override {
        rl::ServicePump::ClearForTests();
        rl::Input::Reset();
    }
    // 35 frames are about 0.58 s, past the 0.5 s delay. The "configLoaded" event is then cleared
    // so that a test starts from an empty list. A failed ASSERT returns from this helper only; the
    // calling test still goes on.
    void Configured() {
        client.Initialize({});
        Frames(w, 35);
        ASSERT_EQ(client.configState(), rl::LocalAdClient::ConfigState::Loaded);
        events.clear();
    }
    // Needs a loaded configuration, so call Configured first. 15 frames are 0.25 s against a load
    // time of 0.2 s, and the "available" event is cleared. A kind other than RewardedVideo is
    // loaded as a skippable video.
    void Loaded(rl::AdKind kind, const std::string& placement) {
        if (kind == rl::AdKind::RewardedVideo)
            client.LoadRewardedVideo(placement);
        else
            client.LoadSkippableVideo(placement);
        Frames(w, 15);
        events.clear();
    }
    rl::Button* Close() {
        rl::AdStandIn* s = client.standIn();
        return s ? s->gameObject().FindChild("Panel/Close")->GetComponent<rl::Button>() : nullptr;
    }

    rl::World w;
    rl::LocalAdClient::Settings settings;
    rl::LocalAdClient client;
    Events events;
};

}  // namespace

TEST_F(LocalAdClientTest, TheConfigurationLoadsAfterItsDelayOrFails) {
    rl::AdPrivacySettings privacy;
    privacy.consentGiven = true;
    client.Initialize(privacy);
    EXPECT_EQ(client.configState(), rl::LocalAdClient::ConfigState::Loading);
    EXPECT_TRUE(client.privacy().consentGiven);
    // 25 frames are about 0.42 s, short of the 0.5 s delay; the ten that follow bring it to about
    // 0.58 s.
    Frames(w, 25);
    EXPECT_TRUE(events.empty());
    Frames(w, 10);
    EXPECT_EQ(events, Events{"configLoaded"});

    // After the reset the client can be initialized a second time. The listeners from SetUp stay
    // attached, which is why the failure below still reaches events.
    client.ResetForTests();
    settings.configFails = true;
    client.Configure(settings);
    events.clear();
    client.Initialize({});
    Frames(w, 35);
    EXPECT_EQ(events, Events{"configFailed"});
    client.LoadRewardedVideo("rewardedvideo");
    // One frame is enough: without a configuration the refusal does not wait for the load time.
    // The list still starts with "configFailed", hence back().
    Frames(w, 1);
    EXPECT_EQ(events.back(), "notAvailable rewarded rewardedvideo")
        << "nothing loads without a configuration";
    EXPECT_FALSE(client.IsRewardedVideoReady("rewardedvideo"));
}

TEST_F(LocalAdClientTest, LoadsFillByPlacementAndRunOneAtATime) {
    // A fill of 0.5 makes the first load miss and the second succeed, and 0 makes the load miss.
    // The interstitial placement has no entry here and does fill.
    settings.fill = {{"rewardedvideo", 0.5f}, {"video", 0.0f}};
    client.Configure(settings);
    Configured();
    client.LoadRewardedVideo("rewardedvideo");
    // Asked again while the first load is still running, so no second load starts and the count
    // below stays at 1.
    client.LoadRewardedVideo("rewardedvideo");
    client.LoadSkippableVideo("video");
    client.LoadInterstitial("interstitial");
    EXPECT_EQ(client.loadsStarted(rl::AdKind::RewardedVideo, "rewardedvideo"), 1);
    EXPECT_TRUE(client.loading(rl::AdKind::RewardedVideo, "rewardedvideo"));
    // Six frames are 0.1 s, half the load time; with the next eight it is about 0.23 s, past the
    // 0.2 s. The answers then come in the order the loads were asked for.
    Frames(w, 6);
    EXPECT_TRUE(events.empty()) << "a load takes its time";
    Frames(w, 8);
    EXPECT_EQ(events, (Events{"notAvailable rewarded rewardedvideo", "notAvailable skippable video",
                              "available interstitial interstitial"}));
    EXPECT_TRUE(client.IsInterstitialReady("interstitial"));
    EXPECT_FALSE(client.IsRewardedVideoReady("rewardedvideo"));

    events.clear();
    client.LoadRewardedVideo("rewardedvideo");  // half the loads fill: this one does
    Frames(w, 14);
    EXPECT_EQ(events, Events{"available rewarded rewardedvideo"});
    EXPECT_TRUE(client.IsRewardedVideoReady("rewardedvideo"));
    EXPECT_FALSE(client.IsSkippableVideoReady("rewardedvideo")) << "readiness is per kind and placement";
}

TEST_F(LocalAdClientTest, ASkippableVideoClosesFromTheStartWithoutReward) {
    Configured();
    Loaded(rl::AdKind::SkippableVideo, "video");
    client.ShowSkippableVideo("video");
    ASSERT_NE(client.standIn(), nullptr);
    EXPECT_TRUE(client.standIn()->gameObject().keptAcrossScenes());
    EXPECT_FALSE(client.IsSkippableVideoReady("video")) << "showing uses the loaded video";
    Frames(w, 1);
    ASSERT_NE(Close(), nullptr);
    EXPECT_TRUE(Close()->gameObject().activeSelf());
    // No frame runs between the click and the check, so the closed event is sent from inside the
    // click itself.
    Close()->Click();
    EXPECT_EQ(events, Events{"closed skippable video"});
    Frames(w, 15);
    EXPECT_EQ(client.standIn(), nullptr);
    EXPECT_TRUE(client.IsSkippableVideoReady("video")) << "loaded again after closing";
}

TEST_F(LocalAdClientTest, ARewardedVideoValidatesOnlyWhenItRunsToItsEnd) {
    Configured();
    Loaded(rl::AdKind::RewardedVideo, "rewardedvideo");
    client.ShowRewardedVideo("rewardedvideo");
    Frames(w, 1);
    EXPECT_FALSE(Close()->gameObject().activeSelf()) << "no close control until the end";
    client.SetPaused(true);
    // 150 frames are 2.5 s, longer than the whole two-second video, so a countdown that ran on
    // while paused would have ended here.
    Frames(w, 150);
    EXPECT_TRUE(events.empty()) << "the countdown stands while the application is away";
    client.SetPaused(false);
    // With the one frame before the pause this makes 111 of the 120 frames; the next 15 carry it
    // past the end. The reward is validated at that point, before the player closes anything.
    Frames(w, 110);
    EXPECT_TRUE(events.empty());
    Frames(w, 15);
    EXPECT_EQ(events, Events{"validated 3 coins rewardedvideo valid"});
    ASSERT_TRUE(Close()->gameObject().activeSelf());
    Close()->Click();
    EXPECT_EQ(events, (Events{"validated 3 coins rewardedvideo valid", "closed rewarded rewardedvideo"}));

    // Left early with the back key: closed, no reward.
    Frames(w, 15);
    // Removes the "available" event of the load that followed the close, leaving only what the
    // second showing causes.
    events.clear();
    client.ShowRewardedVideo("rewardedvideo");
    // Halfway through the two seconds, so the back key arrives before the reward is due and only
    // the closed event may follow.
    Frames(w, 60);
    rl::Input::FeedKeyDown(rl::Key::Escape);
    Frames(w, 1);
    EXPECT_EQ(events, Events{"closed rewarded rewardedvideo"});
}

TEST_F(LocalAdClientTest, ShowingWhatIsNotReadyClosesOnTheNextFrame) {
    Configured();
    // Nothing was loaded, yet the caller still gets its closed event and is not left waiting. It
    // comes on the next frame and not inside the call, as for a video that was really shown.
    client.ShowRewardedVideo("rewardedvideo");
    EXPECT_EQ(client.standIn(), nullptr);
    EXPECT_TRUE(events.empty());
    Frames(w, 1);
    EXPECT_EQ(events, Events{"closed rewarded rewardedvideo"});
}

TEST_F(LocalAdClientTest, TheStandInOpensWithTheProgramsNameInCapitals) {
    // The application info is shared by the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const rl::AppInfo before = rl::AppInfo::Get();
    Configured();
    Loaded(rl::AdKind::SkippableVideo, "video");
    // With an empty name the headline loses the blank line as well as the name, and does not open
    // with empty lines.
    const struct {
        const char* name;
        const char* headline;
    } cases[] = {
        {"Ridgeline", "RIDGELINE\n\nA stand-in for a skippable video (video)"},
        {"", "A stand-in for a skippable video (video)"},  // the engine has no name of its own
    };
    for (const auto& c : cases) {
        rl::AppInfo app;
        app.name = c.name;
        rl::AppInfo::Set(app);
        client.ShowSkippableVideo("video");
        ASSERT_NE(client.standIn(), nullptr);
        EXPECT_EQ(client.standIn()->headline, c.headline);
        Frames(w, 1);
        Close()->Click();
        // Closing starts a new load, and the next case can only show a video once that load is
        // done.
        Frames(w, 15);
    }
    rl::AppInfo::Set(before);
}
