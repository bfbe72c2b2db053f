// [content][Missions] The mission data: what the game ships, and the start-up errors of bad data.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "content/GameData.h"
#include "content/Missions.h"
#include "mission/Engine.h"
#include "support/LevelFixture.h"

namespace rltest {
namespace {

using U = rl::Engine::UkolMise;

// Walks the shipped missions once, collecting what they use into sets and flags, and checks the
// coverage afterwards. Removing or retuning a mission in the data can fail this test when it was
// the last one to use some setting.
TEST(MissionsData, TheShippedMissionsCoverEveryObjectiveAndSetting) {
    const auto data = GameDataForTests();
    ASSERT_TRUE(data);
    const auto& mise = data->missions.mise;
    EXPECT_GE(mise.size(), 20u);
    EXPECT_FALSE(data->missions.miseTutorialy.empty());
    std::set<std::string> objectives, orderLengths;
    // Pairs an objective with whether its N is at least 1. A ZabijBody mission with N of 3 adds
    // {"ZabijBody", true} and one with N of 0 adds {"ZabijBody", false}; both are wanted at the
    // end.
    std::set<std::pair<std::string, bool>> mannerWithN;  // objective 5-9, N >= 1
    // Each flag is only ever or-ed into, so one mission that uses the setting is enough and the
    // order of the missions does not matter.
    bool timed = false, wind = false, forced = false, extraKills = false, extraSpawns = false,
         forbidden = false;
    for (const rl::MissionEntry& m : mise) {
        const auto& e = m.engine;
        // The conversion throws if the field is absent or not a string, so a mission without an
        // objective fails the test here.
        const std::string ukol = e["ukolMise"];
        objectives.insert(ukol);
        // Records how many kinds the ordered objective lists, as text: a list of three kinds adds
        // "3".
        if (ukol == "ZabijPoporade") orderLengths.insert(std::to_string(e["typEnemyhoPoradi"].size()));
        // The result is empty for an unknown name. The assertion has to stand before the
        // dereference below.
        const auto u = rl::EnumFromName<U>(ukol);
        ASSERT_TRUE(u) << m.name;
        // The position in the enum decides which objectives count here, so reordering the enum
        // changes what is collected. A mission that leaves N out is taken as 3 and lands in the
        // "at least 1" half.
        if (static_cast<int>(*u) >= 5) mannerWithN.insert({ukol, e.value("pocetPotrebnychZabiti", 3) >= 1});
        // Optional fields are read with a fallback that means "not used", so leaving one out does
        // not count as covering it.
        timed |= e.value("miseOmezenaCasem", false);
        wind |= e.value("silaVetru", 0.0f) > 0;
        forced |= e.value("vynutPozici", false);
        extraKills |= e.value("extraPotrebnychZabiti", 0) > 0;
        // This one is read from the enemy settings, not from the engine's like the others.
        extraSpawns |= m.engineEnemy.value("extraSpawny", 0) > 0;
        forbidden |=
            e.value("zakazNadech", false) || e.value("zakazThermo", false) || e.value("zakazZoom", false);
    }
    // The set holds distinct names, and every one of them has passed the enum lookup above, so ten
    // here means ten different valid objectives.
    EXPECT_EQ(objectives.size(), 10u);
    EXPECT_TRUE(orderLengths.count("2") && orderLengths.count("3"));
    // Five objectives times two halves gives ten pairs that must all be present.
    for (const char* u : {"ZabijMirenou", "ZabijsNadechem", "ZabijHeadshotem", "ZabijLimb", "ZabijBody"})
        for (bool withN : {true, false}) EXPECT_TRUE(mannerWithN.count({u, withN})) << u << " N>=1 " << withN;
    EXPECT_TRUE(timed && wind && forced && extraKills && extraSpawns && forbidden);
}

// Tests single faults inside one mission first, then faults of the file around the missions. The
// two tables are compared differently: the first by the start of the message, the second by the
// whole of it.
TEST(MissionsData, BadDataIsAnErrorNamingFileMissionAndField) {
    const std::string good = R"({"name": "Mise X", "Engine": {"ukolMise": "ZabijVsechny", "rewardNormal": 1,
                                 "rewardGold": 0, "rewardVrtulnik": 0}, "EngineEnemy": {"pocetSpawnu": 3}})";
    // Shows that the mission the cases are modelled on is accepted, so that a refusal below comes
    // from the change made to it.
    ASSERT_TRUE(rl::ParseMissions(R"({"mise": [)" + good + R"(], "miseTutorialy": []})", "m.json").ok());

    // `engine` and `enemy` are the members inside their objects, without the braces. `extra` is
    // put after the closing brace of EngineEnemy, so when it is not empty it must begin with a
    // comma.
    struct Case {
        std::string engine, enemy, extra;
        const char* message;
    };
    // Holds the Engine fields the cases need, with no comma at the end. A case adds a field by
    // appending text that starts with a comma.
    const std::string base =
        R"("ukolMise": "ZabijVsechny", "rewardNormal": 1, "rewardGold": 0, "rewardVrtulnik": 0)";
    // Entries in the messages count from 0: in ["A", "A", "B"] it is the second A that is refused,
    // as entry 1. Where two fields must agree, the error falls on the later bound or the field
    // that became necessary, as with dalsiChovaniMax 4 under a minimum of 9, or casNaMisi once
    // miseOmezenaCasem is true.
    const Case cases[] = {
        {base + R"(, "casNaMisy": 20)", R"("pocetSpawnu": 3)", "",
         R"(m.json: mission "Mise X": field "Engine.casNaMisy": unknown field)"},
        {R"("ukolMise": "ZabijVsechny", "rewardGold": 0, "rewardVrtulnik": 0)", R"("pocetSpawnu": 3)", "",
         R"(m.json: mission "Mise X": field "Engine.rewardNormal": missing)"},
        {base, R"("pocetSpawnu": "3")", "",
         R"(m.json: mission "Mise X": field "EngineEnemy.pocetSpawnu": expected a whole number)"},
        {base, R"("pocetSpawnu": 3, "detekceAditivni": 1)", "",
         R"(m.json: mission "Mise X": field "EngineEnemy.detekceAditivni": expected true or false)"},
        {base + R"(, "silaVetru": "strong")", R"("pocetSpawnu": 3)", "",
         R"(m.json: mission "Mise X": field "Engine.silaVetru": expected a number)"},
        {R"("ukolMise": "ZabijVse", "rewardNormal": 1, "rewardGold": 0, "rewardVrtulnik": 0)",
         R"("pocetSpawnu": 3)", "",
         R"(m.json: mission "Mise X": field "Engine.ukolMise": expected one of ZabijKonkretnihoEnemyho, )"},
        {base, R"("pocetSpawnu": 3)", R"(, "EngineZabijeniVrade": {"kolikatyVrade": 2})",
         R"(m.json: mission "Mise X": field "EngineZabijeniVrade.kolikatyVrade": unknown field)"},
        {base, R"("pocetSpawnu": 3)", R"(, "Popisky": {})",
         R"(m.json: mission "Mise X": field "Popisky": unknown field)"},
        {R"("ukolMise": "ZabijKonkretnihoEnemyho", "rewardNormal": 1, "rewardGold": 0, "rewardVrtulnik": 0)",
         R"("pocetSpawnu": 3)", "", R"(m.json: mission "Mise X": field "Engine.typEnemyho": missing)"},
        {R"("ukolMise": "ZabijPoporade", "typEnemyhoPoradi": ["A", "A", "B"], "rewardNormal": 1, "rewardGold": 0,
            "rewardVrtulnik": 0)",
         R"("pocetSpawnu": 3)", "",
         R"(m.json: mission "Mise X": field "Engine.typEnemyhoPoradi": entry 1: the same kind)"},
        {R"("ukolMise": "ZabijPoporade", "typEnemyhoPoradi": ["A", "BezTypu"], "rewardNormal": 1, "rewardGold": 0,
            "rewardVrtulnik": 0)",
         R"("pocetSpawnu": 3)", "",
         R"(m.json: mission "Mise X": field "Engine.typEnemyhoPoradi": entry 1: BezTypu)"},
        {base + R"(, "miseOmezenaCasem": true)", R"("pocetSpawnu": 3)", "",
         R"(m.json: mission "Mise X": field "Engine.casNaMisi": missing)"},
        // Numbers out of their ranges.
        {R"("ukolMise": "ZabijVsechny", "rewardNormal": -2147483648, "rewardGold": 0, "rewardVrtulnik": 0)",
         R"("pocetSpawnu": 3)", "",
         R"(m.json: mission "Mise X": field "Engine.rewardNormal": expected 0 to 1000000, not -2147483648)"},
        {R"("ukolMise": "ZabijVsechny", "rewardNormal": 1, "rewardGold": -5, "rewardVrtulnik": 0)",
         R"("pocetSpawnu": 3)", "",
         R"(m.json: mission "Mise X": field "Engine.rewardGold": expected 0 to 1000000, not -5)"},
        {base, R"("pocetSpawnu": -3)", "",
         R"(m.json: mission "Mise X": field "EngineEnemy.pocetSpawnu": expected 0 to 1000, not -3)"},
        {base, R"("pocetSpawnu": 3, "jakCastoUbiraZivoty": 0)", "",
         R"(m.json: mission "Mise X": field "EngineEnemy.jakCastoUbiraZivoty": expected 0.05 to 3600, not 0)"},
        {base, R"("pocetSpawnu": 3, "kolikUbiraZivotu": -10)", "",
         R"(m.json: mission "Mise X": field "EngineEnemy.kolikUbiraZivotu": expected 0 to 100, not -10)"},
        {base, R"("pocetSpawnu": 3, "dalsiChovaniMin": 9, "dalsiChovaniMax": 4)", "",
         R"(m.json: mission "Mise X": field "EngineEnemy.dalsiChovaniMax": 4 is below dalsiChovaniMin 9)"},
        {base + R"(, "miseOmezenaCasem": true, "casNaMisi": 1e12)", R"("pocetSpawnu": 3)", "",
         R"(m.json: mission "Mise X": field "Engine.casNaMisi": expected 0 to 86400, not 1000000000000)"},
        {base + R"(, "silaVetru": 1e39)", R"("pocetSpawnu": 3)", "",
         R"(m.json: mission "Mise X": field "Engine.silaVetru": expected a number that fits 32 bits)"},
        {base + R"(, "extraPotrebnychZabiti": -1)", R"("pocetSpawnu": 3)", "",
         R"(m.json: mission "Mise X": field "Engine.extraPotrebnychZabiti": expected 0 to 1000, not -1)"},
        {base, R"("pocetSpawnu": 3)", R"(, "EngineZabijeniVrade": {"casNaZabitiVrade": -1})",
         R"(m.json: mission "Mise X": field "EngineZabijeniVrade.casNaZabitiVrade": expected 0 to 3600, not -1)"},
    };
    for (const Case& c : cases) {
        // Wraps the pieces into a file with one mission named "Mise X", the name all the messages
        // expect, and an empty training list.
        const std::string text = R"({"mise": [{"name": "Mise X", "Engine": {)" + c.engine +
                                 R"(}, "EngineEnemy": {)" + c.enemy + "}" + c.extra +
                                 R"(}], "miseTutorialy": []})";
        const rl::MissionsLoad load = rl::ParseMissions(text, "m.json");
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // error begins with the message. That lets a case leave off a long tail, such as the list
        // of allowed objectives. An empty error gives npos and fails.
        EXPECT_EQ(load.error.rfind(c.message, 0), 0u) << "got: " << load.error;
    }

    // Keyed by the text of the file, with the full message as the value. A mission without a name
    // is identified by its place, mise[0], since there is no name to quote.
    const std::map<std::string, std::string> files = {
        {R"({"mise": [)" + good + ", " + good + R"(], "miseTutorialy": []})",
         R"(m.json: mission "Mise X": field "name": used by another mission already)"},
        {R"({"mise": [], "miseTutorialy": []})", R"(m.json: field "mise": lists no mission)"},
        {R"({"mise": [)" + good + R"(]})", R"(m.json: field "miseTutorialy": missing)"},
        {R"({"mise": [{"Engine": {}}], "miseTutorialy": []})", R"(m.json: mise[0]: field "name": missing)"},
        {R"({"mise": [)" + good + R"(], "miseTutorialy": [], "verze": 2})",
         R"(m.json: field "verze": unknown field)"},
        {"{\"mise\": [", "m.json: not valid JSON"},
    };
    for (const auto& [text, message] : files) EXPECT_EQ(rl::ParseMissions(text, "m.json").error, message);
}

