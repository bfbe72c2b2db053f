/*
 * Turns advert requests into event and completion calls, with or without the ad client.
 * ShowRewardedAd stores the caller's completion; an unforced request goes straight to
 * ExecuteRewardedVideoShown, while a forced one starts a client video and gets there through
 * OnAdClosed. _videoValidated carries the outcome: it is preset when the video starts, may be
 * changed by OnRewardVideoValidated and is read at closing. One completion is held at a time, so a
 * new request replaces a pending one.
 */
#include "services/AdsController.h"

#include "platform/core/Log.h"

namespace rl {
namespace {

const char* Text(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void AdsController::ResetStaticsForTests() {
    // The placement tags are not restored here, so a test that changes them has to put them back
    // itself.
    OnVideoStarted.Clear();
    OnVideoWatched.Clear();
    OnVideoEnded.Clear();
    AdCounter = 1;
}

void AdsController::OnStart() {
    DontDestroyOnLoad();
    IsShowingAd = false;
    AdPrivacySettings privacy;
    // The two optionals stay without a value, which is distinct from false; consent is passed as
    // given and no user id goes along.
    privacy.subjectToGdpr = std::nullopt;
    privacy.consentGiven = true;
    privacy.ageRestrictedUser = std::nullopt;
    privacy.userId.clear();
    privacy.forwardUserId = false;
    AdClient::Current().Initialize(privacy);
}

void AdsController::OnEnable() {
    AdClient& client = AdClient::Current();
    // Each subscription has its RemoveAll in OnDisable; a new event added here needs its line
    // there too.
    client.OnConfigLoaded.Add(this, &AdsController::OnAdConfigLoaded);
    client.OnConfigFailToLoad.Add(this, &AdsController::OnAdConfigFailToLoad);
    client.OnRewardValidated.Add(this, &AdsController::OnRewardVideoValidated);
    client.OnAdAvailable.Add(this, &AdsController::OnAdAvailable);
    client.OnAdNotAvailable.Add(this, &AdsController::OnAdNotAvailable);
    client.OnAdClosed.Add(this, &AdsController::OnAdClosed);
}

void AdsController::OnDisable() {
    AdClient& client = AdClient::Current();
    client.OnConfigLoaded.RemoveAll(this);
    client.OnConfigFailToLoad.RemoveAll(this);
    client.OnRewardValidated.RemoveAll(this);
    client.OnAdAvailable.RemoveAll(this);
    client.OnAdNotAvailable.RemoveAll(this);
    client.OnAdClosed.RemoveAll(this);
}

void AdsController::OnApplicationPause(bool paused) {
    if (_serviceAvailable) AdClient::Current().SetPaused(paused);
}

void AdsController::ShowRewardedAd(bool skippable, Completion onCompleted, bool forceVideo) {
    Log::Info("AD");
    _onCompleted = std::move(onCompleted);
    if (!forceVideo) {
        ExecuteRewardedVideoShown(true);
        return;
    }
    AdClient& client = AdClient::Current();
    const bool ready = skippable ? client.IsSkippableVideoReady(skippableVideoPlacementTag)
                                 : client.IsRewardedVideoReady(rewardedVideoPlacementTag);
    if (ready) {
        IsShowingAd = true;
        ExecuteShowRewardedAd(skippable);
        return;
    }
    // Forced but not ready: the caller gets false at once, with no video event raised.
    Complete(false);
}

void AdsController::ExecuteShowRewardedAd(bool skippable) {
    OnVideoStarted.Invoke();
    AdClient& client = AdClient::Current();
    if (skippable) {
        // A skippable video counts as a success at closing unless a validation event says
        // otherwise; a rewarded one starts as a failure and needs a valid reward first.
        _videoValidated = true;
        client.ShowSkippableVideo(skippableVideoPlacementTag);
    } else {
        _videoValidated = false;
        client.ShowRewardedVideo(rewardedVideoPlacementTag);
    }
}

void AdsController::ExecuteRewardedVideoShown(bool success) {
    OnVideoEnded.Invoke();
    if (success) {
        Log::Info("The ad was successfully shown.");
        OnVideoWatched.Invoke();
    } else {
        Log::Error("The ad failed to be shown.");
    }
    Complete(success);
    // Cleared last, so after a shown video the listeners and the completion still find it set.
    IsShowingAd = false;
}

void AdsController::Complete(bool success) {
    // Taken before the call: a completion runs once, also when the client reports a closing twice.
    Completion completion = std::move(_onCompleted);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly. Doing so
    // before the call lets the completion start a new request whose own completion is kept.
    _onCompleted = nullptr;
    if (completion) completion(success);
}

bool AdsController::IsRewardedAdsReady() {
    AdClient& client = AdClient::Current();
    const bool ready = client.IsRewardedVideoReady(rewardedVideoPlacementTag);
    // Repeated calls do not pile up loads: _loadingAd holds back further ones until OnAdAvailable
    // or OnAdNotAvailable clears it, and a later call can then try again.
    if (!ready && _serviceAvailable && !_loadingAd) {
        _loadingAd = true;
        client.LoadRewardedVideo(rewardedVideoPlacementTag);
    }
    Log::Warning("IsRewardedAdsReady {}", Text(ready));
    return ready;
}

void AdsController::ShowInterstitialAd(Completion onCompleted) {
    _onCompleted = std::move(onCompleted);
    ExecuteInterstitialShown();
}

void AdsController::ExecuteInterstitialShown() {
    Log::Info("The ad was successfully shown.");
    Complete(true);
    IsShowingAd = false;
}

void AdsController::OnAdConfigLoaded() {
    _serviceAvailable = true;
    AdClient& client = AdClient::Current();
    client.LoadSkippableVideo(skippableVideoPlacementTag);
    client.LoadRewardedVideo(rewardedVideoPlacementTag);
}

void AdsController::OnAdConfigFailToLoad(const std::string& error) {
    Log::Warning("The advert configuration failed to load: {}", error);
    _serviceAvailable = false;
}

void AdsController::OnRewardVideoValidated(const AdReward& reward) {
    Log::Info("I got {} of {}   tag={} IsRewardValid {} CustomJson: {}", reward.amount, reward.name,
              reward.placement, Text(reward.isValid), reward.customJson);
    _videoValidated = reward.isValid;
}

void AdsController::OnAdAvailable(const AdEvent& event) {
    if (event.IsRewardedVideo()) _loadingAd = false;
}

void AdsController::OnAdNotAvailable(const AdEvent& event) {
    if (event.IsRewardedVideo()) _loadingAd = false;
}

void AdsController::OnAdClosed(const AdEvent& event) {
    Log::Info("Ad closed: {}", event.placement);
    // An interstitial has no reward to validate, so its closing completes with true and raises no
    // video event.
    if (event.IsInterstitial()) {
        ExecuteInterstitialShown();
    } else {
        ExecuteRewardedVideoShown(_videoValidated);
    }
}

}  // namespace rl
