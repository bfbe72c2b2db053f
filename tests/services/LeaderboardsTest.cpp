// [services][leaderboards] GoogleHelper, GameCenterHelper and GameCenterManager: the automatic sign-in
// over several runs, score scaling, posting once per instance, the view routines, and the view buttons
// on the real local game service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/ContentFolder.h"
#include "platform/device/DeviceProfile.h"
#include "platform/input/Input.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/ServicePump.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "services/GameCenterHelper.h"
#include "services/GameCenterManager.h"
#include "services/GoogleHelper.h"
#include "services/ServiceFakes.h"
#include "services/ServicesSetup.h"
#include "support/Recorder.h"
#include "support/Singletons.h"

using rltest::Frames;
using Mista = rl::GoogleHelper::PocetDesetinnychMist;
using MistaIPhone = rl::GameCenterHelper::PocetDesetinnychMist;
using World = rl::World;

namespace {

// A new run of the program: the static flags start over, the stores keep their contents.
void NewRun() {
    rltest::ResetSingletons();
}

// Gives each test an in-memory preference store, the default device profile and an empty service
// pump. It sets no game service client, because one derived fixture brings the fake and the other
// uses the local service.
class ServiceHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        rl::PreferenceStore::OpenInMemory();
        rl::DeviceProfile::Reset();
        rl::ServicePump::ClearForTests();
    }
    void TearDown() override {
        rl::PreferenceStore::Close();
        rl::DeviceProfile::Reset();
        rl::ServicePump::ClearForTests();
    }

    // The menu's helper object, made as a scene builder makes it (the creation step after the fields).
    template <class Helper>
    Helper* Make(rl::World& world, std::function<void(Helper&)> setUp) {
        // setUp runs inside the template's builder, right after AddComponent, so the fields hold
        // the test's values when the creation step follows. The builder refers to setUp by
        // reference, which works because the object is instantiated before Make returns.
        const rl::ObjectTemplate tmpl{"ServiceHelpers",
                                      [&](rl::SceneObject& root) { setUp(*root.AddComponent<Helper>()); }};
        return world.Instantiate(tmpl)->GetComponent<Helper>();
    }
};

class LeaderboardsTest : public ServiceHelpersTest {
protected:
    rltest::FakeGameServices services;
};

// The view buttons on the desktop build's own client.
class LocalViewButtonsTest : public ServiceHelpersTest {
protected:
    // The local service is a single object that outlives the tests. It is signed out at both ends
    // so that one test's sign-in does not decide the next.
    void SetUp() override {
        ServiceHelpersTest::SetUp();
        rl::Input::Reset();
        local.SignOutForTests();
        local.OpenInMemory();
    }
    void TearDown() override {
        local.SignOutForTests();
        rl::Input::Reset();
        ServiceHelpersTest::TearDown();
    }
    rl::LocalGameService& local = rl::LocalGameService::Instance();
};

// Keeps one value per id: a later report replaces an earlier one. It tells what was posted but not
// how often, so tests that count posts look at scores.size().
std::map<std::string, double> Posted(const rltest::FakeGameServices& s) {
    std::map<std::string, double> out;
    for (const auto& r : s.scores) out[r.id] = r.value;
    return out;
}

}  // namespace

