#pragma once
// Generic XML text for types that list their fields, and back.
//
// A type lists its element name and its fields:
//   struct Score {
//       int points = 0;
//       std::string name;
//       static constexpr std::string_view kSerialName = "Score";
//       static constexpr auto kSerialFields =
//           std::tuple{SerialField{"points", &Score::points}, SerialField{"name", &Score::name}};
//   };
// Fields are int, float, double, bool, std::string, another listing type, or a std::vector of those.
//
// The text is an XML declaration and one root element named after the type, with one child element per
// field in the listed order:
//   <?xml version="1.0" encoding="utf-8"?>
//   <Score>
//     <points>12</points>
//     <name>Ann</name>
//   </Score>
// Vector items are elements named after their type ("int", "float", "double", "boolean", "string", or
// the listing type's name); an empty string or vector is an empty element. Numbers are in shortest
// round-trip form, floats also "INF", "-INF" and "NaN"; bools "true" or "false".
//
// Reading ignores attributes, comments and unknown elements, and keeps a field's default when its element
// is missing. Text that holds no object (empty, not XML, another root element, a value that does not
// read as its field's type) gives nothing.
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace rl {

template <class T, class M>
struct SerialField {
    std::string_view name;
    M T::*member;
};
template <class T, class M>
SerialField(std::string_view, M T::*) -> SerialField<T, M>;

template <class T>
concept SerialObject = requires {
    { T::kSerialName } -> std::convertible_to<std::string_view>;
    T::kSerialFields;
};

namespace serial_detail {

struct XmlNode {
    std::string name;
    std::string text;  // character data directly inside, entities decoded
    std::vector<XmlNode> children;
};
// The root element of an XML document; nullopt when there is none or the text is not well formed.
std::optional<XmlNode> ParseDocument(std::string_view text);

void AppendEscaped(std::string& out, std::string_view text);
void AppendScalar(std::string& out, int value);
void AppendScalar(std::string& out, float value);
void AppendScalar(std::string& out, double value);
void AppendScalar(std::string& out, bool value);
bool ParseScalar(std::string_view text, int& out);
bool ParseScalar(std::string_view text, float& out);
bool ParseScalar(std::string_view text, double& out);
bool ParseScalar(std::string_view text, bool& out);

template <class V>
struct IsVector : std::false_type {};
template <class V>
struct IsVector<std::vector<V>> : std::true_type {};

template <class V>
constexpr std::string_view ItemName() {
    if constexpr (SerialObject<V>)
        return V::kSerialName;
    else if constexpr (std::is_same_v<V, int>)
        return "int";
    else if constexpr (std::is_same_v<V, float>)
        return "float";
    else if constexpr (std::is_same_v<V, double>)
        return "double";
    else if constexpr (std::is_same_v<V, bool>)
        return "boolean";
    else if constexpr (std::is_same_v<V, std::string>)
        return "string";
    else
        static_assert(sizeof(V) == 0,
                      "vector items are int, float, double, bool, std::string or listing types");
}

inline void Indent(std::string& out, int depth) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

template <class V>
void Write(std::string& out, std::string_view name, const V& value, int depth);

template <SerialObject T>
void WriteFields(std::string& out, const T& object, int depth) {
    std::apply([&](const auto&... field) { (Write(out, field.name, object.*(field.member), depth), ...); },
               T::kSerialFields);
}

template <class V>
void Write(std::string& out, std::string_view name, const V& value, int depth) {
    Indent(out, depth);
    out.append("<").append(name);
    if constexpr (SerialObject<V>) {
        out.append(">\n");
        WriteFields(out, value, depth + 1);
        Indent(out, depth);
    } else if constexpr (IsVector<V>::value) {
        if (value.empty()) {
            out.append(" />\n");
            return;
        }
        out.append(">\n");
        for (const auto& item : value) Write(out, ItemName<typename V::value_type>(), item, depth + 1);
        Indent(out, depth);
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (value.empty()) {
            out.append(" />\n");
            return;
        }
        out.append(">");
        AppendEscaped(out, value);
    } else {
        static_assert(std::is_same_v<V, int> || std::is_same_v<V, float> || std::is_same_v<V, double> ||
                          std::is_same_v<V, bool>,
                      "fields are int, float, double, bool, std::string, vectors or listing types");
        out.append(">");
        AppendScalar(out, value);
    }
    out.append("</").append(name).append(">\n");
}

template <class V>
bool Read(const XmlNode& node, V& value);

template <SerialObject T>
bool ReadFields(const XmlNode& node, T& object) {
    bool ok = true;
    for (const XmlNode& child : node.children) {
        std::apply(
            [&](const auto&... field) {
                ((ok = ok && (child.name != field.name || Read(child, object.*(field.member)))), ...);
            },
            T::kSerialFields);
    }
    return ok;
}

template <class V>
bool Read(const XmlNode& node, V& value) {
    if constexpr (SerialObject<V>) {
        return ReadFields(node, value);
    } else if constexpr (IsVector<V>::value) {
        value.clear();
        for (const XmlNode& child : node.children) {
            if (child.name != ItemName<typename V::value_type>()) continue;
            typename V::value_type item{};
            if (!Read(child, item)) return false;
            value.push_back(std::move(item));
        }
        return true;
    } else if constexpr (std::is_same_v<V, std::string>) {
        value = node.text;
        return true;
    } else {
        return ParseScalar(node.text, value);
    }
}

}  // namespace serial_detail

class Serializer {
public:
    template <SerialObject T>
    static std::string SerializeObject(const T& value) {
        std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
        serial_detail::Write(out, T::kSerialName, value, 0);
        return out;
    }

    template <SerialObject T>
    static std::optional<T> DeserializeObject(std::string_view text) {
        const auto root = serial_detail::ParseDocument(text);
        if (!root || root->name != T::kSerialName) return std::nullopt;
        T value{};
        if (!serial_detail::ReadFields(*root, value)) return std::nullopt;
        return value;
    }
};

}  // namespace rl
