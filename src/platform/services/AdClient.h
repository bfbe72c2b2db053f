#pragma once
// The ad-mediation client: loads and shows interstitials, rewarded (not skippable) and skippable videos
// by placement tag, and reports what happens through its events. Every event is raised on the main
// thread.
//
// The game reaches the client through AdClient::Current(): the local client of the desktop build
// (LocalAdClient) unless another one was set (tests).
#include <optional>
#include <string>

#include "platform/services/Event.h"

namespace rl {

// Privacy settings handed over when the client is initialised. An empty optional is "not stated".
struct AdPrivacySettings {
    std::optional<bool> subjectToGdpr;      // the user falls under the EU data-protection regulation
    bool consentGiven = false;              // the user agreed to personalised adverts
    std::optional<bool> ageRestrictedUser;  // the user is under the age of consent
    std::string userId;                     // empty: none
    bool forwardUserId = false;             // hand userId on to the networks
};

enum class AdKind { Interstitial, SkippableVideo, RewardedVideo };

// What an availability or closing event concerns.
struct AdEvent {
    AdKind kind = AdKind::RewardedVideo;
    std::string placement;
    bool IsRewardedVideo() const { return kind == AdKind::RewardedVideo; }
    bool IsInterstitial() const { return kind == AdKind::Interstitial; }
};

// The reward of a rewarded video, confirmed by the mediation service.
struct AdReward {
    int amount = 0;
    std::string name;
    std::string placement;
    bool isValid = false;
    std::string customJson;
};

class AdClient {
public:
    virtual ~AdClient() = default;

    // The client the game uses: the one set last, else the local client.
    static AdClient& Current();
    // nullptr goes back to the local client. The client set must outlive its use.
    static void SetCurrent(AdClient* client);

    // Starts loading the configuration; OnConfigLoaded or OnConfigFailToLoad follows.
    virtual void Initialize(const AdPrivacySettings& privacy) = 0;
    // Each load ends with OnAdAvailable or OnAdNotAvailable for its kind and placement.
    virtual void LoadInterstitial(const std::string& placement) = 0;
    virtual void LoadSkippableVideo(const std::string& placement) = 0;
    virtual void LoadRewardedVideo(const std::string& placement) = 0;
    virtual bool IsInterstitialReady(const std::string& placement) = 0;
    virtual bool IsSkippableVideoReady(const std::string& placement) = 0;
    virtual bool IsRewardedVideoReady(const std::string& placement) = 0;
    // Shows an advert full screen; OnAdClosed follows when it goes away (at once-ish when nothing was
    // ready). A rewarded video raises OnRewardValidated before it closes when it has earned its reward.
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual void ShowSkippableVideo(const std::string& placement) = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    // The application went to the background (true) or came back (false).
    virtual void SetPaused(bool paused) = 0;

    Event<> OnConfigLoaded;
    Event<const std::string&> OnConfigFailToLoad;  // the error text
    Event<const AdReward&> OnRewardValidated;
    Event<const AdEvent&> OnAdAvailable;
    Event<const AdEvent&> OnAdNotAvailable;
    Event<const AdEvent&> OnAdClosed;
};

}  // namespace rl
