#include "progress/ShopData.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <type_traits>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "mission/EnumInfo.h"
#include "platform/core/SceneObject.h"
#include "progress/Keys.h"
#include "progress/ShopCenaPodleNeceho.h"
#include "progress/ShopObecny.h"
#include "weapon/ZbranParametry.h"

namespace rl {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kZbraneSoubor = "data/weapons.json";
constexpr std::string_view kShopSoubor = "data/shop.json";
constexpr std::string_view kZbranParametry = "zbranParametry";
constexpr std::string_view kSpolecnik = "shopCenaPodleNeceho";

// ---- reading one value: "" when read, else what was expected

std::string Cti(const Json& v, bool& out) {
    if (!v.is_boolean()) return "expected true or false";
    out = v.get<bool>();
    return {};
}
std::string Cti(const Json& v, int& out) {
    if (!v.is_number_integer()) return "expected a whole number";
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        return "expected a whole number that fits 32 bits";
    out = static_cast<int>(i);
    return {};
}
std::string Cti(const Json& v, float& out) {
    if (!v.is_number()) return "expected a number";
    out = v.get<float>();
    return {};
}
std::string Cti(const Json& v, std::string& out) {
    if (!v.is_string()) return "expected a text";
    out = v.get<std::string>();
    return {};
}
std::string Cti(const Json& v, glm::vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return "expected [x, y]";
    out = {v[0].get<float>(), v[1].get<float>()};
    return {};
}
template <class E>
requires std::is_enum_v<E> std::string Cti(const Json& v, E& out) {
    if (v.is_string())
        if (auto e = EnumFromName<E>(v.get<std::string>())) {
            out = *e;
            return {};
        }
    std::string names;
    for (const auto& e : EnumInfo<E>::entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
    return "expected one of " + names;
}
template <class T>
std::string Cti(const Json& v, std::vector<T>& out) {
    if (!v.is_array()) return "expected a list";
    out.clear();
    for (std::size_t i = 0; i < v.size(); ++i) {
        T item{};
        if (std::string e = Cti(v[i], item); !e.empty()) return fmt::format("entry {}: {}", i, e);
        out.push_back(item);
    }
    return {};
}

// ---- a table of the fields an entry may set

template <class C>
struct Pole {
    std::string_view jmeno;
    bool povinne = false;
    std::function<std::string(C&, const Json&)> cti;
};
template <class C, class T>
Pole<C> Povinne(std::string_view jmeno, T C::*clen) {
    return {jmeno, true, [clen](C& c, const Json& v) { return Cti(v, c.*clen); }};
}
template <class C, class T>
Pole<C> Volitelne(std::string_view jmeno, T C::*clen) {
    return {jmeno, false, [clen](C& c, const Json& v) { return Cti(v, c.*clen); }};
}

struct Chyba {
    std::string pole;     // "" for the entry itself
    std::string problem;  // "" none
    explicit operator bool() const { return !problem.empty(); }
    std::string Text() const {
        return pole.empty() ? problem : fmt::format("field \"{}\": {}", pole, problem);
    }
};

// Sets the fields the object names; `jine` are fields read elsewhere. Stops at the first fault.
template <class C>
Chyba Aplikuj(const Json& objekt, const std::vector<Pole<C>>& tabulka, C& cil,
              std::initializer_list<std::string_view> jine = {}) {
    if (!objekt.is_object()) return {"", "expected an object { ... }"};
    for (const auto& [klic, hodnota] : objekt.items()) {
        if (std::find(jine.begin(), jine.end(), klic) != jine.end()) continue;
        const auto pole =
            std::find_if(tabulka.begin(), tabulka.end(), [&](const Pole<C>& p) { return p.jmeno == klic; });
        if (pole == tabulka.end()) return {klic, "unknown field"};
        if (std::string e = pole->cti(cil, hodnota); !e.empty()) return {klic, e};
    }
    for (const Pole<C>& p : tabulka)
        if (p.povinne && !objekt.contains(std::string(p.jmeno))) return {std::string(p.jmeno), "missing"};
    return {};
}

using Z = ZbranParametry;
const std::vector<Pole<Z>>& PoleZbrane() {
    static const std::vector<Pole<Z>> t = {
        Volitelne("cenaGold", &Z::cenaGold),
        Povinne("jmenoZbrane", &Z::jmenoZbrane),
        Povinne("minHodnotaHandling", &Z::minHodnotaHandling),
        Povinne("maxHodnotaHandling", &Z::maxHodnotaHandling),
        Povinne("cenaNormalHandling", &Z::cenaNormalHandling),
        Povinne("cenaGoldHandling", &Z::cenaGoldHandling),
        Povinne("minHodnotaZoom", &Z::minHodnotaZoom),
        Povinne("maxHodnotaZoom", &Z::maxHodnotaZoom),
        Povinne("cenaNormalZoom", &Z::cenaNormalZoom),
        Povinne("cenaGoldZoom", &Z::cenaGoldZoom),
        Povinne("minHodnotaFirerate", &Z::minHodnotaFirerate),
        Povinne("maxHodnotaFirerate", &Z::maxHodnotaFirerate),
        Povinne("cenaNormalFirerate", &Z::cenaNormalFirerate),
        Povinne("cenaGoldFirerate", &Z::cenaGoldFirerate),
        Povinne("minHodnotaClipSize", &Z::minHodnotaClipSize),
        Povinne("maxHodnotaClipSize", &Z::maxHodnotaClipSize),
        Povinne("cenaNormalClipSize", &Z::cenaNormalClipSize),
        Povinne("cenaGoldClipSize", &Z::cenaGoldClipSize),
        Povinne("minHodnotaReloading", &Z::minHodnotaReloading),
        Povinne("maxHodnotaReloading", &Z::maxHodnotaReloading),
        Povinne("cenaNormalReloading", &Z::cenaNormalReloading),
        Povinne("cenaGoldReloading", &Z::cenaGoldReloading),
    };
    return t;
}

using S = ShopObecny;
const std::vector<Pole<S>>& PolePolozky() {
    static const std::vector<Pole<S>> t = {
        Volitelne("smerSipky", &S::smerSipky),
        Volitelne("popisek", &S::popisek),
        Volitelne("prefix", &S::prefix),
        Volitelne("postfix", &S::postfix),
        Volitelne("minHodnota", &S::minHodnota),
        Volitelne("maxHodnota", &S::maxHodnota),
        Povinne("oKolikZmenit", &S::oKolikZmenit),
        Volitelne("cenaNormalni", &S::cenaNormalni),
        Volitelne("cenaGold", &S::cenaGold),
        Volitelne("cenaNasobic", &S::cenaNasobic),
        Volitelne("jakDlouhoCekam", &S::jakDlouhoCekam),
        Volitelne("jakDlouhoCekamNasobic", &S::jakDlouhoCekamNasobic),
        Volitelne("offsetPozicePopupu", &S::offsetPozicePopupu),
        Volitelne("vetsiHodnotaJeLepsi", &S::vetsiHodnotaJeLepsi),
        Povinne("encryptedPrefs", &S::encryptedPrefs),
        Volitelne("zobrazZmenuParametru", &S::zobrazZmenuParametru),
        Volitelne("typMeny", &S::typMeny),
    };
    return t;
}

using C = ShopCenaPodleNeceho;
const std::vector<Pole<C>>& PoleSpolecnika() {
    static const std::vector<Pole<C>> t = {
        Povinne("podleCehoZvedat", &C::podleCehoZvedat),
        Volitelne("nastavNormal", &C::nastavNormal),
        Volitelne("nastavGold", &C::nastavGold),
        Volitelne("minCena", &C::minCena),
        Volitelne("maxCena", &C::maxCena),
    };
    return t;
}

// ---- files

std::string CtiSoubor(const std::filesystem::path& soubor, std::string& out) {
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
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fmt::format("{}: not a valid JSON object", label);
    for (const auto& [klic, hodnota] : root.items())
        if (klic != seznam) return fmt::format("{}: field \"{}\": unknown field", label, klic);
    const std::string klicSeznamu(seznam);
    if (!root.contains(klicSeznamu) || !root[klicSeznamu].is_array())
        return fmt::format("{}: field \"{}\": expected a list", label, seznam);
    std::set<std::string> jmena;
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
        Json pole = polozka;
        pole.erase("name");
        out.push_back({std::move(jmeno), std::move(pole)});
        ++i;
    }
    return {};
}

}  // namespace

