#pragma once
// Paths that scripts use to name scene objects: names joined with '/', matched against the end of an
// active object's path from its scene root ("MainPanel/Fight" matches "Canvas/MainPanel/Fight").
// "Name[2]" is the third sibling called Name under its parent (siblings counted whether active or
// not); a plain "Name" is any object of that name. The first match in hierarchy order wins.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

class SceneObject;
class World;

struct PathSegment {
    std::string name;
    std::optional<int> index;  // among the siblings of this name, 0 first
    bool operator==(const PathSegment&) const = default;
};

struct ObjectPath {
    std::string text;  // as written
    std::vector<PathSegment> segments;
    bool operator==(const ObjectPath&) const = default;

    // nullopt with `error` for an empty path, an empty name or a bad index.
    static std::optional<ObjectPath> Parse(std::string_view text, std::string& error);
};

// The first active object that the path matches, in hierarchy order; nullptr when none.
SceneObject* FindActive(const World& world, const ObjectPath& path);
// The first object, active or not, that the path matches; nullptr when none.
SceneObject* FindAny(const World& world, const ObjectPath& path);
// Whether the object's path ends with the path.
bool Matches(const SceneObject& object, const ObjectPath& path);
// The object's path from its scene root with an index after every name that an earlier sibling also
// has ("Canvas/Card[1]/Play"): a path that matches this very object.
std::string IndexedPath(const SceneObject& object);
// The object's position among its siblings of the same name, 0 first.
int SameNameIndex(const SceneObject& object);
// For a path that matches no active object: the indexed path of the active object that comes nearest
// (fewest edits between the path and the same number of trailing names), or "" when nothing is active.
std::string NearestActivePath(const World& world, const ObjectPath& path);
// Edits (insertions, deletions, substitutions) that turn one text into the other.
std::size_t EditDistance(std::string_view a, std::string_view b);

// For messages and print-outs: `s` on one line, its backslashes and line breaks written \\ and \n as
// quoted script arguments write them; and that in double quotes.
std::string OneLine(std::string_view s);
std::string QuotedOneLine(std::string_view s);
// For a message about a path that matches no active object, why: " (\"A/B\" exists but is not active)",
// " (nearest: \"A/C\")" or " (no object is active)".
std::string MissingHint(const World& world, const ObjectPath& path);

}  // namespace rl
