// The layers: every include in src/ keeps to the table the build is made from (src/CMakeLists.txt,
// written to the build tree as layers.txt), the README's "Who may use what" shows that same table, and
// each layer's files are compiled with the include roots of the layers it may use and no others.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

struct Layer {
    std::string name;
    std::vector<std::string> dirs;  // under src/
    std::set<std::string> uses;     // the layers it links
    std::set<std::string> wraps;    // the outside libraries it links
    // Compares all four members. The order of dirs counts because they are a vector, while uses
    // and wraps are sets and may be listed in any order.
    bool operator==(const Layer&) const = default;
};
using Table = std::vector<Layer>;

// Strips blanks, tabs and backticks from the ends only; those inside stay. A string of nothing
// else gives "", which the line loops rely on to recognise a blank line.
std::string Trim(std::string s) {
    const auto b = s.find_first_not_of(" \t`");
    const auto e = s.find_last_not_of(" \t`");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Words of a cell, split on spaces and commas, backticks dropped.
std::vector<std::string> Words(const std::string& cell) {
    std::vector<std::string> out;
    std::string w;
    // The added space ends the last word, so no extra step is needed after the loop. Several
    // separators in a row give no empty words: "`render`, `input`" becomes render and input.
    for (char c : cell + " ") {
        if (c == ' ' || c == ',' || c == '\t' || c == '`') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    return out;
}

std::vector<std::string> Cells(const std::string& line, char sep) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    // getline returns no cell after a closing separator, so a README row that ends in "|" gives
    // four cells, not five.
    for (std::string c; std::getline(in, c, sep);) cells.push_back(Trim(c));
    return cells;
}

// Needs at least four cells. ReadBuiltTable makes sure of that with resize, ReadReadmeTable by
// skipping shorter rows.
Layer RowToLayer(const std::vector<std::string>& c) {
    Layer l{c[0], Words(c[1]), {}, {}};
    for (const auto& w : Words(c[2])) l.uses.insert(w);
    for (const auto& w : Words(c[3])) l.wraps.insert(w);
    return l;
}

// A file that cannot be opened reads as an empty string. The tests notice that through the empty
// table it leads to.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// layers.txt: `name | dirs | uses | wraps` a line.
Table ReadBuiltTable(const std::string& text) {
    Table t;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (Trim(line).empty()) continue;
        auto c = Cells(line, '|');
        // Fills up rows whose last columns were left out, since RowToLayer reads four cells
        // without checking.
        c.resize(4);
        t.push_back(RowToLayer(c));
    }
    return t;
}

// The first table after the heading "Who may use what": | layer | folders | may use | outside libraries |.
Table ReadReadmeTable(const std::string& text) {
    Table t;
    std::stringstream in(text);
    bool inSection = false, inTable = false;
    for (std::string line; std::getline(in, line);) {
        // Skips everything up to and including the heading, whatever its level, so a table earlier
        // in the README is not taken for this one.
        if (!inSection) {
            inSection = line.starts_with("#") && line.find("Who may use what") != std::string::npos;
            continue;
        }
        // Text between the heading and the table is passed over, but the first line after the
        // table that does not start with "|" ends the reading. A later table is never mixed in.
        if (!line.starts_with("|")) {
            if (inTable) break;
            continue;
        }
        inTable = true;
        // The leading "|" is cut off because it would give an empty first cell and move every
        // column by one. The next line drops the title row and the dashes below it.
        auto c = Cells(line.substr(1), '|');
        if (c.size() < 4 || c[0] == "layer" || c[0].starts_with("-")) continue;
        t.push_back(RowToLayer(c));
    }
    return t;
}

// The outside libraries by their headers; an include of one is allowed only in a layer that wraps it.
std::optional<std::string> OutsideLibrary(const std::string& header) {
    static const std::vector<std::pair<std::regex, std::string>> kLibraries = {
        {std::regex("(SDL2/)?SDL[_.].*"), "SDL2"},
        {std::regex("(epoxy|GL|GLES\\d?|EGL)/.*"), "GL"},
        {std::regex("AL/.*"), "OpenAL"},
        {std::regex("(bt[A-Z].*|(bullet|BulletCollision|BulletDynamics|BulletSoftBody|LinearMath)/.*)"),
         "Bullet"},
        {std::regex("sqlite3(ext)?\\.h"), "SQLite"},
        {std::regex("openssl/.*"), "OpenSSL"},
        {std::regex("(stb/)?stb_.*"), "stb"},
    };
    // The pattern must match the whole header, and the first match wins. A header that no pattern
    // knows, such as vector, gives nullopt and is then free for every layer.
    for (const auto& [pattern, name] : kLibraries)
        if (std::regex_match(header, pattern)) return name;
    return std::nullopt;
}

