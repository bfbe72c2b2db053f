#pragma once
// The game's one front to the ad-mediation client (single instance, AdsController::Instance()), on an
// object of the start-up scene that survives scene changes. A video is shown only when the caller forces
// it (the menu's currency rewards); every other request completes at once exactly as after a shown
// video. Interstitials are never shown.
//
// Listeners of the static video events attach with their own member function, and take it off again
// the same way; a listener whose object has been destroyed is never called:
//   AdsController::OnVideoEnded.Remove(this, &Menu::OnAdEnded);
//   AdsController::OnVideoEnded.Add(this, &Menu::OnAdEnded);
// A completion that calls into a component is made with Callback(this, &Menu::RewardZiskan), so that it
// is not called once that component is gone.
#include <functional>
#include <string>

#include "foundation/SingletonComponent.h"
#include "platform/services/AdClient.h"
#include "platform/services/Event.h"

namespace rl {

class AdsController : public SingletonComponent<AdsController> {
public:
    using Completion = std::function<void(bool success)>;

    static inline Event<> OnVideoStarted;  // a video starts
    static inline Event<> OnVideoWatched;  // a video ended with success
    static inline Event<> OnVideoEnded;    // a video request ends, shown or not
    static inline std::string interstitialPlacementTag = "interstitial";
    static inline std::string rewardedVideoPlacementTag = "rewardedvideo";
    static inline std::string skippableVideoPlacementTag = "video";
    // Raised by the in-level interface on every continue; a video is offered every second time. Starts
    // at 1 with the program.
    static inline int AdCounter = 1;

    bool IsShowingAd = false;        // a video is on screen
    bool _loadingAd = false;         // a rewarded video is being loaded
    bool _serviceAvailable = false;  // the client's configuration has loaded
    bool _videoValidated = false;    // the client confirmed the reward of the last video
    Completion _onCompleted;         // the pending caller's completion

    // `fn` of `owner`, called only while `owner` lives.
    template <class T>
    static Completion Callback(T* owner, void (T::*fn)(bool)) {
        Ref<T> ref = owner;
        return [ref, fn](bool success) {
            if (T* o = ref.Get()) (o->*fn)(success);
        };
    }

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    // Asks for a video; `onCompleted` (may be empty) gets whether it succeeded.
    void ShowRewardedAd(bool skippable, Completion onCompleted, bool forceVideo);
    // Whether a rewarded video is ready now; starts loading one when not.
    bool IsRewardedAdsReady();
    // Completes at once as after a shown advert.
    void ShowInterstitialAd(Completion onCompleted);

    // Handlers of the client's events.
    void OnAdConfigLoaded();
    void OnAdConfigFailToLoad(const std::string& error);
    void OnRewardVideoValidated(const AdReward& reward);
    void OnAdAvailable(const AdEvent& event);
    void OnAdNotAvailable(const AdEvent& event);
    void OnAdClosed(const AdEvent& event);

    // Back to the start of a run: counter 1, no listeners (tests).
    static void ResetStaticsForTests();

private:
    void ExecuteShowRewardedAd(bool skippable);
    void ExecuteRewardedVideoShown(bool success);
    void ExecuteInterstitialShown();
    // Takes the pending completion and calls it (when set) with `success`.
    void Complete(bool success);
};

}  // namespace rl
