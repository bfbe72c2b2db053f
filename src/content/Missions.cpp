/*
 * Turns the JSON text of the mission lists into MissionEntry records, and a record into a template
 * that builds the mission's components. The same field tables serve twice: ReadMission applies
 * them to local objects just to check the values, and MissionTemplate applies them again to the
 * real components. An entry keeps its settings as JSON in between, so MissionTemplate counts on
 * entries that came through ParseMissions. The first problem ends the load with a message in
 * `error`; missions read before it may still be in `data`, so look at `error` first.
 */
#include "content/Missions.h"

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "foundation/DataFields.h"
#include "mission/Engine.h"
#include "mission/EngineEnemy.h"
#include "mission/EnginePopisky.h"
#include "mission/EngineZabijeniVrade.h"
#include "platform/core/SceneObject.h"

namespace rl {
namespace {

using data::Json;
using data::Optional;
using data::Required;

using data::Range;

// The ranges of the mission's numbers: counts of kills and soldiers, rewards, times in seconds.
constexpr Range kPocet{0, 1000};
constexpr Range kOdmena{0, 1'000'000};
constexpr Range kUdery{0, 1000};         // support strikes
constexpr Range kCas{0, 3600};           // s
constexpr Range kCasMise{0, 24 * 3600};  // s: a time limit of at most a day
// Starts above 0, unlike kCas, because this is a repeat period and not a duration; 0.05 s still
// allows 20 repeats a second.
constexpr Range kPerioda{0.05, 3600};    // s between repeats of a timer
constexpr Range kZraneni{0, 100};        // health taken by one hit
constexpr Range kVitr{0, 100};

// Ties each JSON name to a member of Engine. The table is built on the first call and kept, so the
// returned reference stays valid. A new setting needs its line here to be both checked and
// applied; a rule that joins several fields belongs in CheckPlayable.
const std::vector<data::Field<Engine>>& EngineFields() {
    static const std::vector<data::Field<Engine>> fields = {
        Optional("nesmrtelnost", &Engine::nesmrtelnost),
        Required("ukolMise", &Engine::ukolMise),
        // 0 or less: every enemy (objectives 5 to 9).
        Optional("pocetPotrebnychZabiti", &Engine::pocetPotrebnychZabiti, Range{-1000, 1000}),
        Optional("extraPotrebnychZabiti", &Engine::extraPotrebnychZabiti, kPocet),
        Optional("zakazNadech", &Engine::zakazNadech),
        Optional("zakazThermo", &Engine::zakazThermo),
        Optional("zakazZoom", &Engine::zakazZoom),
        Optional("typEnemyho", &Engine::typEnemyho),
        Optional("typEnemyhoPoradi", &Engine::typEnemyhoPoradi),
        Optional("zabitiNespravnehoUkonciMisi", &Engine::zabitiNespravnehoUkonciMisi),
        Optional("miseOmezenaCasem", &Engine::miseOmezenaCasem),
        Optional("casNaMisi", &Engine::casNaMisi, kCasMise),
        Optional("silaVetru", &Engine::silaVetru, kVitr),
        Optional("jakCastoMenitVitr", &Engine::jakCastoMenitVitr, kCas),
        Optional("vynutPozici", &Engine::vynutPozici),
        Optional("vynucenaPozice", &Engine::vynucenaPozice),
        Required("rewardNormal", &Engine::rewardNormal, kOdmena),
        Required("rewardGold", &Engine::rewardGold, kOdmena),
        Required("rewardVrtulnik", &Engine::rewardVrtulnik, kUdery),
    };
    return fields;
}

// Each range covers one field alone. That dalsiChovaniMin must not exceed dalsiChovaniMax is
// checked in ReadMission, once both values are known.
const std::vector<data::Field<EngineEnemy>>& EngineEnemyFields() {
    static const std::vector<data::Field<EngineEnemy>> fields = {
        Required("pocetSpawnu", &EngineEnemy::pocetSpawnu, kPocet),
        Optional("extraSpawny", &EngineEnemy::extraSpawny, kPocet),
        Optional("jakCastoMenimChovani", &EngineEnemy::jakCastoMenimChovani, kCas),
        Optional("jakDlouhoTrvaUtok", &EngineEnemy::jakDlouhoTrvaUtok, kCas),
        Optional("jakCastoUbiraZivoty", &EngineEnemy::jakCastoUbiraZivoty, kPerioda),
        Optional("kolikUbiraZivotu", &EngineEnemy::kolikUbiraZivotu, kZraneni),
        Optional("dalsiChovaniMin", &EngineEnemy::dalsiChovaniMin, kCas),
        Optional("dalsiChovaniMax", &EngineEnemy::dalsiChovaniMax, kCas),
        Optional("jakDlouhoVykukuje", &EngineEnemy::jakDlouhoVykukuje, kCas),
        Optional("jakDlouhoDetekujiEnemyho", &EngineEnemy::jakDlouhoDetekujiEnemyho, kCas),
        Optional("detekceAditivni", &EngineEnemy::detekceAditivni),
        Optional("detekceTypZustava", &EngineEnemy::detekceTypZustava),
    };
    return fields;
}

// With no required field here, an empty object is valid, and ReadMission uses one when the section
// is left out.
const std::vector<data::Field<EngineZabijeniVrade>>& EngineZabijeniVradeFields() {
    static const std::vector<data::Field<EngineZabijeniVrade>> fields = {
        Optional("casNaZabitiVrade", &EngineZabijeniVrade::casNaZabitiVrade, kCas),
    };
    return fields;
}

// The playability rules the engine relies on but does not check. Returns the field at fault and why.
data::FieldError CheckPlayable(const Engine& e, const Json& settings) {
    using U = Engine::UkolMise;
    using T = Enemy::TypEnemy;
    // These two objectives need a target. The JSON is looked at as well as the object, since the
    // object alone cannot show whether the kind was written or is just the member's initial value.
    if (e.ukolMise == U::ZabijKonkretnihoEnemyho || e.ukolMise == U::NajdiKonkretnihoEnemyho) {
        if (!settings.contains("typEnemyho")) return {"typEnemyho", "missing (the target's kind)"};
        if (e.typEnemyho == T::BezTypu) return {"typEnemyho", "the target needs a kind other than BezTypu"};
    }
    if (e.ukolMise == U::ZabijPoporade) {
        if (e.typEnemyhoPoradi.empty()) return {"typEnemyhoPoradi", "missing or empty (the kill order)"};
        for (std::size_t i = 0; i < e.typEnemyhoPoradi.size(); ++i) {
            if (e.typEnemyhoPoradi[i] == T::BezTypu)
                return {"typEnemyhoPoradi", fmt::format("entry {}: BezTypu cannot be killed in order", i)};
            // Only neighbours are compared, so A, B, A is accepted while A, A fails at entry 1.
            // The test i > 0 keeps i - 1 from wrapping round at the first entry.
            if (i > 0 && e.typEnemyhoPoradi[i] == e.typEnemyhoPoradi[i - 1])
                return {"typEnemyhoPoradi",
                        fmt::format("entry {}: the same kind twice in a row cannot be told apart", i)};
        }
    }
    // casNaMisi matters here only when the mission is timed. Its range kCasMise begins at 0, so a
    // limit of 0 s has to be turned down separately.
    if (e.miseOmezenaCasem) {
        if (!settings.contains("casNaMisi")) return {"casNaMisi", "missing (the time limit)"};
        if (e.casNaMisi <= 0) return {"casNaMisi", "a time limit needs more than 0 s"};
    }
    if (e.vynutPozici && !settings.contains("vynucenaPozice"))
        return {"vynucenaPozice", "missing (the forced start position)"};
    // An empty FieldError tests as false, which the callers take as no problem.
    return {};
}

// Gives every message about a named mission one shape, such as: label: mission "A": field
// "Engine.casNaMisi": problem.
std::string MissionError(std::string_view label, std::string_view mission, std::string_view field,
                         std::string_view problem) {
    if (field.empty()) return fmt::format("{}: mission \"{}\": {}", label, mission, problem);
    return fmt::format("{}: mission \"{}\": field \"{}\": {}", label, mission, field, problem);
}

// Reads one mission; returns "" or the message.
std::string ReadMission(const Json& m, std::string_view list, std::size_t index, std::string_view label,
                        MissionEntry& out) {
    // Until the name has been read, the mission can only be identified by its place, such as
    // mise[0], counted from 0.
    const std::string where = fmt::format("{}[{}]", list, index);
    if (!m.is_object()) return fmt::format("{}: {}: expected a mission object {{ ... }}", label, where);
    // The order of these tests matters: `m` is const, so m["name"] may be read only after the
    // object and key tests have passed.
    if (!m.contains("name")) return fmt::format("{}: {}: field \"name\": missing", label, where);
    if (!m["name"].is_string() || m["name"].get<std::string>().empty())
        return fmt::format("{}: {}: field \"name\": expected a text that is not empty", label, where);
    out.name = m["name"].get<std::string>();

    for (const auto& [key, value] : m.items()) {
        if (key == "name") continue;
        if (key == "Engine") {
            out.engine = value;
        } else if (key == "EngineEnemy") {
            out.engineEnemy = value;
        } else if (key == "EngineZabijeniVrade") {
            out.engineZabijeniVrade = value;
        } else {
            // Unknown keys are errors, so a misspelt section name is reported instead of being
            // silently ignored.
            return MissionError(label, out.name, key, "unknown field");
        }
    }
    // A section that was left out is still null here, and one written as null looks the same, so
    // both are reported as missing.
    if (out.engine.is_null()) return MissionError(label, out.name, "Engine", "missing");
    if (out.engineEnemy.is_null()) return MissionError(label, out.name, "EngineEnemy", "missing");
    // Stored in the entry itself, so that MissionTemplate later finds an object to apply as well.
    if (out.engineZabijeniVrade.is_null()) out.engineZabijeniVrade = Json::object();

    // This object exists only for the checks and is dropped at the end; the entry keeps the JSON.
    // CheckPlayable must come after ApplyFields, as it reads the values filled in there.
    Engine engine;
    // An empty field name means the section as a whole is at fault, so the message names just
    // "Engine"; otherwise the two are joined, as in "Engine.casNaMisi".
    if (auto e = data::ApplyFields(out.engine, EngineFields(), engine))
        return MissionError(label, out.name, e.field.empty() ? "Engine" : "Engine." + e.field, e.problem);
    if (auto e = CheckPlayable(engine, out.engine))
        return MissionError(label, out.name, "Engine." + e.field, e.problem);
    EngineEnemy enemy;
    if (auto e = data::ApplyFields(out.engineEnemy, EngineEnemyFields(), enemy))
        return MissionError(label, out.name, e.field.empty() ? "EngineEnemy" : "EngineEnemy." + e.field,
                            e.problem);
    // Equal values pass and give a fixed time. Min 10 with max 5 fails, though each lies within
    // its own range.
    if (enemy.dalsiChovaniMin > enemy.dalsiChovaniMax)
        return MissionError(
            label, out.name, "EngineEnemy.dalsiChovaniMax",
            fmt::format("{} is below dalsiChovaniMin {}", enemy.dalsiChovaniMax, enemy.dalsiChovaniMin));
    EngineZabijeniVrade vrade;
    if (auto e = data::ApplyFields(out.engineZabijeniVrade, EngineZabijeniVradeFields(), vrade))
        return MissionError(label, out.name,
                            e.field.empty() ? "EngineZabijeniVrade" : "EngineZabijeniVrade." + e.field,
                            e.problem);
    return {};
}

}  // namespace

MissionsLoad ParseMissions(std::string_view text, std::string_view label) {
    MissionsLoad result;
    // With exceptions switched off, bad text gives a discarded value, which has to be tested
    // before anything else is done with root.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        result.error = fmt::format("{}: not valid JSON", label);
        return result;
    }
    if (!root.is_object()) {
        result.error =
            fmt::format("{}: expected an object {{ \"mise\": [...], \"miseTutorialy\": [...] }}", label);
        return result;
    }
    for (const auto& [key, value] : root.items()) {
        if (key != "mise" && key != "miseTutorialy") {
            result.error = fmt::format("{}: field \"{}\": unknown field", label, key);
            return result;
        }
    }
    // One set serves both lists, so a tutorial cannot share a name with an ordinary mission
    // either.
    std::set<std::string> names;
    // Both lists must be present, though miseTutorialy may be empty; mise is tested for that at
    // the end.
    for (const char* list : {"mise", "miseTutorialy"}) {
        if (!root.contains(list)) {
            result.error = fmt::format("{}: field \"{}\": missing", label, list);
            return result;
        }
        const Json& missions = root[list];
        if (!missions.is_array()) {
            result.error = fmt::format("{}: field \"{}\": expected a list of missions", label, list);
            return result;
        }
        // Wrapped in a string_view so that the text is compared and not the pointers.
        auto& out = std::string_view(list) == "mise" ? result.data.mise : result.data.miseTutorialy;
        for (std::size_t i = 0; i < missions.size(); ++i) {
            MissionEntry entry;
            if (std::string e = ReadMission(missions[i], list, i, label, entry); !e.empty()) {
                result.error = e;
                return result;
            }
            // insert reports false in `second` when the name is already there. This comes before
            // the move below, while entry.name is still intact for the message.
            if (!names.insert(entry.name).second) {
                result.error = MissionError(label, entry.name, "name", "used by another mission already");
                return result;
            }
            out.push_back(std::move(entry));
        }
    }
    if (result.data.mise.empty()) result.error = fmt::format("{}: field \"mise\": lists no mission", label);
    return result;
}