// The layer a path under src/ (or an include written from src/) belongs to: the longest folder match.
const Layer* LayerOf(const Table& t, const std::string& path) {
    const Layer* best = nullptr;
    std::size_t bestLen = 0;
    for (const Layer& l : t)
        for (const std::string& d : l.dirs)
            if (path.starts_with(d + "/") && d.size() > bestLen) {
                best = &l;
                bestLen = d.size();
            }
    return best;
}

// The layers `name` may use: those it names and, through them, what those name.
std::set<std::string> Reach(const Table& t, const std::string& name) {
    // A layer is entered only the first time it is seen, so a cycle ends instead of recursing
    // forever. The start is not put in by itself: it appears in the result only if some path leads
    // back to it, which is what TableProblems looks for.
    std::set<std::string> seen;
    std::function<void(const std::string&)> walk = [&](const std::string& n) {
        for (const Layer& l : t)
            if (l.name == n)
                for (const std::string& u : l.uses)
                    if (seen.insert(u).second) walk(u);
    };
    walk(name);
    return seen;
}

// What is wrong with the table itself: unknown layers, a layer that reaches itself.
std::vector<std::string> TableProblems(const Table& t) {
    std::vector<std::string> out;
    std::set<std::string> names;
    // All names are gathered first, so a layer may use one that stands further down in the table.
    for (const Layer& l : t) names.insert(l.name);
    for (const Layer& l : t) {
        for (const std::string& u : l.uses)
            if (!names.count(u)) out.push_back(l.name + " uses " + u + ", which is no layer");
        if (Reach(t, l.name).count(l.name)) out.push_back(l.name + " reaches itself through what it uses");
    }
    return out;
}

// Every include under `src` that the table does not allow, as "file:line: what".
std::vector<std::string> Violations(const fs::path& src, const Table& t) {
    // Allows blanks before and after the "#". The first group keeps the opening quote or bracket,
    // which decides later whether an unknown header is reported; the second is the header.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> out;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
    }
    // A directory walk has no fixed order. Sorting keeps the report the same from run to run, and
    // the checker's own test compares the list as a whole.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // Written with forward slashes, as the folders in the table are.
        const std::string rel = file.lexically_relative(src).generic_string();
        const Layer* own = LayerOf(t, rel);
        // Without a layer there are no rules to apply, so the file is reported once and its
        // includes are not read.
        if (!own) {
            out.push_back(rel + ": in no layer's folder");
            continue;
        }
        const auto reach = Reach(t, own->name);
        std::ifstream in(file);
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            std::smatch m;
            if (!std::regex_search(line, m, kInclude)) continue;
            const std::string header = m[2];
            const std::string at = rel + ":" + std::to_string(n) + ": ";
            // The table is asked first, by path alone, so a header is judged even if no such file
            // exists. Only then come the outside libraries, and last the headers nobody claims.
            if (const Layer* to = LayerOf(t, header)) {
                // The own layer is tested apart because Reach leaves it out.
                if (to != own && !reach.count(to->name))
                    out.push_back(at + own->name + " may not use " + to->name + " (" + header + ")");
            } else if (const auto lib = OutsideLibrary(header)) {
                if (!own->wraps.count(*lib))
                    out.push_back(at + own->name + " may not use " + *lib + " (" + header + ")");
            } else if (m[1] == "\"" && !fs::exists(file.parent_path() / header)) {
                // Reached for a quoted header that is in no layer, is no known library and does
                // not lie beside the including file. The same name in angle brackets passes.
                out.push_back(at + "\"" + header + "\" is in no layer");
            }
        }
    }
    return out;
}

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& l : v) s += "  " + l + "\n";
    return s;
}

std::string Describe(const Layer& l) {
    std::string s = l.name + ": dirs";
    for (const auto& d : l.dirs) s += " " + d;
    s += "; uses";
    for (const auto& u : l.uses) s += " " + u;
    s += "; wraps";
    for (const auto& w : l.wraps) s += " " + w;
    return s;
}

const fs::path kSource = RIDGELINE_SOURCE_DIR;

