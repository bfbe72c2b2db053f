// Reading automation scripts: what each line becomes, and the exact message for each bad line.
#include <gtest/gtest.h>

#include "content/GameScriptCommands.h"
#include "platform/automation/ScriptParser.h"

namespace {
using rl::CommandKind;
using rl::ScriptParser;

// The game's own commands (aim-at), registered as the game registers them.
const std::vector<rl::ScriptCommand> kGameCommands = rl::GameScriptCommands();

TEST(AutomationParser, ReadsCommandsWithTheirArguments) {
    const rl::Script s = ScriptParser::Parse(
        "# a comment\n"
        "\n"
        "   # indented comment\n"
        "frames 3\n"
        "frames 2 0.05\r\n"
        "wait-scene Menu\n"
        "wait-for \"Canvas/Mission Card[2]/Play\" 2.5\n"
        "drag -120 40 0.5\n"
        "drag 10 0 0 100 200\n"
        "clock -3600\n"
        "clock at 1798000000\n"
        "pref set string name \"a \\\"b\\\" \\\\ c\\nd\"\n"
        "protected get float zivoty1\n"
        "expect-active MainPanel/Fight false\n"
        "aim-at enemy 0 head\n"
        "touch up 3 10.5 -2\n"
        "key-up f12\n"
        "expect-text Label \"\"\n",
        kGameCommands);
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(s.errors.empty()) << s.errors.front().line << ": " << s.errors.front().message;
    // 18 lines less two comments and one blank line leave 15. It is an ASSERT because the indexing
    // below would run past the end of a shorter list.
    ASSERT_EQ(s.commands.size(), 15u);
    const auto& c = s.commands;

    EXPECT_EQ(c[0].kind, CommandKind::Frames);
    // Comments and blank lines still count, so the number matches what an editor shows.
    EXPECT_EQ(c[0].line, 4);
    EXPECT_EQ(c[0].count, 3);
    // Zero marks a missing S. It cannot be mistaken for a given one, because "frames 1 0" is
    // refused in the table further down.
    EXPECT_EQ(c[0].seconds, 0);  // the standard frame
    // This line ends in \r\n; a carriage return left on the argument would spoil the number. The
    // exact comparison also needs S kept as a double, as a float would give about 0.0500000007.
    EXPECT_EQ(c[1].seconds, 0.05);

    EXPECT_EQ(c[2].text, "Menu");
    // Unlike frames, a wait without S gets its default while it is being parsed, so the runner
    // finds a usable limit here.
    EXPECT_EQ(c[2].seconds, ScriptParser::kDefaultTimeoutSeconds);

    EXPECT_EQ(c[3].kind, CommandKind::WaitFor);
    EXPECT_EQ(c[3].seconds, 2.5);
    // The quotes keep the space inside one argument, and only then is that argument split at its
    // slashes: Canvas, Mission Card with index 2, Play. The size is asserted before segments are
    // indexed.
    ASSERT_EQ(c[3].path.segments.size(), 3u);
    EXPECT_EQ(c[3].path.segments[1], (rl::PathSegment{"Mission Card", 2}));
    // No index is not the same as index 0: a plain name matches any sibling of that name, while
    // [0] matches only the first.
    EXPECT_EQ(c[3].path.segments[2], (rl::PathSegment{"Play", std::nullopt}));

    EXPECT_EQ(c[4].delta, glm::vec2(-120, 40));
    // With three arguments the start point stays unset and the runner picks one; the five-argument
    // form on the next line fills it.
    EXPECT_FALSE(c[4].point.has_value());
    EXPECT_EQ(c[5].point, glm::vec2(100, 200));
    // A drag may take zero seconds, though a frame may not.
    EXPECT_EQ(c[5].seconds, 0);

    // The sign makes it a shift relative to the current clock, while the word "at" makes it an
    // absolute time. Both keep their number in seconds, so only the kind tells them apart.
    EXPECT_EQ(c[6].kind, CommandKind::ClockShift);
    EXPECT_EQ(c[6].seconds, -3600);
    EXPECT_EQ(c[7].kind, CommandKind::ClockAt);
    EXPECT_EQ(c[7].seconds, 1798000000);

    EXPECT_EQ(c[8].kind, CommandKind::PrefSet);
    EXPECT_EQ(c[8].type, rl::ValueType::String);
    EXPECT_EQ(c[8].value, "a \"b\" \\ c\nd");

    EXPECT_EQ(c[9].kind, CommandKind::ProtectedGet);
    // protected get names a type because the store has a separate getter for each one; pref get
    // takes just the key.
    EXPECT_EQ(c[9].type, rl::ValueType::Float);
    EXPECT_EQ(c[9].text, "zivoty1");

    EXPECT_EQ(c[10].kind, CommandKind::ExpectActive);
    EXPECT_FALSE(c[10].flag);
    // aim-at comes from kGameCommands, not from the engine, yet its parse function fills the same
    // general fields: N goes to count and the zone to text.
    EXPECT_EQ(c[11].count, 0);
    EXPECT_EQ(c[11].text, "head");
    EXPECT_EQ(c[12].kind, CommandKind::TouchUp);
    EXPECT_EQ(c[12].count, 3);
    // 10.5 and -2 are exact in binary, so comparing for equality is sound.
    EXPECT_EQ(c[12].point, glm::vec2(10.5f, -2));
    EXPECT_EQ(c[13].key, rl::Key::F12);
    // An empty pair of quotes still counts as an argument; if it were dropped, expect-text would
    // be refused for having one argument instead of two.
    EXPECT_EQ(c[14].text, "");
}

TEST(AutomationParser, ReportsEveryBadLineWithItsMessage) {
    // The message is compared whole and holds no file name or line number; the runner puts those
    // in front when it prints.
    struct Case {
        const char* line;
        const char* message;
    };
    // Size and form are told apart. 99999999999999999999 does not fit 64 bits, yet it gets the
    // same "at most 216000" message as a number that does, while "2.5" is not a whole number at
    // all. A suggestion appears only for a close name: "tapp" is one edit from "tap", and
    // "launch-missiles" is near nothing.
    const Case cases[] = {
        {"tapp Fight", "unknown command \"tapp\" (did you mean \"tap\"?)"},
        {"launch-missiles", "unknown command \"launch-missiles\""},
        {"frames", "frames takes 1 or 2 arguments (frames N [S]), not 0"},
        {"frames -1", "frames: N must be a whole number >= 0, not \"-1\""},
        {"frames 2.5", "frames: N must be a whole number >= 0, not \"2.5\""},
        {"frames 1 0", "frames: S must be a number of seconds > 0, not \"0\""},
        {"wait soon", "wait: S must be a number of seconds >= 0, not \"soon\""},
        {"wait -1", "wait: S must be a number of seconds >= 0, not \"-1\""},
        {"wait inf", "wait: S must be a number of seconds >= 0, not \"inf\""},
        {"wait-scene", "wait-scene takes 1 or 2 arguments (wait-scene NAME [S]), not 0"},
        {"wait-for A//B", "wait-for: bad path \"A//B\": empty name"},
        {"wait-for Card[x]",
         "wait-for: bad path \"Card[x]\": the index in \"Card[x]\" must be a whole number >= 0"},
        {"tap Card]", "tap: bad path \"Card]\": \"]\" without \"[\""},
        {"tap /Fight", "tap: bad path \"/Fight\": empty name"},
        {"tap", "tap takes 1 argument (tap PATH), not 0"},
        {"tap \"Main Panel", "unterminated quote"},
        {"tap \"a\"b", "a space must follow a closing quote"},
        {"tap a\"b\"", "a quote inside an argument (quote the whole argument)"},
        {"expect-text A \"x\\ty\"", "unknown escape \"\\t\" in quotes (use \\\", \\\\ or \\n)"},
        {"drag 10 0 0.5 100", "drag: give both X and Y, or neither (drag DX DY S [X Y])"},
        {"drag 10 left 0.5", "drag: DY must be a number, not \"left\""},
        {"key back", "key: unknown key \"back\" (escape, space, enter, left, right, up, down, f12)"},
        {"key ESCAPE", "key: unknown key \"ESCAPE\" (escape, space, enter, left, right, up, down, f12)"},
        {"touch press 0 1 2", "touch: expected down, move, up or cancel, not \"press\""},
        {"touch down 0 1", "touch takes 4 arguments (touch down|move|up ID X Y, touch cancel ID), not 3"},
        {"touch cancel -1", "touch: ID must be a whole number >= 0, not \"-1\""},
        {"slider Volume loud", "slider: V must be a number, not \"loud\""},
        {"aim-at enemies 1 head", "aim-at: expected \"enemy\", not \"enemies\""},
        {"aim-at enemy first head", "aim-at: N must be a whole number >= 0, not \"first\""},
        {"aim-at enemy 0 foot", "aim-at: the zone must be head, body, arm or leg, not \"foot\""},
        {"clock 5", "clock: expected +S or -S (seconds) or at UNIX, not \"5\""},
        {"clock +-5", "clock: expected +S or -S (seconds) or at UNIX, not \"+-5\""},
        {"clock at noon", "clock: UNIX must be a number, not \"noon\""},
        {"screen 0 720", "screen: W must be a whole number >= 1, not \"0\""},
        {"pref set bool k 1", "pref: the type must be int, float or string, not \"bool\""},
        {"pref set int k 1.5", "pref: \"1.5\" is not an int"},
        {"pref set int k 99999999999", "pref: \"99999999999\" is not an int"},
        {"pref set float k many", "pref: \"many\" is not a float"},
        {"pref remove k", "pref: expected set or get, not \"remove\""},
        {"pref get",
         "pref takes 2 to 4 arguments (pref set int|float|string KEY VALUE, pref get KEY), not 1"},
        {"protected get menaGold",
         "protected takes 3 or 4 arguments (protected set int|float|string KEY VALUE, protected get "
         "int|float|string "
         "KEY), not 2"},
        {"expect-active Fight yes", "expect-active: expected true or false, not \"yes\""},
        {"expect-text Title", "expect-text takes 2 arguments (expect-text PATH TEXT), not 1"},
        {"expect-log a b", "expect-log takes 1 argument (expect-log TEXT), not 2"},
        {"dump all", "dump takes 0 arguments (dump), not 1"},
        {"screenshot \"\"", "screenshot: FILE must not be empty"},
        {"quit now", "quit takes 0 arguments (quit), not 1"},
        // Numbers beyond what their command can mean: every wait has its limit, floats must fit.
        {"frames 9000000000000000000", "frames: N must be at most 216000, not \"9000000000000000000\""},
        {"frames 99999999999999999999", "frames: N must be at most 216000, not \"99999999999999999999\""},
        {"frames 1 1e300", "frames: S must be at most 1 s, not \"1e300\""},
        {"wait 3601", "wait: S must be at most 3600 s, not \"3601\""},
        {"wait-scene X 1e12", "wait-scene: S must be at most 3600 s, not \"1e12\""},
        {"wait-for X 86400", "wait-for: S must be at most 3600 s, not \"86400\""},
        {"drag 1 1 2147483648", "drag: S must be at most 3600 s, not \"2147483648\""},
        {"drag 1e300 0 0.5", "drag: DX must lie from -100000 to 100000, not \"1e300\""},
        {"touch down 0 5 -1e9", "touch: Y must lie from -100000 to 100000, not \"-1e9\""},
        {"slider Volume 1e39", "slider: V must lie from -1000000000 to 1000000000, not \"1e39\""},
        {"clock at 1e300", "clock: UNIX must lie from 0 to 32503680000, not \"1e300\""},
        {"clock at -5", "clock: UNIX must lie from 0 to 32503680000, not \"-5\""},
        {"clock +1e11", "clock: S must be at most 32503680000 s, not \"+1e11\""},
        {"screen 20000 720", "screen: W must be at most 16384, not \"20000\""},
        {"protected set float zivoty1 1e39",
         "protected: \"1e39\" is beyond what a float holds (about 3.4e38)"},
        {"pref set float k -1e39", "pref: \"-1e39\" is beyond what a float holds (about 3.4e38)"},
        {"aim-at enemy 2000000 head", "aim-at: N must be at most 1000000, not \"2000000\""},
    };
    for (const Case& c : cases) {
        const rl::Script s = ScriptParser::Parse(std::string("frames 1\n") + c.line + "\n", kGameCommands);
        // One bad line must give one error and no follow-up errors. A wrong count ends the test at
        // this case, since errors[0] is read next; the EXPECTs below let the remaining cases run.
        ASSERT_EQ(s.errors.size(), 1u) << c.line;
        EXPECT_EQ(s.errors[0].line, 2) << c.line;
        EXPECT_EQ(s.errors[0].message, c.message) << c.line;
        // The one command is the leading frames line: a bad line leaves no half-filled command
        // behind, and does not discard its good neighbours.
        EXPECT_EQ(s.commands.size(), 1u) << c.line;
    }
}

// Values are converted and range-checked according to their type word: a float lands in number, an
// int in count, a string in value. 3.4e38 lies just under the largest float, about 3.4028e38, and
// -2147483648 is the lowest 32-bit int. As a string, "1e39" is plain text and no range applies.
TEST(AutomationParser, StoreValuesAreReadWhenTheScriptIs) {
    const rl::Script s = ScriptParser::Parse(
        "protected set float zivoty1 3.4e38\npref set int k -2147483648\nprotected set string s \"1e39\"\n");
    ASSERT_TRUE(s.errors.empty()) << s.errors.front().message;
    // The f suffix matters: this holds only if the value was rounded to a float, as the double
    // 3.4e38 is a slightly different number.
    EXPECT_EQ(s.commands[0].number, 3.4e38f);
    EXPECT_EQ(s.commands[1].count, -2147483648LL);
    EXPECT_EQ(s.commands[2].value, "1e39");
}

TEST(AutomationParser, CollectsAllErrorsOfAScript) {
    const rl::Script s = ScriptParser::Parse("tap\nframes 1\nwait x\n# fine\nquit 1");
    ASSERT_EQ(s.errors.size(), 3u);
    EXPECT_EQ(s.errors[0].line, 1);
    EXPECT_EQ(s.errors[1].line, 3);
    EXPECT_EQ(s.errors[2].line, 5);  // the last line needs no line break
}

}  // namespace