// Three runs share one store, and two stored flags decide them. PrvniloginGPlus is set by the
// first automatic attempt, AutologinGPlus by a successful sign-in. Run one leaves 1 and 0, so run
// two stays quiet until a view button asks; its success makes both 1, and run three signs in by
// itself.
TEST_F(LeaderboardsTest, AFirstSignInThatIsCancelledIsNotAskedAgainInLaterRuns) {
    rl::LogCapture log;
    {
        World w;
        auto* helper = Make<rl::GoogleHelper>(
            w, [](auto& h) { h.autoPrihlaseni = rl::GoogleHelper::AutoPrihlaseni::OnFirstFrame; });
        EXPECT_TRUE(services.pendingSignIns.empty()) << "on the first frame, not when created";
        Frames(w, 1);
        // The flag is already stored while the answer is still open, so the first attempt is used
        // up whatever the player does next.
        EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::PrvniloginGPlus), 1);
        ASSERT_EQ(services.pendingSignIns.size(), 1u);
        EXPECT_EQ(services.activations, 1) << "the client is made the social provider first";
        EXPECT_TRUE(log.Contains("Prvni prihlaseni"));

        services.CompleteSignIns(false);  // the player cancels
        EXPECT_FALSE(rl::GoogleHelper::prihlasen);
        EXPECT_TRUE(rl::GoogleHelper::prihlaseniSelhalo);
        EXPECT_TRUE(log.Contains("Prihlaseni se nezdarilo"));
        EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::AutologinGPlus), 0);

        helper->AutomatickePrihlaseni();
        EXPECT_TRUE(services.pendingSignIns.empty()) << "a failure stops automatic attempts for the run";
    }

    // Clears the static failure flag. From here on only the stored pair, 1 for the first attempt
    // and 0 for automatic sign-in, holds the request back.
    NewRun();
    World w;
    auto* helper = Make<rl::GoogleHelper>(
        w, [](auto& h) { h.autoPrihlaseni = rl::GoogleHelper::AutoPrihlaseni::OnCreate; });
    Frames(w, 1);
    EXPECT_TRUE(services.pendingSignIns.empty()) << "tried once per installation";

    log.Clear();
    helper->ZobrazGooglePlayAchievmenty();
    ASSERT_EQ(services.pendingSignIns.size(), 1u) << "a view button still asks";
    EXPECT_TRUE(log.Contains("Nebylo prihlaseno, prihlasuji"));
    // The view routine waits through these frames with the sign-in open. After the answer, 31 more
    // frames, just over half a second, are allowed for it to notice and open the view.
    Frames(w, 10);
    services.CompleteSignIns(true);
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::AutologinGPlus), 1);
    EXPECT_TRUE(log.Contains("Prihlaseni hotovo"));
    Frames(w, 31);
    EXPECT_EQ(services.views, std::vector<std::string>{"achievements"});
    EXPECT_TRUE(log.Contains("Zobrazuji ach"));

    // From now on every start signs in by itself.
    NewRun();
    World w2;
    Make<rl::GoogleHelper>(w2,
                           [](auto& h) { h.autoPrihlaseni = rl::GoogleHelper::AutoPrihlaseni::OnCreate; });
    // No frame has run in this world: with OnCreate the request is made while the object is being
    // built.
    EXPECT_EQ(services.pendingSignIns.size(), 1u);
    EXPECT_TRUE(log.Contains("Automaticke prihlaseni"));
}

// Each condition is tried alone: the profile is reset between the two calls, so the platform is
// the only obstacle in the second. The stored flag stays 0, which leaves the first attempt for a
// later start.
TEST_F(LeaderboardsTest, NoAutomaticSignInWithoutInternetOrOffAndroid) {
    rl::LogCapture log;
    World w;
    auto* helper = Make<rl::GoogleHelper>(w, [](auto&) {});
    rl::DeviceProfile::SetInternetReachable(false);
    helper->AutomatickePrihlaseni();
    rl::DeviceProfile::Reset();
    rl::DeviceProfile::SetPlatform(rl::DeviceProfile::Platform::IPhone);
    helper->AutomatickePrihlaseni();
    EXPECT_TRUE(services.pendingSignIns.empty());
    EXPECT_EQ(rl::PreferenceStore::GetInt(rl::Keys::PrvniloginGPlus), 0);
    EXPECT_TRUE(log.Lines().empty());
}