const ShopDataEntry* ShopData::FindItem(std::string_view encryptedPrefs) const {
    for (const ShopDataEntry& e : polozky)
        if (e.fields.value("encryptedPrefs", std::string()) == encryptedPrefs) return &e;
    return nullptr;
}

std::vector<std::string> ShopData::WeaponNames() const {
    std::vector<std::string> out;
    for (const ShopDataEntry& e : zbrane) out.push_back(e.name);
    return out;
}

std::string CheckWeaponEntry(const Json& fields) {
    ZbranParametry zbran;
    if (Chyba e = Aplikuj(fields, PoleZbrane(), zbran)) return e.Text();
    static constexpr std::array<std::string_view, 5> kNazvy = {"Handling", "Zoom", "Firerate", "ClipSize",
                                                               "Reloading"};
    const auto staty = zbran.Staty();
    for (std::size_t i = 0; i < staty.size(); ++i)
        if (staty[i].minHodnota > staty[i].maxHodnota)
            return fmt::format("field \"maxHodnota{}\": {} is below minHodnota{} {}", kNazvy[i],
                               staty[i].maxHodnota, kNazvy[i], staty[i].minHodnota);
    if (zbran.cenaGold < 0) return "field \"cenaGold\": must not be negative";
    return {};
}

std::string CheckShopItemEntry(const Json& fields, std::span<const std::string> weaponNames) {
    ShopObecny polozka;
    if (Chyba e = Aplikuj(fields, PolePolozky(), polozka, {kZbranParametry, kSpolecnik})) return e.Text();
    const bool proZbrane = fields.contains(std::string(kZbranParametry));
    if (proZbrane) {
        std::vector<std::string> zbrane;
        const Json& seznam = fields[std::string(kZbranParametry)];
        if (std::string e = Cti(seznam, zbrane); !e.empty())
            return fmt::format("field \"{}\": {}", kZbranParametry, e);
        if (zbrane.empty()) return fmt::format("field \"{}\": lists no weapon", kZbranParametry);
        for (std::size_t i = 0; i < zbrane.size(); ++i)
            if (std::find(weaponNames.begin(), weaponNames.end(), zbrane[i]) == weaponNames.end())
                return fmt::format("field \"{}\": entry {}: no weapon \"{}\"", kZbranParametry, i, zbrane[i]);
        const auto stat = std::find(Keys::StatBases.begin(), Keys::StatBases.end(), polozka.encryptedPrefs);
        if (stat == Keys::StatBases.end())
            return fmt::format(
                "field \"encryptedPrefs\": a weapon-stat item needs a stat key base, not \"{}\"",
                polozka.encryptedPrefs);
        for (std::string_view jmeno : {"minHodnota", "maxHodnota", "cenaNormalni", "cenaGold"})
            if (fields.contains(std::string(jmeno)))
                return fmt::format("field \"{}\": a weapon-stat item takes it from its weapons", jmeno);
        // Fire rate and reloading are better smaller; the other stats better larger.
        const bool mensiJeLepsi = *stat == Keys::Firerate || *stat == Keys::Reloading;
        if (mensiJeLepsi != (polozka.oKolikZmenit < 0))
            return fmt::format("field \"oKolikZmenit\": {} is better {}, so the step must be {}", *stat,
                               mensiJeLepsi ? "smaller" : "larger", mensiJeLepsi ? "negative" : "positive");
    } else {
        for (std::string_view jmeno : {"minHodnota", "maxHodnota"})
            if (!fields.contains(std::string(jmeno))) return fmt::format("field \"{}\": missing", jmeno);
        if (polozka.minHodnota > polozka.maxHodnota)
            return fmt::format("field \"maxHodnota\": {} is below minHodnota {}", polozka.maxHodnota,
                               polozka.minHodnota);
        if (polozka.cenaNormalni < 0 || polozka.cenaGold < 0)
            return fmt::format("field \"{}\": must not be negative",
                               polozka.cenaNormalni < 0 ? "cenaNormalni" : "cenaGold");
    }
    if (polozka.oKolikZmenit == 0) return "field \"oKolikZmenit\": a step of 0 never reaches the better end";
    if (fields.contains("vetsiHodnotaJeLepsi") && polozka.vetsiHodnotaJeLepsi != (polozka.oKolikZmenit > 0))
        return fmt::format("field \"vetsiHodnotaJeLepsi\": {} does not match the sign of oKolikZmenit",
                           polozka.vetsiHodnotaJeLepsi);
    if (fields.contains(std::string(kSpolecnik))) {
        ShopCenaPodleNeceho spolecnik;
        if (Chyba e = Aplikuj(fields[std::string(kSpolecnik)], PoleSpolecnika(), spolecnik)) {
            e.pole = e.pole.empty() ? std::string(kSpolecnik) : fmt::format("{}.{}", kSpolecnik, e.pole);
            return e.Text();
        }
        if (spolecnik.minCena > spolecnik.maxCena)
            return fmt::format("field \"{}.maxCena\": {} is below minCena {}", kSpolecnik, spolecnik.maxCena,
                               spolecnik.minCena);
        if (!spolecnik.nastavNormal && !spolecnik.nastavGold)
            return fmt::format("field \"{}\": sets neither nastavNormal nor nastavGold", kSpolecnik);
    }
    return {};
}

