#pragma once
// Reading designer data into component fields: a table of the fields a data object may set, each with
// its name, whether it is required, how its value is read and, for numbers, the range it must lie in.
// ApplyFields checks a JSON object against the table (unknown fields, missing required ones, wrong
// types, numbers out of range) and sets the fields of a component. A number that a 32-bit field cannot
// hold is refused whatever its range.
#include <algorithm>
#include <cmath>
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
    if (v.is_number_unsigned() &&
        v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return "expected a whole number that fits 32 bits";
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        return "expected a whole number that fits 32 bits";
    out = static_cast<int>(i);
    return {};
}
inline std::string Read(const Json& v, float& out) {
    if (!v.is_number()) return "expected a number";
    const double d = v.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        return "expected a number that fits 32 bits";
    out = static_cast<float>(d);
    return {};
}
inline std::string Read(const Json& v, std::string& out) {
    if (!v.is_string()) return "expected a text";
    out = v.get<std::string>();
    return {};
}
// The components of a vector: `size` numbers, each a float.
template <int N>
std::string ReadComponents(const Json& v, glm::vec<N, float>& out, std::size_t size, const char* expected) {
    if (!v.is_array() || v.size() != size) return expected;
    for (std::size_t i = 0; i < size; ++i) {
        if (!v[i].is_number()) return expected;
        if (std::string e = Read(v[i], out[static_cast<int>(i)]); !e.empty()) return e;
    }
    return {};
}
inline std::string Read(const Json& v, glm::vec2& out) {
    return ReadComponents(v, out, 2, "expected [x, y]");
}
inline std::string Read(const Json& v, glm::vec3& out) {
    return ReadComponents(v, out, 3, "expected [x, y, z]");
}
inline std::string Read(const Json& v, glm::vec4& out) {
    constexpr const char* kExpected = "expected a colour [r, g, b] or [r, g, b, a]";
    out = glm::vec4(1);
    return ReadComponents(v, out, v.is_array() && v.size() == 3 ? 3 : 4, kExpected);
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

// The values a number field may take, both ends included. For a vector or a list it holds for each
// component or entry.
struct Range {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

// A number as a designer writes it: 5, 0.25, 1000000.
inline std::string NumberText(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// "" when `v` lies in `range`, else "expected MIN to MAX, not V".
inline std::string CheckRange(double v, const Range& range) {
    if (v >= range.min && v <= range.max) return {};
    std::string expected;
    if (range.max == std::numeric_limits<double>::infinity())
        expected = "at least " + NumberText(range.min);
    else if (range.min == -std::numeric_limits<double>::infinity())
        expected = "at most " + NumberText(range.max);
    else
        expected = NumberText(range.min) + " to " + NumberText(range.max);
    return "expected " + expected + ", not " + NumberText(v);
}
// The range check of a value read into a field of type T, on the numbers as written (not as the field
// holds them): each component of a vector, each entry of a list.
template <class T>
std::string CheckWritten(const Json& v, const Range& range) {
    if constexpr (std::is_arithmetic_v<T>) {
        return CheckRange(v.get<double>(), range);
    } else if constexpr (requires {
                             typename T::value_type;
                             T::length();
                         }) {  // a glm vector
        for (const Json& c : v)
            if (std::string e = CheckRange(c.get<double>(), range); !e.empty()) return e;
        return {};
    } else {  // a list
        for (std::size_t i = 0; i < v.size(); ++i)
            if (std::string e = CheckWritten<typename T::value_type>(v[i], range); !e.empty())
                return "entry " + std::to_string(i) + ": " + e;
        return {};
    }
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
// A number field (or a vector or list of numbers) that must lie in `range`.
template <class C, class T>
Field<C> Required(std::string_view name, T C::*member, Range range) {
    return {name, true, [member, range](C& c, const Json& v) {
                std::string e = Read(v, c.*member);
                return e.empty() ? CheckWritten<T>(v, range) : e;
            }};
}
template <class C, class T>
Field<C> Optional(std::string_view name, T C::*member, Range range) {
    return {name, false, [member, range](C& c, const Json& v) {
                std::string e = Read(v, c.*member);
                return e.empty() ? CheckWritten<T>(v, range) : e;
            }};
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
