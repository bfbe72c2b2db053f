// The real `ridgeline` driven by scripts: through the scenes from "Init", the exit codes and messages
// of failures, and a recorded game replayed to the same state.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ScriptRun.h"

namespace {
namespace fs = std::filesystem;

// What one run of the game left behind; a code of -1 means that it did not end by a normal exit.
struct ExeRun {
    int code = -1;
    std::string out;
    std::string err;
};

// The temporary stream is closed at the end of the statement, so the text is written out before a
// game is started on it.
void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

// The last line of the output that is a dump.
std::string LastDump(const std::string& out) {
    // A later dump replaces an earlier one, and the result stays empty when the output holds none.
    std::string last;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);)
        if (l.starts_with("{\"scene\"")) last = l;
    return last;
}

// Runs the built game as a child process through the shell and hands back its exit code and both
// output streams. Scripts, data folders and captured output lie under dir_, so the tests can
// compare messages that contain full paths.
class AutomationExecutable : public rltest::ScriptRunFixture {
protected:
    // Runs `ridgeline --headless --script` on a script text with a data folder of its own (`data`).
    ExeRun Script(const std::string& text, const std::string& data, const std::string& extra = "") {
        // `data` names both the script and the folder: "a" gives a.script and the folder a, the
        // path the expected messages repeat.
        const fs::path script = dir_ / (data + ".script");
        WriteAll(script, text);
        return Exec("--headless --script " + script.string() + " --data-dir " + (dir_ / data).string() + " " +
                    extra);
    }
    // `environment`: more VAR=VALUE words for the game's environment.
    ExeRun Exec(const std::string& args, const std::string& environment = "") {
        // Every run writes to the same two files, so their text is read into the result before the
        // next run overwrites it.
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        // Without a flag the game opens a window: offscreen, without a sound device.
        const std::string cmd = environment + " SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                                std::string(RIDGELINE_BINARY) + " " + args + " >" + out.string() + " 2>" +
                                err.string();
        const int st = std::system(cmd.c_str());
        ExeRun r;
        // std::system returns a wait status, not the exit code, and WEXITSTATUS has a meaning only
        // after a normal exit.
        r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }
};

TEST_F(AutomationExecutable, TapsThroughTheScenesFromInit) {
    // With the tutorial index at -1 the game stays in the menu instead of going on into the first
    // tutorial mission, so the taps find their buttons.
    const ExeRun r = Script(
        "# from the start scene through the menu and the shop into a mission\n"
        "pref set int tutorialIndex -1\n"
        "wait-scene Menu\n"
        "expect-active Canvas/hlavniPanel/Fight true\n"
        "tap Fight\n"
        "tap chooseMissionButton\n"
        "tap MissionCard0/PustMisi\n"
        "wait-scene Level\n"
        "frames 30\n"
        "dump\n",
        "data");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string dump = LastDump(r.out);
    EXPECT_TRUE(dump.starts_with(R"({"scene":"Level","timeScale":)")) << r.out;
}

TEST_F(AutomationExecutable, FailuresNameTheLineAndExitWithTheirCode) {
    // The tap stands on the third line, hence ":3:" in the message; the misspelt name brings out
    // the nearest match.
    ExeRun r = Script("pref set int tutorialIndex -1\nwait-scene Menu\ntap Fihgt\n", "a");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              (dir_ / "a.script").string() +
                  ":3: tap: no active object matches \"Fihgt\" (nearest: \"Canvas/hlavniPanel/Fight\")\n");

    // The game stays in the menu here, so the wait runs out of its 0.5 s. A timeout exits with 1,
    // a command that cannot be carried out with 2.
    r = Script("pref set int tutorialIndex -1\nwait-scene Level 0.5\n", "b");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, (dir_ / "b.script").string() +
                         ":2: wait-scene Level: timed out after 0.5 s (the active scene is \"Menu\")\n");

    r = Script("frames 1\nscreenshot shot.png\n", "c");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              (dir_ / "c.script").string() + ":2: screenshot needs a window (run without --headless)\n");

    // Goes straight to Exec, because Script would create the file that has to be missing.
    r = Exec("--headless --script " + (dir_ / "missing.script").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              (dir_ / "missing.script").string() + ": cannot read the script: No such file or directory\n");
}

