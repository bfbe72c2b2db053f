// [platform][services] The local game service: completions on a later frame, sign-in by setting, the
// best score per leaderboard, achievement progress, services.sqlite3 on disk, and its views.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/device/ContentFolder.h"
#include "platform/input/Input.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/LocalServiceView.h"
#include "platform/services/ServicePump.h"
#include "platform/store/StoreTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "support/Recorder.h"

using rltest::Frames;
using Board = rl::LocalGameService::Leaderboard;

namespace {

// Two boards and two achievements are enough to tell apart the rules under test: a board or
// achievement may have several identifiers for the same entry, and the last flag of a board makes
// the lower score the better one, as for "fastest".
rl::LocalGameService::Catalogue TestCatalogue() {
    rl::LocalGameService::Catalogue c;
    c.leaderboards.push_back(
        {{"kills.android", "kills.apple"}, "Enemies killed", Board::Format::Integer, 0, false});
    c.leaderboards.push_back({{"fastest"}, "Fastest mission", Board::Format::Time, 0, true});
    // An identifier with a quote and a statement in it would break any SQL that pasted it into its
    // text; it has to work like an ordinary one.
    c.leaderboards.push_back({{"it's'; DROP TABLE scores; --"}, "Quoted", Board::Format::Integer, 0, false});
    c.achievements.push_back({{"first.android", "first.apple"}, "First", "Kill 20 enemies"});
    c.achievements.push_back({{"second"}, "Second", ""});
    return c;
}

// Holds a service that is configured but not opened: each test that needs data picks OpenInMemory
// or a folder itself. Completions are posted calls, so nothing arrives until frames of w are run.
class LocalGameServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        rl::ServicePump::ClearForTests();
        rl::Input::Reset();
        w.inputHook = [] { rl::Input::BeginFrame(); };
        // Six frames at 60 a second.
        settings.completionDelaySeconds = 0.1f;
        settings.playerName = "Tester";
        Fresh(service);
    }
    void TearDown() override {
        rl::ServicePump::ClearForTests();
        rl::Input::Reset();
    }
    // Also used for services a test builds itself, so that a second service on the same folder has
    // the same settings and catalogue as the first.
    void Fresh(rl::LocalGameService& s) {
        s.Configure(settings);
        s.SetCatalogue(TestCatalogue());
    }
    // Stops at the frame on which the completion runs, or after 30 frames (0.5 s), so a completion
    // that never comes fails the test instead of hanging it. The service must be open already.
    void SignIn(rl::LocalGameService& s) {
        bool done = false;
        s.Authenticate([&](bool) { done = true; });
        for (int i = 0; i < 30 && !done; ++i) Frames(w, 1);
        ASSERT_TRUE(s.IsAuthenticated());
    }
    // Runs frames until every posted completion has run.
    void Settle() {
        // The limit of 60 frames keeps a call that posts itself again from looping here for ever.
        for (int i = 0; i < 60 && rl::ServicePump::PendingCount() > 0; ++i) Frames(w, 1);
    }

    rl::World w;
    rl::LocalGameService::Settings settings;
    rl::LocalGameService service;
};

}  // namespace

