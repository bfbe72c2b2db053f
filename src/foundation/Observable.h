#pragma once
// A value holder that calls a listener whenever the value is assigned, also when the new value equals
// the old one.
//
//   Observable<int> score;                 // value 0, no listener
//   score.OnChanged = [](const int& v) { ... };
//   score.Value(5);                        // stores 5, then calls the listener with 5
//   Observable<int> other = 7;             // from a value: a new holder, no listener
//   int v = score;                         // a holder reads as its value
// Main thread only.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <utility>

namespace rl {

template <class T>
class Observable {
public:
    T value{};
    std::function<void(const T&)> OnChanged;  // may be empty

    Observable() = default;
    // With an initial value; no listener is called.
    Observable(T initial) : value(std::move(initial)) {}  // NOLINT: implicit on purpose

    const T& Value() const { return value; }
    // Stores the new value, then calls OnChanged (if set) with it.
    void Value(T newValue) {
        value = std::move(newValue);
        if (OnChanged) OnChanged(value);
    }

    operator const T&() const { return value; }  // NOLINT: implicit on purpose

    // By the held values' own equality.
    bool Equals(const Observable& other) const { return value == other.value; }
    // Anything that is not a holder of the same T is unequal.
    template <class U>
    bool Equals(const U&) const {
        return false;
    }

    std::size_t GetHashCode() const { return std::hash<T>{}(value); }
    std::string ToString() const { return fmt::format("{}", value); }
};

}  // namespace rl
