// [content][PlayerMissions] The player's own missions.json: read with the game's checks, but forgiving. The
// playable missions load, marked as the player's; each one that cannot be played is left out with a message
// that names the file, the mission and the field; a file that cannot be read at all loads nothing and says
// why; no file changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/GameData.h"
#include "content/Scenes.h"
#include "mission/EndScreenFixture.h"
#include "mission/HlaseniVlastnichMisi.h"
#include "mission/MissionManager.h"
#include "mission/MissionPlay.h"
#include "platform/store/StoreTestSupport.h"
#include "platform/ui/RectTransform.h"
#include "progress/Keys.h"

namespace rltest {
namespace {

// The shipped data folder. The tests read it in place, and the one that needs a faulty game file
// works on a copy.
const std::filesystem::path kData = std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data";

// A mission of the file: `engine` and `enemy` are the members of its two settings objects.
std::string Mise(const std::string& name, const std::string& engine, const std::string& enemy) {
    // The name goes in unescaped, so a quote or backslash in it would break the JSON.
    return R"({"name": ")" + name + R"(", "Engine": {)" + engine + R"(}, "EngineEnemy": {)" + enemy + "}}";
}
// The three rewards have no comma on either side, so whoever joins them to other members has to
// supply it.
const std::string kOdmeny = R"("rewardNormal": 300, "rewardGold": 2, "rewardVrtulnik": 0)";
// Builds a mission with nothing wrong but, at most, its name, which is how the cases about names
// isolate that one fault.
std::string Dobra(const std::string& name) {
    return Mise(name, R"("ukolMise": "ZabijVsechny", )" + kOdmeny, R"("pocetSpawnu": 3)");
}

// Gives every test a folder of its own with a place for the player's file. A test writes the text
// through Load, which then loads the real game data together with it.
class PlayerMissionsFile : public ::testing::Test {
protected:
    rl::GameDataLoad Load(const std::string& text) {
        rl::test::WriteAll(file(), text);
        return rl::LoadGameData(kData, file());
    }
    std::filesystem::path file() const { return folder_.Path() / "missions.json"; }
    // Messages about the player's file begin with its full path, whereas those about the game's
    // own begin with the short "data/missions.json".
    std::string label() const { return file().string(); }

