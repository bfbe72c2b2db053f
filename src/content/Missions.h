#pragma once
// The mission templates, from data/missions.json:
//
//   { "mise":          [ <mission>, ... ],     the normal missions (at least one)
//     "miseTutorialy": [ <mission>, ... ] }    the tutorial missions, by "tutorialIndex"
//
//   <mission> = { "name": "Mise 01",                    the template's object name: unique, kept for good
//                 "Engine": { <Engine settings> },        (it is the mission's completion key)
//                 "EngineEnemy": { <EngineEnemy settings> },
//                 "EngineZabijeniVrade": { "casNaZabitiVrade": 3 } }   optional
//
// Each settings object names fields of its component exactly as the code does. Enumerations are
// written by their declared names ("ZabijCast", "Officer"). Required: Engine.ukolMise, the three
// Engine rewards and EngineEnemy.pocetSpawnu; Engine.typEnemyho for objectives 0 and 1,
// Engine.typEnemyhoPoradi for objective 3, Engine.casNaMisi with miseOmezenaCasem and
// Engine.vynucenaPozice with vynutPozici. Every other field may be left out and keeps the component's
// initial value (false, 0 or "" where the component gives none).
//
// An unknown field, a missing required field, a value of the wrong type or out of its range (counts
// 0 to 1000, kills needed -1000 to 1000, rewards 0 to 1000000, strikes 0 to 1000, times 0 to 3600 s, a time
// limit up to a day, a hit 0 to 100, the damage period 0.05 s and more), and mission data that cannot be
// played (a target of no kind, a kill order with no kind or the same kind twice in a row, a time limit of no
// time, a shortest wait longer than the longest) are errors that name the file, the mission and the field.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/ObjectTemplate.h"

namespace rl {

struct MissionEntry {
    std::string name;
    nlohmann::json engine;               // validated settings of Engine
    nlohmann::json engineEnemy;          // of EngineEnemy
    nlohmann::json engineZabijeniVrade;  // of EngineZabijeniVrade (an empty object when left out)
};

struct MissionsData {
    std::vector<MissionEntry> mise;
    std::vector<MissionEntry> miseTutorialy;
};

struct MissionsLoad {
    MissionsData data;
    std::string error;  // "" when loaded
    bool ok() const { return error.empty(); }
};

// Reads and validates a missions file; `label` names the file in messages.
MissionsLoad LoadMissions(const std::filesystem::path& file, std::string_view label);
MissionsLoad ParseMissions(std::string_view text, std::string_view label);

// The mission's template: an object named after the mission with Engine, EngineEnemy, EnginePopisky
// and EngineZabijeniVrade carrying the mission's settings.
ObjectTemplate MissionTemplate(const MissionEntry& mission);

}  // namespace rl