TEST(AutomationParser, AProgramsCommandsAreReadBesideTheEngines) {
    // A parsed command keeps a pointer to its entry in this vector, so the vector must outlive the
    // script and must not grow after Parse.
    std::vector<rl::ScriptCommand> extra(2);
    extra[0].name = "launch";
    extra[0].usage = "launch N";
    // The function returns nothing; a bad argument is reported through the ScriptLine calls. Count
    // gives the fewest and most arguments allowed, and Whole takes the argument's index, its name
    // for messages, and the lowest and highest value.
    extra[0].parse = [](const rl::ScriptLine& p, rl::Command& c) {
        p.Count(1, 1);
        c.kind = CommandKind::Program;
        c.count = p.Whole(0, "N", 1, 9);
    };
    // The copy shares the parse function above, so if this entry won over the engine's tap, "tap
    // Fight" would fail because Fight is not a whole number.
    extra[1] = extra[0];
    extra[1].name = "tap";  // never replaces the engine's own

    const rl::Script s = ScriptParser::Parse("launch 3\ntap Fight\nlaunc 2\nlaunch 10\n", extra);
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].kind, CommandKind::Program);
    EXPECT_EQ(s.commands[0].command, &extra[0]);
    EXPECT_EQ(s.commands[0].count, 3);
    EXPECT_EQ(s.commands[1].kind, CommandKind::Tap);
    ASSERT_EQ(s.errors.size(), 2u);
    // Suggestions are drawn from the program's names as well as the engine's.
    EXPECT_EQ(s.errors[0].message, "unknown command \"launc\" (did you mean \"launch\"?)");
    EXPECT_EQ(s.errors[1].message, "launch: N must be at most 9, not \"10\"");

    // The extra commands belong to a single call: nothing from the Parse above stays registered.
    const rl::Script alone = ScriptParser::Parse("launch 3\n");
    ASSERT_EQ(alone.errors.size(), 1u);
    EXPECT_EQ(alone.errors[0].message, "unknown command \"launch\"");
}