Table BuiltTable() {
    return ReadBuiltTable(ReadFile(RIDGELINE_LAYERS_FILE));
}

// The string literals of a C++ source, each with the line it starts on: comments and character literals
// are passed over, escapes kept as written, raw strings read to their closing delimiter.
std::vector<std::pair<int, std::string>> StringLiterals(const std::string& text) {
    std::vector<std::pair<int, std::string>> out;
    // The cast is needed because isalnum is undefined for the negative values a plain char can
    // have.
    const auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    int line = 1;
    std::size_t i = 0;
    // Moves i past the next end and returns the text before it, adding the newlines it passes,
    // those of end included, to line. If end is missing, the rest of the text is taken.
    const auto skipTo = [&](const std::string& end) {
        const std::size_t at = text.find(end, i);
        const std::size_t stop = at == std::string::npos ? text.size() : at + end.size();
        line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(i),
                                            text.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
        const std::string body = text.substr(i, (at == std::string::npos ? text.size() : at) - i);
        i = stop;
        return body;
    };
    while (i < text.size()) {
        const char c = text[i];
        // The previous character tells a digit separator from a character literal, and a raw
        // string from a name that merely ends in R.
        const char prev = i > 0 ? text[i - 1] : ' ';
        if (c == '\n') {
            ++line;
            ++i;
        } else if (text.compare(i, 2, "//") == 0) {
            i += 2;
            // The newline belongs to the searched text, so it is consumed and counted here and not
            // again by the branch above.
            skipTo("\n");
        } else if (text.compare(i, 2, "/*") == 0) {
            i += 2;
            skipTo("*/");
        } else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' &&
                   (!ident(prev) || prev == 'L' || prev == 'u' || prev == 'U' || prev == '8')) {
            const std::size_t open = text.find('(', i + 2);
            if (open == std::string::npos) break;
            // Whatever stands between the quote and the bracket must be repeated at the end: R"x(
            // is closed by )x". Quotes and backslashes inside mean nothing until then.
            const std::string delimiter = ")" + text.substr(i + 2, open - i - 2) + "\"";
            // Kept before skipTo advances line, since a raw string may span several lines and is
            // reported where it starts.
            const int at = line;
            i = open + 1;
            out.emplace_back(at, skipTo(delimiter));
        } else if (c == '"' || (c == '\'' && !std::isdigit(static_cast<unsigned char>(prev)))) {
            // Character literals go through the same loop so that '"' does not open a string; only
            // double-quoted text is stored at the end. An apostrophe after a digit, as in 1'000,
            // does not get here.
            std::string body;
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i) {
                // A backslash is copied together with the character after it, so an escaped quote
                // does not end the literal.
                if (text[i] == '\\' && i + 1 < text.size()) body += text[i++];
                body += text[i];
            }
            ++i;
            if (c == '"') out.emplace_back(line, body);
        } else {
            ++i;
        }
    }
    return out;
}

// Every text of the engine's sources (src/platform) that names the game, as "file:line: "text"".
std::vector<std::string> GameNamesInEngineTexts(const fs::path& src, const std::string& game) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(src / "platform")) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const fs::path& file : files)
        for (const auto& [line, literal] : StringLiterals(ReadFile(file))) {
            // The search runs on a lower-case copy, so the game's name must be passed in lower
            // case. The report quotes the text as written.
            std::string lower = literal;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            if (lower.find(game) != std::string::npos)
                out.push_back(file.lexically_relative(src).generic_string() + ":" + std::to_string(line) +
                              ": \"" + literal + "\"");
        }
    return out;
}

// A small tree to show the checker at work.
struct ProbeTree {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    fs::path root = fs::temp_directory_path() / ("ridgeline-layering-" + std::to_string(getpid()));
    // An earlier process with the same id may have left its tree behind, and stray files would add
    // entries to the expected lists.
    ProbeTree() { fs::remove_all(root); }
    ~ProbeTree() { fs::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the checker reads it.
        std::ofstream(root / rel) << text;
    }
};

}  // namespace

TEST(Layering, IncludesInSourceKeepToTheTable) {
    const Table t = BuiltTable();
    // With an empty table every source file would be reported as being in no layer, which would
    // bury the real cause.
    ASSERT_FALSE(t.empty()) << "no layers in " << RIDGELINE_LAYERS_FILE;
    EXPECT_EQ(TableProblems(t), std::vector<std::string>{});
    const auto v = Violations(kSource / "src", t);
    EXPECT_TRUE(v.empty()) << "includes that cross the layers the wrong way:\n" << Lines(v);
}

