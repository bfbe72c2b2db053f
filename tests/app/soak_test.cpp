// [app] The soak: the real `ridgeline`, headless, plays 200 missions from the menu with random aiming,
// zooming, firing, guided shots, thermal vision, breath, pauses, strikes and aimed kills, and ends them
// in varied ways (quit from the pause panel; won or lost, then back to the menu from the end screen or
// on to the next mission from the level). The 200 are played in four parts of 50, four game processes
// at once, so that the soak takes the time of one part. Every part must run to its end with no
// sanitizer report, start every one of its missions, and keep its resident memory level: over its
// second half (from its 25th mission to its end) within 5 %, and at the end within 20 % of what it was
// back in the menu after its first mission (the first missions fill the pools and caches to what the
// biggest mission needs, a step that comes early and once; a leak grows on in the second half); over all
// of them, some missions are won and some lost, and every widget the soak tries works at least once.
//
// Each part's script is random but fixed: it is made from kSeed plus the part's number with
// std::mt19937 (whose numbers the standard fixes; the draws below use only them), and the game runs
// with --seed 1 from a fixed wall clock, so a failure replays exactly. To replay one: the failed test
// writes the script and the game's output to TEST_TMPDIR (or /tmp) as ridgeline-soak-N.script and
// ridgeline-soak-N.out for part N (the message names them). With
// ASAN_OPTIONS=quarantine_size_mb=8 in the environment, run
//   build/dev/ridgeline --headless --log --seed 1 --script /tmp/ridgeline-soak-0.script --data-dir DIR
// on an empty data folder DIR; the script's "# mission N" lines mark where each mission begins.
//
// The HUD differs from mission to mission (some missions take the zoom, thermal vision or the breath
// away; the spotter's death takes the thermal vision and the strike) and a mission may end at any shot,
// so every command that depends on what the game dealt is written "try …": its failure is printed and
// the run goes on. The way out of a mission works from every state it can be in (playing, paused, its
// end foreseen, its end screen), and the way into the next one from the menu or from the level.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::uint32_t kSeed = 20240611;
constexpr int kParts = 4;
constexpr int kMissions = 200 / kParts;        // a part's
constexpr double kMemoryGrowthAllowed = 1.05;  // from the 25th mission to the end
constexpr double kWarmUpAllowed = 1.20;        // from the end of the first mission to the end
// Under AddressSanitizer freed memory waits in a quarantine (256 MB by default) before it is reused,
// which makes the resident set grow for a long while without a leak; a small one fills within the first
// mission. LeakSanitizer stays on: a part that leaks reports it at exit.
constexpr const char* kEnvironment = "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:quarantine_size_mb=8";

// Writes the soak's script. Every draw is the generator's raw output reduced by %, so the script is
// the same with every standard library.
class SoakScript {
public:
    explicit SoakScript(std::uint32_t seed) : random_(seed) {}

    // How many lines tried each widget ("tap ZapniTermovizi", "slider sliderZoom") or aimed ("aim-at").
    const std::map<std::string, int>& tried() const { return tried_; }

    std::string Build(int missions) {
        // Two missions are held out until the sniper falls (or a minute passes), the rest are short.
        std::set<int> holdouts;
        while (holdouts.size() < 2) holdouts.insert(Between(2, missions - 2));

        Line("clock at 1800000000");
        Line("pref set int tutorialIndex -1");
        Line("wait-scene Menu");
        Line("frames 2");
        Line("tap Fight");  // to the upgrade panel, where the menu also opens after a mission
        Line("frames 2");
        for (int i = 0; i < missions; ++i) {
            const bool firstOrLast = i == 0 || i == missions - 1;
            const bool holdout = holdouts.contains(i);
            Start(i, holdout);
            if (holdout) {
                Line("try wait-for misePanel/Okno/Continue 60");
            } else {
                const bool fight = !firstOrLast && Chance(22);
                if (fight && Chance(40)) {
                    Line("protected set float support 1");
                    Line("try tap SpustLeteckyUtok");  // the strike: every rocket's kill ends the mission
                }
                const int actions = fight ? Between(2, 5) : Between(3, 8);
                for (int k = 0; k < actions; ++k) Act(fight);
                if (fight) Line("try wait-for misePanel/Okno/Continue 12");
            }
            // The first and the last mission end in the menu, where memory is measured.
            Leave(firstOrLast ? Exit::ToMenu : static_cast<Exit>(Pick({5, 3, 2})));
            if (i == 0) MeasureInMenu();
        }
        MeasureInMenu();
        return text_.str();
    }

private:
    enum class Exit { ToMenu, NextMission, BackThenNextMission };

