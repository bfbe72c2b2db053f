// [content][LevelData] The level map's numbers at their edges: sizes, counts, places and heights out of
// their ranges are refused at start-up, naming the file, the entry and the field (a building 10,000 m
// wide used to take a minute to build, and one of 2147483648 m never finished).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/LevelData.h"

namespace {

using json = nlohmann::json;

// Reads the shipped map from the source tree and parses it anew on every call, so an edit made for
// one case cannot leak into the next. An absent or malformed file makes the parse throw, which
// fails the calling test.
json ShippedLevel() {
    std::ifstream in(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data" / "level.json");
    return json::parse(in);
}

TEST(LevelDataRanges, NumbersOutsideTheirRangesAreRefusedNamingTheField) {
    // The unedited map has to pass first. Otherwise a fault in the shipped data could stand in for
    // the error a case expects.
    ASSERT_TRUE(rl::ParseLevel(ShippedLevel().dump(), "l.json").ok());
    // `edit` spoils one value of a good map, `error` is the complete message that must come back,
    // and `name` is only printed when the two differ.
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
        const char* error;
    };
    // The messages lean on the shipped data: the first two buildings are "D01" and "D02", and the
    // backdrop's maxHeight is 95. Raising minHeight to 200 is therefore reported on the untouched
    // maxHeight, as "95 is below minHeight 200". Changing such values in level.json means changing
    // these strings too. A length of 1e39 is above the largest float, about 3.4e38, so it gets the
    // 32-bit message and not a range.
    const Case cases[] = {
        {"a building 10,000 m wide", [](json& l) { l["buildings"][0]["width"] = 10000; },
         R"(l.json: buildings "D01": field "width": expected 1 to 100, not 10000)"},
        {"a building 2147483648 m deep", [](json& l) { l["buildings"][0]["depth"] = 2147483648.0; },
         R"(l.json: buildings "D01": field "depth": expected 1 to 100, not 2147483648)"},
        {"a building of no floors", [](json& l) { l["buildings"][1]["floors"] = 0; },
         R"(l.json: buildings "D02": field "floors": expected 1 to 20, not 0)"},
        {"a tower a kilometre high", [](json& l) { l["towers"][0]["height"] = 1000; },
         R"(l.json: towers "Vez01": field "height": expected 1 to 100, not 1000)"},
        {"a wall beyond a float", [](json& l) { l["props"][0]["length"] = 1e39; },
         R"(l.json: props "Zed01": field "length": expected a number that fits 32 bits)"},
        {"a place off the map",
         [](json& l) {
             // Only the second number is out of range. The message quotes that number, written out
             // without an exponent, but names the field as a whole.
             l["props"][0]["position"] = {0, -1e7};
         },
         R"(l.json: props "Zed01": field "position": expected -10000 to 10000, not -10000000)"},
        {"a colour above one",
         [](json& l) {
             l["buildings"][0]["color"] = {2, 0, 0};
         },
         R"(l.json: buildings "D01": field "color": expected 0 to 1, not 2)"},
        {"a million trees", [](json& l) { l["trees"]["count"] = 1000000; },
         R"(l.json: trees: field "count": expected 0 to 10000, not 1000000)"},
        {"terrain samples past the mesh", [](json& l) { l["terrain"]["samples"] = 100000; },
         R"(l.json: terrain: field "samples": expected 2 to 1025, not 100000)"},
        {"a terrain of no size", [](json& l) { l["terrain"]["size"] = 0; },
         R"(l.json: terrain: field "size": expected 1 to 10000, not 0)"},
        {"a hill of no radius", [](json& l) { l["terrain"]["hills"][0]["radius"] = 0; },
         R"(l.json: terrain: field "hills": radius: expected 0.1 to 10000, not 0)"},
        {"a backdrop of two segments", [](json& l) { l["backdrop"]["segments"] = 2; },
         R"(l.json: backdrop: field "segments": expected 3 to 1024, not 2)"},
        {"a backdrop upside down", [](json& l) { l["backdrop"]["minHeight"] = 200; },
         R"(l.json: backdrop: field "maxHeight": 95 is below minHeight 200)"},
        {"trees inside out", [](json& l) { l["trees"]["minRadius"] = 500; },
         R"(l.json: trees: field "maxRadius": 270 is below minRadius 500)"},
        {"the eye under the feet", [](json& l) { l["player"]["eyeHeight"] = -1; },
         R"(l.json: player: field "eyeHeight": expected 0.1 to 10, not -1)"},
        {"negative points", [](json& l) { l["player"]["Body"]["bodyHead"] = -5; },
         R"(l.json: player: field "Body": bodyHead: expected 0 to 1000000, not -5)"},
        {"a window slot far along", [](json& l) { l["startPositions"][0]["spawns"][0]["slot"] = 5000; },
         R"(l.json: start position "StartPozice Strecha" spawn 0: field "slot": expected 0 to 100, not 5000)"},
        {"the aim off the map",
         [](json& l) {
             // The aim belongs to the start position itself, so this message has no spawn number,
             // unlike the slot case before it.
             l["startPositions"][0]["endPozice"] = {0, 0, 1e9};
         },
         R"(l.json: start position "StartPozice Strecha": field "endPozice": expected -10000 to 10000, not 1000000000)"},
    };
    for (const Case& c : cases) {
        json level = ShippedLevel();
        c.edit(level);
        // The edited map goes through text again, as a file would, and the message is compared
        // whole, so a change of wording or number format fails here.
        EXPECT_EQ(rl::ParseLevel(level.dump(), "l.json").error, c.error) << c.name;
    }
}

}  // namespace