// The engine carries no word of the game: the app hands it the game's name, data folder and options,
// so no text of the engine names the game (comments may, and so may the build's macros).
TEST(Layering, EngineTextsNeverNameTheGame) {
    const auto found = GameNamesInEngineTexts(kSource / "src", "ridgeline");
    EXPECT_TRUE(found.empty()) << "engine texts that name the game (the app's AppInfo names it):\n"
                               << Lines(found);
}

TEST(Layering, EngineTextsAreReadAsWritten) {
    const std::string source =
        "// Ridgeline in a comment\n"
        "#ifdef RIDGELINE_ASSERT\n"
        "const char* a = \"in use by another Ridgeline\"; /* \"Ridgeline\"\n still a comment */\n"
        "const char b = '\"'; int n = 1'000; auto c = U'x';\n"
        "const char* d = \"http://x \\\" y\";  // \"not a text\"\n"
        "const char* e = R\"(line one\nRIDGELINE)\" \"after\";\n";
    const std::vector<std::pair<int, std::string>> expected = {
        {3, "in use by another Ridgeline"}, {6, "http://x \\\" y"}, {7, "line one\nRIDGELINE"}, {8, "after"}};
    EXPECT_EQ(StringLiterals(source), expected);

    ProbeTree tree;
    tree.Write("platform/core/Name.cpp", source);
    // Names the game as well but lies outside platform, so it must not be reported.
    tree.Write("content/Game.cpp", "const char* name = \"Ridgeline\";\n");
    EXPECT_EQ(GameNamesInEngineTexts(tree.root, "ridgeline"),
              (std::vector<std::string>{"platform/core/Name.cpp:3: \"in use by another Ridgeline\"",
                                        "platform/core/Name.cpp:7: \"line one\nRIDGELINE\""}));
}

TEST(Layering, ReadmeShowsTheTableTheBuildIsMadeFrom) {
    const Table built = BuiltTable();
    const Table readme = ReadReadmeTable(ReadFile(kSource / "README.md"));
    ASSERT_FALSE(readme.empty()) << "README.md has no table under \"Who may use what\"";
    std::vector<std::string> differ;
    for (const Layer& b : built) {
        // Rows are matched by name, so the README may list the layers in another order. The second
        // loop looks the other way, for README rows the build does not have.
        auto it =
            std::find_if(readme.begin(), readme.end(), [&](const Layer& r) { return r.name == b.name; });
        if (it == readme.end())
            differ.push_back("missing in the README: " + Describe(b));
        else if (!(*it == b))
            differ.push_back("build:  " + Describe(b) + "\n  README: " + Describe(*it));
    }
    for (const Layer& r : readme)
        if (std::none_of(built.begin(), built.end(), [&](const Layer& b) { return b.name == r.name; }))
            differ.push_back("in the README only: " + Describe(r));
    EXPECT_TRUE(differ.empty()) << Lines(differ);
}