    std::uint32_t Next() { return random_(); }
    int Between(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1));
    }
    bool Chance(int percent) { return Between(0, 99) < percent; }
    // An index drawn with these weights.
    int Pick(std::initializer_list<int> weights) {
        int total = 0;
        for (int w : weights) total += w;
        int x = Between(0, total - 1), i = 0;
        for (int w : weights) {
            if (x < w) return i;
            x -= w;
            ++i;
        }
        return i - 1;
    }
    // value / 10^places as a decimal ("0.35").
    static std::string Decimal(int value, int places) {
        std::string digits = std::to_string(value < 0 ? -value : value);
        while (static_cast<int>(digits.size()) <= places) digits.insert(digits.begin(), '0');
        std::string out = (value < 0 ? "-" : "") + digits.substr(0, digits.size() - places);
        if (places > 0) out += "." + digits.substr(digits.size() - places);
        return out;
    }
    void Line(const std::string& line) {
        text_ << line << '\n';
        // "try tap PATH", "try slider PATH V", "try aim-at …": counted by what they try.
        std::istringstream words(line);
        std::string first, command, path;
        words >> first >> command >> path;
        if (first != "try") return;
        if (command == "tap" || command == "slider") ++tried_[command + " " + path];
        if (command == "aim-at") ++tried_["aim-at"];
    }

    void MeasureInMenu() {
        Line("wait-scene Menu 15");
        Line("frames 30");
        Line("memory");
    }

    // From the menu (its upgrade or mission panel) or from a level whose next mission is loading: into
    // a running mission. The sniper needs 20 health to start one from the menu; health regrows over
    // real time, so now and then it is left low and the clock moved on.
    void Start(int i, bool holdout) {
        Line("# mission " + std::to_string(i));
        Line("try wait-scene Menu 0.5");
        Line("frames 2");
        if (i > 0 && i % 25 == 0) Line("memory");  // where the second half starts
        const int health = Between(0, 99);
        if (holdout) {
            Line("protected set float zivoty1 20");
        } else if (health < 10) {
            Line("protected set float zivoty1 5");
            Line("clock +" + std::to_string(Between(6100, 20000)));  // 100 points at one a minute
            Line("wait 1.2");                                        // the menu adds them once a second
        } else if (health < 30) {
            Line("protected set float zivoty1 " + std::to_string(Between(20, 99)));
        } else {
            Line("protected set float zivoty1 100");
        }
        Line("protected set float zivoty2 " + std::to_string(Chance(80) ? 100 : Between(0, 100)));
        if (Chance(20)) Line("clock +" + std::to_string(Between(60, 90000)));
        Line("try tap chooseMissionButton");
        Line("frames 2");
        Line("try tap MissionCard" + std::to_string(Between(0, 2)) + "/PustMisi");
        Line("wait-for scopePanel/Pauza 15");
        Line("frames 10");
    }

    // One thing a player does. A pause is always undone before the next action.
    void Act(bool fight) {
        static const char* const kZones[] = {"head", "body", "body", "arm", "leg"};
        switch (Pick({5, 2, 3, 1, 1, 1, 2, 1, 1, fight ? 6 : 0})) {
            case 0: {  // turn the view
                std::string drag = "drag " + std::to_string(Between(-500, 500)) + " " +
                                   std::to_string(Between(-250, 250)) + " " + Decimal(Between(1, 6), 1);
                if (Chance(30))
                    drag += " " + std::to_string(Between(20, 1000)) + " " + std::to_string(Between(40, 680));
                Line(drag);
                break;
            }
            case 1:
                Line("try slider sliderZoom " + Decimal(Between(0, 100), 2));
                break;
            case 2:  // the fire button: gone with the scope while a guided bullet's camera gives the view
                Line("try tap VystrelNormalni");
                break;
            case 3:  // the guided shot, steered
                Line("try tap VystrelRizeny");
                Line("drag " + std::to_string(Between(-300, 300)) + " " + std::to_string(Between(-150, 150)) +
                     " " + Decimal(Between(3, 10), 1));
                break;
            case 4:
                Line("try tap ZapniTermovizi");
                break;
            case 5:
                Line("try tap ZadrzDech");
                break;
            case 6:
                Line("wait " + Decimal(Between(2, 15), 1));
                break;
            case 7:  // the back key pauses and resumes
                Line("key escape");
                Line("frames " + std::to_string(Between(1, 20)));
                Line("key escape");
                break;
            case 8:  // the pause button, and the pause panel's RESUME
                Line("try tap scopePanel/Pauza");
                Line("frames " + std::to_string(Between(1, 20)));
                if (Chance(30))
                    Line(std::string("try tap ") +
                         (Chance(50) ? "NastaveniCitlivostPlus" : "NastaveniCitlivostMinus"));
                Line("try tap pauzaPanel/Okno/Pauza");
                break;
            default:  // an aimed shot
                Line("try aim-at enemy " + std::to_string(Between(0, 3)) + " " + kZones[Between(0, 4)]);
                Line("try tap VystrelNormalni");
                Line("wait 1.7");  // the fire rate
                break;
        }
    }

    // Out of the mission, whatever became of it.
    void Leave(Exit exit) {
        Line("key escape");  // playing: pause (not once its end is foreseen or has come)
        Line("frames 1");
        Line("try tap scopePanel/Pauza");      // its end foreseen: the button still pauses
        Line("try tap pauzaPanel/Okno/Quit");  // paused: to the menu
        Line("try wait-scene Menu 0.25");
        Line("frames 2");
        Line("try tap chooseMissionButton");  // in the menu: its mission panel, "misePanel"
        Line("wait-for misePanel 15");        // in the level: its end screen, "misePanel" too
        switch (exit) {
            case Exit::ToMenu:  // as when the sniper has fallen
                Line("protected set float zivoty1 0");
                Line("try tap misePanel/Okno/Continue");
                break;
            case Exit::NextMission:  // alive: the next-mission panel's PLAY; fallen: the menu
                Line("try tap misePanel/Okno/Continue");
                Line("try tap miseNovaPanel/Okno/MissionCard/PustMisi");
                break;
            case Exit::BackThenNextMission:
                Line("try tap misePanel/Okno/Continue");
                Line("try tap miseNovaPanel/Okno/Back");
                Line("try tap misePanel/Okno/Continue");
                Line("try tap miseNovaPanel/Okno/MissionCard/PustMisi");
                break;
        }
    }

    std::mt19937 random_;
    std::ostringstream text_;
    std::map<std::string, int> tried_;
};

