/*
 * Lets tests run the service code with no real ad or game service behind it. Each fake makes
 * itself the current client when constructed and leaves none when destroyed, so it has to exist
 * before the code under test looks for a client, and two of a kind should not overlap. A test sets
 * the outcome flags, calls the code and reads the recorded lists. Sign-ins and reports are then
 * finished through the Complete methods, while ad events are raised by the test itself on the
 * fake.
 */
#pragma once
// Stand-ins for the two service clients: they record every call and hold every completion until the
// test lets it run, so a test decides when a sign-in or a report completes and how.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdClient.h"
#include "platform/services/GameServicesClient.h"

namespace rltest {

class FakeGameServices : public rl::GameServicesClient {
public:
    struct Report {
        std::string id;
        double value = 0;  // the score, or the percent
    };

    FakeGameServices() { rl::GameServicesClient::SetCurrent(this); }
    ~FakeGameServices() override { rl::GameServicesClient::SetCurrent(nullptr); }

    int activations = 0;
    std::vector<Completion> pendingSignIns;
    std::vector<Report> scores;
    std::vector<Report> progress;
    // The outcome is copied from reportsSucceed when the report is made, so changing the flag
    // later does not affect reports already waiting.
    std::vector<std::pair<Completion, bool>> pendingReports;  // completion, and the outcome it will get
    bool reportsSucceed = true;
    std::vector<std::string> views;  // "leaderboard:<id>", "leaderboards", "achievements"
    bool authenticated = false;

    // Completes every pending sign-in with `success`.
    void CompleteSignIns(bool success) {
        // The list is moved out before any completion runs. A completion that signs in again then
        // adds to the emptied member, not to the list being walked, and waits for the next call.
        auto pending = std::move(pendingSignIns);
        pendingSignIns.clear();
        // Set before the completions run, so one that asks for the user's name or id already gets
        // it. A failure leaves the flag as it was.
        if (success) authenticated = true;
        for (auto& fn : pending)
            if (fn) fn(success);
    }
    // Runs every pending report completion.
    void CompleteReports() {
        auto pending = std::move(pendingReports);
        pendingReports.clear();
        for (auto& [fn, ok] : pending)
            if (fn) fn(ok);
    }

    void Activate() override { ++activations; }
    // An empty completion is stored too and skipped when the sign-ins are completed.
    void Authenticate(Completion onDone) override { pendingSignIns.push_back(std::move(onDone)); }
    bool IsAuthenticated() const override { return authenticated; }
    std::string LocalUserName() const override { return authenticated ? "Tester" : ""; }
    std::string LocalUserId() const override { return authenticated ? "local-42" : ""; }
    bool LocalUserIsUnderage() const override { return false; }
    void ReportScore(std::int64_t score, const std::string& id, Completion onDone) override {
        scores.push_back({id, static_cast<double>(score)});
        pendingReports.emplace_back(std::move(onDone), reportsSucceed);
    }
    void ReportProgress(const std::string& id, double percent, Completion onDone) override {
        progress.push_back({id, percent});
        pendingReports.emplace_back(std::move(onDone), reportsSucceed);
    }
    void ShowLeaderboardUI(const std::string& id) override { views.push_back("leaderboard:" + id); }
    void ShowLeaderboardUI() override { views.push_back("leaderboards"); }
    void ShowAchievementsUI() override { views.push_back("achievements"); }
};

class FakeAdClient : public rl::AdClient {
public:
    FakeAdClient() { rl::AdClient::SetCurrent(this); }
    ~FakeAdClient() override { rl::AdClient::SetCurrent(nullptr); }

    int initializations = 0;
    rl::AdPrivacySettings privacy;
    std::vector<std::string> calls;  // "load rewarded rewardedvideo", "show skippable video", "pause true"
    bool skippableReady = false;
    bool rewardedReady = false;

    void Initialize(const rl::AdPrivacySettings& p) override {
        ++initializations;
        privacy = p;
    }
    void LoadInterstitial(const std::string& placement) override {
        calls.push_back("load interstitial " + placement);
    }
    void LoadSkippableVideo(const std::string& placement) override {
        calls.push_back("load skippable " + placement);
    }
    void LoadRewardedVideo(const std::string& placement) override {
        calls.push_back("load rewarded " + placement);
    }
    bool IsInterstitialReady(const std::string&) override { return false; }
    bool IsSkippableVideoReady(const std::string& placement) override {
        // Ready for this one placement only, so code that asks with another name sees no video
        // even with the flag set.
        return skippableReady && placement == "video";
    }
    bool IsRewardedVideoReady(const std::string& placement) override {
        return rewardedReady && placement == "rewardedvideo";
    }
    void ShowInterstitial(const std::string& placement) override {
        calls.push_back("show interstitial " + placement);
    }
    void ShowSkippableVideo(const std::string& placement) override {
        calls.push_back("show skippable " + placement);
    }
    void ShowRewardedVideo(const std::string& placement) override {
        calls.push_back("show rewarded " + placement);
    }
    void SetPaused(bool paused) override { calls.push_back(paused ? "pause true" : "pause false"); }

    // Compares whole entries, placement included: "load rewarded" alone would count 0.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }
};

}  // namespace rltest
