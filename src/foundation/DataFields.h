#pragma once
// Reading designer data into component fields: a table of the fields a data object may set, each with
// its name, whether it is required, and how its value is read. ApplyFields checks a JSON object against
// the table (unknown fields, missing required ones, wrong types) and sets the fields of a component.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "foundation/EnumInfo.h"

namespace rl::data {

using Json = nlohmann::json;

// Each reader returns "" when it read the value, else what was expected.
inline std::string Read(const Json& v, bool& out) {
    if (!v.is_boolean()) return "expected true or false";
    out = v.get<bool>();
    return {};
}
inline std::string Read(const Json& v, int& out) {
    if (!v.is_number_integer()) return "expected a whole number";
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        return "expected a whole number that fits 32 bits";
    out = static_cast<int>(i);
    return {};
}
inline std::string Read(const Json& v, float& out) {
    if (!v.is_number()) return "expected a number";
    out = v.get<float>();
    return {};
}
inline std::string Read(const Json& v, std::string& out) {
    if (!v.is_string()) return "expected a text";
    out = v.get<std::string>();
    return {};
}
inline std::string Read(const Json& v, glm::vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return "expected [x, y]";
    out = {v[0].get<float>(), v[1].get<float>()};
    return {};
}
inline std::string Read(const Json& v, glm::vec3& out) {
    if (!v.is_array() || v.size() != 3) return "expected [x, y, z]";
    for (int i = 0; i < 3; ++i) {
        if (!v[static_cast<std::size_t>(i)].is_number()) return "expected [x, y, z]";
        out[i] = v[static_cast<std::size_t>(i)].get<float>();
    }
    return {};
}
inline std::string Read(const Json& v, glm::vec4& out) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        return "expected a colour [r, g, b] or [r, g, b, a]";
    out = glm::vec4(1);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return "expected a colour [r, g, b] or [r, g, b, a]";
        out[static_cast<int>(i)] = v[i].get<float>();
    }
    return {};
}
template <class E>
requires std::is_enum_v<E> std::string Read(const Json& v, E& out) {
    if (v.is_string())
        if (auto e = EnumFromName<E>(v.get<std::string>())) {
            out = *e;
            return {};
        }
    std::string names;
    for (const auto& e : EnumInfo<E>::entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
    return "expected one of " + names;
}
template <class T>
std::string Read(const Json& v, std::vector<T>& out) {
    if (!v.is_array()) return "expected a list";
    out.clear();
    for (std::size_t i = 0; i < v.size(); ++i) {
        T item{};
        if (std::string e = Read(v[i], item); !e.empty()) return "entry " + std::to_string(i) + ": " + e;
        out.push_back(item);
    }
    return {};
}

template <class C>
struct Field {
    std::string_view name;
    bool required = false;
    std::function<std::string(C&, const Json&)> read;
};

template <class C, class T>
Field<C> Required(std::string_view name, T C::*member) {
    return {name, true, [member](C& c, const Json& v) { return Read(v, c.*member); }};
}
template <class C, class T>
Field<C> Optional(std::string_view name, T C::*member) {
    return {name, false, [member](C& c, const Json& v) { return Read(v, c.*member); }};
}

struct FieldError {
    std::string field;    // the field at fault ("" for the object itself)
    std::string problem;  // what is wrong
    explicit operator bool() const { return !problem.empty(); }
    // `field "name": problem`, or the problem alone for the object itself.
    std::string Text() const { return field.empty() ? problem : "field \"" + field + "\": " + problem; }
};

// Sets the fields of `target` that `object` names; the names in `others` are read elsewhere and passed
// over. Fails on the first field that is unknown, missing while required, or of the wrong type;
// `target` may then be partly set.
template <class C>
FieldError ApplyFields(const Json& object, const std::vector<Field<C>>& fields, C& target,
                       std::initializer_list<std::string_view> others = {}) {
    if (!object.is_object()) return {"", "expected an object { ... }"};
    for (const auto& [key, value] : object.items()) {
        if (std::find(others.begin(), others.end(), key) != others.end()) continue;
        bool known = false;
        for (const Field<C>& f : fields) {
            if (f.name != key) continue;
            known = true;
            if (std::string e = f.read(target, value); !e.empty()) return {key, e};
        }
        if (!known) return {key, "unknown field"};
    }
    for (const Field<C>& f : fields)
        if (f.required && !object.contains(std::string(f.name))) return {std::string(f.name), "missing"};
    return {};
}

}  // namespace rl::data