int CountLines(const std::string& out, const std::string& prefix) {
    int n = 0;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) n += l.starts_with(prefix) ? 1 : 0;
    return n;
}

std::vector<long long> MemoryKiB(const std::string& out) {
    std::vector<long long> kib;
    const std::regex line(R"(^memory: resident ([0-9]+) KiB$)");
    std::istringstream lines(out);
    std::smatch m;
    for (std::string l; std::getline(lines, l);)
        if (std::regex_match(l, m, line)) kib.push_back(std::stoll(m[1]));
    return kib;
}

// The tries that failed, by what they tried, as SoakScript::tried() counts them.
std::map<std::string, int> FailedTries(const std::string& out) {
    std::map<std::string, int> failed;
    const std::regex missing(R"re(^try: (tap|slider): no active object matches "([^"]*)")re");
    std::istringstream lines(out);
    std::smatch m;
    for (std::string l; std::getline(lines, l);) {
        if (std::regex_search(l, m, missing))
            ++failed[m[1].str() + " " + m[2].str()];
        else if (l.starts_with("try: aim-at "))
            ++failed["aim-at"];
    }
    return failed;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Tail(const std::string& text, std::size_t chars) {
    return text.size() <= chars ? text : "…" + text.substr(text.size() - chars);
}

// One part: its script, and what the game printed playing it.
struct Part {
    int index = 0;
    std::string script;
    std::map<std::string, int> tried;
    std::filesystem::path folder;
    pid_t pid = -1;
    int code = -1;
    std::string out, err;
};

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = std::filesystem::path(testing::TempDir()) / ("ridgeline-soak-" + std::to_string(getpid()));
        std::filesystem::remove_all(base_);
    }
    void TearDown() override { std::filesystem::remove_all(base_); }

    // Starts `ridgeline --headless --log --seed 1` on the part's script and an empty data folder.
    void Start(Part& p) {
        p.folder = base_ / ("part" + std::to_string(p.index));
        std::filesystem::create_directories(p.folder);
        std::ofstream(p.folder / "run.script") << p.script;
        const std::string cmd = std::string(kEnvironment) +
                                " SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + RIDGELINE_BINARY +
                                " --headless --log --seed 1 --script " + (p.folder / "run.script").string() +
                                " --data-dir " + (p.folder / "data").string() + " >" +
                                (p.folder / "out").string() + " 2>" + (p.folder / "err").string();
        const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
        if (posix_spawn(&p.pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            p.pid = -1;
    }
    static void Finish(Part& p) {
        int status = 0;
        if (p.pid > 0 && waitpid(p.pid, &status, 0) == p.pid && WIFEXITED(status))
            p.code = WEXITSTATUS(status);
        p.out = ReadAll(p.folder / "out");
        p.err = ReadAll(p.folder / "err");
    }
    // Keeps the part's script and output where a failure message can name them.
    static std::string KeepForReplay(const Part& p) {
        const std::filesystem::path base(testing::TempDir());
        const std::string name = "ridgeline-soak-" + std::to_string(p.index);
        std::ofstream(base / (name + ".script")) << p.script;
        std::ofstream(base / (name + ".out")) << p.out << "\n--- standard error ---\n" << p.err;
        return "replay: " + (base / (name + ".script")).string() +
               " (output: " + (base / (name + ".out")).string() + ")";
    }

    std::filesystem::path base_;
};

TEST_F(Soak, TwoHundredMissionsInFourPartsRunCleanAndMemoryStaysLevel) {
    std::vector<Part> parts(kParts);
    for (int i = 0; i < kParts; ++i) {
        SoakScript soak(kSeed + static_cast<std::uint32_t>(i));
        parts[static_cast<std::size_t>(i)].index = i;
        parts[static_cast<std::size_t>(i)].script = soak.Build(kMissions);
        parts[static_cast<std::size_t>(i)].tried = soak.tried();
    }
    for (Part& p : parts) Start(p);  // side by side
    for (Part& p : parts) Finish(p);

    int started = 0, won = 0, lost = 0;
    std::map<std::string, int> tried, failed;
    for (Part& p : parts) {
        started += CountLines(p.out, "log: Aktivuji misi: ");
        won += CountLines(p.out, "log: Konec mise: splnena");
        lost += CountLines(p.out, "log: Konec mise: nesplnena");
        for (const auto& [what, count] : p.tried) tried[what] += count;
        for (const auto& [what, count] : FailedTries(p.out)) failed[what] += count;
    }
    // A widget that a try never found has been renamed or lost, and the soak no longer plays with it.
    std::string neverWorked;
    for (const auto& [what, count] : tried)
        if (failed.contains(what) && failed.at(what) >= count) neverWorked += " \"try " + what + "\"";
    // Some were played to their end, both ways.
    const bool bothWays = won >= 1 && lost >= 1;
    std::string replayAll;
    for (const Part& p : parts) {
        const std::vector<long long> memory = MemoryKiB(p.out);
        const bool clean = p.code == 0 && p.err.find("Sanitizer") == std::string::npos &&
                           p.err.find("runtime error:") == std::string::npos;
        const bool level =
            memory.size() >= 3 &&
            static_cast<double>(memory.back()) <= kWarmUpAllowed * static_cast<double>(memory[0]) &&
            static_cast<double>(memory.back()) <= kMemoryGrowthAllowed * static_cast<double>(memory[1]);
        const int partStarted = CountLines(p.out, "log: Aktivuji misi: ");
        const bool passed = clean && level && partStarted == kMissions && bothWays && neverWorked.empty();
        const std::string replay = passed ? "" : KeepForReplay(p);
        replayAll += replay.empty() ? "" : "\npart " + std::to_string(p.index) + ": " + replay;
        SCOPED_TRACE("part " + std::to_string(p.index));
        EXPECT_EQ(p.code, 0) << replay << "\n" << Tail(p.err, 4000) << "\n" << Tail(p.out, 3000);
        EXPECT_EQ(p.err.find("Sanitizer"), std::string::npos) << replay << "\n" << Tail(p.err, 4000);
        EXPECT_EQ(p.err.find("runtime error:"), std::string::npos) << replay << "\n" << Tail(p.err, 4000);
        // Every mission began: a mission that could not start would make the rest a walk in the menu.
        EXPECT_EQ(partStarted, kMissions) << replay;

        // After the part's first mission, every 25th and at the end.
        std::string course;
        for (long long kib : memory)
            course += (course.empty() ? "" : " ") + std::to_string(kib / 1024) + " MB";
        ASSERT_EQ(memory.size(), 3u) << replay;
        const long long afterFirst = memory[0], half = memory[1], atEnd = memory[2];
        EXPECT_LE(static_cast<double>(atEnd), kWarmUpAllowed * static_cast<double>(afterFirst))
            << "resident memory after the first mission " << afterFirst << " KiB, at the end " << atEnd
            << " KiB; along the way: " << course << "\n"
            << replay;
        EXPECT_LE(static_cast<double>(atEnd), kMemoryGrowthAllowed * static_cast<double>(half))
            << "resident memory at the 25th mission " << half << " KiB, at the end " << atEnd
            << " KiB; along the way: " << course << "\n"
            << replay;
        std::cout << "soak part " << p.index << ": " << partStarted << " missions, "
                  << CountLines(p.out, "try: ") << " tries that failed; resident memory after the first "
                  << afterFirst / 1024 << " MB, at the end " << atEnd / 1024 << " MB (" << course << ")\n";
    }
    EXPECT_EQ(started, kParts * kMissions);
    EXPECT_GE(won, 1) << replayAll;
    EXPECT_GE(lost, 1) << replayAll;
    EXPECT_EQ(neverWorked, "") << "these tries failed every time:" << neverWorked << replayAll;
    std::cout << "soak: " << started << " missions (" << won << " won, " << lost << " lost)\n";
}

}  // namespace