void ApplyWeaponEntry(const Json& fields, ZbranParametry& target) {
    Aplikuj(fields, PoleZbrane(), target);
}

void ApplyShopItemEntry(const Json& fields, ShopObecny& target,
                        const std::function<ZbranParametry*(std::string_view name)>& weapon) {
    Aplikuj(fields, PolePolozky(), target, {kZbranParametry, kSpolecnik});
    if (fields.contains(std::string(kZbranParametry))) {
        target.zbranParametry.clear();
        for (const Json& jmeno : fields[std::string(kZbranParametry)])
            if (jmeno.is_string() && weapon)
                target.zbranParametry.emplace_back(weapon(jmeno.get<std::string>()));
    }
    if (fields.contains(std::string(kSpolecnik))) {
        SceneObject& o = target.gameObject();
        ShopCenaPodleNeceho* spolecnik = o.GetComponent<ShopCenaPodleNeceho>();
        if (!spolecnik) spolecnik = o.AddComponent<ShopCenaPodleNeceho>();
        Aplikuj(fields[std::string(kSpolecnik)], PoleSpolecnika(), *spolecnik);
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
    if (data.zbrane.empty()) {
        result.error = fmt::format("{}: field \"zbrane\": lists no weapon", kZbraneSoubor);
        return result;
    }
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
        const std::string klic = p.fields["encryptedPrefs"].get<std::string>();
        if (!klice.insert(klic).second) {
            result.error = fmt::format("{}: \"{}\": field \"encryptedPrefs\": \"{}\" is used by another item",
                                       kShopSoubor, p.name, klic);
            return result;
        }
    }
    return result;
}

}  // namespace rl
