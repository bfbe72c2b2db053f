/*
 * Turns the JSON text of a level into a LevelData, or into one message about the first problem
 * found, which begins with the caller's label. Tables of Field entries, one per kind of object,
 * tie a JSON key to a reader that writes into the struct, and ParseLevel runs them section by
 * section. Rules that span several values come after the fields they compare: lower against upper
 * limits, then the names that start positions and spawns refer to. The name check is last because
 * it looks things up in the lists filled before it. LoadLevel fetches a file's bytes and hands
 * them to the same parser.
 */
#include "content/LevelData.h"

#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "foundation/DataFields.h"

namespace rl {
namespace {

using data::Field;
using data::Json;
using data::Optional;
using data::Required;

using data::Range;

// The ranges of the map's numbers, in metres unless said: a place on the map, a height, a building's
// sides and floors (the meshes grow with them), counts of segments, samples and trees, angles.
constexpr Range kMisto{-10'000, 10'000};
// Signed, so a base height or a hill's height of -20 is accepted.
constexpr Range kVyska{-1000, 1000};
// Starts above zero, unlike kVzdalenost: a hill or the backdrop can't have radius 0, while a
// flat's radius or blend can.
constexpr Range kPolomer{0.1, 10'000};
constexpr Range kVzdalenost{0, 10'000};
constexpr Range kRozmer{1, 100};  // a building's width and depth, a tower's height
constexpr Range kPatra{1, 20};
constexpr Range kUhel{-360, 360};  // degrees
constexpr Range kBarva{0, 1};
constexpr Range kDelka{0, 100};  // a wall's or sandbags' length, a stack's crates
constexpr Range kVzorky{2, 1025};
constexpr Range kSegmenty{3, 1024};
constexpr Range kStromy{0, 10'000};
// A coarse limit for a single number. A window's floor is compared with the floors of its own
// building later, in CheckReferences.
constexpr Range kPoradi{0, 100};  // a window's floor and slot
constexpr Range kOko{0.1, 10};
constexpr Range kBody{0, 1'000'000};

// [x, z], each a place on the map.
std::string Read2(const Json& v, glm::vec2& out) {
    // The shape is tested first, so a list of three numbers or a text gets a message that shows
    // the expected form.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return "expected [x, z]";
    if (std::string e = data::Read(v, out); !e.empty()) return e;
    // The range is tested on the JSON value, after the read. On an error `out` may already hold
    // the refused place, so a caller has to give up the object it was filling.
    return data::CheckWritten<glm::vec2>(v, kMisto);
}
// The counterpart of Required and Optional for a place on the map. The reader keeps its own copy
// of the member pointer, so the Field can stay in a static table after this call has returned.
template <class C>
Field<C> Position(std::string_view name, glm::vec2 C::*member, bool required) {
    return {name, required, [member](C& c, const Json& v) { return Read2(v, c.*member); }};
}

// Builds every field message in one form, for example: level: buildings "barn": field "width":
// problem. An empty field name means that the object as a whole is wrong, as when a spawn names
// two places, and the field part is then left out.
std::string Message(std::string_view label, std::string_view where, const data::FieldError& e) {
    if (e.field.empty()) return fmt::format("{}: {}: {}", label, where, e.problem);
    return fmt::format("{}: {}: field \"{}\": {}", label, where, e.field, e.problem);
}

// Reads a list of objects of one kind; returns "" or the message.
template <class C>
std::string ReadList(const Json& root, std::string_view key, bool required, std::string_view label,
                     const std::vector<Field<C>>& fields, std::vector<C>& out) {
    // A missing optional list counts as success and leaves `out` as it was.
    if (!root.contains(std::string(key)))
        return required ? fmt::format("{}: field \"{}\": missing", label, key) : "";
    const Json& list = root[std::string(key)];
    if (!list.is_array()) return fmt::format("{}: field \"{}\": expected a list", label, key);
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A new item for each element, so an optional field left out keeps the struct's starting
        // value and doesn't inherit the previous element's.
        C item;
        // Taken from the raw JSON before the fields are applied, so that an element which fails
        // can still be named. Without a usable name it goes by its index from 0, as in props[2].
        const std::string where =
            list[i].is_object() && list[i].contains("name") && list[i]["name"].is_string()
                ? fmt::format("{} \"{}\"", key, list[i]["name"].get<std::string>())
                : fmt::format("{}[{}]", key, i);
        if (auto e = data::ApplyFields(list[i], fields, item)) return Message(label, where, e);
        // Compiled only for kinds that have a name. Names must be unique within a list because the
        // Find methods return the first match, so a second item of the same name could not be
        // referred to.
        if constexpr (requires { item.name; }) {
            if (!names.insert(item.name).second)
                return fmt::format("{}: {}: the name is used twice", label, where);
        }
        // The set holds its own copy of the name, so moving the item away here doesn't disturb the
        // check for later elements.
        out.push_back(std::move(item));
    }
    return {};
}

// The table is built on the first call and then shared, as in the other ...Fields functions, so
// the returned reference stays valid. Plain numbers use the ready-made readers; the two lists of
// objects need readers of their own, which run a nested table on each element.
const std::vector<Field<LevelTerrain>>& TerrainFields() {
    static const std::vector<Field<LevelTerrain>> f = {
        Required("size", &LevelTerrain::size, Range{1, 10'000}),
        Required("samples", &LevelTerrain::samples, kVzorky),
        Optional("baseHeight", &LevelTerrain::baseHeight, kVyska),
        Optional("roughness", &LevelTerrain::roughness, Range{0, 100}),
        {"hills", false,
         [](LevelTerrain& t, const Json& v) -> std::string {
             if (!v.is_array()) return "expected a list";
             for (const Json& h : v) {
                 LevelHill hill;
                 // Static inside the loop, so it is built once and not for each hill.
                 static const std::vector<Field<LevelHill>> hf = {
                     Position("center", &LevelHill::center, true),
                     Required("radius", &LevelHill::radius, kPolomer),
                     Required("height", &LevelHill::height, kVyska)};
                 // A reader can return only one text, so the inner field's name is put in front of
                 // the problem. The outer message adds the rest: terrain: field "hills": radius:
                 // problem. Hills before the bad one are already stored, but the whole load then
                 // fails.
                 if (auto e = data::ApplyFields(h, hf, hill)) return e.field + ": " + e.problem;
                 t.hills.push_back(hill);
             }
             return {};
         }},
        {"flats", false,
         [](LevelTerrain& t, const Json& v) -> std::string {
             if (!v.is_array()) return "expected a list";
             for (const Json& h : v) {
                 LevelFlat flat;
                 static const std::vector<Field<LevelFlat>> ff = {
                     Position("center", &LevelFlat::center, true),
                     Required("radius", &LevelFlat::radius, kVzdalenost),
                     Required("blend", &LevelFlat::blend, kVzdalenost),
                     Required("height", &LevelFlat::height, kVyska)};
                 // Flattened to one text in the same way as for hills.
                 if (auto e = data::ApplyFields(h, ff, flat)) return e.field + ": " + e.problem;
                 t.flats.push_back(flat);
             }
             return {};
         }},
    };
    return f;
}

// Each reader here sees a single value, so minHeight and maxHeight are only held to their ranges.
// ParseLevel compares them once both are known.
const std::vector<Field<LevelBackdrop>>& BackdropFields() {
    static const std::vector<Field<LevelBackdrop>> f = {
        Required("radius", &LevelBackdrop::radius, kPolomer),
        Required("segments", &LevelBackdrop::segments, kSegmenty),
        Required("minHeight", &LevelBackdrop::minHeight, Range{0, 1000}),
        Required("maxHeight", &LevelBackdrop::maxHeight, Range{0, 1000}),
        {"seed", false,
         [](LevelBackdrop& b, const Json& v) -> std::string {
             // Read as a signed int and then converted, so a negative seed wraps: -1 becomes
             // 4294967295 where unsigned has 32 bits.
             int s = 0;
             if (auto e = data::Read(v, s); !e.empty()) return e;
             b.seed = static_cast<unsigned>(s);
             return {};
         }},
    };
    return f;
}

// The name is required because start positions and spawns point to a building by it.
const std::vector<Field<LevelBuilding>>& BuildingFields() {
    static const std::vector<Field<LevelBuilding>> f = {
        Required("name", &LevelBuilding::name),
        Position("position", &LevelBuilding::position, true),
        Optional("yaw", &LevelBuilding::yaw, kUhel),
        Required("width", &LevelBuilding::width, kRozmer),
        Required("depth", &LevelBuilding::depth, kRozmer),
        Required("floors", &LevelBuilding::floors, kPatra),
        {"roof", true,
         [](LevelBuilding& b, const Json& v) -> std::string {
             // A JSON value of another type, such as a number, compares unequal to both texts and
             // ends in the error. The result matters beyond the looks: CheckReferences refuses a
             // roof stand or roof spawn on a building without a flat roof.
             if (v == "flat") {
                 b.flatRoof = true;
             } else if (v == "gable") {
                 b.flatRoof = false;
             } else {
                 return "expected \"flat\" or \"gable\"";
             }
             return {};
         }},
        {"walls", false,
         [](LevelBuilding& b, const Json& v) -> std::string {
             // Optional, unlike the roof: without the key `brick` keeps the value the struct
             // starts with.
             if (v == "brick") {
                 b.brick = true;
             } else if (v == "plaster") {
                 b.brick = false;
             } else {
                 return "expected \"brick\" or \"plaster\"";
             }
             return {};
         }},
        Optional("color", &LevelBuilding::color, kBarva),
    };
    return f;
}

// The name is what a start position's stand refers to with its "tower" key.
const std::vector<Field<LevelTower>>& TowerFields() {
    static const std::vector<Field<LevelTower>> f = {
        Required("name", &LevelTower::name),
        Position("position", &LevelTower::position, true),
        Optional("yaw", &LevelTower::yaw, kUhel),
        Required("height", &LevelTower::height, kRozmer),
    };
    return f;
}

const std::vector<Field<LevelProp>>& PropFields() {
    static const std::vector<Field<LevelProp>> f = {
        Required("name", &LevelProp::name),
        {"kind", true,
         [](LevelProp& p, const Json& v) -> std::string {
             // The comparison is exact, so "Wall" is refused. A new kind needs an entry here and
             // its name in the error text below.
             static const std::pair<const char*, PropKind> kinds[] = {{"wall", PropKind::Wall},
                                                                      {"sandbags", PropKind::Sandbags},
                                                                      {"crates", PropKind::Crates},
                                                                      {"truck", PropKind::Truck},
                                                                      {"jeep", PropKind::Jeep}};
             for (const auto& [name, kind] : kinds)
                 if (v == name) {
                     p.kind = kind;
                     return {};
                 }
             return "expected one of wall, sandbags, crates, truck, jeep";
         }},
        Position("position", &LevelProp::position, true),
        Optional("yaw", &LevelProp::yaw, kUhel),
        Optional("length", &LevelProp::length, kDelka),
    };
    return f;
}

// As with the backdrop, the order of minRadius and maxRadius is left to ParseLevel, because a
// reader sees one value at a time.
const std::vector<Field<LevelTrees>>& TreeFields() {
    static const std::vector<Field<LevelTrees>> f = {
        Required("count", &LevelTrees::count, kStromy),
        {"seed", false,
         [](LevelTrees& t, const Json& v) -> std::string {
             int s = 0;
             if (auto e = data::Read(v, s); !e.empty()) return e;
             t.seed = static_cast<unsigned>(s);
             return {};
         }},
        Required("minRadius", &LevelTrees::minRadius, kVzdalenost),
        Required("maxRadius", &LevelTrees::maxRadius, kVzdalenost),
        Optional("keepOut", &LevelTrees::keepOut, Range{0, 1000}),
    };
    return f;
}

// One spawn point: exactly one of window, roof, corner, cover, ground says where it is.
data::FieldError ReadSpawn(const Json& v, LevelSpawn& s) {
    // Each of the five place keys sets both the kind and its target, so the key that is present
    // decides `at`. With two of them the one read last would win, which is why they are counted
    // after the fields are applied.
    static const std::vector<Field<LevelSpawn>> f = {
        {"window", false,
         [](LevelSpawn& spawn, const Json& value) {
             spawn.at = SpawnAt::Window;
             return data::Read(value, spawn.target);
         }},
        {"roof", false,
         [](LevelSpawn& spawn, const Json& value) {
             spawn.at = SpawnAt::Roof;
             return data::Read(value, spawn.target);
         }},
        {"corner", false,
         [](LevelSpawn& spawn, const Json& value) {
             spawn.at = SpawnAt::Corner;
             return data::Read(value, spawn.target);
         }},
        {"cover", false,
         [](LevelSpawn& spawn, const Json& value) {
             spawn.at = SpawnAt::Cover;
             return data::Read(value, spawn.target);
         }},
        {"ground", false,
         [](LevelSpawn& spawn, const Json& value) {
             spawn.at = SpawnAt::Ground;
             return Read2(value, spawn.ground);
         }},
        Optional("floor", &LevelSpawn::floor, kPoradi),
        Optional("slot", &LevelSpawn::slot, kPoradi),
        Optional("along", &LevelSpawn::along),
        Optional("postoj", &LevelSpawn::postoj),
        Optional("strana", &LevelSpawn::strana),
    };
    if (auto e = data::ApplyFields(v, f, s)) return e;
    // Counted on the JSON, because `s` can no longer tell how many keys there were. A spawn with
    // "window" and "roof" gives 2 and one with neither gives 0 or less than the needed 1; both are
    // refused.
    int kinds = 0;
    for (const char* k : {"window", "roof", "corner", "cover", "ground"}) kinds += v.contains(k) ? 1 : 0;
    if (kinds != 1) return {"", "needs exactly one of window, roof, corner, cover, ground"};
    if (s.at == SpawnAt::Corner) {
        // Only a written value can clash: if the key is absent, `s.postoj` holds a default that
        // says nothing about the level's text. A different written value is an error and is not
        // silently replaced.
        if (v.contains("postoj") && s.postoj != Enemy::Postoj::ZaRohem)
            return {"postoj", "a corner is always ZaRohem"};
        s.postoj = Enemy::Postoj::ZaRohem;
    }
    // Asks whether the keys were written, not what they hold, since a written value can equal the
    // default. If both are there, the message names "floor".
    if (s.at != SpawnAt::Window && (v.contains("floor") || v.contains("slot")))
        return {v.contains("floor") ? "floor" : "slot", "only a window has a floor and a slot"};
    if (s.at != SpawnAt::Roof && v.contains("along")) return {"along", "only a roof spawn has along"};
    // The table reads this number without a range, so it is held here; both -1 and 1 are allowed.
    if (s.along < -1 || s.along > 1) return {"along", "expected -1 to 1"};
    return {};
}

// Walks the keys by hand instead of using a field table, so it has to refuse unknown keys and look
// for missing ones itself. The keys may come in any order.
std::string ReadStartPositions(const Json& root, std::string_view label, LevelData& level) {
    if (!root.contains("startPositions")) return fmt::format("{}: field \"startPositions\": missing", label);
    const Json& list = root["startPositions"];
    if (!list.is_array() || list.empty())
        return fmt::format("{}: field \"startPositions\": expected a list of at least one start position",
                           label);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& p = list[i];
        LevelStartPosition pos;
        std::string where = fmt::format("startPositions[{}]", i);
        if (!p.is_object()) return fmt::format("{}: {}: expected an object", label, where);
        // Switches from the index to the name before any key is read, so later messages carry the
        // name even if "name" isn't the first key.
        if (p.contains("name") && p["name"].is_string())
            where = fmt::format("start position \"{}\"", p["name"].get<std::string>());
        for (const auto& [key, value] : p.items()) {
            if (key == "name") {
                if (auto e = data::Read(value, pos.name); !e.empty()) return Message(label, where, {key, e});
            } else if (key == "endPozice") {
                std::string e = data::Read(value, pos.endPozice);
                // The same two steps as in Read2, with three numbers: the range is looked at only
                // if the read succeeded.
                if (e.empty()) e = data::CheckWritten<glm::vec3>(value, kMisto);
                if (!e.empty()) return Message(label, where, {key, e});
            } else if (key == "stand") {
                // Exactly one key, so at most one of standRoof, standTower and standGround is set.
                // A stand with both "roof" and "tower" has size 2 and is refused here.
                if (!value.is_object() || value.size() != 1)
                    return Message(
                        label, where,
                        {key, "expected one of {\"roof\": ...}, {\"tower\": ...}, {\"ground\": [x, z]}"});
                if (value.contains("roof") && value["roof"].is_string()) {
                    pos.standRoof = value["roof"].get<std::string>();
                } else if (value.contains("tower") && value["tower"].is_string()) {
                    pos.standTower = value["tower"].get<std::string>();
                } else if (value.contains("ground")) {
                    // Read into a local first, so standGround is set only when the place has
                    // passed its checks.
                    glm::vec2 g{0};
                    if (auto e = Read2(value["ground"], g); !e.empty())
                        return Message(label, where, {"stand.ground", e});
                    pos.standGround = g;
                } else {
                    return Message(
                        label, where,
                        {key, "expected one of {\"roof\": ...}, {\"tower\": ...}, {\"ground\": [x, z]}"});
                }
            } else if (key == "spawns") {
                if (!value.is_array()) return Message(label, where, {key, "expected a list"});
                for (std::size_t j = 0; j < value.size(); ++j) {
                    LevelSpawn s;
                    if (auto e = ReadSpawn(value[j], s))
                        return Message(label, fmt::format("{} spawn {}", where, j), e);
                    pos.spawns.push_back(s);
                }
            } else {
                return Message(label, where, {key, "unknown field"});
            }
        }
        // Looks only for the keys' presence, so an empty list of spawns passes.
        for (const char* k : {"name", "stand", "endPozice", "spawns"})
            if (!p.contains(k)) return Message(label, where, {k, "missing"});
        // Must come before the push_back, or the position would find itself and always count as a
        // duplicate.
        if (level.FindStartPosition(pos.name))
            return fmt::format("{}: {}: the name is used twice", label, where);
        level.startPositions.push_back(std::move(pos));
    }
    return {};
}

// Names that a start position or spawn point refers to must exist, and fit.
std::string CheckReferences(const LevelData& level, std::string_view label) {
    // Works on the finished LevelData instead of the JSON, so buildings, towers and props must all
    // have been read before this is called.
    for (const LevelStartPosition& p : level.startPositions) {
        const std::string where = fmt::format("start position \"{}\"", p.name);
        // A filled name shows which kind of stand was chosen. A stand on the ground leaves both
        // names alone and needs no lookup.
        if (!p.standRoof.empty()) {
            const LevelBuilding* b = level.FindBuilding(p.standRoof);
            if (!b) return Message(label, where, {"stand.roof", "no building \"" + p.standRoof + "\""});
            if (!b->flatRoof) return Message(label, where, {"stand.roof", "the building has no flat roof"});
        }
        if (!p.standTower.empty() && !level.FindTower(p.standTower))
            return Message(label, where, {"stand.tower", "no tower \"" + p.standTower + "\""});
        for (std::size_t j = 0; j < p.spawns.size(); ++j) {
            const LevelSpawn& s = p.spawns[j];
            const std::string sw = fmt::format("{} spawn {}", where, j);
            // Cover is the one kind whose target is a prop. It is settled here and skipped,
            // because the code below looks the target up among the buildings.
            if (s.at == SpawnAt::Cover) {
                if (!level.FindProp(s.target))
                    return Message(label, sw, {"cover", "no prop \"" + s.target + "\""});
                continue;
            }
            if (s.at == SpawnAt::Ground) continue;
            // The key under which the target was written, for the message. Cover and Ground have
            // already left the loop body, so what remains after Window and Roof is Corner.
            const char* field = s.at == SpawnAt::Window ? "window"
                                : s.at == SpawnAt::Roof ? "roof"
                                                        : "corner";
            const LevelBuilding* b = level.FindBuilding(s.target);
            if (!b) return Message(label, sw, {field, "no building \"" + s.target + "\""});
            if (s.at == SpawnAt::Roof && !b->flatRoof)
                return Message(label, sw, {field, "the building has no flat roof"});
            // Floors count from 0: a building with 3 floors accepts 0, 1 and 2, and a window on
            // floor 3 is refused. This can't be done in ReadSpawn, which doesn't know the
            // building.
            if (s.at == SpawnAt::Window && (s.floor < 0 || s.floor >= b->floors))
                return Message(label, sw,
                               {"floor", fmt::format("the building has floors 0 to {}", b->floors - 1)});
        }
    }
    return {};
}

}  // namespace

// A linear search with an exact comparison; nullptr if there is no such name. The pointer leads
// into the vector, as with the other Find methods, so it must not be kept across a change to the
// list.
const LevelBuilding* LevelData::FindBuilding(std::string_view name) const {
    for (const auto& b : buildings)
        if (b.name == name) return &b;
    return nullptr;
}
const LevelTower* LevelData::FindTower(std::string_view name) const {
    for (const auto& t : towers)
        if (t.name == name) return &t;
    return nullptr;
}
const LevelProp* LevelData::FindProp(std::string_view name) const {
    for (const auto& p : props)
        if (p.name == name) return &p;
    return nullptr;
}
// Also serves ReadStartPositions as its duplicate check while the list is still growing. There the
// pointer is only tested, since the next push_back may move the elements.
const LevelStartPosition* LevelData::FindStartPosition(std::string_view name) const {
    for (const auto& p : startPositions)
        if (p.name == name) return &p;
    return nullptr;
}

LevelLoad ParseLevel(std::string_view text, std::string_view label) {
    LevelLoad result;
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, which
    // the next test turns into an ordinary error message.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        result.error = fmt::format("{}: not a valid JSON object", label);
        return result;
    }
    // Unknown sections are refused so that a slip shows up. A misspelt "tower" would otherwise
    // look like a level without the optional "towers".
    static const std::set<std::string> known = {"terrain", "backdrop", "buildings",      "towers",
                                                "props",   "trees",    "startPositions", "player"};
    for (const auto& [key, value] : root.items())
        if (!known.count(key)) {
            result.error = fmt::format("{}: field \"{}\": unknown field", label, key);
            return result;
        }
    LevelData& level = result.data;
    // Reads one required object into its struct. On false the error is already set, so the caller
    // only has to return. The parameters are generic because each section has its own struct and
    // table.
    auto section = [&](const char* key, auto& target, const auto& fields) -> bool {
        if (!root.contains(key)) {
            result.error = fmt::format("{}: field \"{}\": missing", label, key);
            return false;
        }
        if (auto e = data::ApplyFields(root[key], fields, target)) {
            result.error = Message(label, key, e);
            return false;
        }
        return true;
    };
    // From here on each failure returns at once, and `data` keeps whatever was read up to then. A
    // caller must therefore look at `error` before using the data.
    if (!section("terrain", level.terrain, TerrainFields())) return result;
    if (!section("backdrop", level.backdrop, BackdropFields())) return result;
    if (!section("trees", level.trees, TreeFields())) return result;
    // Required means only that the key must be there: an empty list of buildings passes. Towers
    // and props may be left out altogether.
    if (std::string e = ReadList(root, "buildings", true, label, BuildingFields(), level.buildings);
        !e.empty()) {
        result.error = e;
        return result;
    }
    if (std::string e = ReadList(root, "towers", false, label, TowerFields(), level.towers); !e.empty()) {
        result.error = e;
        return result;
    }
    if (std::string e = ReadList(root, "props", false, label, PropFields(), level.props); !e.empty()) {
        result.error = e;
        return result;
    }
    {
        static const std::vector<Field<LevelPlayer>> pf = {
            Required("eyeHeight", &LevelPlayer::eyeHeight, kOko),
            {"Body", true,
             [](LevelPlayer& p, const Json& v) -> std::string {
                 // "Body" is an object of its own in the JSON, but its three numbers go into the
                 // same LevelPlayer, so the inner table is also one of LevelPlayer fields and is
                 // applied to `p`.
                 static const std::vector<Field<LevelPlayer>> bf = {
                     Required("bodyHead", &LevelPlayer::bodyHead, kBody),
                     Required("bodyLimb", &LevelPlayer::bodyLimb, kBody),
                     Required("bodyBody", &LevelPlayer::bodyBody, kBody)};
                 if (auto e = data::ApplyFields(v, bf, p)) return e.field + ": " + e.problem;
                 return {};
             }},
        };
        if (!section("player", level.player, pf)) return result;
    }
    // Equal limits are fine, here and for the trees below. With minHeight 40 and maxHeight 30 the
    // message says that 30 is below minHeight 40.
    if (level.backdrop.minHeight > level.backdrop.maxHeight) {
        result.error = fmt::format("{}: backdrop: field \"maxHeight\": {} is below minHeight {}", label,
                                   level.backdrop.maxHeight, level.backdrop.minHeight);
        return result;
    }
    if (level.trees.minRadius > level.trees.maxRadius) {
        result.error = fmt::format("{}: trees: field \"maxRadius\": {} is below minRadius {}", label,
                                   level.trees.maxRadius, level.trees.minRadius);
        return result;
    }
    if (std::string e = ReadStartPositions(root, label, level); !e.empty()) {
        result.error = e;
        return result;
    }
    // An empty text means that every reference fits, so an empty `error` is the sign of a
    // successful load.
    result.error = CheckReferences(level, label);
    return result;
}

LevelLoad LoadLevel(const std::filesystem::path& file, std::string_view label) {
    // Binary mode hands the bytes over as they are, without the newline conversion that text mode
    // does on Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LevelLoad result;
        result.error = fmt::format("{}: cannot be read", label);
        return result;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which ParseLevel then reports as not a valid JSON
    // object.
    text << in.rdbuf();
    // The temporary string lives until the call has returned, so the view that ParseLevel takes of
    // it stays valid throughout.
    return ParseLevel(text.str(), label);
}

}  // namespace rl
