/*
 * Loads the weapon and shop lists from two JSON files, checks the entries and copies them onto
 * components. LoadShopData reads weapons first, because shop items are checked against their
 * names, and stops at the first fault with its text in the result. The same field tables serve
 * checking and applying: a check fills a temporary object and then compares its values, while the
 * Apply functions fill the real target and drop any error. Entries must therefore pass their check
 * before they are applied.
 */
#include "progress/ShopData.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <type_traits>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "foundation/DataFields.h"
#include "platform/core/SceneObject.h"
#include "progress/Keys.h"
#include "progress/ShopCenaPodleNeceho.h"
#include "progress/ShopObecny.h"
#include "weapon/ZbranParametry.h"

namespace rl {
namespace {

using Json = nlohmann::json;

// These two paths only label error messages; the files opened are found under the folder given to
// LoadShopData.
constexpr std::string_view kZbraneSoubor = "data/weapons.json";
constexpr std::string_view kShopSoubor = "data/shop.json";
// The two item fields without a row in PolePolozky. They are named to ApplyFields separately and
// read by hand.
constexpr std::string_view kZbranParametry = "zbranParametry";
constexpr std::string_view kSpolecnik = "shopCenaPodleNeceho";

using Z = ZbranParametry;
using data::Range;

// The ranges of the designer's numbers. Prices: none is negative (buying would pay the player) and none
// passes a million. Stats by their meaning: a sway reduction, a magnification, seconds between shots,
// rounds, seconds to reload.
constexpr Range kCena{0, 1'000'000};
constexpr Range kHandling{0, 100};
constexpr Range kZoom{1, 100};
constexpr Range kFirerate{0.05, 60};
constexpr Range kClipSize{1, 1000};
constexpr Range kReloading{0.05, 60};
constexpr Range kHodnota{0, 1'000'000};        // an item's value: health, armour, seconds, strikes
// Negative steps are allowed because a stat that is better smaller is upgraded downward.
constexpr Range kKrok{-1'000'000, 1'000'000};  // a step of one upgrade
constexpr Range kNasobic{0, 100};              // a price or wait factor per level
constexpr Range kCekani{0, 30 * 24 * 3600};    // s: a wait of at most 30 days
constexpr Range kOffset{-10'000, 10'000};      // canvas units

// Built at the first call and shared from then on. Each row ties a JSON name to a member, with the
// allowed range where it is a number; the name in the row is the one the file must use.
const std::vector<data::Field<Z>>& PoleZbrane() {
    static const std::vector<data::Field<Z>> t = {
        data::Optional("cenaGold", &Z::cenaGold, kCena),
        data::Required("jmenoZbrane", &Z::jmenoZbrane),
        data::Required("minHodnotaHandling", &Z::minHodnotaHandling, kHandling),
        data::Required("maxHodnotaHandling", &Z::maxHodnotaHandling, kHandling),
        data::Required("cenaNormalHandling", &Z::cenaNormalHandling, kCena),
        data::Required("cenaGoldHandling", &Z::cenaGoldHandling, kCena),
        data::Required("minHodnotaZoom", &Z::minHodnotaZoom, kZoom),
        data::Required("maxHodnotaZoom", &Z::maxHodnotaZoom, kZoom),
        data::Required("cenaNormalZoom", &Z::cenaNormalZoom, kCena),
        data::Required("cenaGoldZoom", &Z::cenaGoldZoom, kCena),
        data::Required("minHodnotaFirerate", &Z::minHodnotaFirerate, kFirerate),
        data::Required("maxHodnotaFirerate", &Z::maxHodnotaFirerate, kFirerate),
        data::Required("cenaNormalFirerate", &Z::cenaNormalFirerate, kCena),
        data::Required("cenaGoldFirerate", &Z::cenaGoldFirerate, kCena),
        data::Required("minHodnotaClipSize", &Z::minHodnotaClipSize, kClipSize),
        data::Required("maxHodnotaClipSize", &Z::maxHodnotaClipSize, kClipSize),
        data::Required("cenaNormalClipSize", &Z::cenaNormalClipSize, kCena),
        data::Required("cenaGoldClipSize", &Z::cenaGoldClipSize, kCena),
        data::Required("minHodnotaReloading", &Z::minHodnotaReloading, kReloading),
        data::Required("maxHodnotaReloading", &Z::maxHodnotaReloading, kReloading),
        data::Required("cenaNormalReloading", &Z::cenaNormalReloading, kCena),
        data::Required("cenaGoldReloading", &Z::cenaGoldReloading, kCena),
    };
    return t;
}

using S = ShopObecny;
// minHodnota and maxHodnota are optional here because weapon-stat items must leave them out;
// CheckShopItemEntry demands them from the other items.
const std::vector<data::Field<S>>& PolePolozky() {
    static const std::vector<data::Field<S>> t = {
        data::Optional("smerSipky", &S::smerSipky),
        data::Optional("popisek", &S::popisek),
        data::Optional("prefix", &S::prefix),
        data::Optional("postfix", &S::postfix),
        data::Optional("minHodnota", &S::minHodnota, kHodnota),
        data::Optional("maxHodnota", &S::maxHodnota, kHodnota),
        data::Required("oKolikZmenit", &S::oKolikZmenit, kKrok),
        data::Optional("cenaNormalni", &S::cenaNormalni, kCena),
        data::Optional("cenaGold", &S::cenaGold, kCena),
        data::Optional("cenaNasobic", &S::cenaNasobic, kNasobic),
        data::Optional("jakDlouhoCekam", &S::jakDlouhoCekam, kCekani),
        data::Optional("jakDlouhoCekamNasobic", &S::jakDlouhoCekamNasobic, kNasobic),
        data::Optional("offsetPozicePopupu", &S::offsetPozicePopupu, kOffset),
        data::Optional("vetsiHodnotaJeLepsi", &S::vetsiHodnotaJeLepsi),
        data::Required("encryptedPrefs", &S::encryptedPrefs),
        data::Optional("zobrazZmenuParametru", &S::zobrazZmenuParametru),
        data::Optional("typMeny", &S::typMeny),
    };
    return t;
}

using C = ShopCenaPodleNeceho;
// podleCehoZvedat has to be written out in the file even though the component has a default for
// it.
const std::vector<data::Field<C>>& PoleSpolecnika() {
    static const std::vector<data::Field<C>> t = {
        data::Required("podleCehoZvedat", &C::podleCehoZvedat),
        data::Optional("nastavNormal", &C::nastavNormal),
        data::Optional("nastavGold", &C::nastavGold),
        data::Optional("minCena", &C::minCena, kCena),
        data::Optional("maxCena", &C::maxCena, kCena),
    };
    return t;
}

// ---- files

std::string CtiSoubor(const std::filesystem::path& soubor, std::string& out) {
    // Binary mode keeps the bytes as they are in the file. As in the checks below, an empty return
    // means success and other text is the error.
    std::ifstream in(soubor, std::ios::binary);
    if (!in) return "cannot be read";
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return {};
}

// A file whose root holds one list of named entries under `seznam`.
std::string CtiSeznam(const std::filesystem::path& soubor, std::string_view label, std::string_view seznam,
                      std::vector<ShopDataEntry>& out) {
    std::string text;
    if (std::string e = CtiSoubor(soubor, text); !e.empty()) return fmt::format("{}: {}", label, e);
    // The last argument turns exceptions off, so malformed text, an empty file included, comes
    // back as a discarded value and is reported like other faults.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fmt::format("{}: not a valid JSON object", label);
    // The root may hold only this list. A misspelt list name is thus reported as an unknown field
    // before the list is found missing.
    for (const auto& [klic, hodnota] : root.items())
        if (klic != seznam) return fmt::format("{}: field \"{}\": unknown field", label, klic);
    const std::string klicSeznamu(seznam);
    // The presence test has to come first, since a const JSON object must not be indexed with a
    // key it lacks.
    if (!root.contains(klicSeznamu) || !root[klicSeznamu].is_array())
        return fmt::format("{}: field \"{}\": expected a list", label, seznam);
    std::set<std::string> jmena;
    // Counts from 0 and identifies an entry in messages until its name is known to be usable.
    std::size_t i = 0;
    for (const Json& polozka : root[klicSeznamu]) {
        if (!polozka.is_object())
            return fmt::format("{}: {}[{}]: expected an object {{ ... }}", label, seznam, i);
        if (!polozka.contains("name"))
            return fmt::format("{}: {}[{}]: field \"name\": missing", label, seznam, i);
        if (!polozka["name"].is_string())
            return fmt::format("{}: {}[{}]: field \"name\": expected a text", label, seznam, i);
        std::string jmeno = polozka["name"].get<std::string>();
        if (!jmena.insert(jmeno).second)
            return fmt::format("{}: \"{}\": the name is used twice", label, jmeno);
        // The name is kept beside the fields, so it is removed from the copy that later goes to
        // ApplyFields, whose tables have no row for it.
        Json pole = polozka;
        pole.erase("name");
        // Entries read before a fault stay in out, so its content counts only when the returned
        // text is empty.
        out.push_back({std::move(jmeno), std::move(pole)});
        ++i;
    }
    return {};
}

}  // namespace

// Returns the first match. The pointer leads into polozky and is lost when that vector changes or
// goes away.
const ShopDataEntry* ShopData::FindItem(std::string_view encryptedPrefs) const {
    for (const ShopDataEntry& e : polozky)
        if (e.fields.value("encryptedPrefs", std::string()) == encryptedPrefs) return &e;
    return nullptr;
}

// Keeps the file's order, so a position in the result is also the weapon's index.
std::vector<std::string> ShopData::WeaponNames() const {
    std::vector<std::string> out;
    for (const ShopDataEntry& e : zbrane) out.push_back(e.name);
    return out;
}

std::string CheckWeaponEntry(const Json& fields) {
    ZbranParametry zbran;
    if (data::FieldError e = data::ApplyFields(fields, PoleZbrane(), zbran)) return e.Text();
    // Paired with Staty() by position, so the two must keep the same order and length; otherwise a
    // message would name the wrong stat. The spelling is the one in the field names.
    static constexpr std::array<std::string_view, 5> kNazvy = {"Handling", "Zoom", "Firerate", "ClipSize",
                                                               "Reloading"};
    const auto staty = zbran.Staty();
    // Min and max are compared as plain numbers even where smaller is better. A minHodnotaFirerate
    // of 2 with a maxHodnotaFirerate of 1 is refused; equal ends pass.
    for (std::size_t i = 0; i < staty.size(); ++i)
        if (staty[i].minHodnota > staty[i].maxHodnota)
            return fmt::format("field \"maxHodnota{}\": {} is below minHodnota{} {}", kNazvy[i],
                               staty[i].maxHodnota, kNazvy[i], staty[i].minHodnota);
    return {};
}

// An item that lists weapons upgrades one of their stats and takes range and prices from them; an
// item without the list carries its own range. The presence of zbranParametry decides which rules
// apply, and the rules after the branch hold for both.
std::string CheckShopItemEntry(const Json& fields, std::span<const std::string> weaponNames) {
    ShopObecny polozka;
    if (data::FieldError e = data::ApplyFields(fields, PolePolozky(), polozka, {kZbranParametry, kSpolecnik}))
        return e.Text();
    const bool proZbrane = fields.contains(std::string(kZbranParametry));
    if (proZbrane) {
        std::vector<std::string> zbrane;
        const Json& seznam = fields[std::string(kZbranParametry)];
        if (std::string e = data::Read(seznam, zbrane); !e.empty())
            return fmt::format("field \"{}\": {}", kZbranParametry, e);
        if (zbrane.empty()) return fmt::format("field \"{}\": lists no weapon", kZbranParametry);
        // The lookup is exact, and the entry number in the message counts from 0.
        for (std::size_t i = 0; i < zbrane.size(); ++i)
            if (std::find(weaponNames.begin(), weaponNames.end(), zbrane[i]) == weaponNames.end())
                return fmt::format("field \"{}\": entry {}: no weapon \"{}\"", kZbranParametry, i, zbrane[i]);
        // Such an item serves several weapons, so its key has to be one of the known stat bases
        // rather than a complete key of its own.
        const auto stat = std::find(Keys::StatBases.begin(), Keys::StatBases.end(), polozka.encryptedPrefs);
        if (stat == Keys::StatBases.end())
            return fmt::format(
                "field \"encryptedPrefs\": a weapon-stat item needs a stat key base, not \"{}\"",
                polozka.encryptedPrefs);
        // Refused instead of ignored, so that a number in the file cannot seem to have an effect
        // it lacks. The JSON is asked because the filled object no longer shows which fields were
        // written.
        for (std::string_view jmeno : {"minHodnota", "maxHodnota", "cenaNormalni", "cenaGold"})
            if (fields.contains(std::string(jmeno)))
                return fmt::format("field \"{}\": a weapon-stat item takes it from its weapons", jmeno);
        // Fire rate and reloading are better smaller; the other stats better larger.
        const bool mensiJeLepsi = *stat == Keys::Firerate || *stat == Keys::Reloading;
        // The sign must lead to the better end: a step of -0.1 passes for Firerate, and -1 for
        // Handling is refused. A step of 0 passes here for a stat that is better larger and is
        // caught further down.
        if (mensiJeLepsi != (polozka.oKolikZmenit < 0))
            return fmt::format("field \"oKolikZmenit\": {} is better {}, so the step must be {}", *stat,
                               mensiJeLepsi ? "smaller" : "larger", mensiJeLepsi ? "negative" : "positive");
    } else {
        for (std::string_view jmeno : {"minHodnota", "maxHodnota"})
            if (!fields.contains(std::string(jmeno))) return fmt::format("field \"{}\": missing", jmeno);
        if (polozka.minHodnota > polozka.maxHodnota)
            return fmt::format("field \"maxHodnota\": {} is below minHodnota {}", polozka.maxHodnota,
                               polozka.minHodnota);
    }
    if (polozka.oKolikZmenit == 0) return "field \"oKolikZmenit\": a step of 0 never reaches the better end";
    // Checked only when the file states it: true beside a step of -5 is a contradiction.
    if (fields.contains("vetsiHodnotaJeLepsi") && polozka.vetsiHodnotaJeLepsi != (polozka.oKolikZmenit > 0))
        return fmt::format("field \"vetsiHodnotaJeLepsi\": {} does not match the sign of oKolikZmenit",
                           polozka.vetsiHodnotaJeLepsi);
    if (fields.contains(std::string(kSpolecnik))) {
        ShopCenaPodleNeceho spolecnik;
        if (data::FieldError e =
                data::ApplyFields(fields[std::string(kSpolecnik)], PoleSpolecnika(), spolecnik)) {
            // Puts the companion's name before the field, so an error in minCena is reported as
            // shopCenaPodleNeceho.minCena. An error without a field name concerns the companion as
            // a whole and gets its name alone.
            e.field = e.field.empty() ? std::string(kSpolecnik) : fmt::format("{}.{}", kSpolecnik, e.field);
            return e.Text();
        }
        // AktualizujCenu applies the upper bound and then the lower, so bounds of 10 and 5 would
        // fix the price at 10 whatever the count.
        if (spolecnik.minCena > spolecnik.maxCena)
            return fmt::format("field \"{}.maxCena\": {} is below minCena {}", kSpolecnik, spolecnik.maxCena,
                               spolecnik.minCena);
        // With both switches off the companion would compute a price and store it nowhere.
        if (!spolecnik.nastavNormal && !spolecnik.nastavGold)
            return fmt::format("field \"{}\": sets neither nastavNormal nor nastavGold", kSpolecnik);
    }
    return {};
}

// The error is dropped, so a caller gets no sign of a bad entry; CheckWeaponEntry is where it
// shows.
void ApplyWeaponEntry(const Json& fields, ZbranParametry& target) {
    data::ApplyFields(fields, PoleZbrane(), target);
}

void ApplyShopItemEntry(const Json& fields, ShopObecny& target,
                        const std::function<ZbranParametry*(std::string_view name)>& weapon) {
    // The item's own fields go first: the companion's AktualizujCenu below multiplies the
    // cenaNasobic set here and may replace the prices.
    data::ApplyFields(fields, PolePolozky(), target, {kZbranParametry, kSpolecnik});
    if (fields.contains(std::string(kZbranParametry))) {
        // The list is replaced, so applying an entry twice does not double it. Without a weapon
        // lookup it ends up empty.
        target.zbranParametry.clear();
        for (const Json& jmeno : fields[std::string(kZbranParametry)])
            if (jmeno.is_string() && weapon)
                target.zbranParametry.emplace_back(weapon(jmeno.get<std::string>()));
    }
    if (fields.contains(std::string(kSpolecnik))) {
        SceneObject& o = target.gameObject();
        // A companion already on the object is reused, so repeated calls do not add a second one.
        ShopCenaPodleNeceho* spolecnik = o.GetComponent<ShopCenaPodleNeceho>();
        if (!spolecnik) spolecnik = o.AddComponent<ShopCenaPodleNeceho>();
        data::ApplyFields(fields[std::string(kSpolecnik)], PoleSpolecnika(), *spolecnik);
        target.shopCenaPodleNeceho = spolecnik;
        spolecnik->AktualizujCenu();  // its OnCreate may have run before its fields were set
    }
}

ShopDataLoad LoadShopData(const std::filesystem::path& folder) {
    ShopDataLoad result;
    ShopData& data = result.data;
    if (std::string e = CtiSeznam(folder / "weapons.json", kZbraneSoubor, "zbrane", data.zbrane);
        !e.empty()) {
        result.error = e;
        return result;
    }
    // Only the weapon list must have an entry; an empty item list is accepted.
    if (data.zbrane.empty()) {
        result.error = fmt::format("{}: field \"zbrane\": lists no weapon", kZbraneSoubor);
        return result;
    }
    // A weapon's place in the file is its index, and its name must be the key made from that
    // index. Reordering or leaving out an entry therefore fails at the first one out of place.
    for (std::size_t i = 0; i < data.zbrane.size(); ++i) {
        const ShopDataEntry& z = data.zbrane[i];
        const std::string ocekavane = Keys::Zbran(static_cast<int>(i));
        if (z.name != ocekavane) {
            result.error = fmt::format("{}: \"{}\": field \"name\": weapon {} must be named \"{}\"",
                                       kZbraneSoubor, z.name, i, ocekavane);
            return result;
        }
        if (std::string e = CheckWeaponEntry(z.fields); !e.empty()) {
            result.error = fmt::format("{}: \"{}\": {}", kZbraneSoubor, z.name, e);
            return result;
        }
    }

    if (std::string e = CtiSeznam(folder / "shop.json", kShopSoubor, "items", data.polozky); !e.empty()) {
        result.error = e;
        return result;
    }
    const std::vector<std::string> zbrane = data.WeaponNames();
    std::set<std::string> klice;
    for (const ShopDataEntry& p : data.polozky) {
        if (std::string e = CheckShopItemEntry(p.fields, zbrane); !e.empty()) {
            result.error = fmt::format("{}: \"{}\": {}", kShopSoubor, p.name, e);
            return result;
        }
        // CheckShopItemEntry has just required this field, so it is read without another test.
        const std::string klic = p.fields["encryptedPrefs"].get<std::string>();
        // Two items with one key would share a stored value, and FindItem would reach only the
        // first of them.
        if (!klice.insert(klic).second) {
            result.error = fmt::format("{}: \"{}\": field \"encryptedPrefs\": \"{}\" is used by another item",
                                       kShopSoubor, p.name, klic);
            return result;
        }
    }
    return result;
}

}  // namespace rl
