// [progress][ShopData] the shop's designer data: the shipped weapons and items, and the errors a faulty
// file gives.
#include "progress/ShopData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTestSupport.h"
#include "progress/Keys.h"
#include "progress/ShopCenaPodleNeceho.h"
#include "progress/ShopObecny.h"
#include "weapon/ZbranParametry.h"

namespace {

using nlohmann::json;
using rl::ShopObecny;
using rl::ZbranParametry;

// Loads the shop's weapons and items from JSON, applies them to components and pins the exact
// error text for faulty data. The first test takes the shipped folder through LoadShopData, which
// parses and checks, and then through the Apply functions, which fill components. The second hands
// single entries straight to ApplyShopItemEntry. The last spoils good entries one fault at a time,
// writes them to a temporary folder and compares the error. The tests that create components open
// an in-memory store before doing so and close it at the end.
const std::filesystem::path kData = std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data";

TEST(ShopDataTest, ShippedDataHasTheItemsTheGameExpects) {
    const rl::ShopDataLoad load = rl::LoadShopData(kData);
    ASSERT_TRUE(load.ok()) << load.error;
    const rl::ShopData& data = load.data;
    // The order counts as well as the names: further down, a weapon is found by using the digit in
    // its name as an index.
    EXPECT_EQ(data.WeaponNames(), (std::vector<std::string>{"Zbran0", "Zbran1", "Zbran2", "Zbran3"}));

    // The general items under the names the achievements count, and the five weapon stats.
    const std::pair<std::string_view, std::string_view> obecne[] = {
        {rl::Keys::ButtonZivoty1p, rl::Keys::Zivoty1},  {rl::Keys::ButtonZivoty2p, rl::Keys::Zivoty2},
        {rl::Keys::ButtonArmor1p, rl::Keys::Armor1},    {rl::Keys::ButtonArmor2p, rl::Keys::Armor2},
        {rl::Keys::ButtonBreath1p, rl::Keys::Breath},   {rl::Keys::ButtonThermal2p, rl::Keys::Thermal},
        {rl::Keys::ButtonSupport2p, rl::Keys::Support},
    };
    for (auto [jmeno, klic] : obecne) {
        // The lookup goes by preference key, not by name, so comparing the name afterwards proves
        // that the two belong together.
        const rl::ShopDataEntry* e = data.FindItem(klic);
        ASSERT_NE(e, nullptr) << klic;
        EXPECT_EQ(e->name, jmeno);
        // An entry without this field is a general item with a range of its own; with it, the item
        // upgrades a stat of the listed weapons.
        EXPECT_FALSE(e->fields.contains("zbranParametry")) << klic;
    }
    for (std::string_view stat : rl::Keys::StatBases) {
        const rl::ShopDataEntry* e = data.FindItem(stat);
        ASSERT_NE(e, nullptr) << stat;
        // Compared as a whole list, so a stat item must name all four weapons, in weapon order.
        EXPECT_EQ(e->fields["zbranParametry"], json(data.WeaponNames())) << stat;
    }
    // The seven general items and the five stats make 12, so an extra item in the data fails here
    // even if it is valid.
    EXPECT_EQ(data.polozky.size(), 12u);

    // Every level that can be bought names its currencies; a companion prices at least one item.
    rl::World w;
    rl::PreferenceStore::OpenInMemory();
    std::vector<ZbranParametry*> zbrane;
    for (const rl::ShopDataEntry& e : data.zbrane) {
        // The weapons are made before the items, because applying an item looks its weapons up and
        // keeps references to them.
        zbrane.push_back(w.CreateObject(e.name)->AddComponent<ZbranParametry>());
        rl::ApplyWeaponEntry(e.fields, *zbrane.back());
    }
    int spolecniku = 0;
    for (const rl::ShopDataEntry& e : data.polozky) {
        ShopObecny* s = w.CreateObject(e.name)->AddComponent<ShopObecny>();
        rl::ApplyShopItemEntry(e.fields, *s, [&](std::string_view jmeno) {
            // For "Zbran2" the last character gives '2' - '0' = 2, the index into zbrane. This
            // holds only for single-digit names listed in order, which the WeaponNames check above
            // makes sure of.
            return zbrane[static_cast<std::size_t>(jmeno.back() - '0')];
        });
        EXPECT_FALSE(s->popisek.empty()) << e.name;
        if (s->shopCenaPodleNeceho) ++spolecniku;
        // The value ranges this item can be upgraded through: one for a general item, one for each
        // weapon for a stat item.
        std::vector<std::pair<float, float>> rozsahy;
        if (s->zbranParametry.empty()) {
            rozsahy.emplace_back(s->minHodnota, s->maxHodnota);
        } else {
            EXPECT_EQ(s->zbranParametry.size(), 4u);
            for (ZbranParametry* z : zbrane)
                for (const auto& st : z->Staty())
                    if (st.encryptedPrefs == s->encryptedPrefs)
                        rozsahy.emplace_back(st.minHodnota, st.maxHodnota);
        }
        for (auto [min, max] : rozsahy) {
            // A positive step climbs to max; a negative one, for a stat that is better smaller,
            // goes down to min.
            const float lepsi = s->oKolikZmenit > 0 ? max : min;
            // One less than the count at the better end, since the starting value is not bought. A
            // range of 0 to 50 in steps of 10 has six values but five purchases, so typMeny needs
            // at least five currencies; extra ones are allowed.
            const int nakupu = s->VratPocetUpgradu(lepsi, min, max) - 1;
            EXPECT_GE(static_cast<int>(s->typMeny.size()), nakupu) << e.name << " " << min << "-" << max;
        }
    }
    EXPECT_GE(spolecniku, 1);
    rl::PreferenceStore::Close();
}

TEST(ShopDataTest, ItemEntryFillsTheComponentAndItsCompanion) {
    rl::World w;
    rl::PreferenceStore::OpenInMemory();
    ZbranParametry* z0 = w.CreateObject("Zbran0")->AddComponent<ZbranParametry>();
    ZbranParametry* z1 = w.CreateObject("Zbran1")->AddComponent<ZbranParametry>();
    ShopObecny* s = w.CreateObject("Button Support 2p")->AddComponent<ShopObecny>();
    // This entry names no weapons, so the lookup passed at the end can be an empty function.
    rl::ApplyShopItemEntry(json::parse(R"({
        "encryptedPrefs": "support", "popisek": "Support", "smerSipky": "Spodni", "prefix": "x",
        "minHodnota": 0, "maxHodnota": 10, "oKolikZmenit": 1, "cenaNasobic": 3, "offsetPozicePopupu": [5, -5],
        "typMeny": ["Gold", "Dogtag"],
        "shopCenaPodleNeceho": {"podleCehoZvedat": "PocetKoupeni", "nastavGold": true, "maxCena": 20}})"),
                           *s, {});
    EXPECT_EQ(s->smerSipky, ShopObecny::SmerSipky::Spodni);
    EXPECT_EQ(s->prefix, "x");
    EXPECT_EQ(s->cenaNasobic, 3);
    EXPECT_EQ(s->offsetPozicePopupu, glm::vec2(5, -5));
    EXPECT_EQ(s->typMeny,
              (std::vector<ShopObecny::TypMeny>{ShopObecny::TypMeny::Gold, ShopObecny::TypMeny::Dogtag}));
    ASSERT_TRUE(s->shopCenaPodleNeceho);
    // Applying the entry creates the companion on the item's own object, not on a new one.
    EXPECT_EQ(s->shopCenaPodleNeceho->gameObject().name, "Button Support 2p");
    EXPECT_EQ(s->shopCenaPodleNeceho->maxCena, 20);
    EXPECT_EQ(s->cenaGold, 1);  // already priced: never bought

