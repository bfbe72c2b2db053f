/*
 * Turns numbers and date-times into fixed text and reads them back without consulting the locale.
 * Formatting picks a notation by magnitude, while parsing accepts a text only if it is used up to
 * its last character. Every failed parse gives nullopt, so no half-read value reaches the caller.
 */
#include "platform/core/Culture.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace rl {
namespace {
// A template so that float keeps its own shortest digits: 0.1f gives "0.1", where widening to
// double first would give a longer text. Negative zero also comes out as "0".
template <class F>
std::string Shortest(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    char buf[64];
    const F mag = std::abs(value);
    // Plain digits from 0.00001 up to just below 1e15, an exponent outside that range: 250000
    // stays "250000", 1e15 becomes "1E+15".
    const bool fixed = mag >= static_cast<F>(1e-5) && mag < static_cast<F>(1e15);
    auto res = std::to_chars(buf, buf + sizeof buf, value,
                             fixed ? std::chars_format::fixed : std::chars_format::scientific);
    std::string s(buf, res.ptr);
    if (!fixed) {
        // 1e+20 -> 1E+20
        for (char& c : s)
            if (c == 'e') c = 'E';
    }
    return s;
}

// Leaves out untouched on failure; signs and spaces are refused because only '0' to '9' pass.
bool Digits(std::string_view s, std::size_t pos, std::size_t n, int& out) {
    if (pos + n > s.size()) return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}
}  // namespace

std::string Culture::FormatNumber(float value) { return Shortest(value); }
std::string Culture::FormatNumber(double value) { return Shortest(value); }

std::optional<float> Culture::ParseFloat(std::string_view text) {
    float v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars takes no leading plus sign, so one is stepped over.
    if (b != e && *b == '+') ++b;
    auto res = std::from_chars(b, e, v);
    if (res.ec != std::errc() || res.ptr != e) return std::nullopt;
    return v;
}

std::optional<int> Culture::ParseInt(std::string_view text) {
    int v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string Culture::FormatDateTime(const DateTime& d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    return buf;
}

std::string Culture::FormatShortDate(const DateTime& d) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::optional<DateTime> Culture::ParseDateTime(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SS
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    DateTime d;
    if (!Digits(s, 0, 4, d.year) || !Digits(s, 5, 2, d.month) || !Digits(s, 8, 2, d.day) ||
        !Digits(s, 11, 2, d.hour) || !Digits(s, 14, 2, d.minute) || !Digits(s, 17, 2, d.second))
        return std::nullopt;
    // Digits checks only the characters; a month of 13 gets this far.
    if (!d.Valid()) return std::nullopt;
    return d;
}

}  // namespace rl