// A time is multiplied by 1000 whatever its decimals, so 12.34 becomes 12340; otherwise each
// decimal is a factor of ten, so 12.34 with two becomes 1234. The product is cut to a whole
// number, and 0 is not posted. A value above the maximum is dropped, not lowered to it; one equal
// to it passes, and a maximum of 0 means no limit.
TEST_F(LeaderboardsTest, ScoresAreScaledCappedAndNeverZero) {
    struct Board {
        const char* id;
        Mista mista;
        bool cas;
        int maximum;
        double value;   // int keys hold it as an int
        double posted;  // < 0: not posted
    };
    const Board boards[] = {
        {"int", Mista::Zadne, false, 10000, 15000, -1},  // above the constructor's maximum
        {"intNoLimit", Mista::Zadne, false, 0, 15000, 15000},
        {"intAtLimit", Mista::Zadne, false, 10000, 10000, 10000},
        {"intTime", Mista::Zadne, true, 0, 3, 3000},
        {"zero", Mista::Zadne, false, 0, 0, -1},
        {"oneDecimal", Mista::Jedno, false, 0, 2.5, 25},
        {"twoDecimals", Mista::Dve, false, 10000, 12.34, 1234},
        {"twoDecimalsTime", Mista::Dve, true, 0, 12.34, 12340},
        {"floatZero", Mista::Dve, false, 0, 0, -1},
        {"tooSmall", Mista::Jedno, false, 0, 0.04, -1},  // 0.4 truncates to 0
    };
    World w;
    auto* helper = Make<rl::GoogleHelper>(w, [&](rl::GoogleHelper& h) {
        h.idTabulkySkore.clear();
        h.promennaSkore.clear();
        h.promennaJeCas.clear();
        h.maximalniSkore.clear();
        for (const Board& b : boards) {
            const std::string key = std::string("skore_") + b.id;
            // A board without decimals is kept under an int key, even when it is a time; the
            // others go under a float key.
            if (b.mista == Mista::Zadne) {
                rl::EncryptedPrefs::SetInt(key, static_cast<int>(b.value));
            } else {
                rl::EncryptedPrefs::SetFloat(key, static_cast<float>(b.value));
            }
            h.idTabulkySkore.push_back(b.id);
            h.promennaSkore.push_back(key);
            h.pocetDesetinnychMist.push_back(b.mista);
            h.promennaJeCas.push_back(b.cas);
            h.maximalniSkore.push_back(b.maximum);
        }
    });
    rl::GoogleHelper::prihlasen = true;
    // No frame follows this call: the scores have to be posted by the time StartRoutine returns.
    helper->StartRoutine(helper->PosliSkore());
    const auto posted = Posted(services);
    for (const Board& b : boards) {
        if (b.posted < 0) {
            EXPECT_FALSE(posted.contains(b.id)) << b.id;
        } else {
            // A missing board compares as -1 and fails under its own id, where at() would throw
            // and cut the rest of the table short.
            EXPECT_EQ(posted.count(b.id) ? posted.at(b.id) : -1, b.posted) << b.id;
        }
    }
}

// The number of reports shows each step: 1 after the failure, 2 after the retry, still 2 for a
// repeat and for a view that does not force, 3 for the forced view, and 4 once a new instance
// posts.
TEST_F(LeaderboardsTest, AnInstancePostsOnceUnlessAReportFailedOrAViewForcesIt) {
    rl::LogCapture log;
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetZabitych, 42);
    World w;
    auto* helper = Make<rl::GoogleHelper>(w, [](rl::GoogleHelper& h) {
        h.idTabulkySkore = {"kills"};
        h.promennaSkore = {std::string(rl::Keys::PocetZabitych)};
    });
    rl::GoogleHelper::prihlasen = true;

    // The fake fixes a report's outcome when the report is made, so this has to be set before the
    // posting, not just before CompleteReports.
    services.reportsSucceed = false;
    helper->StartRoutine(helper->PosliSkore());
    services.CompleteReports();
    EXPECT_FALSE(helper->skorePoslano);
    EXPECT_TRUE(log.Contains("Skore nebylo poslano"));

    services.reportsSucceed = true;
    helper->StartRoutine(helper->PosliSkore());
    services.CompleteReports();
    EXPECT_TRUE(helper->skorePoslano) << "tried again after the failure";
    EXPECT_EQ(services.scores.size(), 2u);

    helper->StartRoutine(helper->PosliSkore());
    EXPECT_EQ(services.scores.size(), 2u);
    EXPECT_TRUE(log.Contains("Skore jiz bylo poslano, vynechavam"));

    helper->ZobrazGooglePlaySkore(0);
    EXPECT_EQ(services.scores.size(), 2u) << "not forced by the view";
    EXPECT_EQ(services.views.back(), "leaderboard:kills");
    helper->vynutPoslaniPriZobrazeni = true;
    helper->ZobrazGooglePlaySkoreVsechna();
    EXPECT_EQ(services.scores.size(), 3u);
    EXPECT_EQ(services.views.back(), "leaderboards");
    EXPECT_TRUE(log.Contains("Zobrazuji vsechna skore"));

    // A new instance (a new loading of the menu) posts again.
    World w2;
    auto* fresh = Make<rl::GoogleHelper>(w2, [](rl::GoogleHelper& h) {
        h.idTabulkySkore = {"kills"};
        h.promennaSkore = {std::string(rl::Keys::PocetZabitych)};
    });
    // The static sign-in flag carries over to the new world, while skorePoslano belongs to the
    // instance, so nothing holds this posting back.
    fresh->StartRoutine(fresh->PosliSkore());
    EXPECT_EQ(services.scores.size(), 4u);
}

