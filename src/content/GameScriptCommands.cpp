/*
 * Defines the aim-at script command in two halves: parsing checks the words and stores them in the
 * Command, and running hands them to the aim callback, then steps one frame.
 */
#include "content/GameScriptCommands.h"

#include <utility>

#include "content/AimHook.h"
#include "platform/automation/ScriptRunner.h"

namespace rl {
namespace {

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// "aim-at enemy 2 head" leaves 2 in `count` and "head" in `text`, where the run half picks them
// up.
void ParseAimAt(const ScriptLine& p, Command& c) {
    p.Count(3, 3);
    if (p.Arg(0) != "enemy") p.Fail("expected \"enemy\", not " + Quote(p.Arg(0)));
    c.kind = CommandKind::Program;
    // The upper limit keeps the later cast to int from overflowing; whether that enemy exists is
    // for the aim callback to tell.
    c.count = p.Whole(1, "N", 0, 1000000);
    const std::string& zone = p.Arg(2);
    if (zone != "head" && zone != "body" && zone != "arm" && zone != "leg")
        p.Fail("the zone must be head, body, arm or leg, not " + Quote(zone));
    c.text = zone;
}

}  // namespace

ScriptCommand AimAtCommand(AimAtZone aim) {
    ScriptCommand command;
    command.name = "aim-at";
    command.usage = "aim-at enemy N head|body|arm|leg";
    command.parse = ParseAimAt;
    command.run = [aim = std::move(aim)](const ScriptGame& g, const Command& c) {
        const std::string what = "aim-at enemy " + std::to_string(c.count) + " " + c.text;
        // Tested first because calling an empty std::function throws.
        if (!aim) return ScriptResult::Fail(1, what + ": no mission with enemies is running");
        std::string error;
        if (!aim(static_cast<int>(c.count), c.text, error))
            return ScriptResult::Fail(1, what + ": " + (error.empty() ? "cannot aim there" : error));
        // Reached only after a successful aim, so a failed one is neither noted nor given a frame.
        g.NoteForRecording(c);  // the view turned before this frame
        return g.Step(ScriptRunner::kFrameSeconds);
    };
    return command;
}

std::vector<ScriptCommand> GameScriptCommands() {
    return {AimAtCommand(AimAtEnemyZone)};
}

}  // namespace rl