TEST(Layering, CheckerFindsWrongWayIncludes) {
    const Table t = {
        {"core", {"platform/core"}, {}, {}},
        {"physics", {"platform/physics"}, {"core"}, {"Bullet"}},
        {"sdl_gl", {"platform/backend/sdl_gl"}, {"core"}, {"SDL2", "GL"}},
        {"game", {"mission", "weapon"}, {"physics"}, {}},
    };
    ProbeTree tree;
    tree.Write("platform/core/World.h", "#include \"platform/core/Ref.h\"\n");
    tree.Write("platform/core/Ref.h", "#include <vector>\n");
    // Blanks around the "#" must not hide the include, and the line before it checks the counting:
    // the report says 2.
    tree.Write("platform/core/Probe.h", "#pragma once\n  #  include \"mission/Engine.h\"\n");
    tree.Write("platform/physics/Body.cpp",
               "#include <btBulletDynamicsCommon.h>\n#include \"platform/core/World.h\"\n");
    tree.Write("platform/backend/sdl_gl/Gl.cpp", "#include <SDL.h>\n#include <epoxy/gl.h>\n");
    tree.Write("mission/Engine.h", "#include \"weapon/Mireni.h\"\n#include \"platform/core/World.h\"\n");
    // Local.h belongs to no layer by its name but lies in the same folder, so it is accepted.
    tree.Write("weapon/Mireni.h", "#include \"platform/physics/Body.h\"\n#include \"Local.h\"\n");
    tree.Write("weapon/Local.h", "");
    // Five includes, each wrong: three outside libraries that game does not wrap, a layer it may
    // not use and a header nobody knows.
    tree.Write("weapon/Draw.cpp",
               "#include <epoxy/gl.h>\n#include <SDL2/SDL.h>\n#include <BulletCollision/X.h>\n"
               "#include \"platform/backend/sdl_gl/Gl.h\"\n#include \"nowhere/Thing.h\"\n");
    tree.Write("stray/File.cpp", "");
    const std::vector<std::string> expected = {
        "platform/core/Probe.h:2: core may not use game (mission/Engine.h)",
        "stray/File.cpp: in no layer's folder",
        "weapon/Draw.cpp:1: game may not use GL (epoxy/gl.h)",
        "weapon/Draw.cpp:2: game may not use SDL2 (SDL2/SDL.h)",
        "weapon/Draw.cpp:3: game may not use Bullet (BulletCollision/X.h)",
        "weapon/Draw.cpp:4: game may not use sdl_gl (platform/backend/sdl_gl/Gl.h)",
        "weapon/Draw.cpp:5: \"nowhere/Thing.h\" is in no layer",
    };
    EXPECT_EQ(Violations(tree.root, t), expected);

    Table cyclic = t;
    // Closes a ring: core uses game, game uses physics, physics uses core, so each of the three
    // reaches itself. sdl_gl uses core and thereby reaches the ring, but nothing leads back to it,
    // so it is not reported.
    cyclic[0].uses = {"game"};
    cyclic[1].uses.insert("audio");
    EXPECT_EQ(TableProblems(cyclic), (std::vector<std::string>{"core reaches itself through what it uses",
                                                               "physics uses audio, which is no layer",
                                                               "physics reaches itself through what it uses",
                                                               "game reaches itself through what it uses"}));
}

TEST(Layering, ReadmeTableIsReadAsWritten) {
    // Contains what the reader must cope with: text before the table, backticks, empty cells, and
    // a second table after it whose row must not appear.
    const std::string readme =
        "## Layout\n\n### Who may use what\n\nText.\n\n"
        "| layer | folders (under `src/`) | may use | outside libraries |\n|---|---|---|---|\n"
        "| `core` | `platform/core` | | |\n"
        "| `ui` | `platform/ui` | `render`, `input` | stb |\n\nAfter.\n| x | y | z | w |\n";
    const Table expected = {{"core", {"platform/core"}, {}, {}},
                            {"ui", {"platform/ui"}, {"render", "input"}, {"stb"}}};
    EXPECT_EQ(ReadReadmeTable(readme), expected);
    EXPECT_EQ(ReadBuiltTable("core | platform/core |  | \nui | platform/ui | render input | stb\n"),
              expected);
}

// The compiler and the include directories of one file of each layer, from compile_commands.json.
struct LayerCompile {
    std::string compiler;
    std::vector<std::pair<std::string, std::string>> includes;  // (flag, folder)
};
std::map<std::string, LayerCompile> CompilesByLayer(const Table& t, const fs::path& build) {
    std::map<std::string, LayerCompile> out;
    std::ifstream in(build / "compile_commands.json");
    // A missing file gives an empty map, which the size check in the next test turns into a
    // failure.
    if (!in) return out;
    for (const auto& c : nlohmann::json::parse(in)) {
        const fs::path file = c.at("file").get<std::string>();
        const Layer* own = LayerOf(t, file.lexically_relative(kSource / "src").generic_string());
        // Files outside src, whose relative path begins with "..", match no layer and are skipped.
        // The first file found for a layer stands for the whole layer.
        if (!own || out.count(own->name)) continue;
        LayerCompile& lc = out[own->name];
        // The command is split at blanks without regard to quotes, so folders with spaces in their
        // path would be torn apart.
        std::istringstream words(c.at("command").get<std::string>());
        words >> lc.compiler;
        for (std::string w, dir; words >> w;) {
            // These flags have their folder in the next word; the branch below handles -I with the
            // folder attached. Both forms are stored alike.
            if (w == "-I" || w == "-isystem" || w == "-iquote") {
                words >> dir;
                lc.includes.emplace_back(w, dir);
            } else if (w.starts_with("-I")) {
                lc.includes.emplace_back("-I", w.substr(2));
            }
        }
    }
    return out;
}

