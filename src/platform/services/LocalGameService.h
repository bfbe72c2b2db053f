#pragma once
// The game service of the desktop build: a local player, the player's best score on each leaderboard,
// achievement progress, and the service's own views drawn over the game. Nothing goes over a network.
//
// Data: services.sqlite3 in the data folder (beside the preference store's file; in memory while the
// preference store is in memory). Its layout is saved state and never changes:
//   CREATE TABLE meta(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID
//       -- "playerId": the local player's id, made on first use
//   CREATE TABLE scores(leaderboard TEXT PRIMARY KEY NOT NULL, best INTEGER NOT NULL,
//                       reported INTEGER NOT NULL) WITHOUT ROWID   -- reported: UTC Unix seconds
//   CREATE TABLE achievements(achievement TEXT PRIMARY KEY NOT NULL, percent REAL NOT NULL,
//                             completed INTEGER) WITHOUT ROWID     -- completed: UTC Unix seconds or NULL
// Leaderboards and achievements are stored under the first identifier of their catalogue entry, so a
// score reported under its Android or its iPhone identifier lands on the same board.
//
// The catalogue (which leaderboards and achievements exist, their titles and how a score reads) comes
// from data/leaderboards.json and data/achievements.json; a report to an identifier that is not in the
// catalogue fails, as it would on a real service. The settings (sign-in outcome, player name, how long
// a completion takes) come from the "services" object of data/settings.json.
//
// Completions run on the main thread at the input step of a later frame (ServicePump), after
// `completionDelaySeconds` of real time. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/services/GameServicesClient.h"

namespace rl {

class SceneObject;

class LocalGameService : public GameServicesClient {
public:
    struct Settings {
        bool signInSucceeds = true;         // false: every sign-in fails (the player cancels)
        std::string playerName = "Player";  // the local player's name
        bool playerIsUnderage = false;
        float completionDelaySeconds = 0.25f;  // real seconds before a completion runs (at least a frame)

        // Reads the "services" object of a settings file; absent fields keep their defaults. Returns ""
        // when read (also when the object is absent), else what is wrong.
        static std::string Load(const std::filesystem::path& file, Settings& out);
    };

    struct Leaderboard {
        std::vector<std::string> ids;  // every identifier it is reported under (Android, iPhone)
        std::string title;
        enum class Format { Integer, Decimal, Time } format = Format::Integer;
        int decimals = 0;  // Decimal: the score is the value times 10^decimals
        bool lowerIsBetter = false;
    };
    struct Achievement {
        std::vector<std::string> ids;
        std::string title;
        std::string description;
    };
    struct Catalogue {
        std::vector<Leaderboard> leaderboards;
        std::vector<Achievement> achievements;

        // Reads the "leaderboards" array of one file and the "achievements" array of the other; entries
        // name their identifiers as "androidID" and "appleID". Returns "" when read, else what is wrong
        // (what was read before the fault is kept).
        static std::string Load(const std::filesystem::path& leaderboardsFile,
                                const std::filesystem::path& achievementsFile, Catalogue& out);
    };

    // The process's local game service: settings and catalogue from the content folder on first use.
    static LocalGameService& Instance();
    // Closes the process's service's file, if the service was ever used: at the end of the run, so that
    // the file is left whole and its -wal and -shm companions go. A later use opens it again.
    static void CloseInstance();

    LocalGameService();
    ~LocalGameService() override;
    LocalGameService(const LocalGameService&) = delete;
    LocalGameService& operator=(const LocalGameService&) = delete;

    void Configure(const Settings& settings) { settings_ = settings; }
    const Settings& settings() const { return settings_; }
    void SetCatalogue(Catalogue catalogue) { catalogue_ = std::move(catalogue); }
    const Catalogue& catalogue() const { return catalogue_; }

    // Opens services.sqlite3 in `folder` (created 0700 when missing; the file 0600). A file that is not
    // a readable database of ours is moved aside to services.sqlite3.corrupt-<UTC time> and the service
    // starts empty. False, with an error logged, when the folder or file cannot be used; the service
    // then keeps its data in memory.
    bool Open(const std::filesystem::path& folder);
    void OpenInMemory();
    void Close();
    // The open file; empty in memory or before the first use.
    std::filesystem::path FilePath() const;
    static constexpr std::string_view kFileName = "services.sqlite3";

    // Signed out, views closed, nothing pending: as at the start of a run (the stored data stays).
    void SignOutForTests();

    // ---- GameServicesClient
    void Activate() override;
    void Authenticate(Completion onDone) override;
    bool IsAuthenticated() const override { return authenticated_; }
    std::string LocalUserName() const override;
    std::string LocalUserId() const override;
    bool LocalUserIsUnderage() const override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId, Completion onDone) override;
    void ReportProgress(const std::string& achievementId, double percent, Completion onDone) override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;

    // ---- what is stored
    bool activated() const { return activated_; }
    // The best score of a leaderboard (any of its identifiers); nullopt when none was reported.
    std::optional<std::int64_t> BestScore(std::string_view leaderboardId);
    // The progress of an achievement in percent, 0 when none was reported.
    double Progress(std::string_view achievementId);

    // ---- the views
    // The open view's root object, or nullptr.
    SceneObject* openView() const { return view_.Get(); }
    void CloseView();
    // The text a score shows in the views ("1 234", "1:02.345", "12.34").
    static std::string FormatScore(const Leaderboard& board, std::int64_t score);

private:
    struct Db;
    Db& db();
    const Leaderboard* FindLeaderboard(std::string_view id) const;
    const Achievement* FindAchievement(std::string_view id) const;
    void Complete(Completion onDone, bool success);
    void OpenView(std::string title, std::string body);
    std::string LeaderboardLines(const Leaderboard& board);

    Settings settings_;
    Catalogue catalogue_;
    std::unique_ptr<Db> db_;
    std::shared_ptr<bool> alive_;  // completions of this service run while it is true
    bool activated_ = false;
    bool authenticated_ = false;
    Ref<SceneObject> view_;
};

}  // namespace rl
