#pragma once
// The shop's designer data: the weapons (data/weapons.json, one ZbranParametry each) and the upgrade-shop
// items (data/shop.json, one ShopObecny each, optionally with a ShopCenaPodleNeceho). The menu scene
// builds one object per entry, named by the entry's "name", and fills its component from the entry.
//
//   data/weapons.json  {"zbrane": [{"name": "Zbran0", "jmenoZbrane": "VLK", "cenaGold": 0,
//                                   "minHodnotaHandling": 0, "maxHodnotaHandling": 1.5,
//                                   "cenaNormalHandling": 150, "cenaGoldHandling": 3, ...}, ...]}
//   data/shop.json     {"items": [{"name": "Button Zivoty 1p", "encryptedPrefs": "zivoty1", ...}, ...]}
//
// Fields are those of the components, by name. Weapons: "name" must be "Zbran" + the entry's index;
// "jmenoZbrane", and the range and both base prices of all five stats are required; "cenaGold" is
// optional (0: no gold price). Items: "encryptedPrefs" and "oKolikZmenit" are required. A general item
// needs "minHodnota" and "maxHodnota" and may give "cenaNormalni" and "cenaGold"; a weapon-stat item
// names its weapons in "zbranParametry" (weapon names, in shop order), has a stat key base, and takes its
// range and prices from the weapons, so it gives none of them. Enumerations are given by name
// ("smerSipky": "Leva", "typMeny": ["Obe", "Dogtag"]); "offsetPozicePopupu" is [x, y]; a price companion is
// an object under "shopCenaPodleNeceho" with its own fields. An unknown field, a missing required field
// or a value of the wrong type is an error that names the file, the entry and the field.
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rl {

class ShopObecny;
class ZbranParametry;

struct ShopDataEntry {
    std::string name;       // the object's name: "Zbran0", "Button Zivoty 1p"
    nlohmann::json fields;  // the entry without "name", checked
};

struct ShopData {
    std::vector<ShopDataEntry> zbrane;   // in index order
    std::vector<ShopDataEntry> polozky;  // the upgrade-shop items, in file order

    // The item with that key base ("zivoty1"); nullptr when none.
    const ShopDataEntry* FindItem(std::string_view encryptedPrefs) const;
    std::vector<std::string> WeaponNames() const;
};

struct ShopDataLoad {
    ShopData data;
    std::string error;  // "" when loaded
    bool ok() const { return error.empty(); }
};

// Reads and checks weapons.json and shop.json from `folder` (normally ContentFolder::Path()). Errors name
// the files as "data/weapons.json" and "data/shop.json".
ShopDataLoad LoadShopData(const std::filesystem::path& folder);

// "" when the fields of one entry are all known, of the right type and consistent; else
// `field "x": problem`. Items name only weapons among `weaponNames`.
std::string CheckWeaponEntry(const nlohmann::json& fields);
std::string CheckShopItemEntry(const nlohmann::json& fields, std::span<const std::string> weaponNames);

// Fills a weapon from checked fields.
void ApplyWeaponEntry(const nlohmann::json& fields, ZbranParametry& target);
// Fills an item from checked fields; `weapon` gives the weapon objects by name. An entry with a price
// companion adds a ShopCenaPodleNeceho to the item's object (or reuses the one there), fills it, links it
// as the item's shopCenaPodleNeceho and lets it set the prices.
void ApplyShopItemEntry(const nlohmann::json& fields, ShopObecny& target,
                        const std::function<ZbranParametry*(std::string_view name)>& weapon);

}  // namespace rl