    ShopObecny* h = w.CreateObject("Button Handling")->AddComponent<ShopObecny>();
    // Zbran1 is listed before Zbran0 on purpose: the references must follow the order in the file,
    // not the order in which the weapons were created.
    rl::ApplyShopItemEntry(json::parse(R"({"encryptedPrefs": "handling", "oKolikZmenit": 0.25,
                                           "zbranParametry": ["Zbran1", "Zbran0"]})"),
                           *h, [&](std::string_view jmeno) { return jmeno == "Zbran0" ? z0 : z1; });
    ASSERT_EQ(h->zbranParametry.size(), 2u);
    EXPECT_EQ(h->zbranParametry[0].Get(), z1);
    EXPECT_EQ(h->zbranParametry[1].Get(), z0);
    rl::PreferenceStore::Close();
}

TEST(ShopDataTest, FaultyFilesNameTheFileTheEntryAndTheField) {
    // The first shipped weapon serves as the good entry, so some expected texts depend on shipped
    // values: "1 is below minHodnotaZoom 2" changes if that minimum does.
    const json zbran = json::parse(std::ifstream(kData / "weapons.json"))["zbrane"][0];
    // A small general item that loads without error: 0 to 50 in steps of 10. The cases below
    // change only what they are about.
    const json obecna = {{"name", "Button Armor 1p"},
                         {"encryptedPrefs", "armor1"},
                         {"minHodnota", 0},
                         {"maxHodnota", 50},
                         {"oKolikZmenit", 10}};
    // A good stat item has no minHodnota or maxHodnota, because its range comes from the weapons
    // it lists.
    const json statova = {{"name", "Button Zoom"},
                          {"encryptedPrefs", "zoom"},
                          {"oKolikZmenit", 0.5},
                          {"zbranParametry", {"Zbran0"}}};
    // zkaz gets copies of a good weapon and a good item and spoils one of them. chyba is the
    // complete message expected, and name only labels a failure.
    struct Case {
        const char* name;
        std::function<void(json& zbran, json& polozka)> zkaz;
        std::string chyba;
    };
    // A message gives the file, the entry's name, the field and then the complaint. The file
    // appears as data/weapons.json or data/shop.json although the test's files lie in a temporary
    // folder. Among the numbers, 4294967296 is 2^32, one more than 32 unsigned bits hold;
    // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer; and 1e39 is above
    // the largest float, about 3.4e38.
    const Case cases[] = {
        {"unknown weapon field", [](json& z, json&) { z["barva"] = "red"; },
         R"(data/weapons.json: "Zbran0": field "barva": unknown field)"},
        {"missing weapon field", [](json& z, json&) { z.erase("cenaGoldZoom"); },
         R"(data/weapons.json: "Zbran0": field "cenaGoldZoom": missing)"},
        {"wrong weapon type", [](json& z, json&) { z["cenaGold"] = 2.5; },
         R"(data/weapons.json: "Zbran0": field "cenaGold": expected a whole number)"},
        {"weapon misnamed", [](json& z, json&) { z["name"] = "Zbran7"; },
         R"(data/weapons.json: "Zbran7": field "name": weapon 0 must be named "Zbran0")"},
        {"range upside down", [](json& z, json&) { z["maxHodnotaZoom"] = 1; },
         R"(data/weapons.json: "Zbran0": field "maxHodnotaZoom": 1 is below minHodnotaZoom 2)"},
        {"key base from data", [](json& z, json&) { z["encryptedPrefsZoom"] = "zoom2"; },
         R"(data/weapons.json: "Zbran0": field "encryptedPrefsZoom": unknown field)"},
        {"unknown item field", [](json&, json& p) { p["cena"] = 5; },
         R"(data/shop.json: "Button Armor 1p": field "cena": unknown field)"},
        {"missing step", [](json&, json& p) { p.erase("oKolikZmenit"); },
         R"(data/shop.json: "Button Armor 1p": field "oKolikZmenit": missing)"},
        {"missing range", [](json&, json& p) { p.erase("maxHodnota"); },
         R"(data/shop.json: "Button Armor 1p": field "maxHodnota": missing)"},
        {"wrong currency",
         [](json&, json& p) {
             // Entries are counted from 0: "Obe" is valid, so the message points at entry 1,
             // "Zlato".
             p["typMeny"] = {"Obe", "Zlato"};
         },
         R"(data/shop.json: "Button Armor 1p": field "typMeny": entry 1: expected one of Obe, Dogtag, Gold)"},
        {"wrong arrow type", [](json&, json& p) { p["smerSipky"] = 1; },
         R"(data/shop.json: "Button Armor 1p": field "smerSipky": expected one of Leva, Spodni, Prava)"},
        {"step of 0", [](json&, json& p) { p["oKolikZmenit"] = 0; },
         R"(data/shop.json: "Button Armor 1p": field "oKolikZmenit": a step of 0 never reaches the better end)"},
        {"better end against the step", [](json&, json& p) { p["vetsiHodnotaJeLepsi"] = false; },
         R"(data/shop.json: "Button Armor 1p": field "vetsiHodnotaJeLepsi": false does not match the sign of oKolikZmenit)"},
        {"companion field",
         [](json&, json& p) {
             // The price is the string "1", not the number, so its type is refused. A field inside
             // the companion is named by a dotted path.
             p["shopCenaPodleNeceho"] = {{"podleCehoZvedat", "PocetKoupeni"}, {"minCena", "1"}};
         },
         R"(data/shop.json: "Button Armor 1p": field "shopCenaPodleNeceho.minCena": expected a whole number)"},
        {"companion missing its count",
         [](json&, json& p) {
             p["shopCenaPodleNeceho"] = {{"nastavGold", true}};
         },
         R"(data/shop.json: "Button Armor 1p": field "shopCenaPodleNeceho.podleCehoZvedat": missing)"},
        {"unknown weapon of a stat item",
         [](json&, json& p) {
             // Replaces the whole item. The test's weapons file holds only Zbran0, so the second
             // name in the list, entry 1, has nothing to refer to.
             p = {{"name", "Button Zoom"},
                  {"encryptedPrefs", "zoom"},
                  {"oKolikZmenit", 0.5},
                  {"zbranParametry", {"Zbran0", "Zbran9"}}};
         },
         R"(data/shop.json: "Button Zoom": field "zbranParametry": entry 1: no weapon "Zbran9")"},
        {"stat item with its own range",
         [&](json&, json& p) {
             // statova lives outside the lambda, hence the capture by reference; assigning it
             // copies, so later cases still get a good one.
             p = statova;
             p["minHodnota"] = 1;
         },
         R"(data/shop.json: "Button Zoom": field "minHodnota": a weapon-stat item takes it from its weapons)"},
        {"stat item stepping the wrong way",
         [&](json&, json& p) {
             // The step stays at 0.5 while the key turns to a stat that is better smaller, so only
             // the sign of the step is at fault.
             p = statova;
             p["encryptedPrefs"] = "reloading";
         },
         R"(data/shop.json: "Button Zoom": field "oKolikZmenit": reloading is better smaller, so the step must be negative)"},
        {"stat item with another key",
         [&](json&, json& p) {
             // armor1 is a good key for a general item, but the weapon list makes this a stat
             // item, which accepts stat keys only.
             p = statova;
             p["encryptedPrefs"] = "armor1";
         },
         R"(data/shop.json: "Button Zoom": field "encryptedPrefs": a weapon-stat item needs a stat key base, not "armor1")"},
        {"item without a name", [](json&, json& p) { p.erase("name"); },
         R"(data/shop.json: items[0]: field "name": missing)"},
        // Numbers out of their ranges: a negative price or factor would pay the player for buying.
        {"negative upgrade price", [](json& z, json&) { z["cenaNormalHandling"] = -50; },
         R"(data/weapons.json: "Zbran0": field "cenaNormalHandling": expected 0 to 1000000, not -50)"},
        {"negative gold upgrade price", [](json& z, json&) { z["cenaGoldZoom"] = -3; },
         R"(data/weapons.json: "Zbran0": field "cenaGoldZoom": expected 0 to 1000000, not -3)"},
        {"weapon price beyond 32 bits", [](json& z, json&) { z["cenaGold"] = 4294967296LL; },
         R"(data/weapons.json: "Zbran0": field "cenaGold": expected a whole number that fits 32 bits)"},
        {"weapon price beyond 64 bits signed",
         [](json& z, json&) { z["cenaGold"] = 18446744073709551615ULL; },
         R"(data/weapons.json: "Zbran0": field "cenaGold": expected a whole number that fits 32 bits)"},
        {"stat beyond a float", [](json& z, json&) { z["maxHodnotaZoom"] = 1e39; },
         R"(data/weapons.json: "Zbran0": field "maxHodnotaZoom": expected a number that fits 32 bits)"},
        {"clip of no rounds", [](json& z, json&) { z["minHodnotaClipSize"] = 0; },
         R"(data/weapons.json: "Zbran0": field "minHodnotaClipSize": expected 1 to 1000, not 0)"},
        {"no time between shots", [](json& z, json&) { z["minHodnotaFirerate"] = 0; },
         R"(data/weapons.json: "Zbran0": field "minHodnotaFirerate": expected 0.05 to 60, not 0)"},
        {"negative item price", [](json&, json& p) { p["cenaGold"] = -1; },
         R"(data/shop.json: "Button Armor 1p": field "cenaGold": expected 0 to 1000000, not -1)"},
        {"negative price factor", [](json&, json& p) { p["cenaNasobic"] = -2; },
         R"(data/shop.json: "Button Armor 1p": field "cenaNasobic": expected 0 to 100, not -2)"},
        {"negative wait factor", [](json&, json& p) { p["jakDlouhoCekamNasobic"] = -0.5; },
         R"(data/shop.json: "Button Armor 1p": field "jakDlouhoCekamNasobic": expected 0 to 100, not -0.5)"},
        {"a wait of a year", [](json&, json& p) { p["jakDlouhoCekam"] = 31536000; },
         R"(data/shop.json: "Button Armor 1p": field "jakDlouhoCekam": expected 0 to 2592000, not 31536000)"},
        {"negative value", [](json&, json& p) { p["minHodnota"] = -10; },
         R"(data/shop.json: "Button Armor 1p": field "minHodnota": expected 0 to 1000000, not -10)"},
        {"panel far off screen",
         [](json&, json& p) {
             // Only the second coordinate is out of range. The message names the field without
             // saying which coordinate, and prints 1e6 as 1000000.
             p["offsetPozicePopupu"] = {0, 1e6};
         },
         R"(data/shop.json: "Button Armor 1p": field "offsetPozicePopupu": expected -10000 to 10000, not 1000000)"},
        {"negative companion price",
         [](json&, json& p) {
             // Unlike the string price above, -5 is a whole number, so it passes the type check
             // and is stopped by the range.
             p["shopCenaPodleNeceho"] = {
                 {"podleCehoZvedat", "PocetKoupeni"}, {"nastavGold", true}, {"minCena", -5}};
         },
         R"(data/shop.json: "Button Armor 1p": field "shopCenaPodleNeceho.minCena": expected 0 to 1000000, not -5)"},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case, so that one case's damage does not reach the next.
        json z = zbran;
        json p = obecna;
        c.zkaz(z, p);
        rl::test::TempFolder folder;
        // Both files are written even when only one is spoiled, since loading needs the two
        // together; each holds a list with a single entry.
        std::ofstream(folder.Path() / "weapons.json") << json{{"zbrane", {z}}}.dump();
        std::ofstream(folder.Path() / "shop.json") << json{{"items", {p}}}.dump();
        // The whole text is compared, so a reworded message or a changed limit has to be changed
        // in the table too.
        EXPECT_EQ(rl::LoadShopData(folder.Path()).error, c.chyba) << c.name;
    }

    // From here on the faults concern a file as a whole, not a single field.
    rl::test::TempFolder folder;
    std::ofstream(folder.Path() / "weapons.json") << json{{"zbrane", {zbran}}}.dump();
    // The same good item twice: each copy passes by itself, and the error comes from comparing the
    // entries.
    std::ofstream(folder.Path() / "shop.json") << json{{"items", {obecna, obecna}}}.dump();
    EXPECT_EQ(rl::LoadShopData(folder.Path()).error,
              R"(data/shop.json: "Button Armor 1p": the name is used twice)");
    // Cut off in the middle of the list. The weapons file is still good, so loading gets as far as
    // this one.
    std::ofstream(folder.Path() / "shop.json") << "{\"items\": [";
    EXPECT_EQ(rl::LoadShopData(folder.Path()).error, "data/shop.json: not a valid JSON object");
    // shop.json is still the broken one from the step above, yet the error names weapons.json: the
    // weapons are read first and the first fault is the one reported.
    std::filesystem::remove(folder.Path() / "weapons.json");
    EXPECT_EQ(rl::LoadShopData(folder.Path()).error, "data/weapons.json: cannot be read");
}

}  // namespace
