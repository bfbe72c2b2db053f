#pragma once
// The ad client of the desktop build. Nothing goes over a network: the configuration "loads" after a
// delay (or fails), a load fills a placement after a delay according to its fill rate, and showing an
// advert puts a full-screen stand-in over the game (AdStandIn) with a countdown over real time.
//
// - Skippable videos and interstitials can be closed from the start; they never validate a reward.
// - A rewarded video shows its close control only at the end of its countdown; running to the end
//   raises OnRewardValidated with a valid reward. Closing it earlier (the back key) closes it without
//   a reward.
// - Showing uses up the loaded advert; with `reloadAfterShow` the placement loads again after closing.
// - Showing a placement that is not ready raises OnAdClosed at the next frame, without a reward.
//
// Every event is raised on the main thread: availability and configuration at the input step of a
// later frame (ServicePump), closing and validation from the stand-in's own update or its close button.
// The settings come from the "ads" object of data/settings.json.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Ref.h"
#include "platform/services/AdClient.h"

namespace rl {

class SceneObject;
class AdStandIn;

class LocalAdClient : public AdClient {
public:
    struct Settings {
        float configDelaySeconds = 1;  // real seconds from Initialize to the configuration event
        bool configFails = false;      // the configuration fails to load
        float loadSeconds = 0.5f;      // real seconds a load takes
        // Share of loads that fill, 0..1, by placement; placements not listed fill every load.
        std::map<std::string, float, std::less<>> fill;
        float interstitialSeconds = 5;
        float skippableVideoSeconds = 10;
        float rewardedVideoSeconds = 15;
        int rewardAmount = 1;
        std::string rewardName = "reward";
        bool reloadAfterShow = true;

        // Reads the "ads" object of a settings file; absent fields keep their defaults. "" when read
        // (also when the object is absent), else what is wrong.
        static std::string Load(const std::filesystem::path& file, Settings& out);
    };

    enum class ConfigState { NotStarted, Loading, Loaded, Failed };

    // The process's local ad client, its settings read from the content folder on first use.
    static LocalAdClient& Instance();

    LocalAdClient();
    ~LocalAdClient() override;
    LocalAdClient(const LocalAdClient&) = delete;
    LocalAdClient& operator=(const LocalAdClient&) = delete;

    void Configure(const Settings& settings) { settings_ = settings; }
    const Settings& settings() const { return settings_; }

    // Back to the start of a run: configuration, loads and the stand-in gone, events unchanged.
    void ResetForTests();

    // ---- AdClient
    void Initialize(const AdPrivacySettings& privacy) override;
    void LoadInterstitial(const std::string& placement) override { Load(AdKind::Interstitial, placement); }
    void LoadSkippableVideo(const std::string& placement) override {
        Load(AdKind::SkippableVideo, placement);
    }
    void LoadRewardedVideo(const std::string& placement) override { Load(AdKind::RewardedVideo, placement); }
    bool IsInterstitialReady(const std::string& placement) override {
        return Ready(AdKind::Interstitial, placement);
    }
    bool IsSkippableVideoReady(const std::string& placement) override {
        return Ready(AdKind::SkippableVideo, placement);
    }
    bool IsRewardedVideoReady(const std::string& placement) override {
        return Ready(AdKind::RewardedVideo, placement);
    }
    void ShowInterstitial(const std::string& placement) override { Show(AdKind::Interstitial, placement); }
    void ShowSkippableVideo(const std::string& placement) override {
        Show(AdKind::SkippableVideo, placement);
    }
    void ShowRewardedVideo(const std::string& placement) override { Show(AdKind::RewardedVideo, placement); }
    void SetPaused(bool paused) override;

    // ---- state
    ConfigState configState() const { return config_; }
    const AdPrivacySettings& privacy() const { return privacy_; }
    bool paused() const { return paused_; }
    // Loads started for a kind and placement since the start of the run.
    int loadsStarted(AdKind kind, const std::string& placement) const;
    bool loading(AdKind kind, const std::string& placement) const;
    // The stand-in on screen, or nullptr.
    AdStandIn* standIn() const;

private:
    struct Slot {
        bool loading = false;
        bool ready = false;
        float credit = 0;  // fill accumulated by loads that did not fill
        int loadsStarted = 0;
    };
    using SlotKey = std::pair<AdKind, std::string>;

    void Load(AdKind kind, const std::string& placement);
    bool Ready(AdKind kind, const std::string& placement) const;
    void Show(AdKind kind, const std::string& placement);
    void Later(float delay, std::function<void()> fn);
    float FillOf(const std::string& placement) const;
    float DurationOf(AdKind kind) const;

    Settings settings_;
    AdPrivacySettings privacy_;
    ConfigState config_ = ConfigState::NotStarted;
    bool paused_ = false;
    std::map<SlotKey, Slot> slots_;
    Ref<AdStandIn> standIn_;
    std::shared_ptr<bool> alive_;  // pending calls of this client run while it is true
};

}  // namespace rl
