// [services][ads] AdsController: requests that are not forced, forced rewarded and skippable videos and
// how they end, readiness and loading, the client's events; and the whole road through the local ad
// client's stand-in video.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/AdStandIn.h"
#include "platform/services/LocalAdClient.h"
#include "platform/services/ServicePump.h"
#include "platform/ui/Button.h"
#include "services/AdsController.h"
#include "services/ServiceFakes.h"
#include "support/Recorder.h"

using rltest::Frames;

namespace {

// Base of both ad fixtures. It leaves MakeController to the derived SetUp, because an ad client
// has to be in place before the controller's first frame.
class AdsTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        rl::ServicePump::ClearForTests();
        rl::Input::Reset();
        // Lets the world begin the input frame itself, so a key that a test feeds is seen in the
        // frame run after it.
        w.inputHook = [] { rl::Input::BeginFrame(); };
        rl::AdsController::OnVideoStarted.Add([this] { events.push_back("started"); });
        rl::AdsController::OnVideoWatched.Add([this] { events.push_back("watched"); });
        rl::AdsController::OnVideoEnded.Add([this] { events.push_back("ended"); });
    }
    // TearDown runs before the members are destroyed, so the vector still exists while the static
    // listeners are dropped. Left in place, they would push into a dead fixture during the next
    // test.
    void TearDown() override {
        rl::AdsController::ResetStaticsForTests();  // the listeners above hold this fixture
        rl::ServicePump::ClearForTests();
        rl::Input::Reset();
    }
    // Runs one frame so that the controller has done its first-frame work, such as initialising
    // the client, before a test calls it.
    void MakeController() {
        controllerObject = w.CreateObject("AdsController");
        ads = controllerObject->AddComponent<rl::AdsController>();
        Frames(w, 1);
    }
    // Writes into the same vector as the listeners, so a test can check that the completion comes
    // after the events.
    rl::AdsController::Completion Done() {
        return [this](bool success) { events.push_back(success ? "done:true" : "done:false"); };
    }

    rl::World w;
    rl::SceneObject* controllerObject = nullptr;
    rl::AdsController* ads = nullptr;
    std::vector<std::string> events;
};

// gtest builds the fixture before it calls SetUp, so the client member is already the current one
// when MakeController runs.
class AdsControllerTest : public AdsTestBase {
protected:
    void SetUp() override {
        AdsTestBase::SetUp();
        MakeController();
    }
    rltest::FakeAdClient client;  // made before the controller subscribes
};

using Events = std::vector<std::string>;

}  // namespace

// Consent is the only answer passed on. The GDPR and age settings stay unset, which is not the
// same as false.
TEST_F(AdsControllerTest, FirstFrameKeepsTheObjectAndInitialisesTheClientWithConsent) {
    EXPECT_TRUE(controllerObject->keptAcrossScenes());
    EXPECT_EQ(rl::AdsController::Instance(), ads);
    EXPECT_EQ(client.initializations, 1);
    EXPECT_TRUE(client.privacy.consentGiven);
    EXPECT_FALSE(client.privacy.subjectToGdpr.has_value());
    EXPECT_FALSE(client.privacy.ageRestrictedUser.has_value());
    EXPECT_TRUE(client.privacy.userId.empty());
    EXPECT_FALSE(client.privacy.forwardUserId);
    EXPECT_EQ(rl::AdsController::AdCounter, 1);
}

// With the last argument false no video starts, so there is no started event. The rest comes in
// the order of a real video: ended, watched, then the completion with true.
TEST_F(AdsControllerTest, ARequestThatIsNotForcedCompletesAtOnceAsAfterAVideo) {
    rl::LogCapture log;
    ads->ShowRewardedAd(true, Done(), false);
    EXPECT_EQ(events, (Events{"ended", "watched", "done:true"}));
    EXPECT_TRUE(client.calls.empty()) << "nothing is shown";
    EXPECT_FALSE(ads->IsShowingAd);
    EXPECT_TRUE(log.Contains("The ad was successfully shown."));

    events.clear();
    ads->ShowRewardedAd(true, nullptr, false);  // the in-level continue passes no completion
    EXPECT_EQ(events, (Events{"ended", "watched"}));
}

// Three closings are tried: after a validation, without one, and with no video outstanding. The
// validation is only noted; the closing report decides what the completion gets.
TEST_F(AdsControllerTest, AForcedRewardedVideoPaysOnlyWhenValidatedBeforeItCloses) {
    client.rewardedReady = true;
    ads->ShowRewardedAd(false, Done(), true);
    EXPECT_EQ(events, Events{"started"});
    EXPECT_EQ(client.calls, Events{"show rewarded rewardedvideo"});
    EXPECT_TRUE(ads->IsShowingAd);

    rl::AdReward reward;
    reward.amount = 1;
    reward.name = "reward";
    reward.placement = "rewardedvideo";
    reward.isValid = true;
    client.OnRewardValidated.Invoke(reward);
    client.OnAdClosed.Invoke({rl::AdKind::RewardedVideo, "rewardedvideo"});
    // Had the validation paid by itself, done:true would stand before ended.
    EXPECT_EQ(events, (Events{"started", "ended", "watched", "done:true"}));
    EXPECT_FALSE(ads->IsShowingAd);

    // The next one is closed early: it fails although the one before was validated.
    events.clear();
    rl::LogCapture log;
    ads->ShowRewardedAd(false, Done(), true);
    client.OnAdClosed.Invoke({rl::AdKind::RewardedVideo, "rewardedvideo"});
    EXPECT_EQ(events, (Events{"started", "ended", "done:false"}));
    EXPECT_TRUE(log.Contains("The ad failed to be shown."));

    // A second closing report does not pay again.
    events.clear();
    client.OnAdClosed.Invoke({rl::AdKind::RewardedVideo, "rewardedvideo"});
    EXPECT_EQ(events, Events{"ended"}) << "the completion ran already";
}