TEST_F(LocalGameServiceTest, CompletionsArriveOnALaterFrameAfterTheirDelay) {
    service.OpenInMemory();
    std::vector<bool> results;
    service.Authenticate([&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(results.empty()) << "never inside the call";
    EXPECT_FALSE(service.IsAuthenticated());
    Frames(w, 3);  // 0.05 s
    EXPECT_TRUE(results.empty());
    // Eight frames in all, about 0.13 s, which is past the 0.1 s delay.
    Frames(w, 5);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(service.IsAuthenticated());
    EXPECT_EQ(service.LocalUserName(), "Tester");
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // identifier begins with "local-".
    EXPECT_EQ(service.LocalUserId().rfind("local-", 0), 0u) << service.LocalUserId();

    // With no delay, still on the next frame.
    settings.completionDelaySeconds = 0;
    service.Configure(settings);
    bool reported = false;
    service.ReportScore(3, "kills.android", [&](bool ok) { reported = ok; });
    EXPECT_FALSE(reported);
    Frames(w, 1);
    EXPECT_TRUE(reported);
}

TEST_F(LocalGameServiceTest, ASignInSetToFailLeavesThePlayerSignedOut) {
    // The service was already configured in SetUp, so the changed setting is handed over by a
    // second Configure.
    settings.signInSucceeds = false;
    service.Configure(settings);
    service.OpenInMemory();
    std::vector<bool> results;
    service.Authenticate([&](bool ok) { results.push_back(ok); });
    Settle();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(service.IsAuthenticated());
    EXPECT_EQ(service.LocalUserName(), "");

    service.ReportScore(10, "kills.android", [&](bool ok) { results.push_back(ok); });
    service.ShowAchievementsUI();
    Settle();
    EXPECT_EQ(results.back(), false) << "reports need a signed-in player";
    EXPECT_EQ(service.openView(), nullptr);
    // No value at all, which is not the same as a best score of 0.
    EXPECT_FALSE(service.BestScore("kills.android").has_value());
}

TEST_F(LocalGameServiceTest, EachLeaderboardKeepsItsBestAndAchievementsNeverGoBack) {
    service.OpenInMemory();
    SignIn(service);
    std::vector<bool> results;
    auto report = [&](std::int64_t score, const std::string& id) {
        service.ReportScore(score, id, [&](bool ok) { results.push_back(ok); });
    };
    report(50, "kills.android");
    // Both identifiers lead to one board, so it receives 50, 30, 70 and 40 and keeps 70. On
    // "fastest" the lower score wins: 9000, then 7000, and 8000 changes nothing.
    report(30, "kills.apple");  // the same board under its iPhone identifier
    report(70, "kills.apple");
    report(40, "kills.android");
    report(9000, "fastest");
    report(7000, "fastest");
    report(8000, "fastest");
    report(5, "it's'; DROP TABLE scores; --");
    report(1, "no.such.board");
    Settle();
    // True means the report was accepted, not that it beat the best: 30 after 50 still gives true.
    // Only the board missing from the catalogue gives false.
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, true, true, true, true, true, false}));
    EXPECT_EQ(service.BestScore("kills.android"), 70);
    EXPECT_EQ(service.BestScore("fastest"), 7000) << "lower is better for times";
    EXPECT_EQ(service.BestScore("it's'; DROP TABLE scores; --"), 5);

    results.clear();
    // 20 after 100 is accepted, but the progress stays at 100. An achievement with no report yet,
    // such as "second", reads as 0.
    for (double p : {40.0, 100.0, 20.0})
        service.ReportProgress("first.apple", p, [&](bool ok) { results.push_back(ok); });
    service.ReportProgress("nope", 100, [&](bool ok) { results.push_back(ok); });
    Settle();
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(service.Progress("first.android"), 100.0);
    EXPECT_EQ(service.Progress("second"), 0.0);
}

TEST_F(LocalGameServiceTest, ItsDataLastsInServicesSqlite3) {
    rl::test::TempFolder folder;
    std::string playerId;
    {
        // The inner scope destroys the first service before another one opens the same folder, so
        // what is read later comes from the file. The reports pass no completion, which is
        // allowed.
        rl::LocalGameService first;
        Fresh(first);
        ASSERT_TRUE(first.Open(folder.Path()));
        SignIn(first);
        playerId = first.LocalUserId();
        first.ReportScore(123, "kills.apple", nullptr);
        first.ReportProgress("second", 100, nullptr);
        Settle();
    }
    const auto file = folder.Path() / "services.sqlite3";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask keeps the permission bits; 0600 lets only the owner read and write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    rl::LocalGameService again;
    Fresh(again);
    ASSERT_TRUE(again.Open(folder.Path()));
    EXPECT_EQ(again.FilePath(), file);
    // Reported under the other identifier before the reopening, so the two still share one best
    // score after it.
    EXPECT_EQ(again.BestScore("kills.android"), 123);
    EXPECT_EQ(again.Progress("second"), 100.0);
    SignIn(again);
    EXPECT_EQ(again.LocalUserId(), playerId) << "the same local player";
}