// The limit is bracketed from both sides. After 19 * 60 + 30 = 1170 frames, or 19.5 seconds, the
// routine still waits; 90 frames later, at 21 seconds, it has given up. A sign-in that succeeds
// after that must not bring the view back.
TEST_F(LeaderboardsTest, AViewGivesUpWhenTheSignInNeverCompletes) {
    rl::LogCapture log;
    World w;
    auto* helper = Make<rl::GoogleHelper>(w, [](rl::GoogleHelper& h) { h.idTabulkySkore = {"kills"}; });
    helper->ZobrazGooglePlaySkore(0);
    Frames(w, 19 * 60 + 30);
    EXPECT_FALSE(log.Contains("Nemohl jsem se dlouho prihlasit, prerusuji ..."));
    Frames(w, 90);
    EXPECT_EQ(log.Count("Nemohl jsem se dlouho prihlasit, prerusuji ..."), 1);
    services.CompleteSignIns(true);
    Frames(w, 60);
    EXPECT_TRUE(services.views.empty()) << "nothing shown after giving up";
}

TEST_F(LeaderboardsTest, GameCenterScalesWithoutMaximumAndPostsOnIPhoneOnly) {
    rl::DeviceProfile::SetPlatform(rl::DeviceProfile::Platform::IPhone);
    rl::EncryptedPrefs::SetFloat("cas", 1.5f);
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetZabitych, 15000);
    rl::EncryptedPrefs::SetFloat("vzdalenost", 7.25f);
    rl::LogCapture log;
    World w;
    // With three decimals 1.5 becomes 1500, 15000 is posted as it stands, and 7.25 with one
    // decimal gives 72.5, cut to 72.
    auto* helper = Make<rl::GameCenterHelper>(w, [](rl::GameCenterHelper& h) {
        h.autoPrihlaseni = rl::GameCenterHelper::AutoPrihlaseni::OnFirstFrame;
        h.idTabulkySkore = {"time", "kills", "distance", "odd"};
        h.promennaSkore = {"cas", std::string(rl::Keys::PocetZabitych), "vzdalenost", "cas"};
        // The cast 7 is no usable number of decimals. Its board is skipped, which is why four
        // boards give three logged postings.
        h.pocetDesetinnychMist = {MistaIPhone::Tri, MistaIPhone::Zadne, MistaIPhone::Jedno,
                                  static_cast<MistaIPhone>(7)};
    });
    Frames(w, 1);
    ASSERT_EQ(services.pendingSignIns.size(), 1u);
    EXPECT_EQ(services.activations, 0) << "iPhone goes through the platform's own social interface";
    // Success posts the scores by itself: the test starts no posting routine, yet they are there
    // right after the answer.
    services.CompleteSignIns(true);
    EXPECT_TRUE(rl::GameCenterHelper::prihlasen);
    EXPECT_FALSE(rl::GoogleHelper::prihlasen);
    EXPECT_TRUE(log.Contains("Authentication successful"));
    EXPECT_EQ(Posted(services),
              (std::map<std::string, double>{{"time", 1500}, {"kills", 15000}, {"distance", 72}}));
    EXPECT_EQ(log.Count("Posilam skore na iPhone"), 3);

    helper->ZobrazGameCenterSkore(2);
    helper->ZobrazGameCenterAchievmenty();
    EXPECT_EQ(services.views, (std::vector<std::string>{"leaderboard:distance", "achievements"}));

    rl::DeviceProfile::SetPlatform(rl::DeviceProfile::Platform::Android);
    // Cleared so that an existing sign-in cannot be the reason why this attempt does nothing; only
    // the platform is left.
    rl::GameCenterHelper::prihlasen = false;
    helper->AutomatickePrihlaseni();
    EXPECT_TRUE(services.pendingSignIns.empty());
}