    rl::test::TempFolder folder_;
};

TEST_F(PlayerMissionsFile, LoadsThePlayableMissionsAndNamesFileMissionAndFieldOfEachOneLeftOut) {
    // `mission` is put into the list as it stands, so it can also be something that is not a
    // mission at all. `message` lacks the path, which is only known at run time.
    struct Bad {
        std::string mission;  // in the file
        std::string message;  // after the file's name
    };
    // The order matters twice: refusals are expected in this order, and the last message carries
    // an index. One good mission comes first, so bad[0] is mise[1] and the eleventh entry, [1, 2],
    // is mise[11]. "Ridge at Dawn" is refused because that first mission already has the name; the
    // earlier one is kept.
    const Bad bad[] = {
        {Mise("Too Rich",
              R"("ukolMise": "ZabijVsechny", "rewardNormal": 5000000, "rewardGold": 0, "rewardVrtulnik": 0)",
              R"("pocetSpawnu": 3)"),
         R"(mission "Too Rich": field "Engine.rewardNormal": expected 0 to 1000000, not 5000000)"},
        {Mise("Snipe All", R"("ukolMise": "ZabijVse", )" + kOdmeny, R"("pocetSpawnu": 3)"),
         R"(mission "Snipe All": field "Engine.ukolMise": expected one of ZabijKonkretnihoEnemyho, )"
         R"(NajdiKonkretnihoEnemyho, ZabijVsechny, ZabijPoporade, ZabijCast, ZabijMirenou, ZabijsNadechem, )"
         R"(ZabijHeadshotem, ZabijLimb, ZabijBody)"},
        {Mise("No Soldiers", R"("ukolMise": "ZabijVsechny", )" + kOdmeny, R"("jakCastoMenimChovani": 6)"),
         R"(mission "No Soldiers": field "EngineEnemy.pocetSpawnu": missing)"},
        {Mise("Nobody", R"("ukolMise": "ZabijKonkretnihoEnemyho", )" + kOdmeny, R"("pocetSpawnu": 3)"),
         R"(mission "Nobody": field "Engine.typEnemyho": missing (the target's kind))"},
        {Dobra("Mise 01"),
         R"(mission "Mise 01": field "name": the game has a mission of this name; give yours another)"},
        {Dobra("Tutorial 01"),
         R"(mission "Tutorial 01": field "name": the game has a mission of this name; give yours another)"},
        {Dobra("Ridge at Dawn"), R"(mission "Ridge at Dawn": field "name": used by another mission already)"},
        {Mise(
             "Harbour",
             R"("ukolMise": "ZabijVsechny", "vynutPozici": true, "vynucenaPozice": "StartPozice Pristav", )" +
                 kOdmeny,
             R"("pocetSpawnu": 3)"),
         R"(mission "Harbour": field "Engine.vynucenaPozice": the level has no start position "StartPozice Pristav")"},
        {Dobra("Ridge at Dawn_used_key"),
         R"(mission "Ridge at Dawn_used_key": field "name": may not end in "_used_key", which the game keeps )"
         R"(for itself)"},
        {Dobra("X_encryption_check"),
         R"(mission "X_encryption_check": field "name": may not end in "_encryption_check", which the game )"
         R"(keeps for itself)"},
        {"[1, 2]", R"(mise[11]: expected a mission object { ... })"},
    };
    // Good missions stand at both ends of the list, so the test notices if reading stops at the
    // first fault.
    std::string text = R"({"mise": [)" + Dobra("Ridge at Dawn");
    for (const Bad& b : bad) text += ", " + b.mission;
    text += ", " + Dobra("Officer in the Tower") + "]}";

    const rl::GameDataLoad load = Load(text);
    // Has to stop the test on failure, since the loaded data is dereferenced right below.
    ASSERT_TRUE(load.ok()) << "a fault of the player's file never stops the start: " << load.error;
    const rl::PlayerMissions& own = load.data->playerMissions;
    EXPECT_EQ(own.file, label());
    ASSERT_EQ(own.mise.size(), 2u) << "the playable ones load, before and after those left out";
    EXPECT_EQ(own.mise[0].name, "Ridge at Dawn");
    EXPECT_EQ(own.mise[1].name, "Officer in the Tower");
    for (const rl::MissionEntry& m : own.mise) EXPECT_TRUE(m.vlastni) << m.name;
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(own.refused.size(), std::size(bad));
    for (std::size_t i = 0; i < own.refused.size(); ++i)
        EXPECT_EQ(own.refused[i], label() + ": " + bad[i].message);

    // The game's own missions are as they were, and the player's are found after them by name.
    const rl::GameDataLoad game = rl::LoadGameData(kData);
    // Loaded without a player's file, as the measure for the game's own missions: same number,
    // same names, same order, and none marked as the player's.
    ASSERT_TRUE(game.ok());
    ASSERT_EQ(load.data->missions.mise.size(), game.data->missions.mise.size());
    for (std::size_t i = 0; i < game.data->missions.mise.size(); ++i) {
        EXPECT_EQ(load.data->missions.mise[i].name, game.data->missions.mise[i].name);
        EXPECT_FALSE(load.data->missions.mise[i].vlastni);
    }
    // The lookup by name reaches the player's missions too, and the mark tells which list the
    // mission came from.
    const rl::MissionEntry* found = load.data->FindMission("Officer in the Tower");
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->vlastni);
    EXPECT_EQ(load.data->MissionNames().back(), "Officer in the Tower");
}

TEST_F(PlayerMissionsFile, AFileThatCannotBeReadAsAWholeLoadsNothingAndSaysWhy) {
    // `messages` is the exact list of complaints and `loaded` the number of missions that still
    // come through. The two are independent: a file with an unknown field has complaints and yet
    // loads its mission, while an empty list loads nothing without complaint.
    const struct {
        std::string text;
        std::vector<std::string> messages;  // after the file's name
        std::size_t loaded;
    } cases[] = {
        {R"({"mise": [)", {"not valid JSON"}, 0},
        {"", {"not valid JSON"}, 0},
        {R"([{"name": "X"}])", {R"(expected an object { "mise": [...] })"}, 0},
        {R"({"miseTutorialy": []})", {R"(field "mise": missing)"}, 0},
        {R"({"mise": {"name": "X"}})", {R"(field "mise": expected a list of missions)"}, 0},
        // What does not belong is named, and the missions still load.
        {R"({"mise": [)" + Dobra("A") + R"(], "miseTutorialy": [)" + Dobra("B") + R"(], "verze": 2})",
         {R"(field "miseTutorialy": the training stays the game's own; put your missions in "mise" (left out: 1))",
          R"(field "verze": unknown field)"},
         1},
        {R"({"mise": [)" + Dobra("A") + R"(], "miseTutorialy": []})", {}, 1},
        {R"({"mise": []})", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const rl::GameDataLoad load = Load(c.text);
        ASSERT_TRUE(load.ok()) << load.error;
        EXPECT_EQ(load.data->playerMissions.mise.size(), c.loaded);
        std::vector<std::string> expected;
        // Puts the path in front here, because the table cannot know the temporary folder.
        for (const std::string& m : c.messages) expected.push_back(label() + ": " + m);
        EXPECT_EQ(load.data->playerMissions.refused, expected);
    }

    // A folder in the file's place.
    std::filesystem::create_directory(folder_.Path() / "folder");
    // A path that exists but is a folder gets a message of its own, unlike a path that does not
    // exist, which is passed over in silence further down.
    rl::GameDataLoad load = rl::LoadGameData(kData, folder_.Path() / "folder");
    ASSERT_TRUE(load.ok());
    EXPECT_TRUE(load.data->playerMissions.mise.empty());
    EXPECT_EQ(load.data->playerMissions.refused,
              std::vector<std::string>{(folder_.Path() / "folder").string() +
                                       ": cannot be read: a folder is in its place"});

    // No file at all: nothing is added and nothing is said.
    load = rl::LoadGameData(kData, folder_.Path() / "none.json");
    ASSERT_TRUE(load.ok());
    EXPECT_TRUE(load.data->playerMissions.mise.empty());
    EXPECT_TRUE(load.data->playerMissions.refused.empty());
}

TEST_F(PlayerMissionsFile, TheGamesOwnFileStillStopsTheStartWhenItIsWrong) {
    rl::test::TempFolder data;
    // Copies the whole data folder, subfolders included, so that the one file replaced next is the
    // only thing wrong with it.
    for (const auto& entry : std::filesystem::directory_iterator(kData))
        std::filesystem::copy(entry.path(), data.Path() / entry.path().filename(),
                              std::filesystem::copy_options::recursive);
    // The mission has its rewards but no objective, the same kind of fault that would merely be
    // left out of a player's file.
    rl::test::WriteAll(
        data.Path() / "missions.json",
        R"({"mise": [)" + Mise("Mise X", kOdmeny, R"("pocetSpawnu": 3)") + R"(], "miseTutorialy": []})");
    // The player's file is good, so the error can come only from the game's own.
    rl::test::WriteAll(file(), R"({"mise": [)" + Dobra("A") + "]}");
    EXPECT_EQ(rl::LoadGameData(data.Path(), file()).error,
              R"(data/missions.json: mission "Mise X": field "Engine.ukolMise": missing)");
}

TEST_F(PlayerMissionsFile, TheMenuOffersThemOnMarkedCardsAndNamesEachOneLeftOut) {
    // One good mission and one whose name the game already uses, so there is exactly one card to
    // mark and one message to show.
    const rl::GameDataLoad load =
        Load(R"({"mise": [)" + Dobra("Ridge at Dawn") + ", " + Dobra("Mise 01") + "]}");
    ASSERT_TRUE(load.ok()) << load.error;
    // Keeps the settings in memory, so the test starts from known values and does not touch stored
    // ones.
    rl::PreferenceStore::OpenInMemory();
    rl::PreferenceStore::SetInt(rl::Keys::TutorialIndex, -1);  // past the training
    {
        // The block ends the world's life before the store is closed below it.
        rl::World world;
        rl::RegisterScenes(world, load.data);
        world.LoadSceneNow("Init");
        auto* manager = world.FindWithTag("MissionManager")->GetComponent<rl::MissionManager>();
        // Only one is added to the game's missions: the second mission of the file was refused.
        ASSERT_EQ(manager->mise.size(), load.data->missions.mise.size() + 1);
        EXPECT_EQ(manager->mise.front().name, load.data->missions.mise.front().name);
        EXPECT_EQ(manager->mise.back().name, "Ridge at Dawn") << "after the game's own";
        // This step leaves Init for the menu, and the one after the check lets the menu run before
        // its objects are examined.
        world.Step(1.0f / 60);
        ASSERT_EQ(world.activeSceneName(), "Menu");
        world.Step(1.0f / 60);

        const auto notices = world.FindObjectsOfType<rl::HlaseniVlastnichMisi>();
        ASSERT_EQ(notices.size(), 1u);
        rl::HlaseniVlastnichMisi& notice = *notices[0];
        ASSERT_TRUE(notice.hlaseni && notice.hlaseni->activeInHierarchy());
        EXPECT_EQ(notice.textNadpis->text, "LEFT OUT OF YOUR MISSIONS");
        // The notice shows the loader's message word for word, path included.
        EXPECT_EQ(notice.textChyby->text, load.data->playerMissions.refused.at(0));
        EXPECT_FALSE(notice.dalsi->activeSelf()) << "one message: no NEXT";

        // The cards of the mission panel: the player's mission is framed and named, the game's are not.
        rl::Menu::Instance()->misePanel->SetActive(true);
        world.Step(1.0f / 60);
        const auto cards = world.FindObjectsOfType<rl::MissionPlay>();
        ASSERT_EQ(cards.size(), 3u);
        // A list of one leaves the card no choice, so it is certain which mission each card shows.
        // The first gets the player's and the second one of the game's.
        cards[0]->HledejMisi({manager->mise.back()});
        cards[1]->HledejMisi({manager->mise.front()});
        world.Step(1.0f / 60);
        // To be seen, the frame needs its parents active as well, hence the check through the
        // hierarchy. For the game's card it is enough that the frame itself is switched off.
        EXPECT_TRUE(cards[0]->vlastniMise->activeInHierarchy());
        EXPECT_EQ(cards[0]->textVlastniMise->text, "Ridge at Dawn");
        EXPECT_FALSE(cards[0]->textVlastniMise->richText) << "the player's text is shown as written";
        EXPECT_FALSE(cards[1]->vlastniMise->activeSelf());
        EXPECT_EQ(cards[0]->vybranaMise.name, "Ridge at Dawn");

        // Calls the closing method directly in place of a press on OK, and the step after it
        // checks that the notice does not come back on the next frame.
        notice.Zavri();
        world.Step(1.0f / 60);
        EXPECT_FALSE(notice.hlaseni->activeSelf()) << "OK closes it for the run";
    }
    rl::PreferenceStore::Close();
    // The log switch is global and outlives the world, so without this later tests in the same
    // process would run with logging off.
    rl::Log::SetEnabled(true);  // the menu switches the log off
}

// The notice is as tall as its message: a short one keeps to the menu's top bar, a long one (a wrong
// objective lists every allowed one) grows it down until every line shows.
TEST_F(PlayerMissionsFile, TheNoticeGrowsUntilALongMessageShowsWhole) {
    // The first mission lacks its rewards, which gives a brief message. The second names an
    // unknown objective, and its message lists all the allowed ones.
    const std::pair<std::string, std::string> cases[] = {
        {"short", Mise("Bez odmen", R"("ukolMise": "ZabijVsechny")", R"("pocetSpawnu": 3)")},
        {"long",
         Mise("Spatny ukol", R"("ukolMise": "ZabijVsechnyRychle", )" + kOdmeny, R"("pocetSpawnu": 3)")},
    };
    for (const auto& [name, mise] : cases) {
        SCOPED_TRACE(name);
        const rl::GameDataLoad load = Load(R"({"mise": [)" + mise + "]}");
        ASSERT_TRUE(load.ok()) << load.error;
        ASSERT_EQ(load.data->playerMissions.refused.size(), 1u);
        // Every case opens its own store and world, so the notice of one cannot affect the height
        // measured in the next.
        rl::PreferenceStore::OpenInMemory();
        rl::PreferenceStore::SetInt(rl::Keys::TutorialIndex, -1);
        {
            rl::World world;
            rl::RegisterScenes(world, load.data);
            world.LoadSceneNow("Init");
            // Several frames are run so that the menu is loaded and the notice has taken its size
            // before anything is measured.
            for (int i = 0; i < 5; ++i) world.Step(1.0f / 60);
            ASSERT_EQ(world.activeSceneName(), "Menu");
            rl::HlaseniVlastnichMisi& notice = *world.FindObjectsOfType<rl::HlaseniVlastnichMisi>().at(0);
            ASSERT_TRUE(notice.hlaseni->activeInHierarchy());
            const rl::TextLabel& text = *notice.textChyby;
            const rl::UiRect r = text.rectTransform()->rect();
            // The same text is laid out twice in the same rectangle, with only the last argument
            // changed. Equal line counts mean that nothing is lost to the height of the box.
            const std::size_t lines = text.Layout(r, true, false).lines.size();
            EXPECT_EQ(text.Layout(r, true, true).lines.size(), lines) << "every line shows: " << text.text;
            const float height = rl::RectTransform::Of(*notice.hlaseni).rect().height;
            if (name == "short") {
                EXPECT_LE(lines, 2u);
                // Up to two lines must leave the height exactly at `vyska`; more than two must
                // make it larger. The line count is checked alongside, so that a change of font or
                // width which makes the long message short is noticed.
                EXPECT_FLOAT_EQ(height, notice.vyska);
            } else {
                EXPECT_GT(lines, 2u) << text.text;
                EXPECT_GT(height, notice.vyska);
            }
        }
        rl::PreferenceStore::Close();
        rl::Log::SetEnabled(true);
    }
}

// A played mission of the player's pays and counts as any mission, and its completion is kept under a key
// of its own: a mission named after one of the game's stored values leaves that value alone.
class PlayedPlayerMission : public EndScreenFixture {};

TEST_F(PlayedPlayerMission, PaysAndCountsAsAnyMissionAndKeepsItsCompletionApart) {
    rl::MissionEntry m;
    // The mission is deliberately named after the key that stores the number of completed
    // missions, the worst name it could have if completions were stored under the bare name.
    m.name = std::string(rl::Keys::PocetSplnenychMisi);
    m.engine = {{"ukolMise", "ZabijVsechny"}, {"vynutPozici", true}, {"vynucenaPozice", "StartPozice Vez"},
                {"rewardNormal", 250},        {"rewardGold", 2},     {"rewardVrtulnik", 1}};
    m.engineEnemy = {{"pocetSpawnu", 2}, {"jakCastoMenimChovani", 0}};
    // A default json value is null, so an empty object is set explicitly to stand for a mission
    // without these settings.
    m.engineZabijeniVrade = nlohmann::json::object();
    m.vlastni = true;
    OpenLevel(rl::MissionTemplate(m));
    // Confirms that the mark has travelled from the entry through the template into the running
    // engine before the payment is tested.
    ASSERT_TRUE(engine().vlastniMise);
    rl::MissionManager::Instance()->extraReward = true;
    // The starting values are not zero, so adding can be told from overwriting: 1000 and 250 make
    // 1250, 5 and 2 make 7.
    rl::EncryptedPrefs::SetInt(rl::Keys::MenaNormalni, 1000);
    rl::EncryptedPrefs::SetInt(rl::Keys::MenaGold, 5);
    rl::EncryptedPrefs::SetInt(rl::Keys::PocetSplnenychMisi, 7);

    EndNormally(true);

    EXPECT_TRUE(Shown(ui().miseUspesny));
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaNormalni), 1250);
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::MenaGold), 7);
    // The count goes from 7 to 8. Had the completion been stored under the mission's own name,
    // this value would have been replaced by 1.
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::PocetSplnenychMisi), 8) << "one more, not overwritten";
    EXPECT_EQ(rl::EncryptedPrefs::GetInt(rl::Keys::VlastniMiseSplnena(m.name)), 1);
    // Fixes the literal form of the key. Completions already saved are found by it, so a different
    // prefix would make them look unfinished.
    EXPECT_EQ(rl::Keys::VlastniMiseSplnena(m.name), "vlastniMise_pocetSplnenychMisi");
}

}  // namespace
}  // namespace rltest