TEST_F(LocalGameServiceTest, AnUnreadableFileIsMovedAsideNotLost) {
    rl::test::TempFolder folder;
    // A page of plain letters lacks the header of an SQLite file, so it cannot be opened as a
    // database.
    rl::test::WriteAll(folder.Path() / "services.sqlite3", std::string(4096, 'x'));
    ASSERT_TRUE(service.Open(folder.Path()));
    SignIn(service);
    service.ReportScore(9, "kills.android", nullptr);
    Settle();
    EXPECT_EQ(service.BestScore("kills.android"), 9);
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        // The moved file carries a suffix after "corrupt-", so only the start of the name is
        // compared. Its bytes must be the original ones, and there must be exactly one such file.
        if (entry.path().filename().string().rfind("services.sqlite3.corrupt-", 0) != 0) continue;
        ++aside;
        EXPECT_EQ(rl::test::ReadAll(entry.path()), std::string(4096, 'x'));
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(LocalGameServiceTest, ViewsShowTheBoardsAndCloseWithBackOrTheButton) {
    service.OpenInMemory();
    service.ShowLeaderboardUI("kills.android");
    EXPECT_EQ(service.openView(), nullptr) << "no view before the sign-in";
    SignIn(service);
    service.ReportScore(1234567, "kills.android", nullptr);
    service.ReportScore(62345, "fastest", nullptr);
    service.ReportProgress("first.apple", 100, nullptr);
    Settle();

    // Finds the label in whichever view is open at the time of the call, since the test replaces
    // the view between checks. A view must be open, as nothing here checks for null.
    auto text = [&](const char* child) {
        return service.openView()
            ->FindChild(std::string("Panel/") + child)
            ->GetComponent<rl::TextLabel>()
            ->text;
    };
    // Opened under one identifier while the score was reported under the other: the view must find
    // the same board.
    service.ShowLeaderboardUI("kills.apple");
    ASSERT_NE(service.openView(), nullptr);
    EXPECT_TRUE(service.openView()->keptAcrossScenes());
    EXPECT_EQ(text("Title"), "LEADERBOARD");
    EXPECT_NE(text("Body").find("Enemies killed"), std::string::npos);
    EXPECT_NE(text("Body").find("Tester   1 234 567"), std::string::npos) << text("Body");

    // Without an identifier the view covers the whole catalogue: the time board shows 62345 ms as
    // 1:02.345, and the quoted board, never reported to, says it has no score. The frame lets the
    // replaced view go, so that only one is counted.
    service.ShowLeaderboardUI();  // replaces the open one
    Frames(w, 1);
    EXPECT_EQ(rl::World::Current().FindObjectsOfType<rl::LocalServiceView>().size(), 1u);
    EXPECT_NE(text("Body").find("1:02.345"), std::string::npos) << text("Body");
    EXPECT_NE(text("Body").find("No score yet."), std::string::npos) << text("Body");
    rl::Input::FeedKeyDown(rl::Key::Escape);
    Frames(w, 1);
    EXPECT_EQ(service.openView(), nullptr);

    service.ShowAchievementsUI();
    // Of the two achievements only the first has reached 100, hence 1 / 2 and a cross on its row
    // alone.
    EXPECT_EQ(text("Title"), "ACHIEVEMENTS   1 / 2");
    EXPECT_NE(text("Body").find("[x]  First  -  Kill 20 enemies"), std::string::npos) << text("Body");
    EXPECT_NE(text("Body").find("[  ]  Second"), std::string::npos) << text("Body");
    service.openView()->FindChild("Panel/Close")->GetComponent<rl::Button>()->Click();
    Frames(w, 1);
    EXPECT_EQ(service.openView(), nullptr);
}

TEST_F(LocalGameServiceTest, ScoresReadAsTheirBoardSays) {
    struct Case {
        Board::Format format;
        int decimals;
        std::int64_t score;
        const char* text;
    };
    // Scores are whole numbers scaled by the format. With two decimals 5 becomes 0.05, padded with
    // zeros, and the sign of -25 with one decimal stays in front as -2.5. Times are in
    // milliseconds: 3723004 is 3600000 + 120000 + 3000 + 4, so 1:02:03.004, while a time under an
    // hour shows no hour part.
    const Case cases[] = {
        {Board::Format::Integer, 0, 0, "0"},
        {Board::Format::Integer, 0, 999, "999"},
        {Board::Format::Integer, 0, 1234567, "1 234 567"},
        {Board::Format::Integer, 0, -1500, "-1 500"},
        {Board::Format::Decimal, 2, 1234, "12.34"},
        {Board::Format::Decimal, 2, 5, "0.05"},
        {Board::Format::Decimal, 3, 1500, "1.500"},
        {Board::Format::Decimal, 1, -25, "-2.5"},
        {Board::Format::Time, 0, 62345, "1:02.345"},
        {Board::Format::Time, 0, 3723004, "1:02:03.004"},
    };
    for (const Case& c : cases) {
        Board board;
        board.format = c.format;
        board.decimals = c.decimals;
        EXPECT_EQ(rl::LocalGameService::FormatScore(board, c.score), c.text) << c.score;
    }
}

TEST_F(LocalGameServiceTest, SettingsComeFromTheServicesSection) {
    rl::LocalGameService::Settings s;
    // Load returns an error text, empty when it succeeded, and fills the settings through its
    // second argument. This first call reads the settings file in the content folder, which must
    // let the sign-in succeed.
    ASSERT_EQ(rl::LocalGameService::Settings::Load(rl::ContentFolder::Path() / "settings.json", s), "");
    EXPECT_TRUE(s.signInSucceeds);

    rl::test::TempFolder folder;
    const auto file = folder.Path() / "settings.json";
    rl::test::WriteAll(file, R"({"services": {"signInSucceeds": false, "playerName": "Ann"}})");
    ASSERT_EQ(rl::LocalGameService::Settings::Load(file, s), "");
    EXPECT_FALSE(s.signInSucceeds);
    EXPECT_EQ(s.playerName, "Ann");
    // A string where a boolean belongs is reported as an error naming the key, and not quietly
    // converted.
    rl::test::WriteAll(file, R"({"services": {"signInSucceeds": "no"}})");
    EXPECT_NE(rl::LocalGameService::Settings::Load(file, s).find("signInSucceeds"), std::string::npos);
}