// Three managers are made: one on Android, which asks for nothing, and two on iPhone in the same
// frame, which must produce a single request between them.
TEST_F(LeaderboardsTest, GameCenterManagerSignsInOncePerRunOnIPhone) {
    rl::LogCapture log;
    World w;
    w.CreateObject("GameCenterManager")->AddComponent<rl::GameCenterManager>();
    Frames(w, 1);
    EXPECT_TRUE(services.pendingSignIns.empty()) << "Android";

    rl::DeviceProfile::SetPlatform(rl::DeviceProfile::Platform::IPhone);
    rl::SceneObject* manager = w.CreateObject("GameCenterManager2");
    auto* gcm = manager->AddComponent<rl::GameCenterManager>();
    w.CreateObject("GameCenterManager3")->AddComponent<rl::GameCenterManager>();
    Frames(w, 1);
    EXPECT_TRUE(manager->keptAcrossScenes());
    ASSERT_EQ(services.pendingSignIns.size(), 1u);
    // A report made before the sign-in stops at the manager and does not reach the client. The
    // same call is repeated once the player is signed in.
    gcm->sendLeaderboard(5, "kills");
    EXPECT_TRUE(services.scores.empty()) << "not signed in yet";

    services.CompleteSignIns(true);
    EXPECT_TRUE(log.Contains("Authentication successful"));
    EXPECT_TRUE(log.Contains("Username: Tester\nUser ID: local-42\nIsUnderage: False"));
    gcm->sendLeaderboard(5, "kills");
    gcm->sendAchievement("ach", 50);
    services.CompleteReports();
    EXPECT_TRUE(log.Contains("Successfully reported leaderboard score"));
    EXPECT_TRUE(log.Contains("Successfully reported achievement progress"));
}

// Ties the data files to the code that reads them. A board that names an unknown key, or one in
// the wrong store or of the wrong type, fails here by name.
TEST_F(LeaderboardsTest, TheDataNamesAnIdentifierPerServiceAndExistingKeys) {
    rl::services::LeaderboardsData boards;
    ASSERT_EQ(rl::services::LoadLeaderboards(rl::ContentFolder::Path() / "leaderboards.json", boards), "");
    ASSERT_FALSE(boards.leaderboards.empty());
    bool kills = false;
    for (const auto& b : boards.leaderboards) {
        EXPECT_FALSE(b.androidID.empty() || b.appleID.empty()) << b.title;
        const rl::Keys::FixedKey* key = rl::Keys::FindFixed(b.promennaSkore);
        ASSERT_NE(key, nullptr) << b.promennaSkore << " is no key of the game";
        EXPECT_EQ(key->store, rl::Keys::KeyStore::Protected) << b.promennaSkore;
        // An int key has to go with 0 decimals and a key of another type with some, because the
        // number of decimals decides how the stored score is read.
        EXPECT_EQ(key->type == rl::Keys::KeyType::Int, b.pocetDesetinnychMist == 0) << b.promennaSkore;
        kills = kills || b.promennaSkore == rl::Keys::PocetZabitych;
    }
    EXPECT_TRUE(kills) << "the lifetime kills have a leaderboard";

    rl::services::AchievementsData achievements;
    ASSERT_EQ(rl::services::LoadAchievements(rl::ContentFolder::Path() / "achievements.json", achievements),
              "");
    ASSERT_EQ(achievements.achievements.size(), 12u);
    // Sets drop repeats: twelve achievements with two identifiers each give 24 only if none is
    // shared, even between the two services.
    std::set<std::string> keys, ids;
    for (const auto& a : achievements.achievements) {
        keys.insert(rl::Keys::Achievement(a.name));
        ids.insert(a.androidID);
        ids.insert(a.appleID);
        EXPECT_FALSE(a.androidID.empty() || a.appleID.empty()) << a.name;
    }
    EXPECT_EQ(keys.size(), 12u) << "every achievement has its own stored key";
    EXPECT_EQ(ids.size(), 24u);

    // The local game service knows the same boards and achievements.
    rl::LocalGameService::Catalogue catalogue;
    ASSERT_EQ(
        rl::LocalGameService::Catalogue::Load(rl::ContentFolder::Path() / "leaderboards.json",
                                              rl::ContentFolder::Path() / "achievements.json", catalogue),
        "");
    EXPECT_EQ(catalogue.leaderboards.size(), boards.leaderboards.size());
    EXPECT_EQ(catalogue.achievements.size(), 12u);
}

