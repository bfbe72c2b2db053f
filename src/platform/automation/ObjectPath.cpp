/*
 * Reads '/'-separated path texts into name segments and looks them up in the scene, and goes the
 * other way from an object to a path text. Matching climbs from the object through its parents
 * while the segments are taken last to first, so a path may leave out leading ancestors. Lookup
 * and path building share one sibling count, so an index in a printed path means the same when a
 * script uses it. When no active object matches, the hint functions search again, inactive objects
 * included, and then rank the active ones by edit distance.
 */
#include "platform/automation/ObjectPath.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace rl {

std::optional<ObjectPath> ObjectPath::Parse(std::string_view text, std::string& error) {
    error.clear();
    ObjectPath path;
    path.text = std::string(text);
    if (text.empty()) {
        error = "empty path";
        return std::nullopt;
    }
    std::size_t start = 0;
    // The bound is <= so that a trailing slash counts: after "A/" start is 2, the size of the
    // text, the last part is empty and the path is refused as having an empty name.
    while (start <= text.size()) {
        const std::size_t slash = text.find('/', start);
        const std::string_view part =
            text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        PathSegment seg;
        std::string_view name = part;
        if (!part.empty() && part.back() == ']') {
            // The last "[" opens the index, so "A[1][2]" is index 2 of an object called "A[1]".
            const std::size_t open = part.rfind('[');
            if (open == std::string_view::npos) {
                error = "bad path \"" + path.text + "\": \"]\" without \"[\"";
                return std::nullopt;
            }
            // Leaves out both brackets: "Card[12]" has 8 characters and open is 4, so this takes 8
            // - 4 - 2 = 2 characters from position 5, "12".
            const std::string_view digits = part.substr(open + 1, part.size() - open - 2);
            int index = 0;
            const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // from_chars stops at the first character it can't use and accepts a minus sign, so
            // "[2x]" is caught by the end pointer and "[-1]" by the sign test.
            if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size() ||
                index < 0) {
                error = "bad path \"" + path.text + "\": the index in \"" + std::string(part) +
                        "\" must be a whole number >= 0";
                return std::nullopt;
            }
            seg.index = index;
            name = part.substr(0, open);
        }
        // Also catches a part that is just an index, such as "[2]".
        if (name.empty()) {
            error = "bad path \"" + path.text + "\": empty name";
            return std::nullopt;
        }
        seg.name = std::string(name);
        path.segments.push_back(std::move(seg));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path;
}

int SameNameIndex(const SceneObject& object) {
    int index = 0;
    // Returns false on reaching the object itself, which ends either loop below, so just the
    // siblings before it are counted. Among Card, Play, Card, Card the last one gets 2.
    auto count = [&](const SceneObject& sibling) {
        if (&sibling == &object) return false;
        if (sibling.name == object.name) ++index;
        return true;
    };
    // An object without a parent has the world's other roots as its siblings.
    if (const Transform* parent = object.transform().parent()) {
        for (const Transform* child : parent->children())
            if (!count(child->gameObject())) break;
    } else {
        for (const SceneObject* root : object.world().roots())
            if (!count(*root)) break;
    }
    return index;
}

bool Matches(const SceneObject& object, const ObjectPath& path) {
    const SceneObject* at = &object;
    for (auto it = path.segments.rbegin(); it != path.segments.rend(); ++it) {
        // A null object means that the path has more names than the object has ancestors, which is
        // no match.
        if (!at || at->name != it->name) return false;
        // Siblings are counted only for a segment with a written index, and after its name has
        // matched. A path without segments skips the loop and matches every object.
        if (it->index && SameNameIndex(*at) != *it->index) return false;
        const Transform* parent = at->transform().parent();
        at = parent ? &parent->gameObject() : nullptr;
    }
    return true;
}

namespace {
SceneObject* FindFirst(const World& world, const ObjectPath& path, bool includeInactive) {
    SceneObject* found = nullptr;
    world.VisitHierarchy(includeInactive, [&](SceneObject& o) {
        // Objects waiting to be destroyed are passed over even when they match, so the search goes
        // on to the next candidate.
        if (!o.destroyPending() && Matches(o, path)) found = &o;
        return found == nullptr;
    });
    return found;
}

std::string Segment(const SceneObject& o) {
    const int index = SameNameIndex(o);
    return index > 0 ? o.name + "[" + std::to_string(index) + "]" : o.name;
}
}  // namespace

SceneObject* FindActive(const World& world, const ObjectPath& path) {
    return FindFirst(world, path, false);
}
SceneObject* FindAny(const World& world, const ObjectPath& path) {
    return FindFirst(world, path, true);
}

std::string IndexedPath(const SceneObject& object) {
    std::string p = Segment(object);
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        p = Segment(t->gameObject()) + "/" + p;
    return p;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    // A single row is enough: after round i, row[j] is the distance between the first i characters
    // of a and the first j of b. For "ab" and "b" the last cell goes 1, 1, and the result is 1.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is the next column's diagonal neighbour and must be saved before it
            // is overwritten.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string NearestActivePath(const World& world, const ObjectPath& path) {
    std::string best;
    std::size_t bestDistance = std::numeric_limits<std::size_t>::max();
    const std::size_t wanted = path.segments.size();
    world.VisitHierarchy(false, [&](SceneObject& o) {
        const std::string full = IndexedPath(o);
        // The same number of trailing names as the path has.
        std::size_t cut = full.size();
        std::size_t names = 0;
        // Each round moves cut back to the previous slash. With two names wanted,
        // "Canvas/MainPanel/Fight" goes from 22 to 16 to 6, and the tail is "MainPanel/Fight". An
        // object with fewer names ends at 0 and is compared whole.
        while (cut > 0 && names < wanted) {
            const std::size_t slash = full.rfind('/', cut - 1);
            ++names;
            cut = slash == std::string::npos ? 0 : slash;
        }
        const std::string_view tail =
            cut == 0 ? std::string_view(full) : std::string_view(full).substr(cut + 1);
        const std::size_t d = EditDistance(path.text, tail);
        // Strictly less, so that on a tie the object visited first stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = full;
        }
        return true;
    });
    return best;
}

std::string OneLine(std::string_view s) {
    std::string out;
    for (char ch : s) {
        // Doubling the backslash keeps a real line break, written \n, apart from a backslash
        // followed by an n, written \\n.
        if (ch == '\\')
            out += "\\\\";
        else if (ch == '\n')
            out += "\\n";
        else
            out += ch;
    }
    return out;
}

std::string QuotedOneLine(std::string_view s) {
    return "\"" + OneLine(s) + "\"";
}

std::string MissingHint(const World& world, const ObjectPath& path) {
    // The caller has already found no active match, so what turns up here is inactive. It is
    // preferred to a near name because the path itself was right.
    if (const SceneObject* inactive = FindAny(world, path))
        return " (" + QuotedOneLine(IndexedPath(*inactive)) + " exists but is not active)";
    const std::string nearest = NearestActivePath(world, path);
    if (nearest.empty()) return " (no object is active)";
    return " (nearest: " + QuotedOneLine(nearest) + ")";
}

}  // namespace rl