const fs::path kBuild = fs::path(RIDGELINE_LAYERS_FILE).parent_path();

// The build, not only this test, holds the layers: a layer's files see the include roots of the layers
// it may use and nothing else of src/.
TEST(Layering, EachLayerIsCompiledWithOnlyItsOwnIncludeRoots) {
    const Table t = BuiltTable();
    const auto compiles = CompilesByLayer(t, kBuild);
    // A layer without a compiled file would otherwise drop out of the loop below unnoticed.
    EXPECT_EQ(compiles.size(), t.size()) << "layers with no file in " << kBuild / "compile_commands.json";
    std::vector<std::string> wrong;
    for (const auto& [name, lc] : compiles) {
        auto allowed = Reach(t, name);
        allowed.insert(name);
        std::set<std::string> roots;
        for (const auto& [flag, dir] : lc.includes) {
            // Folders below the build's include folder become the name of a layer's root, for
            // example "core". Others begin with ".." and are wrong only if they lie in the source
            // tree; system and library folders pass.
            const std::string r = fs::path(dir).lexically_relative(kBuild / "include").generic_string();
            if (!r.empty() && !r.starts_with(".."))
                roots.insert(r);
            else if (!fs::path(dir).lexically_relative(kSource).generic_string().starts_with(".."))
                wrong.push_back(name + " sees " + dir + ", a folder of the source tree");
        }
        // The sets must be equal, so a root that is missing is reported just like one too many.
        if (roots != allowed) {
            std::string s = name + " sees the roots of";
            for (const auto& r : roots) s += " " + r;
            wrong.push_back(s);
        }
    }
    // Each root holds links to its layer's folders and nothing more.
    for (const Layer& l : t) {
        const fs::path root = kBuild / "include" / l.name;
        std::set<std::string> links, dirs(l.dirs.begin(), l.dirs.end());
        if (fs::is_directory(root))
            for (auto e = fs::recursive_directory_iterator(root); e != fs::end(e); ++e)
                if (e->is_symlink()) links.insert(e->path().lexically_relative(root).generic_string());
        if (links != dirs)
            wrong.push_back("the include root of " + l.name + " does not hold just its folders");
    }
    EXPECT_TRUE(wrong.empty()) << Lines(wrong);
}

// And the compiler says so: with a layer's own flags, a header of a layer it may not use is not found.
TEST(Layering, ProbeIncludingAcrossALayerDoesNotCompile) {
    const Table t = BuiltTable();
    const auto compiles = CompilesByLayer(t, kBuild);
    struct Probe {
        const char* layer;
        const char* header;
        bool found;
    };
    // The headers that must be found show that the command itself works for core and game, so the
    // failures beside them come from the missing include root.
    const Probe probes[] = {
        {"core", "platform/core/World.h", true},
        {"core", "mission/Engine.h", false},
        {"game", "mission/Engine.h", true},
        {"game", "platform/backend/sdl_gl/SdlGlBackend.h", false},
        {"game", "content/Scenes.h", false},
        {"content", "platform/backend/headless/HeadlessBackend.h", false},
    };
    const fs::path dir = fs::temp_directory_path() / ("ridgeline-probe-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::string(p.layer) + " including " + p.header);
        // Stops here if the layer has no entry, since at() below would throw.
        ASSERT_TRUE(compiles.count(p.layer));
        const LayerCompile& lc = compiles.at(p.layer);
        std::ofstream(dir / "probe.cpp") << "#include \"" << p.header << "\"\n";
        // With -E only the preprocessor runs, which is enough to look up the header; nothing is
        // compiled or linked.
        std::string cmd = lc.compiler + " -std=c++20 -E -o /dev/null";
        for (const auto& [flag, d] : lc.includes) cmd += " " + flag + " " + d;
        cmd += " " + (dir / "probe.cpp").string() + " 2>" + (dir / "err").string();
        // The command goes through the shell, which does the redirection of the errors. The paths
        // are not quoted, so they must contain no blanks.
        const int st = std::system(cmd.c_str());
        const std::string err = ReadFile(dir / "err");
        if (p.found) {
            EXPECT_EQ(st, 0) << err;
        } else {
            EXPECT_NE(st, 0);
            // Any failure would give a nonzero status. Asking for this header in the message makes
            // sure that it is the one not found; the wording is that of GCC.
            EXPECT_NE(err.find(std::string(p.header) + ": No such file"), std::string::npos) << err;
        }
    }
    fs::remove_all(dir);
}