// Each case holds one fault: an unknown word for the decimals, a missing key, an unknown sign-in
// mode and a negative maximum. The error has to contain the offending value or field name, so that
// the entry can be found in the file.
TEST_F(LeaderboardsTest, BadLeaderboardDataIsNamedInTheError) {
    const auto file = std::filesystem::temp_directory_path() / "ridgeline-leaderboards-test.json";
    struct Case {
        const char* json;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"leaderboards": [{"promennaSkore": "pocetZabitych", "pocetDesetinnychMist": "Ctyri"}]})",
         "Ctyri"},
        {R"({"leaderboards": [{"title": "x"}]})", "promennaSkore"},
        {R"({"android": {"autoPrihlaseni": "Hned"}, "leaderboards": []})", "Hned"},
        {R"({"leaderboards": [{"promennaSkore": "k", "maximalniSkore": -1}]})", "maximalniSkore"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is written before
        // the load. Opening the file again empties it for the next case.
        std::ofstream(file) << c.json;
        rl::services::LeaderboardsData data;
        const std::string error = rl::services::LoadLeaderboards(file, data);
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.json << " -> " << error;
    }
    std::filesystem::remove(file);
}

// Follows a button press through sign-in, posting and view on the local service, first as Android
// and then as iPhone. Both helpers are present, so the platform decides which of them a button
// works with.
TEST_F(LocalViewButtonsTest, TheMenuButtonsOpenTheLocalServiceViews) {
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetZabitych, 1234);

    rl::services::LeaderboardsData data;
    ASSERT_EQ(rl::services::LoadLeaderboards(rl::ContentFolder::Path() / "leaderboards.json", data), "");
    World w;
    w.inputHook = [] { rl::Input::BeginFrame(); };
    Make<rl::GoogleHelper>(w, [&](rl::GoogleHelper& h) { rl::services::Apply(data, h); });
    Make<rl::GameCenterHelper>(w, [&](rl::GameCenterHelper& h) { rl::services::Apply(data, h); });
    rl::SceneObject* buttonObject =
        w.CreateObject(std::string(rl::services::ViewHandlerName(rl::services::ServiceView::Skore)));
    EXPECT_EQ(buttonObject->name, "ZobrazGooglePlaySkore");
    auto* button = buttonObject->AddComponent<rl::Button>();
    // Index 0 is the first board of the data file, the one whose title and identifier are looked
    // for below.
    rl::services::WireViewButton(*button, rl::services::ServiceView::Skore, 0);

    Frames(w, 2);  // the automatic sign-in of the first start
    button->Click();
    Frames(w, 120);
    rl::SceneObject* view = local.openView();
    ASSERT_NE(view, nullptr);
    const auto* body = view->FindChild("Panel/Body")->GetComponent<rl::TextLabel>();
    EXPECT_NE(body->text.find("Enemies killed"), std::string::npos) << body->text;
    // The view groups thousands with a space, so 1234 appears as 1 234, while BestScore gives the
    // plain number.
    EXPECT_NE(body->text.find("1 234"), std::string::npos) << body->text;
    EXPECT_EQ(local.BestScore(data.leaderboards[0].androidID), 1234);

    rl::Input::FeedKeyDown(rl::Key::Escape);
    Frames(w, 2);
    EXPECT_EQ(local.openView(), nullptr) << "the back key closes the view";

    rl::DeviceProfile::SetPlatform(rl::DeviceProfile::Platform::IPhone);
    EXPECT_EQ(rl::services::ViewHandlerName(rl::services::ServiceView::Achievmenty),
              "ZobrazGameCenterAchievmenty");
    auto* achievementsButton = w.CreateObject("ZobrazGameCenterAchievmenty")->AddComponent<rl::Button>();
    rl::services::WireViewButton(*achievementsButton, rl::services::ServiceView::Achievmenty);
    achievementsButton->Click();
    Frames(w, 120);
    ASSERT_NE(local.openView(), nullptr) << "the iPhone button signs in to Game Center and opens the view";
    EXPECT_TRUE(rl::GameCenterHelper::prihlasen);
}