// What cannot act says so and exits 2: options that need a window or a player, a folder where the
// script or a data file should be.
TEST_F(AutomationExecutable, WhatCannotActSaysSoAndExitsWith2) {
    // The path exists but cannot be read as a file, so the reason given must differ from that of a
    // missing script.
    fs::create_directories(dir_ / "folder.script");
    ExeRun r = Exec("--headless --script " + (dir_ / "folder.script").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, (dir_ / "folder.script").string() + ": cannot read the script: Is a directory\n");

    r = Exec("--headless --frames 1 --screenshot " + (dir_ / "shot.png").string());
    EXPECT_EQ(r.code, 2);
    // rfind from position 0 tests for a prefix only, so more text may follow the message.
    EXPECT_EQ(r.err.rfind("ridgeline: --screenshot needs a window (run without --headless)\n", 0), 0u)
        << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "shot.png"));

    const fs::path shipped = fs::path(RIDGELINE_SOURCE_DIR) / "data";
    const std::pair<const char*, const char*> files[] = {
        {"settings.json", "the settings file is not valid JSON"},
        {"leaderboards.json", "leaderboards.json: not valid JSON"},
        {"achievements.json", "achievements.json: not valid JSON"},
        {"missions.json", "data/missions.json: not valid JSON"},
        {"level.json", "data/level.json: not a valid JSON object"},
    };
    // Each round spoils one file in a fresh copy of the shipped data, so the message can be traced
    // to that file alone.
    for (const auto& [file, message] : files) {
        SCOPED_TRACE(file);
        const fs::path data = dir_ / (std::string("content-") + file);
        fs::copy(shipped, data, fs::copy_options::recursive);
        // The file has to go first: a folder cannot be made under a name that a regular file
        // holds.
        fs::remove(data / file);
        fs::create_directories(data / file);
        r = Exec("--headless --frames 1 --data-dir " + (dir_ / "store").string(),
                 "RIDGELINE_DATA=" + data.string());
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

TEST_F(AutomationExecutable, StoresAndLogReachTheScript) {
    // The tap after quit names an object that does not exist and would fail the run if it were
    // carried out, so exit code 0 also shows that quit ends the script.
    const ExeRun r = Script(
        "wait-scene Menu\n"  // after the first launch has written its defaults
        "protected set int menaGold 1234\n"
        "pref set int nastaveniCitlivost 70\n"
        "protected get int menaGold\n"
        "pref get nastaveniCitlivost\n"
        "quit\n"
        "tap Nothing\n",
        "data");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("protected menaGold: 1234\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("pref nastaveniCitlivost: int 70\n"), std::string::npos) << r.out;
}

TEST_F(AutomationExecutable, ARecordedGameReplaysToTheSameState) {
    const fs::path recording = dir_ / "recorded.script";
    // Both runs use seed 7 and a data folder of their own, so the replay starts as a new player
    // with the same random numbers.
    const ExeRun played = Script(
        "wait-scene Menu\n"  // a new player: the menu goes on into the first tutorial mission
        "drag 200 -50 0.3\n"
        "wait-scene Level\n"
        "drag -300 80 0.5\n"
        "wait 2\n"
        "key escape\n"
        "frames 20\n"
        "dump\n",
        "played", "--seed 7 --record " + recording.string());
    ASSERT_EQ(played.code, 0) << played.err;
    const std::string script = ReadAll(recording);
    // The leading newline ties the match to the start of a line in the recording.
    EXPECT_NE(script.find("\ntouch down 0 "), std::string::npos) << script;
    EXPECT_NE(script.find("\nkey-down escape\n"), std::string::npos) << script;

    // The added dump makes the replay print its final state; it needs the recording to end in a
    // newline to stand on a line of its own.
    const ExeRun replayed = Script(script + "dump\n", "replayed", "--seed 7");
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(LastDump(replayed.out), LastDump(played.out));
    // Two runs without a dump would compare equal as empty strings, so the comparison counts only
    // with this check.
    EXPECT_FALSE(LastDump(played.out).empty());
}

TEST_F(AutomationExecutable, AScriptInAWindowTakesScreenshots) {
    const fs::path script = dir_ / "window.script", shot = dir_ / "level.png";
    WriteAll(script, "wait-scene Menu\nwait-scene Level\nframes 5\nscreenshot " + shot.string() + "\ndump\n");
    const ExeRun r = Exec("--script " + script.string() + " --data-dir " + (dir_ / "data").string());
    // Exit code 3 is taken as a machine without the needed OpenGL and skips the test; any other
    // failure still counts.
    if (r.code == 3) GTEST_SKIP() << "no OpenGL 3.3 here: " << r.err;
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(LastDump(r.out).starts_with(R"({"scene":"Level")")) << r.out;
    std::ifstream png(shot, std::ios::binary);
    // Zeroed, so a missing or short file fails the comparison instead of reading undefined bytes.
    char magic[8] = {};
    png.read(magic, sizeof magic);
    // A PNG file begins with the byte 0x89 and then the letters "PNG", so the comparison starts at
    // the second byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

}  // namespace