// No reward is validated here: for a skippable video the closing report is enough. The first
// argument picks the kind, true for skippable and false for rewarded.
TEST_F(AdsControllerTest, AForcedSkippableVideoSucceedsWhenClosed) {
    client.skippableReady = true;
    ads->ShowRewardedAd(true, Done(), true);
    EXPECT_EQ(client.calls, Events{"show skippable video"});
    client.OnAdClosed.Invoke({rl::AdKind::SkippableVideo, "video"});
    EXPECT_EQ(events, (Events{"started", "ended", "watched", "done:true"}));
}

// Neither ready flag is set in the fake, so the request ends before started is raised. The
// completion still runs, with false, so the caller is not left waiting.
TEST_F(AdsControllerTest, NoVideoReadyFailsWithoutAnyEvent) {
    ads->ShowRewardedAd(false, Done(), true);
    EXPECT_EQ(events, Events{"done:false"});
    EXPECT_TRUE(client.calls.empty());
    EXPECT_FALSE(ads->IsShowingAd);
}

// IsRewardedAdsReady does more than answer: it asks for a load when the configuration is there, no
// video is ready and no load is running. The client's reports move the controller between these
// states.
TEST_F(AdsControllerTest, ReadinessLoadsOneRewardedVideoAtATime) {
    EXPECT_FALSE(ads->IsRewardedAdsReady());
    EXPECT_TRUE(client.calls.empty()) << "no load before the configuration has loaded";

    client.OnConfigLoaded.Invoke();
    EXPECT_EQ(client.calls, (Events{"load skippable video", "load rewarded rewardedvideo"}));
    // Leaves out the load started by the configuration event. The count of 1 below belongs to the
    // first of the two queries; the second finds a load in progress.
    client.calls.clear();

    EXPECT_FALSE(ads->IsRewardedAdsReady());
    EXPECT_FALSE(ads->IsRewardedAdsReady());
    EXPECT_EQ(client.Count("load rewarded rewardedvideo"), 1) << "a load is running";
    client.OnAdNotAvailable.Invoke({rl::AdKind::SkippableVideo, "video"});
    EXPECT_FALSE(ads->IsRewardedAdsReady());
    EXPECT_EQ(client.Count("load rewarded rewardedvideo"), 1) << "the skippable video's event does not count";
    // This report ends the running load, so the next query asks again and the count goes from 1 to
    // 2.
    client.OnAdNotAvailable.Invoke({rl::AdKind::RewardedVideo, "rewardedvideo"});
    EXPECT_FALSE(ads->IsRewardedAdsReady());
    EXPECT_EQ(client.Count("load rewarded rewardedvideo"), 2);

    client.OnAdAvailable.Invoke({rl::AdKind::RewardedVideo, "rewardedvideo"});
    client.rewardedReady = true;
    rl::LogCapture log;
    EXPECT_TRUE(ads->IsRewardedAdsReady());
    EXPECT_EQ(client.Count("load rewarded rewardedvideo"), 2);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, rl::LogLevel::Warning);
    EXPECT_EQ(log.Lines().back().text, "IsRewardedAdsReady True");

    // A failed configuration stops loading.
    client.OnConfigFailToLoad.Invoke("offline");
    client.rewardedReady = false;
    client.calls.clear();
    EXPECT_FALSE(ads->IsRewardedAdsReady());
    EXPECT_TRUE(client.calls.empty());
}

TEST_F(AdsControllerTest, EventsAreHeardOnlyWhileActiveAndPauseGoesToAnAvailableService) {
    ads->OnApplicationPause(true);
    EXPECT_TRUE(client.calls.empty()) << "the service is not available yet";

    // The report goes out while the object is inactive and must leave the flag false. It is raised
    // again after the reactivation to show that the subscription is back.
    controllerObject->SetActive(false);
    client.OnConfigLoaded.Invoke();
    EXPECT_FALSE(ads->_serviceAvailable);
    controllerObject->SetActive(true);
    client.OnConfigLoaded.Invoke();
    EXPECT_TRUE(ads->_serviceAvailable);
    EXPECT_EQ(client.OnConfigLoaded.listenerCount(), 1u) << "subscribed once";

    client.calls.clear();
    w.SendApplicationPause(true);
    w.SendApplicationPause(false);
    EXPECT_EQ(client.calls, (Events{"pause true", "pause false"}));
}