// Whether a start position exists depends on the level as well as the missions, so this goes
// through the loading of a whole data folder and not through ParseMissions alone.
TEST(MissionsData, TheLevelMustHoldWhatAMissionNames) {
    // Copies the shipped data with one mission changed and loads it from a temporary folder.
    const auto dir = std::filesystem::temp_directory_path() / "ridgeline_missions_data_test";
    // Clears what an interrupted run may have left, because copy_file throws when its target
    // already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto source = std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data";
    // Everything but missions.json is copied; that file is written anew for each step below.
    for (const char* f :
         {"level.json", "weapons.json", "shop.json", "achievements.json", "leaderboards.json"})
        std::filesystem::copy_file(source / f, dir / f);
    // Opening the stream empties the previous file, and the temporary stream closes at the end of
    // the statement, so the text is on disk before the load that follows.
    auto write = [&](const std::string& engine) {
        std::ofstream(dir / "missions.json")
            << R"({"mise": [{"name": "Mise X", "Engine": {"rewardNormal": 1, "rewardGold": 0, "rewardVrtulnik": 0, )"
            << engine << R"(}, "EngineEnemy": {"pocetSpawnu": 3}}], "miseTutorialy": []})";
    };
    write(R"("ukolMise": "ZabijVsechny", "vynutPozici": true, "vynucenaPozice": "StartPozice Mesto")");
    EXPECT_EQ(
        rl::LoadGameData(dir).error,
        R"(data/missions.json: mission "Mise X": field "Engine.vynucenaPozice": the level has no start position "StartPozice Mesto")");
    // Eleven kinds in which no two neighbours are alike, so the rule against repeating a kind does
    // not fire first and the count itself is what gets refused.
    write(
        R"("ukolMise": "ZabijPoporade", "typEnemyhoPoradi": ["A", "B", "C", "D", "A", "B", "C", "D", "A", "B", "C"],
             "vynutPozici": true, "vynucenaPozice": "StartPozice Vez")");
    EXPECT_EQ(rl::LoadGameData(dir).error.rfind(
                  R"(data/missions.json: mission "Mise X": field "Engine.typEnemyhoPoradi": 11 kinds)", 0),
              0u);
    // The same folder loads once the mission names nothing special. This shows that the two errors
    // above came from the mission and not from an incomplete copy.
    write(R"("ukolMise": "ZabijVsechny")");
    EXPECT_TRUE(rl::LoadGameData(dir).ok());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rltest
