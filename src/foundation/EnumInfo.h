#pragma once
// The declared values and names of the game's shared enumerations (objective, enemy kind, stance, side,
// body part). Each enumeration specialises EnumInfo next to its declaration, listing every value in
// declaration order with its name as declared; names are shown to the player in upper case.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace rl {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialise with `static constexpr std::array<EnumEntry<E>, N> entries`.
template <class E>
struct EnumInfo;

// The declared name of `value` ("Officer"); "" for a value that is not declared.
template <class E>
std::string_view EnumName(E value) {
    for (const auto& e : EnumInfo<E>::entries)
        if (e.value == value) return e.name;
    return {};
}

// The value declared under `name` (exact, case-sensitive); nullopt when there is none.
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& e : EnumInfo<E>::entries)
        if (e.name == name) return e.value;
    return std::nullopt;
}

// The name in upper case, as the player sees it ("OFFICER").
template <class E>
std::string EnumNameUpper(E value) {
    std::string s(EnumName(value));
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace rl