MissionsLoad LoadMissions(const std::filesystem::path& file, std::string_view label) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        MissionsLoad result;
        result.error = fmt::format("{}: cannot be read", label);
        return result;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, and ParseMissions then reports it as not valid JSON.
    text << in.rdbuf();
    return ParseMissions(text.str(), label);
}

ObjectTemplate MissionTemplate(const MissionEntry& mission) {
    // The template can outlive `mission`, so it holds its own copy. Copies of the template share
    // that one entry, and it is const, so every build starts from the same settings.
    auto m = std::make_shared<const MissionEntry>(mission);
    return ObjectTemplate{mission.name, [m](SceneObject& root) {
                              // Validated when loaded: applying cannot fail.
                              data::ApplyFields(m->engine, EngineFields(), *root.AddComponent<Engine>());
                              // AddComponent returns before the settings are applied, so code that
                              // runs inside it sees the component's initial values, not the
                              // mission's.
                              data::ApplyFields(m->engineEnemy, EngineEnemyFields(),
                                                *root.AddComponent<EngineEnemy>());
                              // Has no field table: the mission file cannot set anything on it.
                              root.AddComponent<EnginePopisky>();
                              data::ApplyFields(m->engineZabijeniVrade, EngineZabijeniVradeFields(),
                                                *root.AddComponent<EngineZabijeniVrade>());
                          }};
}

}  // namespace rl