TEST_F(AdsControllerTest, ListenersAttachOnceAndDieWithTheirObject) {
    struct Listener : rl::Component {
        int ended = 0;
        void OnAdEnded() { ++ended; }
    };
    rl::SceneObject* menu = w.CreateObject("Menu");
    auto* listener = menu->AddComponent<Listener>();
    for (int i = 0; i < 2; ++i) {
        // Remove before Add makes the step repeatable. The second pass takes away the entry of the
        // first, so one entry remains and ended reads 1, not 2.
        rl::AdsController::OnVideoEnded.Remove(listener, &Listener::OnAdEnded);
        rl::AdsController::OnVideoEnded.Add(listener, &Listener::OnAdEnded);
    }
    int paid = 0;
    ads->ShowRewardedAd(true, nullptr, false);
    EXPECT_EQ(listener->ended, 1);

    // A completion made with Callback is not called once its component is gone.
    struct Shop : rl::Component {
        int* paid = nullptr;
        void RewardZiskan(bool success) { *paid += success ? 1 : 0; }
    };
    auto* shop = menu->AddComponent<Shop>();
    shop->paid = &paid;
    client.rewardedReady = true;
    ads->ShowRewardedAd(false, rl::AdsController::Callback(shop, &Shop::RewardZiskan), true);
    // The video is still open when the menu goes, so the controller holds a completion whose
    // component no longer exists.
    w.Destroy(menu);
    Frames(w, 1);
    // A closing of this kind needs no validation to succeed. A rewarded one without validation
    // would pass false, which adds 0, and paid would stay 0 even if the dead shop were called.
    client.OnAdClosed.Invoke({rl::AdKind::SkippableVideo, "video"});
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(rl::AdsController::OnVideoEnded.listenerCount(), 1u) << "only the test's own listener is left";
}

// ---------------------------------------------------------------- with the local ad client

namespace {

// Runs the controller against the local client, a single object that outlives each test and is
// therefore reset at both ends.
class LocalAdsTest : public AdsTestBase {
protected:
    void SetUp() override {
        AdsTestBase::SetUp();
        local.ResetForTests();
        rl::LocalAdClient::Settings settings;
        // At sixty frames a second the two delays of 0.2 s come to 24 frames, so the 40 run below
        // leave room. A video of two seconds lasts 120 frames.
        settings.configDelaySeconds = 0.2f;
        settings.loadSeconds = 0.2f;
        settings.rewardedVideoSeconds = 2;
        settings.skippableVideoSeconds = 2;
        local.Configure(settings);
        MakeController();
        Frames(w, 40);  // configuration and the first loads
    }
    void TearDown() override {
        local.ResetForTests();
        AdsTestBase::TearDown();
    }
    rl::Button* CloseButton() {
        rl::AdStandIn* s = local.standIn();
        if (!s) return nullptr;
        return s->gameObject().FindChild("Panel/Close")->GetComponent<rl::Button>();
    }
    rl::LocalAdClient& local = rl::LocalAdClient::Instance();
};

}  // namespace

TEST_F(LocalAdsTest, TheMenusRewardPaysOnlyForAVideoThatRanToItsEnd) {
    ASSERT_TRUE(ads->_serviceAvailable);
    ASSERT_TRUE(ads->IsRewardedAdsReady());

    ads->ShowRewardedAd(false, Done(), true);
    ASSERT_NE(local.standIn(), nullptr);
    Frames(w, 60);
    ASSERT_NE(CloseButton(), nullptr);
    EXPECT_FALSE(CloseButton()->gameObject().activeSelf()) << "no close control before the end";
    // Together with the 60 frames above this makes 130, ten past the end of the video.
    Frames(w, 70);
    ASSERT_TRUE(CloseButton()->gameObject().activeSelf());
    EXPECT_EQ(events, Events{"started"}) << "nothing is paid before the player closes the video";
    CloseButton()->Click();
    EXPECT_EQ(events, (Events{"started", "ended", "watched", "done:true"}));
    EXPECT_FALSE(ads->IsShowingAd);

    // The next video is loaded after the close; this one is left with the back key.
    Frames(w, 20);
    ASSERT_TRUE(ads->IsRewardedAdsReady());
    events.clear();
    ads->ShowRewardedAd(false, Done(), true);
    // Thirty frames are a quarter of the video, so leaving now earns nothing. The key is fed
    // before the frame that has to read it.
    Frames(w, 30);
    rl::Input::FeedKeyDown(rl::Key::Escape);
    Frames(w, 1);
    EXPECT_EQ(events, (Events{"started", "ended", "done:false"}));
    EXPECT_EQ(local.standIn(), nullptr);
}

// No frame runs between the request and the click, so the close control has to be active from the
// start. Closing at once still counts as watched.
TEST_F(LocalAdsTest, ASkippableVideoCanBeClosedAtOnce) {
    ads->ShowRewardedAd(true, Done(), true);
    ASSERT_NE(CloseButton(), nullptr);
    EXPECT_TRUE(CloseButton()->gameObject().activeSelf());
    CloseButton()->Click();
    EXPECT_EQ(events, (Events{"started", "ended", "watched", "done:true"}));
}
